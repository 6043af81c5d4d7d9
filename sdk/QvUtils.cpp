#include "sdk/QvUtils.h"

#include <vector>

#include "platform/core/Utf.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"

namespace sdk {

namespace {

// The children as they are now: activation callbacks may change the tree.
std::vector<engine::Ref<engine::GameObject>> ChildrenOf(const engine::GameObject& go) {
  std::vector<engine::Ref<engine::GameObject>> out;
  out.reserve(go.children().size());
  for (engine::GameObject* c : go.children()) out.emplace_back(c);
  return out;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

void QvUtils::MemFree(eMemFree type) {
  switch (type) {
    case eMemFree::gc:
      engine::GC::Collect();
      break;
    case eMemFree::unloadUnusedAssets:
      engine::Resources::UnloadUnusedAssets();
      break;
    case eMemFree::all:
      engine::Resources::UnloadUnusedAssets();
      engine::GC::Collect();
      break;
  }
}

std::string QvUtils::EncodeJsString(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::u16string units = core::ToUtf16(s);
  std::string out;
  out.reserve(units.size() + 2);
  out += '"';
  for (char16_t c : units) {
    switch (c) {
      case u'"': out += "\\\""; break;
      case u'\\': out += "\\\\"; break;
      case u'\'': out += "\\'"; break;
      case u'\b': out += "\\b"; break;
      case u'\t': out += "\\t"; break;
      case u'\n': out += "\\n"; break;
      case u'\f': out += "\\f"; break;
      case u'\r': out += "\\r"; break;
      default:
        if (c < 32 || c > 127) {
          out += "\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string QvUtils::ConvertHexStringToUnicode(std::string_view textStore) {
  const std::u16string in = core::ToUtf16(textStore);
  std::u16string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    if (in[i] == u'\\' && i + 5 < in.size() && in[i + 1] == u'u') {
      int value = 0;
      bool hex = true;
      for (std::size_t k = 2; k < 6; ++k) {
        const int d = HexValue(in[i + k]);
        if (d < 0) {
          hex = false;
          break;
        }
        value = value * 16 + d;
      }
      if (hex) {
        out += static_cast<char16_t>(value);
        i += 6;
        continue;
      }
    }
    out += in[i++];
  }
  return core::ToUtf8(out);
}

void QvUtils::Activate(engine::Transform* t) {
  engine::Ref<engine::Transform> self(t);
  if (!self) return;
  engine::Ref<engine::GameObject> go(self->gameObject());
  if (!go) return;
  go->SetActive(true);
  for (const auto& child : ChildrenOf(*go))
    if (child) Activate(child->transform());
}

void QvUtils::Deactivate(engine::Transform* t) {
  engine::Ref<engine::Transform> self(t);
  if (!self) return;
  engine::Ref<engine::GameObject> go(self->gameObject());
  if (!go) return;
  for (const auto& child : ChildrenOf(*go))
    if (child) Deactivate(child->transform());
  if (go) go->SetActive(false);
}

void QvUtils::ActivateRecursively(engine::GameObject* obj, bool state) {
  engine::Ref<engine::GameObject> go(obj);
  if (!go) return;
  if (state)
    Activate(go->transform());
  else
    Deactivate(go->transform());
}

void QvUtils::SetActiveSelf(engine::GameObject* obj, bool state) {
  engine::Ref<engine::GameObject> go(obj);
  if (go) go->SetActive(state);
}

void QvUtils::SetActiveChildren(engine::GameObject* obj, bool state) {
  engine::Ref<engine::GameObject> go(obj);
  if (!go) return;
  for (const auto& child : ChildrenOf(*go)) {
    if (!child) continue;
    if (state)
      Activate(child->transform());
    else
      Deactivate(child->transform());
  }
}

bool QvUtils::GetActive(engine::GameObject* obj) {
  engine::Ref<engine::GameObject> go(obj);
  return go && go->activeInHierarchy();
}

std::string QvUtils::GetTargetLocalPath(std::string_view path) {
  const std::size_t at = path.find("Assets");
  if (at == std::string_view::npos) return "";
  return std::string(path.substr(at));
}

}  // namespace sdk
