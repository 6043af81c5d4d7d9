// MD5 of bytes and of files (streamed; missing, folder and FIFO paths), and RSA
// encryption checked by decrypting with the private key of a key pair made here.

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "resources/Z5Securety.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/resources/HttpTestServer.h"

namespace {

using resources::Z5Securety;

std::string Md5OfMemory(const std::string& bytes) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < n; ++i) out += {hex[d[i] >> 4], hex[d[i] & 15]};
  return out;
}

TEST(Md5Test, DigestsOfBytesAreLowerCaseHex) {
  struct Case {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Z5Securety::Md5Sum(c.bytes), c.digest);
  const std::string binary("\0\xff\0", 3);
  EXPECT_EQ(Z5Securety::Md5Sum(binary), Md5OfMemory(binary)) << "bytes after a NUL count";
}

class FileMd5Test : public ::testing::Test {
 protected:
  void SetUp() override { dir = testfx::ScratchDir("z5md5"); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string P(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(FileMd5Test, FilesAreDigestedWhole) {
  testfx::WriteFile(P("million_a"), std::string(1000000, 'a'));
  EXPECT_EQ(Z5Securety::FileMd5Sum(P("million_a")), "7707d6ae4e027c70eea2a935c2296f21");
  testfx::WriteFile(P("empty"), "");
  EXPECT_EQ(Z5Securety::FileMd5Sum(P("empty")), "d41d8cd98f00b204e9800998ecf8427e");
  // 10 MB, not a multiple of the read block.
  const std::string big = httptest::HttpTestServer::Pattern(10 * 1000 * 1000 + 7);
  testfx::WriteFile(P("big"), big);
  EXPECT_EQ(Z5Securety::FileMd5Sum(P("big")), Md5OfMemory(big));
}

TEST_F(FileMd5Test, PathsThatNameNoReadableFileRaiseWithThePrefix) {
  std::filesystem::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    const char* says;
  } cases[] = {
      {"missing", P("none.txt"), "Could not find a part of the path"},
      {"folder", P("folder"), "is denied"},
      {"fifo (never opened for reading)", P("fifo"), "Could not find a part of the path"},
      {"NUL in the path", P("folder") + std::string("\0x", 2), "Null character in path."},
      {"empty", "", "Could not find a part of the path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error = testfx::ErrorText([&] { Z5Securety::FileMd5Sum(c.path); });
    EXPECT_EQ(error.rfind("FileMd5Sum() fail,error:", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// A key pair made here; the test decrypts with its private half.
class RsaTest : public ::testing::Test {
 protected:
  void SetUp() override { key.reset(EVP_RSA_gen(1024)); }

  std::string Param(const char* name) const {
    BIGNUM* bn = nullptr;
    EVP_PKEY_get_bn_param(key.get(), name, &bn);
    std::string out(static_cast<size_t>(BN_num_bytes(bn)), '\0');
    BN_bn2bin(bn, reinterpret_cast<unsigned char*>(out.data()));
    BN_free(bn);
    return out;
  }
  std::string Decrypt(const std::string& cipher) const {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                    &EVP_PKEY_CTX_free);
    EVP_PKEY_decrypt_init(ctx.get());
    EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING);
    size_t n = 0;
    auto in = reinterpret_cast<const unsigned char*>(cipher.data());
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &n, in, cipher.size()) != 1) return "(no size)";
    std::string out(n, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n, in, cipher.size()) != 1)
      return "(does not decrypt)";
    out.resize(n);
    return out;
  }

  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
};

TEST_F(RsaTest, EncryptsForThePrivateKeyWithRandomPadding) {
  ASSERT_TRUE(key);
  const std::string n = Param(OSSL_PKEY_PARAM_RSA_N), e = Param(OSSL_PKEY_PARAM_RSA_E);
  ASSERT_EQ(n.size(), 128u);
  const std::string plain = "password=secret&time=1";
  std::string a = Z5Securety::RSAPublicEnc(n, e, plain);
  std::string b = Z5Securety::RSAPublicEnc(n, e, plain);
  EXPECT_EQ(a.size(), n.size());
  EXPECT_EQ(b.size(), n.size());
  EXPECT_NE(a, b) << "PKCS #1 v1.5 pads with random bytes";
  EXPECT_EQ(Decrypt(a), plain);
  EXPECT_EQ(Decrypt(b), plain);
  EXPECT_EQ(Decrypt(Z5Securety::RSAPublicEnc(n, e, "")), "");

  const std::string longest(n.size() - 11, 'x');
  EXPECT_EQ(Decrypt(Z5Securety::RSAPublicEnc(n, e, longest)), longest);
  std::string error = testfx::ErrorText([&] { Z5Securety::RSAPublicEnc(n, e, longest + "x"); });
  EXPECT_EQ(error.rfind("RSAPublicEnc() fail,error:", 0), 0u) << error;
  EXPECT_GT(error.size(), std::string("RSAPublicEnc() fail,error:").size()) << "with the reason";
}

TEST_F(RsaTest, KeysThatCannotBeUsedRaiseWithThePrefix) {
  const std::string n = Param(OSSL_PKEY_PARAM_RSA_N), e = Param(OSSL_PKEY_PARAM_RSA_E);
  std::string even = n;
  even.back() = static_cast<char>(even.back() & ~1);
  struct Case {
    const char* name;
    std::string modulus, exponent;
  } cases[] = {
      {"empty modulus", "", e},
      {"zero modulus", std::string(128, '\0'), e},
      {"empty exponent", n, ""},
      {"even modulus", even, e},
      {"exponent above the modulus", n, n + "\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error = testfx::ErrorText([&] { Z5Securety::RSAPublicEnc(c.modulus, c.exponent, "hi"); });
    EXPECT_EQ(error.rfind("RSAPublicEnc() fail,error:", 0), 0u) << error;
  }
}

}  // namespace
