#pragma once
// An empty class that scripts may construct.

namespace host {

class C2QVKrSdk {
 public:
  C2QVKrSdk();
};

}  // namespace host
