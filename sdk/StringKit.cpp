#include "sdk/StringKit.h"

#include "sdk/Random.h"

namespace sdk {

std::string StringKit::random_string(int length) {
  std::string out;
  if (length <= 0) return out;
  out.reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) out += static_cast<char>(Random::Randrange(1, 128));
  return out;
}

}  // namespace sdk
