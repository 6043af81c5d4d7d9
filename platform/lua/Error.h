#pragma once
// Errors of the binding layer. Thrown inside a bound function, any std::exception
// (lua::Error included) becomes a Lua error with exactly its message.

#include <stdexcept>
#include <string>
#include <string_view>

namespace lua {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises an error to the calling script (from inside a bound function), or throws
// lua::Error to a native caller. The message reaches the script unchanged.
[[noreturn]] void RaiseError(std::string_view message);

namespace detail {

// A value on the stack that does not convert to the type asked for. `index` is the
// absolute stack index; the caller adds the context (argument, field, property).
class ArgError : public Error {
 public:
  // "expected <expected>, got <got>"
  ArgError(int index, std::string expected, std::string got)
      : Error("expected " + expected + ", got " + got),
        index(index),
        expected(std::move(expected)),
        got(std::move(got)) {}
  // A problem that is not a type mismatch ("number has no integer representation").
  ArgError(int index, std::string problem) : Error(problem), index(index) {}

  int index;
  std::string expected;  // empty for other problems
  std::string got;
};

}  // namespace detail
}  // namespace lua
