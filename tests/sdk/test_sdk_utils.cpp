// The SDK utilities: the generator and its draws from a known seed, Base64 in its
// three forms against RFC 4648 and malformed text, XXTEA against published vectors
// and damaged cipher texts, the envelope, the MD5 of ASCII bytes, the script string
// literal and \u escapes, the activation helpers and the copy buffer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/Base64Kit.h"
#include "sdk/ClipboardHelper.h"
#include "sdk/ExtRandom.h"
#include "sdk/JivHash.h"
#include "sdk/QvUtils.h"
#include "sdk/Random.h"
#include "sdk/Sdk.h"
#include "sdk/SimpleMd5.h"
#include "sdk/StringKit.h"
#include "sdk/XXTEA.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::optional<std::string>;

class UtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    sdk::ResetStatics();
  }
  void TearDown() override {
    sdk::ResetStatics();
    engine::Engine::Reset();
  }
  static void Seed(std::int32_t seed) { Random::_holdRand() = seed; }
  std::vector<std::string> Errors() const { return log_.Messages(engine::LogType::Error); }
  engine::LogCapture log_;
};

// --- Random ---

TEST_F(UtilsTest, GeneratorFollowsTheCLibraryConstants) {
  Seed(1);
  EXPECT_EQ(Random::_Rand(), 41);
  EXPECT_EQ(Random::_Rand(), 18467);
  EXPECT_EQ(Random::_Rand(), 6334);
  EXPECT_EQ(Random::_Rand(), 26500);
  // The state wraps at 32 bits and results stay within 15 bits.
  Seed(INT_MAX);
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::_Rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

TEST_F(UtilsTest, DrawsOverTheGenerator) {
  Seed(1);
  EXPECT_EQ(Random::GetRandom(), 41);
  EXPECT_EQ(Random::Randint(100), 67);  // 18467 % 100
  EXPECT_EQ(Random::Randrange(10, 20), 14);  // 10 + 6334 % 10
  // Nothing to draw from: no draw at all.
  Seed(1);
  EXPECT_EQ(Random::Randint(0), 0);
  EXPECT_EQ(Random::Randint(-7), 0);
  EXPECT_EQ(Random::Randrange(5, 5), 5);
  EXPECT_EQ(Random::Randrange(10, 3), 10);
  EXPECT_EQ(Random::Randrange(INT_MIN, INT_MAX), INT_MIN);  // the span wraps to -1
  EXPECT_EQ(Random::_holdRand(), 1);
  Seed(1);
  EXPECT_EQ(Random::Randrange(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST_F(UtilsTest, FirstUseSeedsFromTheTickCount) {
  const std::int32_t before = Random::TickCount();
  const std::int32_t seed = Random::_holdRand();
  const std::int32_t after = Random::TickCount();
  EXPECT_GE(static_cast<std::int64_t>(seed), static_cast<std::int64_t>(before) - 1);
  EXPECT_LE(static_cast<std::int64_t>(seed), static_cast<std::int64_t>(after) + 1);
  // Later uses keep the state.
  Seed(5);
  EXPECT_EQ(Random::_holdRand(), 5);
}

TEST_F(UtilsTest, ExtRandomDrawsAndItsEmptyInputs) {
  using R = ExtRandom<std::string>;
  Seed(1);
  EXPECT_FALSE(R::SplitChance());    // 41 % 2 is not 0
  EXPECT_FALSE(R::Chance(50, 100));  // 18467 % 100 = 67
  Seed(1);
  EXPECT_TRUE(R::Chance(50, 100));   // 41
  EXPECT_FALSE(R::Chance(41, 100));  // 67
  Seed(1);
  EXPECT_EQ(R::Choice({"a", "b", "c"}), "c");  // 41 % 3
  std::vector<std::string> items = {"a", "b", "c", "d"};
  Seed(1);
  R::Shuffle(items);
  EXPECT_THAT(items, ElementsAre("d", "a", "c", "b"));

  // Only positive weights count; a missing weight is 0.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(R::WeightedChoice({"a", "b", "c"}, {0, 5, -3}), "b");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(R::WeightedChoice({"a", "b", "c"}, {0, 0}), "");
  Seed(1);
  EXPECT_EQ(R::WeightedChoice({"a", "b"}, {1, 2}), "b");  // 41 % 3 = 2 falls in b's share

  // Empty inputs give the default item and draw nothing.
  Seed(3);
  EXPECT_EQ(R::Choice({}), "");
  EXPECT_EQ(R::WeightedChoice({}, {1, 2}), "");
  EXPECT_EQ(R::WeightedChoice({"a"}, {}), "");
  std::vector<std::string> none;
  R::Shuffle(none);
  std::vector<std::string> one = {"x"};
  R::Shuffle(one);
  EXPECT_THAT(one, ElementsAre("x"));
  EXPECT_EQ(Random::_holdRand(), 3);
}

TEST_F(UtilsTest, RandomStringDrawsAsciiCodes) {
  Seed(1);
  const std::string s = StringKit::random_string(200);
  ASSERT_EQ(s.size(), 200u);
  EXPECT_EQ(s[0], static_cast<char>(1 + 41 % 127));
  for (char c : s) {
    EXPECT_GE(c, 1);
    EXPECT_LE(c, 127);
  }
  EXPECT_EQ(StringKit::random_string(0), "");
  EXPECT_EQ(StringKit::random_string(-4), "");
}

// --- Base64 ---

TEST_F(UtilsTest, Base64VectorsOfRfc4648InEveryForm) {
  struct Vector {
    std::string bytes, standard, urlsafe, trimmed;
  };
  const std::vector<Vector> vectors = {
      {"", "", "", ""},
      {"f", "Zg==", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy", "Zm9vYmFy"},
      {"\xFB\xFF", "+/8=", "-_8=", "-_8"},
      {std::string("\x00\xFF\x3E\x3F", 4), "AP8+Pw==", "AP8-Pw==", "AP8-Pw"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(Base64Kit::encode(v.bytes), v.standard);
    EXPECT_EQ(Base64Kit::urlsafe_encode(v.bytes), v.urlsafe);
    EXPECT_EQ(Base64Kit::trimmed_encode(v.bytes), v.trimmed);
    EXPECT_EQ(Base64Kit::decode(v.standard), Bytes(v.bytes)) << v.standard;
    EXPECT_EQ(Base64Kit::urlsafe_decode(v.urlsafe), Bytes(v.bytes)) << v.urlsafe;
    EXPECT_EQ(Base64Kit::trimmed_decode(v.trimmed), Bytes(v.bytes)) << v.trimmed;
    EXPECT_EQ(Base64Kit::trimmed_decode(v.urlsafe), Bytes(v.bytes)) << v.urlsafe;
  }
  EXPECT_THAT(Errors(), IsEmpty());
  // White space is skipped; trailing white space is trimmed before padding.
  EXPECT_EQ(Base64Kit::decode(" Zm9v\r\nYmFy\t"), Bytes("foobar"));
  EXPECT_EQ(Base64Kit::trimmed_decode("Zm9vYg \n"), Bytes("foob"));
}

TEST_F(UtilsTest, MalformedBase64IsNullWithoutReadingPastTheText) {
  for (const char* text : {"Zg=", "Z", "Zm9", "Z===", "====", "Zg==Zg==", "Zg=a", "Zm9v!", "Zm-9", "Zm_9", "é"}) {
    EXPECT_EQ(Base64Kit::decode(text), std::nullopt) << text;
  }
  // A view shorter than its buffer: the bytes after it are not read.
  const std::string buffer = "Zm9vYg==";
  EXPECT_EQ(Base64Kit::decode(std::string_view(buffer).substr(0, 6)), std::nullopt);
  EXPECT_EQ(Base64Kit::urlsafe_decode("+/8="), Bytes("\xFB\xFF"));
  EXPECT_EQ(Base64Kit::urlsafe_decode("-_8"), std::nullopt);  // no padding restored
  EXPECT_THAT(Errors(), IsEmpty());  // only trimmed_decode logs
}

TEST_F(UtilsTest, TrimmedDecodeLogsItsFailure) {
  struct Case {
    std::string input, line;
  };
  const std::vector<Case> cases = {
      {"Z", "e = FormatException: more than two padding characters, UrlEncoded = Z, base64EncodedText = Z==="},
      {"ab!c", "e = FormatException: the character at 2 is not Base64, UrlEncoded = ab!c, base64EncodedText = ab!c"},
      {"Zg=a", "e = FormatException: data after the padding at 3, UrlEncoded = Zg=a, base64EncodedText = Zg=a"},
      {"Zm 9", "e = FormatException: 3 characters are not a multiple of 4, UrlEncoded = Zm 9, base64EncodedText = Zm 9"},
      // Control characters and ill-formed UTF-8 never reach the line as they are.
      {std::string("a\nb\0", 4),
       "e = FormatException: the character at 3 is not Base64, UrlEncoded = a?b?, base64EncodedText = a?b?"},
      {"\xFF", "e = FormatException: the character at 0 is not Base64, UrlEncoded = \xEF\xBF\xBD, "
                "base64EncodedText = \xEF\xBF\xBD==="},
  };
  for (const Case& c : cases) {
    log_.Clear();
    EXPECT_EQ(Base64Kit::trimmed_decode(c.input), std::nullopt);
    EXPECT_THAT(Errors(), ElementsAre(c.line));
  }
  // Long input is cut in the line.
  log_.Clear();
  Base64Kit::trimmed_decode(std::string(1000, 'A') + "!");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_LT(Errors()[0].size(), 700u);
  EXPECT_NE(Errors()[0].find("UrlEncoded = " + std::string(256, 'A') + "..., base64EncodedText"), std::string::npos);
}

// --- XXTEA ---

TEST_F(UtilsTest, XxteaBlockVectors) {
  struct Vector {
    XXTEA::Key key;
    std::vector<std::uint32_t> plain, cipher;
  };
  const std::vector<Vector> vectors = {
      {{0, 0, 0, 0}, {0x00000000, 0x00000000}, {0x053704AB, 0x575D8C80}},
      {{0, 0, 0, 0}, {0x01020304, 0x05060708}, {0xE6911910, 0x0C35DCDA}},
  };
  for (const Vector& v : vectors) {
    std::vector<std::uint32_t> block = v.plain;
    XXTEA::EncryptBlock(block, v.key);
    EXPECT_EQ(block, v.cipher);
    XXTEA::DecryptBlock(block, v.key);
    EXPECT_EQ(block, v.plain);
  }
  std::vector<std::uint32_t> single = {7};
  XXTEA::EncryptBlock(single, {1, 2, 3, 4});
  EXPECT_THAT(single, ElementsAre(7u));
}

TEST_F(UtilsTest, XxteaTextVectorAndRoundTrips) {
  // The UTF-8 bytes with their count word, the key zero-padded to 16 bytes.
  const std::string text = "Hello World! \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\xAD\xE5\x9B\xBD"
                           "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3\xEF\xBC\x81";
  EXPECT_EQ(XXTEA::encrypt(text, "1234567890"), "D4t0rVXUDl3bnWdERhqJmFIanfn_6zAxAY9jD6n9MSMQNoD8TOS4rHHcGuE");
  EXPECT_EQ(XXTEA::decrypt("D4t0rVXUDl3bnWdERhqJmFIanfn_6zAxAY9jD6n9MSMQNoD8TOS4rHHcGuE", "1234567890"), text);
  for (std::size_t n = 0; n <= 13; ++n) {
    const std::string s(n, static_cast<char>('a' + n));
    for (const char* key : {"", "k", "0123456789abcdef", "0123456789abcdefLONGER"}) {
      EXPECT_EQ(XXTEA::decrypt(XXTEA::encrypt(s, key), key), s) << n << " " << key;
    }
  }
  EXPECT_EQ(XXTEA::encrypt("", "key"), "");
  EXPECT_EQ(XXTEA::decrypt("", "key"), "");
  // Only the first 16 key bytes count.
  EXPECT_EQ(XXTEA::encrypt("abc", "0123456789abcdefX"), XXTEA::encrypt("abc", "0123456789abcdefY"));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(UtilsTest, XxteaRejectsDamagedCipherTexts) {
  const std::string bytes = XXTEA::EncryptBytes("secret text", "key");
  ASSERT_EQ(bytes.size(), 16u);  // three words and the count
  EXPECT_EQ(XXTEA::DecryptBytes(bytes, "key"), Bytes("secret text"));
  EXPECT_EQ(XXTEA::DecryptBytes(bytes, "other"), std::nullopt);
  EXPECT_EQ(XXTEA::DecryptBytes(bytes.substr(0, 12), "key"), std::nullopt);       // a word cut off
  EXPECT_EQ(XXTEA::DecryptBytes(bytes.substr(0, 15), "key"), std::nullopt);       // not whole words
  EXPECT_EQ(XXTEA::DecryptBytes(bytes + std::string(4, '\0'), "key"), std::nullopt);  // padded
  EXPECT_EQ(XXTEA::DecryptBytes(bytes + "x", "key"), std::nullopt);
  EXPECT_EQ(XXTEA::DecryptBytes("abcd", "key"), std::nullopt);  // one word
  // The text forms: the same checks, and the decoder's error line for bad text.
  const std::string cipher = XXTEA::encrypt("secret text", "key");
  EXPECT_EQ(XXTEA::decrypt(cipher.substr(0, cipher.size() - 6), "key"), std::nullopt);
  EXPECT_EQ(XXTEA::decrypt(cipher + "AAAA", "key"), std::nullopt);
  EXPECT_THAT(Errors(), IsEmpty());
  EXPECT_EQ(XXTEA::decrypt("not*base64", "key"), std::nullopt);
  EXPECT_EQ(Errors().size(), 1u);
  // A count word that claims more bytes than there are.
  std::vector<std::uint32_t> forged = {1, 2, 1000};
  XXTEA::EncryptBlock(forged, XXTEA::KeyOf("key"));
  std::string forgedBytes;
  for (std::uint32_t w : forged)
    for (int b = 0; b < 4; ++b) forgedBytes += static_cast<char>(w >> (8 * b) & 0xFF);
  EXPECT_EQ(XXTEA::DecryptBytes(forgedBytes, "key"), std::nullopt);
}

// --- The envelope ---

TEST_F(UtilsTest, EnvelopeRoundTripAndItsFields) {
  Seed(11);
  for (const std::string s : {"hello", "", "a,b,c", "\xE4\xBD\xA0\xE5\xA5\xBD"}) {
    for (const std::string key : {"k3y", ""}) {
      const std::string sealed = JivHash::encrypt(s, key);
      EXPECT_EQ(JivHash::decrypt(sealed, key), s) << s << " / " << key;
    }
  }
  const std::string sealed = JivHash::encrypt("hello", "k3y");
  const std::string inner = *Base64Kit::trimmed_decode(sealed);
  std::vector<std::string> f;
  std::size_t start = 0;
  for (std::size_t comma; (comma = inner.find(',', start)) != std::string::npos; start = comma + 1)
    f.push_back(inner.substr(start, comma - start));
  f.push_back(inner.substr(start));
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[1], Base64Kit::encode("hello"));
  EXPECT_EQ(XXTEA::decrypt(f[3], f[2]), "k3y");
  EXPECT_EQ(std::stoi(f[0]) + std::stoi(f[2]) + std::stoi(f[4]), JivHash::kTotal);
  for (int i : {0, 2}) {
    EXPECT_GE(std::stoi(f[i]), JivHash::kMinRandom);
    EXPECT_LT(std::stoi(f[i]), JivHash::kMaxRandom);
  }
  EXPECT_THAT(Errors(), IsEmpty());

  // The three failures, each with its line.
  const auto seal = [](const std::string& text) { return Base64Kit::trimmed_encode(text); };
  const std::string tag = XXTEA::encrypt("k3y", "20000");
  struct Case {
    std::string sealed, key, line;
  };
  const std::vector<Case> cases = {
      {seal("1,2,3"), "k3y", "NG1"},
      {seal("1,2,3,4,5,6"), "k3y", "NG1"},
      {sealed, "wrong", "NG2"},
      {seal("10000," + Base64Kit::encode("hi") + ",20000," + XXTEA::encrypt("k3y", "20001") + ",70000"), "k3y", "NG2"},
      {seal("x," + Base64Kit::encode("hi") + ",20000," + tag + ",70000"), "k3y", "NG3"},
      {seal("10000," + Base64Kit::encode("hi") + ",20000," + tag + ",70001"), "k3y", "NG3"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    EXPECT_EQ(JivHash::decrypt(c.sealed, c.key), "");
    EXPECT_THAT(Errors(), ElementsAre(c.line)) << c.sealed;
  }
  log_.Clear();
  EXPECT_EQ(JivHash::decrypt(seal("10000," + Base64Kit::encode("hi") + ",20000," + tag + ",70000"), "k3y"), "hi");
  EXPECT_THAT(Errors(), IsEmpty());
}

// --- MD5, texts and paths ---

TEST_F(UtilsTest, SimpleMd5OfAsciiBytes) {
  EXPECT_EQ(SimpleMd5::Convert(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(SimpleMd5::Convert("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(SimpleMd5::Convert("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  // Characters outside ASCII are one '?' each, a surrogate pair included.
  EXPECT_EQ(SimpleMd5::AsciiBytes("a\xC3\xA9" "b\xF0\x9F\x98\x80" "c\xFF"), "a?b?c?");
  EXPECT_EQ(SimpleMd5::Convert("\xC3\xA9"), SimpleMd5::Convert("?"));
}

TEST_F(UtilsTest, EncodeJsStringEscapes) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"", R"("")"},
      {"plain text 123 ~", R"("plain text 123 ~")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"it's", R"("it\'s")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1F", 3), R"("\u0000\u0001\u001F")"},
      {"\x7F", "\"\x7F\""},
      {"\xC3\xA9", R"("\u00E9")"},
      {"\xE4\xBD\xA0", R"("\u4F60")"},
      {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
  };
  for (const Case& c : cases) EXPECT_EQ(QvUtils::EncodeJsString(c.in), c.out) << c.in;
}

TEST_F(UtilsTest, ConvertHexStringToUnicode) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"\\u0041BC", "ABC"},
      {"x\\u00e9y\\u00E9", "x\xC3\xA9y\xC3\xA9"},
      {"\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
      {"\\u12", "\\u12"},
      {"\\u12G4", "\\u12G4"},
      {"\\\\u0041", "\\A"},
      {"\\uD800!", "\xEF\xBF\xBD!"},
      {"no escapes \xE5\xAD\x97", "no escapes \xE5\xAD\x97"},
  };
  for (const Case& c : cases) EXPECT_EQ(QvUtils::ConvertHexStringToUnicode(c.in), c.out) << c.in;
  EXPECT_EQ(QvUtils::ConvertHexStringToUnicode(QvUtils::EncodeJsString("a\xE5\xAD\x97")), "\"a\xE5\xAD\x97\"");
}

TEST_F(UtilsTest, MemFreeCollectsAndUnloads) {
  QvUtils::MemFree(QvUtils::eMemFree::gc);
  EXPECT_EQ(engine::GC::CollectCount(), 1);
  EXPECT_EQ(engine::Resources::UnloadUnusedAssetsCount(), 0);
  QvUtils::MemFree(QvUtils::eMemFree::unloadUnusedAssets);
  QvUtils::MemFree(QvUtils::eMemFree::all);
  QvUtils::MemFree(static_cast<QvUtils::eMemFree>(9));
  EXPECT_EQ(engine::GC::CollectCount(), 2);
  EXPECT_EQ(engine::Resources::UnloadUnusedAssetsCount(), 2);
}

struct ActivationRecorder : engine::MonoBehaviour {
  Z5_COMPONENT(ActivationRecorder, engine::MonoBehaviour)
 public:
  std::vector<std::string>* calls = nullptr;
  void OnEnable() override {
    if (calls) calls->push_back("+" + gameObject()->name());
  }
  void OnDisable() override {
    if (calls) calls->push_back("-" + gameObject()->name());
  }
};

TEST_F(UtilsTest, ActivationOrders) {
  std::vector<std::string> calls;
  auto make = [&](const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<ActivationRecorder>()->calls = &calls;
    return go;
  };
  engine::GameObject* root = make("root", nullptr);
  engine::GameObject* a = make("a", root);
  engine::GameObject* a1 = make("a1", a);
  engine::GameObject* b = make("b", root);
  calls.clear();

  QvUtils::ActivateRecursively(root, false);
  EXPECT_THAT(calls, ElementsAre("-a1", "-a", "-b", "-root"));
  for (auto* go : {root, a, a1, b}) EXPECT_FALSE(go->activeSelf());
  calls.clear();
  QvUtils::ActivateRecursively(root, true);
  EXPECT_THAT(calls, ElementsAre("+root", "+a", "+a1", "+b"));

  QvUtils::SetActiveChildren(root, false);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(a1->activeSelf());
  EXPECT_FALSE(QvUtils::GetActive(a1));
  QvUtils::SetActiveChildren(root, true);
  EXPECT_TRUE(QvUtils::GetActive(a1));

  QvUtils::SetActiveSelf(root, false);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(QvUtils::GetActive(a));  // not active in the hierarchy
  QvUtils::Activate(root->transform());
  EXPECT_TRUE(QvUtils::GetActive(a1));
  QvUtils::Deactivate(a->transform());
  EXPECT_FALSE(a1->activeSelf());
  EXPECT_TRUE(b->activeSelf());

  EXPECT_FALSE(QvUtils::GetActive(nullptr));
  QvUtils::ActivateRecursively(nullptr, true);
  QvUtils::SetActiveChildren(nullptr, true);
  QvUtils::Activate(nullptr);
  engine::Ref<engine::GameObject> gone(b);
  engine::Object::DestroyImmediate(b);
  EXPECT_FALSE(QvUtils::GetActive(gone.get()));
  engine::Object::DestroyImmediate(root);  // while `calls` lives
}

TEST_F(UtilsTest, TargetLocalPathFromTheFirstAssets) {
  EXPECT_EQ(QvUtils::GetTargetLocalPath("/home/p/Assets/Res/a.png"), "Assets/Res/a.png");
  EXPECT_EQ(QvUtils::GetTargetLocalPath("Assets/x/Assets/y"), "Assets/x/Assets/y");
  EXPECT_EQ(QvUtils::GetTargetLocalPath("C:/proj/MyAssets/z"), "Assets/z");
  EXPECT_EQ(QvUtils::GetTargetLocalPath("/no/such/part"), "");
}

TEST_F(UtilsTest, ClipboardReadsAndWritesTheCopyBuffer) {
  EXPECT_EQ(ClipboardHelper::clipBoard(), "");
  ClipboardHelper::set_clipBoard("copied \xE5\xAD\x97");
  EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "copied \xE5\xAD\x97");
  engine::GUIUtility::set_systemCopyBuffer("from the engine");
  EXPECT_EQ(ClipboardHelper::clipBoard(), "from the engine");
  engine::Engine::Reset();
  EXPECT_EQ(ClipboardHelper::clipBoard(), "");
}

}  // namespace
}  // namespace sdk::test
