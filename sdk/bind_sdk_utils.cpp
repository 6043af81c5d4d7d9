// Script surface of the SDK utilities, under their namespaces: TolvaSDK.QvRandom
// (Random, ExtRandom) and TolvaSDK.Utils (Base64Kit, XXTEA, JivHash, SimpleMd5,
// StringKit, QvUtils, ClipboardHelper). All but Random are also globals of their
// own name; Random, whose short name is the engine's, only lives in its namespace.
// Bytes travel as Lua strings; a failed decode answers nil.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/lua/Class.h"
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

namespace sdk {

namespace {

using Items = ExtRandom<lua::Value>;

std::vector<lua::Value> ItemsOf(const lua::Table& t) {
  std::vector<lua::Value> out;
  const lua_Integer n = t.Length();
  out.reserve(static_cast<std::size_t>(n));
  for (lua_Integer i = 1; i <= n; ++i) out.push_back(t.Get(i));
  return out;
}

void BindRandom(lua::Registrar& r) {
  constexpr const char* kRandom = "TolvaSDK.QvRandom.Random";
  r.StaticClass(kRandom)
      .StaticProperty(
          "_holdRand", [] { return Random::_holdRand(); }, [](std::int32_t v) { Random::_holdRand() = v; })
      .StaticMethod("_Rand", [] { return Random::_Rand(); })
      .StaticMethod("Randint", [](int v) { return Random::Randint(v); })
      .StaticMethod("Randrange", [](int min, int max) { return Random::Randrange(min, max); })
      .StaticMethod("GetRandom", [] { return Random::GetRandom(); });
  r.Nest(kRandom, kRandom);
  r.Global(kRandom, nullptr);  // only the nested name

  r.StaticClass("ExtRandom")
      .StaticMethod("SplitChance", [] { return Items::SplitChance(); })
      .StaticMethod("Chance", [](int factor, int space) { return Items::Chance(factor, space); })
      .StaticMethod("Choice", [](lua::Table items) { return Items::Choice(ItemsOf(items)); })
      .StaticMethod("WeightedChoice",
                    [](lua::Table items, std::vector<int> weights) {
                      return Items::WeightedChoice(ItemsOf(items), weights);
                    })
      // In place; the same table back.
      .StaticMethod("Shuffle", [](lua::Table items) {
        std::vector<lua::Value> list = ItemsOf(items);
        Items::Shuffle(list);
        for (std::size_t i = 0; i < list.size(); ++i) items.Set(static_cast<lua_Integer>(i + 1), list[i]);
        return items;
      });
  r.Nest("TolvaSDK.QvRandom.ExtRandom", "ExtRandom");
}

void BindCodecs(lua::Registrar& r) {
  r.StaticClass("Base64Kit")
      .StaticMethod("encode", [](std::string bytes) { return Base64Kit::encode(bytes); })
      .StaticMethod("decode", [](std::string text) { return Base64Kit::decode(text); })
      .StaticMethod("urlsafe_encode", [](std::string bytes) { return Base64Kit::urlsafe_encode(bytes); })
      .StaticMethod("urlsafe_decode", [](std::string text) { return Base64Kit::urlsafe_decode(text); })
      .StaticMethod("trimmed_encode", [](std::string bytes) { return Base64Kit::trimmed_encode(bytes); })
      .StaticMethod("trimmed_decode", [](std::string UrlEncoded) { return Base64Kit::trimmed_decode(UrlEncoded); });
  r.Nest("TolvaSDK.Utils.Base64Kit", "Base64Kit");

  r.StaticClass("XXTEA")
      .StaticMethod("encrypt", [](std::string s, std::string key) { return XXTEA::encrypt(s, key); })
      .StaticMethod("decrypt", [](std::string s, std::string key) { return XXTEA::decrypt(s, key); });
  r.Nest("TolvaSDK.Utils.XXTEA", "XXTEA");

  r.StaticClass("JivHash")
      .StaticMethod("encrypt", [](std::string s, std::string key) { return JivHash::encrypt(s, key); })
      .StaticMethod("decrypt", [](std::string s, std::string key) { return JivHash::decrypt(s, key); });
  r.Nest("TolvaSDK.Utils.JivHash", "JivHash");

  r.StaticClass("SimpleMd5").StaticMethod("Convert", [](std::string input) { return SimpleMd5::Convert(input); });
  r.Nest("TolvaSDK.Utils.SimpleMd5", "SimpleMd5");

  r.StaticClass("StringKit").StaticMethod("random_string", [](int length) { return StringKit::random_string(length); });
  r.Nest("TolvaSDK.Utils.StringKit", "StringKit");
}

void BindQvUtils(lua::Registrar& r) {
  using Q = QvUtils;
  using engine::GameObject;
  using engine::Transform;
  r.StaticClass("QvUtils")
      .Enum("eMemFree", {{"gc", static_cast<lua_Integer>(Q::eMemFree::gc)},
                         {"unloadUnusedAssets", static_cast<lua_Integer>(Q::eMemFree::unloadUnusedAssets)},
                         {"all", static_cast<lua_Integer>(Q::eMemFree::all)}})
      .StaticMethod("MemFree", [](int type) { Q::MemFree(static_cast<Q::eMemFree>(type)); })
      .StaticMethod("EncodeJsString", [](std::string s) { return Q::EncodeJsString(s); })
      .StaticMethod("ConvertHexStringToUnicode", [](std::string textStore) { return Q::ConvertHexStringToUnicode(textStore); })
      .StaticMethod("ActivateRecursively", [](GameObject* obj, bool state) { Q::ActivateRecursively(obj, state); })
      .StaticMethod("Activate", [](Transform* t) { Q::Activate(t); })
      .StaticMethod("Deactivate", [](Transform* t) { Q::Deactivate(t); })
      .StaticMethod("SetActiveSelf", [](GameObject* obj, bool state) { Q::SetActiveSelf(obj, state); })
      .StaticMethod("SetActiveChildren", [](GameObject* obj, bool state) { Q::SetActiveChildren(obj, state); })
      .StaticMethod("GetActive", [](GameObject* obj) { return Q::GetActive(obj); })
      .StaticMethod("GetTargetLocalPath", [](std::string path) { return Q::GetTargetLocalPath(path); });
  r.Nest("TolvaSDK.Utils.QvUtils", "QvUtils");

  r.StaticClass("ClipboardHelper")
      .StaticProperty(
          "clipBoard", [] { return ClipboardHelper::clipBoard(); },
          [](std::string text) { ClipboardHelper::set_clipBoard(std::move(text)); });
  r.Nest("TolvaSDK.Utils.ClipboardHelper", "ClipboardHelper");
}

}  // namespace

void BindSdkUtils(lua::Registrar& r) {
  BindRandom(r);
  BindCodecs(r);
  BindQvUtils(r);
}

}  // namespace sdk
