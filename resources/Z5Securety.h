#pragma once
// Hashing and RSA for scripts: the MD5 digest of bytes and of a file as 32 lower-case
// hexadecimal digits, and RSA public-key encryption (PKCS #1 v1.5 padding) with a
// modulus and exponent the caller gives, all through OpenSSL.
//
// Failures raise lua::Error "FileMd5Sum() fail,error:<why>" and
// "RSAPublicEnc() fail,error:<why>". A file is read block by block, never whole, and
// opened only when it is a regular file, without blocking on open.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace resources {

class Z5Securety : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5Securety, engine::MonoBehaviour)
 public:
  static constexpr const char* kFileMd5Error = "FileMd5Sum() fail,error:";
  static constexpr const char* kRsaError = "RSAPublicEnc() fail,error:";
  // The block read from a file per step.
  static constexpr std::size_t kReadBlock = std::size_t{1} << 18;

  static std::string Md5Sum(std::string_view bytes);
  static std::string FileMd5Sum(const std::string& path);
  // `modulus` and `exponent` are big-endian unsigned integers; the result is as long as
  // the modulus (without its leading zero bytes).
  static std::string RSAPublicEnc(std::string_view modulus, std::string_view exponent, std::string_view plain);
};

}  // namespace resources
