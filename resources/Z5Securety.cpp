#include "resources/Z5Securety.h"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/core/Files.h"
#include "platform/lua/Error.h"

namespace resources {

namespace {

std::string Hex(const unsigned char* digest, unsigned length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned i = 0; i < length; ++i) {
    out.push_back(kDigits[digest[i] >> 4]);
    out.push_back(kDigits[digest[i] & 0x0f]);
  }
  return out;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The reason of OpenSSL's most recent error (the queue is emptied), else `fallback`.
std::string OpenSslReason(const char* fallback) {
  unsigned long code = 0;
  for (unsigned long e; (e = ERR_get_error()) != 0;) code = e;
  if (code != 0) {
    if (const char* reason = ERR_reason_error_string(code)) return reason;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
  }
  return fallback;
}

[[noreturn]] void FileFail(const std::error_code& ec, const std::string& path) {
  throw lua::Error(std::string(Z5Securety::kFileMd5Error) + core::files::Describe(ec, path));
}

[[noreturn]] void RsaFail(const char* fallback) {
  throw lua::Error(std::string(Z5Securety::kRsaError) + OpenSslReason(fallback));
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

struct BnFree {
  void operator()(BIGNUM* b) const { BN_free(b); }
};
struct BldFree {
  void operator()(OSSL_PARAM_BLD* b) const { OSSL_PARAM_BLD_free(b); }
};
struct ParamFree {
  void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
struct CtxFree {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

std::string Z5Securety::Md5Sum(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
    throw lua::Error(OpenSslReason("MD5 is not available"));
  return Hex(digest, length);
}

std::string Z5Securety::FileMd5Sum(const std::string& path) {
  const auto missing = std::make_error_code(std::errc::no_such_file_or_directory);
  if (!core::files::NamesFile(path)) FileFail(missing, path);
  Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) FileFail(errno == ENOENT || errno == ENXIO ? missing : std::error_code(errno, std::generic_category()), path);
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) FileFail(std::error_code(errno, std::generic_category()), path);
  if (S_ISDIR(st.st_mode)) FileFail(std::make_error_code(std::errc::is_a_directory), path);
  if (!S_ISREG(st.st_mode)) FileFail(missing, path);
  ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
    throw lua::Error(std::string(kFileMd5Error) + OpenSslReason("MD5 is not available"));
  std::vector<unsigned char> block(kReadBlock);
  for (;;) {
    ssize_t n = ::read(file.fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FileFail(std::error_code(errno, std::generic_category()), path);
    if (n == 0) break;
    EVP_DigestUpdate(ctx.get(), block.data(), static_cast<size_t>(n));
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
    throw lua::Error(std::string(kFileMd5Error) + OpenSslReason("the digest failed"));
  return Hex(digest, length);
}

std::string Z5Securety::RSAPublicEnc(std::string_view modulus, std::string_view exponent, std::string_view plain) {
  ERR_clear_error();
  std::unique_ptr<BIGNUM, BnFree> n(BN_bin2bn(Bytes(modulus), static_cast<int>(modulus.size()), nullptr));
  std::unique_ptr<BIGNUM, BnFree> e(BN_bin2bn(Bytes(exponent), static_cast<int>(exponent.size()), nullptr));
  if (!n || !e) RsaFail("the key does not read");
  if (BN_is_zero(n.get())) RsaFail("the modulus is zero");
  if (BN_is_zero(e.get())) RsaFail("the exponent is zero");

  std::unique_ptr<OSSL_PARAM_BLD, BldFree> build(OSSL_PARAM_BLD_new());
  if (!build || OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
    RsaFail("the key does not build");
  std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(build.get()));
  std::unique_ptr<EVP_PKEY_CTX, CtxFree> keyCtx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* rawKey = nullptr;
  if (!params || !keyCtx || EVP_PKEY_fromdata_init(keyCtx.get()) != 1 ||
      EVP_PKEY_fromdata(keyCtx.get(), &rawKey, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
    RsaFail("the key cannot be used");
  std::unique_ptr<EVP_PKEY, KeyFree> key(rawKey);

  std::unique_ptr<EVP_PKEY_CTX, CtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
    RsaFail("the key cannot be used");
  size_t length = 0;
  if (EVP_PKEY_encrypt(ctx.get(), nullptr, &length, Bytes(plain), plain.size()) != 1) RsaFail("the encryption failed");
  std::string out(length, '\0');
  if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length, Bytes(plain), plain.size()) !=
      1)
    RsaFail("the encryption failed");
  out.resize(length);
  return out;
}

}  // namespace resources
