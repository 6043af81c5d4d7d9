#include "platform/engine/BuiltinAssets.h"

#include <filesystem>
#include <unordered_map>

#include "platform/core/Files.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture.h"

namespace engine {

namespace Resources {

namespace {

enum class Kind { Image, Template, Data, Text };

// Loaded resources by file and kind ("<file>\n<kind>").
std::unordered_map<std::string, Ref<Object>>& loaded() {
  static std::unordered_map<std::string, Ref<Object>> m;
  return m;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

Kind KindOf(const std::string& file) {
  const std::string ext = Lower(std::filesystem::path(file).extension().string());
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return Kind::Image;
  if (ext == ".prefab") return Kind::Template;
  if (ext == ".asset") return Kind::Data;
  return Kind::Text;
}

Object* Cached(const std::string& key) {
  auto it = loaded().find(key);
  return it == loaded().end() ? nullptr : it->second.get();
}

Object* Remember(const std::string& key, Object* o) {
  if (o) loaded()[key] = Ref<Object>(o);
  return o;
}

bool Read(const std::string& file, std::string& bytes) {
  if (std::error_code ec = core::files::ReadFile(file, kMaxResourceBytes, bytes)) {
    Debug::LogError("cannot read the resource " + core::files::Describe(ec, file));
    return false;
  }
  return true;
}

Texture2D* LoadTexture(const std::string& file, const std::string& objectName) {
  const std::string key = file + "\ntexture";
  if (Object* o = Cached(key)) return static_cast<Texture2D*>(o);
  std::string bytes;
  if (!Read(file, bytes)) return nullptr;
  Texture2D* t = Texture2D::Create(0, 0);
  std::string why;
  if (!t->LoadImage(bytes, &why)) {
    Debug::LogError("the resource " + file + " does not decode: " + why);
    Object::DestroyImmediate(t);
    return nullptr;
  }
  t->set_name(objectName);
  return static_cast<Texture2D*>(Remember(key, t));
}

Object* LoadFile(const std::string& file, const std::string& objectName, std::string_view typeName) {
  switch (KindOf(file)) {
    case Kind::Image: {
      if (typeName == "Sprite") {
        const std::string key = file + "\nsprite";
        if (Object* o = Cached(key)) return o;
        Texture2D* t = LoadTexture(file, objectName);
        if (!t) return nullptr;
        Sprite* s = Sprite::Create(t, Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())});
        s->set_name(objectName);
        return Remember(key, s);
      }
      return LoadTexture(file, objectName);
    }
    case Kind::Template: {
      const std::string key = file + "\ntemplate";
      if (Object* o = Cached(key)) return o;
      std::string bytes;
      if (!Read(file, bytes)) return nullptr;
      try {
        auto templ = std::make_shared<const ObjectTemplate>(ObjectTemplate::FromText(bytes, file));
        return Remember(key, TemplateAsset::Create(objectName, std::move(templ)));
      } catch (const std::exception& e) {
        Debug::LogError(std::string("the resource ") + file + ": " + e.what());
        return nullptr;
      }
    }
    case Kind::Data: {
      const std::string key = file + "\ndata";
      if (Object* o = Cached(key)) return o;
      std::string bytes;
      if (!Read(file, bytes)) return nullptr;
      std::string error;
      ScriptableObject* o = DataAssetRegistry::Make(bytes, error);
      if (!o) {
        Debug::LogError("the resource " + file + ": " + error);
        return nullptr;
      }
      o->set_name(objectName);
      return Remember(key, o);
    }
    case Kind::Text: {
      const std::string key = file + "\ntext";
      if (Object* o = Cached(key)) return o;
      std::string bytes;
      if (!Read(file, bytes)) return nullptr;
      return Remember(key, TextAsset::Create(objectName, std::move(bytes)));
    }
  }
  return nullptr;
}

}  // namespace

Object* Load(std::string_view name, std::string_view typeName) {
  if (!core::files::NamesFile(name)) return nullptr;
  std::optional<std::string> file = Find(name);
  if (!file) return nullptr;
  const std::string objectName = std::filesystem::path(*file).stem().string();
  Object* o = LoadFile(*file, objectName, typeName);
  return IsOfType(o, typeName) ? o : nullptr;
}

ResourceRequest::ResourceRequest(std::string name, std::string typeName)
    : name_(std::move(name)), typeName_(std::move(typeName)), startFrame_(Time::frameCount()) {}

bool ResourceRequest::isDone() {
  if (!done_ && Time::frameCount() > startFrame_) {
    done_ = true;
    asset_ = Load(name_, typeName_);
  }
  return done_;
}

Object* ResourceRequest::asset() { return isDone() ? asset_.get() : nullptr; }

std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name, std::string_view typeName) {
  return std::make_shared<ResourceRequest>(std::string(name), std::string(typeName));
}

}  // namespace Resources

}  // namespace engine
