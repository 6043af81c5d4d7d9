// The resources subsystem's script surface and start-up registration. One wrapper per
// class; each converts arguments and forwards.

#include "resources/bind_resources.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Hooks.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/WebRequest.h"
#include "platform/lua/Lua.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Texture.h"
#include "resources/Z5AssetBundleLoader.h"
#include "resources/Z5AssetBundleRuntimeCache.h"
#include "resources/Z5Http.h"
#include "resources/Z5HttpClient.h"
#include "resources/Z5HttpLuaTool.h"
#include "resources/Z5IO.h"
#include "resources/Z5ResourceManager.h"
#include "resources/Z5Securety.h"
#include "resources/Z5SpriteManager.h"

namespace resources {

namespace {

std::optional<std::string> OptionalText(const lua::Value& v) {
  if (v.IsNil()) return std::nullopt;
  return v.AsString();
}

// DoRequest takes 2, 3 or 5 arguments; any other count is an error.
void DoRequestArgs(const lua::Args& args) {
  const size_t n = args.size();
  if (n != 2 && n != 3 && n != 5)
    lua::RaiseError("Z5HttpLuaTool.DoRequest: expected 2, 3 or 5 arguments, got " + std::to_string(n));
  const std::string& url = args[0].AsString();
  lua::Function onComplete = args[1].AsFunction();
  if (n == 2) {
    Z5HttpLuaTool::DoRequest(url, onComplete);
    return;
  }
  lua::Function onFail = args[2].AsFunction();
  if (n == 3) {
    Z5HttpLuaTool::DoRequest(url, onComplete, onFail);
    return;
  }
  Z5HttpLuaTool::DoRequest(url, onComplete, onFail, OptionalText(args[3]), OptionalText(args[4]));
}

}  // namespace

void BindHttp(lua::Registrar& r) {
  using engine::WWWForm;
  r.Class<WWWForm>("WWWForm")
      .Constructor<>()
      .Method("AddField", [](WWWForm& f, std::string name, std::string value) { f.AddField(name, value); })
      .Method("AddBinaryData", [](WWWForm& f, std::string name, std::string data) { f.AddBinaryData(name, data); })
      .Method("AddBinaryData", [](WWWForm& f, std::string name, std::string data,
                                  std::string fileName) { f.AddBinaryData(name, data, fileName); })
      .Method("AddBinaryData",
              [](WWWForm& f, std::string name, std::string data, std::string fileName, std::string mimeType) {
                f.AddBinaryData(name, data, fileName, mimeType);
              });

  r.Class<Z5HttpLuaTool>("Z5HttpLuaTool")
      .Constructor<>()
      .StaticMethod("DoRequest", [](lua::Args args) { DoRequestArgs(args); })
      .StaticMethod("Download",
                    [](std::string url, lua::Path path, lua::Function onComplete, lua::Function onProgress,
                       lua::Function onFail) -> std::int64_t {
                      return Z5HttpLuaTool::Download(url, path, onComplete, onProgress, onFail);
                    })
      .StaticMethod("GetDownloadFileSize",
                    [](std::string url) -> std::int64_t { return Z5HttpLuaTool::GetDownloadFileSize(url); })
      .StaticMethod("XFEncode", [](std::string text) { return Z5HttpLuaTool::XFEncode(text); });

  using C = Z5HttpClient;
  r.Class<C>("Z5HttpClient")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("GetInstance", [] { return C::GetInstance(); })
      .StaticProperty("Instance", [] { return C::GetInstance(); })  // the component, made on first use
      .StaticMethod("HttpGet", [](std::string url, lua::Function onFinish,
                                  lua::Function onError) { C::HttpGet(url, onFinish, onError); })
      .StaticMethod("HttpPost",
                    [](std::string url, std::string body, lua::Function onFinish, lua::Function onError) {
                      C::HttpPost(url, std::move(body), onFinish, onError);
                    })
      .StaticMethod("Post",
                    [](std::string url, WWWForm& form, lua::Function onSuccess, lua::Function onFailed) {
                      C::Post(url, form, onSuccess, onFailed);
                    })
      .StaticMethod("HttpGetEx",
                    [](std::string url, lua::Function onUpdate, lua::Function onFinish, lua::Function onError) {
                      C::HttpGetEx(url, onUpdate, onFinish, onError);
                    })
      .StaticMethod("HttpPostEx",
                    [](std::string url, std::string body, lua::Function onUpdate, lua::Function onFinish,
                       lua::Function onError) { C::HttpPostEx(url, std::move(body), onUpdate, onFinish, onError); })
      .StaticMethod("GetDownloadFileSize", [](std::string url) -> std::int64_t { return C::GetDownloadFileSize(url); })
      .StaticMethod("Download", [](std::string url, lua::Path path, lua::Function onFinish, lua::Function onUpdate,
                                   lua::Function onError) { C::Download(url, path, onFinish, onUpdate, onError); });
}

}  // namespace resources

namespace resources {

namespace {

using engine::Object;

// A native callback from a script function: called with the object, skipped for nil.
Z5AssetBundleLoader::ObjectCallback ObjectCallbackOf(const lua::Function& fn) {
  if (!fn) return {};
  return [fn](Object* o) { fn.Call(o); };
}

void BindAssets(lua::Registrar& r) {
  r.Class<AssetType>("AssetType")
      .Constructor<std::string>()
      .Property("Name", [](const AssetType& t) { return t.name; })
      .StaticProperty("Material", [] { return AssetType{"Material"}; })
      .StaticProperty("Shader", [] { return AssetType{"Shader"}; })
      .StaticProperty("Texture2D", [] { return AssetType{"Texture2D"}; })
      .StaticProperty("Sprite", [] { return AssetType{"Sprite"}; })
      .StaticProperty("TextAsset", [] { return AssetType{"TextAsset"}; })
      .StaticProperty("GameObject", [] { return AssetType{"TemplateAsset"}; });

  r.Class<engine::TextAsset>("TextAsset")
      .Base<Object>()
      .Property("text", [](const engine::TextAsset& t) { return t.text(); })
      .Property("bytes", [](const engine::TextAsset& t) { return t.bytes(); });

  r.Class<engine::Shader>("Shader")
      .Base<Object>()
      .StaticMethod("PropertyToID", [](std::string name) { return engine::Shader::PropertyToID(name); });

  r.Class<engine::Material>("Material")
      .Base<Object>()
      .Property("shader", [](const engine::Material& m) { return m.shader.get(); })
      .Property("shaderName", [](const engine::Material& m) {
        return m.shader ? m.shader->name() : m.shaderName;
      })
      .Method("HasTexture", [](const engine::Material& m, std::string p) {
        return m.HasTexture(engine::Shader::PropertyToID(p));
      })
      .Method("GetTexture", [](const engine::Material& m, std::string p) -> Object* { return m.GetTexture(p); })
      .Method("GetTexture", [](const engine::Material& m, int id) -> Object* { return m.GetTexture(id); });

  r.Class<engine::TemplateAsset>("TemplateAsset")
      .Base<Object>()
      .Method("Instantiate", [](const engine::TemplateAsset& t) { return engine::Instantiate(*t.objectTemplate()); })
      .Method("Instantiate", [](const engine::TemplateAsset& t, engine::Transform* parent) {
        return engine::Instantiate(*t.objectTemplate(), parent);
      });

  r.Class<engine::SceneAsset>("SceneAsset")
      .Base<Object>()
      .Property("text", [](const engine::SceneAsset& s) { return s.text(); })
      .Method("Load", [](const engine::SceneAsset& s) {
        engine::SceneManager::LoadSceneFromText(s.text(), s.name(), s.name());
      });

  r.Class<engine::Rect>("Rect")
      .Field("x", &engine::Rect::x)
      .Field("y", &engine::Rect::y)
      .Field("width", &engine::Rect::width)
      .Field("height", &engine::Rect::height);

  r.Class<engine::Texture>("Texture")
      .Base<Object>()
      .Property("width", [](const engine::Texture& t) { return t.width(); })
      .Property("height", [](const engine::Texture& t) { return t.height(); })
      .Property(
          "filterMode", [](const engine::Texture& t) { return static_cast<int>(t.filterMode); },
          [](engine::Texture& t, int m) { t.filterMode = static_cast<engine::FilterMode>(m); })
      .Property(
          "wrapMode", [](const engine::Texture& t) { return static_cast<int>(t.wrapMode); },
          [](engine::Texture& t, int m) { t.wrapMode = static_cast<engine::TextureWrapMode>(m); });

  r.Class<engine::Texture2D>("Texture2D")
      .Base<engine::Texture>()
      .Method("GetPixel", [](const engine::Texture2D& t, int x, int y) { return t.GetPixel(x, y); });

  r.Class<engine::Sprite>("Sprite")
      .Base<Object>()
      .Property("texture", [](const engine::Sprite& s) { return s.texture.get(); })
      .Property("rect", [](const engine::Sprite& s) { return s.rect; })
      .Property("pivot", [](const engine::Sprite& s) { return s.pivot; })
      .Property("pixelsPerUnit", [](const engine::Sprite& s) { return s.pixelsPerUnit; });

  r.Class<engine::AssetBundle>("AssetBundle")
      .Base<Object>()
      .Method("Contains", [](const engine::AssetBundle& b, std::string n) { return b.Contains(n); })
      .Method("GetAllAssetNames", [](const engine::AssetBundle& b) { return b.GetAllAssetNames(); })
      .Method("LoadAsset", [](engine::AssetBundle& b, std::string n) { return b.LoadAsset(n); })
      .Method("LoadAsset", [](engine::AssetBundle& b, std::string n, const AssetType& t) {
        return b.LoadAsset(n, t.name);
      })
      .Method("LoadAllAssets", [](engine::AssetBundle& b) { return b.LoadAllAssets(); })
      .Method("Unload", [](engine::AssetBundle& b, bool all) { b.Unload(all); });
}

}  // namespace

void BindLoader(lua::Registrar& r) {
  using L = Z5AssetBundleLoader;
  BindAssets(r);
  r.Class<L>("Z5AssetBundleLoader")
      .Base<engine::MonoBehaviour>()
      // Static fields, read-only for scripts: Z5AssetBundleLoader.Instance:LoadAsset(...).
      .StaticProperty("Instance", [] { return L::Instance(); })
      .StaticProperty("isInit", [] { return L::isInit; })
      .StaticProperty("normalL0", &L::normalL0)
      .StaticProperty("normalL1", &L::normalL1)
      .StaticProperty("normalL2", &L::normalL2)
      .StaticProperty("normalL3", &L::normalL3)
      .StaticProperty("sepcGlossMap", &L::sepcGlossMap)
      .Constant("s_ResPath", std::string(L::s_ResPath))
      .Constant("LANG_KO_KR", std::string(L::LANG_KO_KR))
      .Constant("LANG_ZH_TW", std::string(L::LANG_ZH_TW))
      .Method<&L::Init>("Init")
      .Method<&L::Reset>("Reset")
      .Method("LoadAsset", [](L& l, std::string path) { return l.LoadAsset(path); })
      .Method("LoadAsset", [](L& l, std::string path, const AssetType& t) { return l.LoadAsset(path, t); })
      .Method("LoadAsset", [](L& l, lua::Path bundle, std::string path) { return l.LoadAsset(bundle, path); })
      .Method("StartLoadAsset", [](L& l, std::string path, lua::Function fn) {
        l.StartLoadAsset(path, ObjectCallbackOf(fn));
      })
      .Method("LoadAsync", [](L& l, std::string path, lua::Function fn) { l.LoadAsync(path, ObjectCallbackOf(fn)); })
      .Method("LoadAllAssets", [](L& l, std::string path) { return l.LoadAllAssets(path); })
      .Method("LoadAssetBunleByResPath", [](L& l, std::string path) { return l.LoadAssetBunleByResPath(path); })
      .Method("LoadAssetBundle", [](L& l, lua::Path name) { return l.LoadAssetBundle(name); })
      .Method("LoadAssetBundle", [](L& l, lua::Path name, bool flag) { return l.LoadAssetBundle(name, flag); })
      .Method("UnLoadAsset", [](L& l, std::string path) { l.UnLoadAsset(path); })
      .Method("unLoadAsset", [](L& l, std::string path) { l.unLoadAsset(path); })
      .Method<&L::UnLoadAllUnUsedAsset>("UnLoadAllUnUsedAsset")
      .Method("FindShader", [](const L& l, std::string name) { return l.FindShader(name); })
      .Method("Delay", [](L& l, float seconds, lua::Function fn) {
        l.Delay(seconds, fn ? std::function<void()>([fn] { fn.Call(); }) : std::function<void()>());
      })
      .Method("LoadSceneAb", [](L& l, std::string path, int count, lua::Function onStart, lua::Function onUpdate) {
        l.LoadSceneAb(path, count, onStart ? std::function<void(int)>([onStart](int n) { onStart.Call(n); }) : nullptr,
                      onUpdate ? std::function<void()>([onUpdate] { onUpdate.Call(); }) : nullptr);
      })
      .Method("UnloadUnusedTemplateTextures", [](L& l, engine::GameObject* root) { l.UnloadUnusedTemplateTextures(root); })
      .Method<&L::UnloadUnusedSceneTextures>("UnloadUnusedSceneTextures")
      .Method<&L::dumpCacheMap>("dumpCacheMap")
      .Method("RefCount", [](const L& l, std::string bundle) { return l.RefCount(bundle); })
      .MapProperty("resAbMap", &L::resAbMap)
      .MapProperty("resInAbCache", &L::resInAbCache);
}

void BindSprites(lua::Registrar& r) {
  using S = Z5SpriteManager;
  r.Class<S>("Z5SpriteManager")
      .Base<engine::MonoBehaviour>()
      .StaticProperty("Instance", [] { return S::Instance(); })
      .Method("LoadSprite", [](S& s, std::string path) { return s.LoadSprite(path); })
      .Method("ReleaseSprite",
              [](S& s, std::optional<std::string> path, lua::Args) {
                if (path) s.ReleaseSprite(*path);
              })
      .Method<&S::releaseUnusedSprite>("releaseUnusedSprite")
      .Method("LoadSprite1", [](S& s, std::string path) { return s.LoadSprite1(path); })
      .Method("GetTextureFromPath", [](S& s, std::string url, lua::Path cachePath, lua::Function fn) {
        s.GetTextureFromPath(url, cachePath.text, [fn](engine::Texture2D* t) {
          if (fn) fn.Call(t);
        });
      });
}

void BindResourceManager(lua::Registrar& r) {
  using engine::Resources::ResourceRequest;
  r.Class<ResourceRequest>("ResourceRequest")
      .Property("isDone", [](ResourceRequest& q) { return q.isDone(); })
      .Property("progress", [](ResourceRequest& q) { return q.progress(); })
      .Property("asset", [](ResourceRequest& q) { return q.asset(); });

  using M = Z5ResourceManager;
  r.Class<M>("Z5ResourceManager")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("LoadFromAssetBundle", [](std::string path) { return M::LoadFromAssetBundle(path); })
      .StaticMethod("LoadFromAssetBundle",
                    [](std::string path, const AssetType* type) { return M::LoadFromAssetBundle(path, type); })
      .StaticMethod("LoadFromResources", [](lua::Path path) { return M::LoadFromResources(path.text); })
      .StaticMethod("LoadFromResources",
                    [](lua::Path path, const AssetType* type) { return M::LoadFromResources(path.text, type); })
      .StaticMethod("LoadFromResourcesAsync", [](lua::Path path) { return M::LoadFromResourcesAsync(path.text); })
      .StaticMethod("LoadFromResourcesAsync", [](lua::Path path, const AssetType* type) {
        return M::LoadFromResourcesAsync(path.text, type);
      })
      .StaticMethod("Copy", [](lua::Path from, lua::Path to) { return M::Copy(from.text, to.text); });
}

void BindSecurety(lua::Registrar& r) {
  using Z = Z5Securety;
  r.Class<Z>("Z5Securety")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("Md5Sum", [](std::string_view bytes) { return Z::Md5Sum(bytes); })
      .StaticMethod("FileMd5Sum", [](lua::Path path) { return Z::FileMd5Sum(path.text); })
      .StaticMethod("RSAPublicEnc", [](std::string_view modulus, std::string_view exponent, std::string_view plain) {
        return Z::RSAPublicEnc(modulus, exponent, plain);
      });
}

void BindFiles(lua::Registrar& r) {
  r.Class<Z5IO>("Z5IO")
      .Constructor<>()
      .StaticMethod("SaveFile", [](lua::Path path, std::string bytes) { Z5IO::SaveFile(path, bytes); })
      .StaticMethod("MkDir", [](lua::Path path) { Z5IO::MkDir(path); })
      .StaticMethod("Dirname", [](lua::Path path) { return Z5IO::Dirname(path); })
      .StaticMethod("DirectoryExists", [](lua::Path path) { return Z5IO::DirectoryExists(path); })
      .StaticMethod("FileExists", [](lua::Path path) { return Z5IO::FileExists(path); })
      .StaticMethod("DeleteFile", [](lua::Path path) { Z5IO::DeleteFile(path); })
      .StaticMethod("RemoveAllFileInDir", [](lua::Path path) { Z5IO::RemoveAllFileInDir(path); })
      .StaticMethod("DeleteDirectory", [](lua::Path path) { Z5IO::DeleteDirectory(path, false); })
      .StaticMethod("DeleteDirectory", [](lua::Path path, bool recursive) { Z5IO::DeleteDirectory(path, recursive); })
      .StaticMethod("MoveFileFromStreamingAssetPath",
                    [](lua::Path name, lua::Path target) { Z5IO::MoveFileFromStreamingAssetPath(name, target); })
      .StaticMethod("Move", [](lua::Path from, lua::Path to) { Z5IO::Move(from, to); });
}

void Register() {
  engine::ComponentRegistry::Register<Z5AssetBundleLoader>("Z5AssetBundleLoader");
  engine::ComponentRegistry::Register<Z5SpriteManager>("Z5SpriteManager");
  engine::ComponentRegistry::Register<Z5ResourceManager>("Z5ResourceManager");
  engine::ComponentRegistry::Register<Z5Securety>("Z5Securety");
  if (!engine::ComponentRegistry::Has("Renderer")) {
    engine::ComponentRegistry::Register<engine::Renderer>("Renderer").Field(
        "materials", [](engine::Renderer& r, const nlohmann::json& v) {
          if (!v.is_array()) throw engine::FieldError("field 'materials' expects an array of asset names");
          r.sharedMaterials.clear();
          for (auto& n : v) {
            if (!n.is_string()) throw engine::FieldError("field 'materials' expects an array of asset names");
            r.sharedMaterials.emplace_back(dynamic_cast<engine::Material*>(engine::AssetBundle::FindAsset(n.get<std::string>())));
          }
        })
        .Field("lightmapIndex", &engine::Renderer::lightmapIndex)
        .Field("lightmapScaleOffset", [](engine::Renderer& r, const nlohmann::json& v) {
          auto n = engine::ComponentRegistry::Convert<std::vector<float>>(v, "lightmapScaleOffset");
          if (n.size() != 4) throw engine::FieldError("field 'lightmapScaleOffset' expects [x, y, z, w]");
          r.lightmapScaleOffset = engine::Vector4(n[0], n[1], n[2], n[3]);
        });
  }
  lua::Bindings::Add("resources", [](lua::Registrar& r) {
    BindLoader(r);
    BindFiles(r);
    BindHttp(r);
    BindSprites(r);
    BindResourceManager(r);
    BindSecurety(r);
  });
  host::hooks::SetSpriteManager(
      [](engine::GameObject* go) -> engine::Component* { return go ? go->AddComponent<Z5SpriteManager>() : nullptr; });
  host::hooks::SetLoaderReset([] {
    if (Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance()) loader->Reset();
  });
  host::hooks::SetLoadTemplate([](const std::string& path) -> std::shared_ptr<const engine::ObjectTemplate> {
    Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance();
    if (!loader) return nullptr;
    auto* t = dynamic_cast<engine::TemplateAsset*>(loader->LoadAsset(path));
    return t ? t->objectTemplate() : nullptr;
  });
}

void ResetStatics() {
  Z5AssetBundleLoader::ResetStatics();
  Z5SpriteManager::ResetStatics();
  Z5AssetBundleRuntimeCache::ResetStatics();
  Z5HttpClient::ResetStatics();
  Z5Http::ResetStatics();
  engine::WebRequest::CloseIdleConnections();
}

}  // namespace resources
