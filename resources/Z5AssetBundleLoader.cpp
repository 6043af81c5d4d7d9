#include "resources/Z5AssetBundleLoader.h"

#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Routine.h"

namespace resources {

using engine::AssetBundle;
using engine::Object;

namespace {

engine::Ref<Z5AssetBundleLoader>& instance() {
  static engine::Ref<Z5AssetBundleLoader> r;
  return r;
}

// A name as a log line shows it: one holding a NUL byte is not printed.
std::string Shown(const std::string& name) {
  return core::files::NamesFile(name) ? name : "(a name holding a NUL byte)";
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

}  // namespace

bool Z5AssetBundleLoader::isInit = false;
int Z5AssetBundleLoader::normalL0 = 0;
int Z5AssetBundleLoader::normalL1 = 0;
int Z5AssetBundleLoader::normalL2 = 0;
int Z5AssetBundleLoader::normalL3 = 0;
int Z5AssetBundleLoader::sepcGlossMap = 0;

Z5AssetBundleLoader* Z5AssetBundleLoader::Instance() { return instance().get(); }

void Z5AssetBundleLoader::ResetStatics() {
  instance().reset();
  isInit = false;
}

void Z5AssetBundleLoader::Awake() {
  instance() = engine::Ref<Z5AssetBundleLoader>(this);
  normalL0 = engine::Shader::PropertyToID("_BumpMap");
  normalL1 = engine::Shader::PropertyToID("_BumpMap1");
  normalL2 = engine::Shader::PropertyToID("_BumpMap2");
  normalL3 = engine::Shader::PropertyToID("_BumpMap3");
  sepcGlossMap = engine::Shader::PropertyToID("_SpecGlossMap");
}

void Z5AssetBundleLoader::OnDestroy() {
  if (instance().raw() == this) instance().reset();
}

// ---- names, paths and the bundle list ----

namespace {
bool IsKey(std::string_view name) {
  for (char c : name)
    if ((c >= 'A' && c <= 'Z') || c == '/') return false;
  return true;
}
}  // namespace

const std::string& Z5AssetBundleLoader::KeyOf(const std::string& bundleName, std::string& scratch) const {
  if (IsKey(bundleName)) return bundleName;
  if (auto it = keyMemo_.find(bundleName); it != keyMemo_.end()) return it->second;
  if (keyMemo_.size() < kMaxKeyMemo) return keyMemo_.emplace(bundleName, BundleKey(bundleName)).first->second;
  return scratch = BundleKey(bundleName);
}

std::string Z5AssetBundleLoader::BundleKey(std::string_view bundleName) {
  std::string key(bundleName);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    else if (c == '/')
      c = '_';
  }
  return key;
}

bool Z5AssetBundleLoader::IsSafeBundleName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  return true;
}

std::optional<std::string> Z5AssetBundleLoader::GetFullLoadABPath(const std::string& bundleName) const {
  if (!IsSafeBundleName(bundleName)) {
    engine::Debug::LogError("refused bundle name: " + Shown(bundleName));
    return std::nullopt;
  }
  // <streaming assets>/AssetBundles/<name>, joined as paths join (a safe name is relative).
  std::string path = engine::Paths::StreamingAssets();
  if (!path.empty() && path.back() != '/') path += '/';
  path += "AssetBundles/";
  path += bundleName;
  return path;
}

Z5AssetBundleLoader::ListCounts Z5AssetBundleLoader::ParseBundleList(
    std::string_view text, core::OrderedMap<std::string, std::string>& out) {
  ListCounts counts;
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  size_t start = 0;
  int lineNo = 0;
  while (start <= text.size()) {
    size_t end = text.find("\r\n", start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++lineNo;
    size_t comma = line.find(',');
    if (comma != std::string_view::npos && line.find(',', comma + 1) == std::string_view::npos) {
      std::string path(line.substr(0, comma));
      std::string bundle(line.substr(comma + 1));
      if (IsSafeBundleName(bundle)) {
        out.insert_or_assign(std::move(path), std::move(bundle));
        ++counts.entries;
      } else {
        engine::Debug::LogError("bundle list line " + std::to_string(lineNo) +
                                ": refused bundle name: " + Shown(bundle));
      }
    } else if (!line.empty()) {
      ++counts.dropped;
    }
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return counts;
}

void Z5AssetBundleLoader::ReadBundleList() {
  std::string patch = (std::filesystem::path(engine::Paths::PersistentData()) / kPatchList).string();
  auto parse = [this](const std::string& text, const std::string& source) {
    ListCounts counts = ParseBundleList(text, resAbMap);
    // The lines stay as the list's format reads them; what it could not read is said.
    if (counts.dropped > 0)
      engine::Debug::LogWarning("bundle list " + source + ": " + std::to_string(counts.dropped) +
                                (counts.dropped == 1 ? " line" : " lines") +
                                " dropped (not \"path,bundle\" lines ended by \"\\r\\n\")");
    if (counts.entries == 0) engine::Debug::LogWarning("bundle list " + source + " yields no entries");
  };
  // From the writable folder: a regular file only, within its bound; anything else is
  // passed over as a missing file is.
  std::string text;
  std::error_code ec = core::files::ReadFile(patch, kMaxBundleListBytes, text);
  if (!ec) {
    parse(text, patch);
    return;
  }
  std::error_code dec;
  if (ec != std::errc::no_such_file_or_directory || std::filesystem::is_regular_file(patch, dec))
    engine::Debug::LogError("cannot read the bundle list " + patch + ": " + ec.message());
  if (std::optional<std::string> builtin = engine::Resources::LoadText(kBuiltinList)) {
    parse(*builtin, kBuiltinList);
  } else {
    engine::Debug::LogWarning("no bundle list: neither " + patch + " nor the resource ablist");
  }
}

std::string Z5AssetBundleLoader::handleResPath(const std::string& resPath) const {
  if (StartsWith(resPath, "common")) engine::Debug::LogError("res path error shoud not start with common");
  if (resPath.find('.') != std::string::npos) return resPath;
  for (const char* suffix : {".prefab", ".mat", ".fbx", ".png"}) {
    std::string candidate = resPath + suffix;
    if (resAbMap.contains(candidate)) return candidate;
  }
  return resPath + ".prefab";
}

const std::string& Z5AssetBundleLoader::ResPathOf(const std::string& resPath, std::string& scratch) const {
  if (resPath.find('.') == std::string::npos) return scratch = handleResPath(resPath);
  if (StartsWith(resPath, "common")) engine::Debug::LogError("res path error shoud not start with common");
  return resPath;
}

std::vector<std::string> Z5AssetBundleLoader::GetAllDependencies(const std::string& bundleName) const {
  engine::AssetBundleManifest* m = abManifest.get();
  if (!m) return {};
  std::vector<std::string> out;
  for (const std::string& d : m->GetAllDependencies(BundleKey(bundleName))) out.push_back(BundleKey(d));
  return out;
}

void Z5AssetBundleLoader::getAllDependenciesImp(const std::string& bundleName, std::vector<std::string>& out) const {
  engine::AssetBundleManifest* m = abManifest.get();
  if (!m) return;
  // Depth first without repeats, walked with a stack of its own: the manifest comes
  // from outside, and a long chain of bundles must not run the call stack out.
  struct Level {
    std::vector<std::string> deps;
    std::size_t next = 0;
  };
  std::unordered_set<std::string> listed(out.begin(), out.end());
  std::vector<Level> stack;
  stack.push_back({m->GetDirectDependencies(BundleKey(bundleName))});
  while (!stack.empty()) {
    Level& top = stack.back();
    if (top.next == top.deps.size()) {
      stack.pop_back();
      continue;
    }
    std::string key = BundleKey(top.deps[top.next++]);
    if (!listed.insert(key).second) continue;
    out.push_back(key);
    stack.push_back({m->GetDirectDependencies(key)});
  }
}

std::string Z5AssetBundleLoader::getLanguageDataPath(const std::string& language, const std::string& path) const {
  const char* folder = language == LANG_KO_KR ? "ko_kr" : language == LANG_ZH_TW ? "zh_tw" : nullptr;
  if (!folder) return path;
  // Every "Assets/" of the path is replaced, as a text replace does.
  auto replaceAll = [&path](const std::string& with) {
    std::string out;
    const std::string from = "Assets/";
    size_t start = 0;
    for (size_t at; (at = path.find(from, start)) != std::string::npos; start = at + from.size())
      out.append(path, start, at - start).append(with);
    return out.append(path, start);
  };
  std::string file = replaceAll(engine::Paths::StreamingAssets() + "/Languages/" + folder + "/");
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return replaceAll(std::string("Assets/Languages/") + folder + "/");
  return path;
}

// ---- reference counts ----

int Z5AssetBundleLoader::RefCount(const std::string& bundleName) const {
  auto it = refCountMap.find(BundleKey(bundleName));
  return it == refCountMap.end() ? 0 : it->second;
}

engine::AssetBundle* Z5AssetBundleLoader::CachedBundle(const std::string& bundleName) const {
  auto it = cacheMap.find(BundleKey(bundleName));
  return it == cacheMap.end() ? nullptr : it->second.assetBundle.get();
}

void Z5AssetBundleLoader::addABRef(const std::string& bundleName, const std::string&) {
  // Counts only: nothing here runs other code, so the names are used in place.
  std::string scratch, depScratch;
  const std::string& key = KeyOf(bundleName, scratch);
  auto bump = [&](const std::string& k) {
    auto it = refCountMap.find(k);
    if (it == refCountMap.end())
      refCountMap.insert_or_assign(k, 1);
    else
      ++it->second;
  };
  bump(key);
  engine::AssetBundleManifest* m = abManifest.get();
  if (const std::vector<std::string>* deps = m ? m->AllDependenciesOf(key) : nullptr)
    for (const std::string& d : *deps) bump(KeyOf(d, depScratch));
}

void Z5AssetBundleLoader::UnLoadAssetBundle(const std::string& bundleName, const std::string&) {
  std::string scratch, depScratch;
  const std::string& key = KeyOf(bundleName, scratch);
  auto own = refCountMap.find(key);
  if (key == kShaderBundle || own == refCountMap.end()) return;
  engine::AssetBundleManifest* m = abManifest.get();
  const std::vector<std::string>* deps = m ? m->AllDependenciesOf(key) : nullptr;
  const std::size_t count = deps ? deps->size() : 0;
  // Counts that stay above zero drop in place: nothing is unloaded and nothing else runs.
  // From the first count that would reach zero on, the walk goes on with copies, for an
  // unload runs other code (which may change the names, the list or the manifest).
  std::size_t next = 0;
  const bool keyDone = own->second > 1;
  if (keyDone) {
    --own->second;
    for (; next < count; ++next) {
      const std::string& d = KeyOf((*deps)[next], depScratch);
      if (d == kShaderBundle) continue;
      auto it = refCountMap.find(d);
      if (it == refCountMap.end()) continue;
      if (it->second <= 1) break;
      --it->second;
    }
    if (next == count) return;
  }
  std::vector<std::string> rest;
  rest.reserve(count - next);
  for (std::size_t i = next; i < count; ++i) rest.push_back(BundleKey((*deps)[i]));
  if (!keyDone) {
    const std::string owned = key;
    Decrement(owned);
  }
  for (const std::string& d : rest)
    if (d != kShaderBundle && refCountMap.contains(d)) Decrement(d);
}

void Z5AssetBundleLoader::Decrement(const std::string& key) {
  auto it = refCountMap.find(key);
  if (it == refCountMap.end()) return;
  if (--it->second > 0) return;
  refCountMap.erase(key);
  auto e = cacheMap.find(key);
  if (e == cacheMap.end()) {
    if (auto c = resInAbCache.find(key); c != resInAbCache.end()) c->second.clear();
    return;
  }
  if (e->second.pending()) {
    e->second.releasedWhilePending = true;
    return;
  }
  UnloadEntry(key);
}

void Z5AssetBundleLoader::UnloadEntry(const std::string& key) {
  if (auto c = resInAbCache.find(key); c != resInAbCache.end()) c->second.clear();
  auto e = cacheMap.find(key);
  if (e == cacheMap.end()) return;
  engine::Ref<AssetBundle> bundle = e->second.assetBundle;
  cacheMap.erase(key);
  if (AssetBundle* b = bundle.get()) b->Unload(true);
}

// ---- Init and Reset ----

void Z5AssetBundleLoader::Init() {
  if (isInit) Reset();
  isInit = true;

  if (std::optional<std::string> path = GetFullLoadABPath(engine::BundleFormat::kManifestBundle)) {
    if (AssetBundle* b = AssetBundle::LoadFromFile(*path)) {
      abManifest = dynamic_cast<engine::AssetBundleManifest*>(
          b->LoadAsset(engine::BundleFormat::kManifestAsset, "AssetBundleManifest"));
      if (!abManifest) engine::Debug::LogError(std::string("no AssetBundleManifest in ") + *path);
      b->Unload(false);
    } else {
      engine::Debug::LogWarning("load ab fail:" + *path);
    }
  }

  ReadBundleList();

  allShaders.clear();
  if (AssetBundle* shaders = LoadAssetBundle(kShaderBundle, false)) {
    for (Object* o : shaders->LoadAllAssets("Shader")) allShaders.emplace_back(static_cast<engine::Shader*>(o));
  } else {
    engine::Debug::LogWarning(std::string("no shader bundle ") + kShaderBundle);
  }

  StartCoroutine(unLoadAsssetC());
}

void Z5AssetBundleLoader::Reset() {
  UnLoadAllUnUsedAsset();
  std::vector<engine::Ref<AssetBundle>> loaded;
  for (auto& [key, info] : cacheMap)
    if (info.loaded()) loaded.push_back(info.assetBundle);
  resInAbCache.clear();
  cacheMap.clear();
  refCountMap.clear();
  resAbMap.clear();
  asyncLoadingList.clear();
  for (auto& b : loaded)
    if (AssetBundle* bundle = b.get()) bundle->Unload(true);
  StopAllCoroutines();
  allShaders.clear();
}

engine::Routine Z5AssetBundleLoader::unLoadAsssetC() {
  engine::WaitForSeconds wait{delay};
  co_await wait;
  if (!unLoadList.empty()) {
    std::string path = unLoadList.front();
    unLoadList.erase(unLoadList.begin());
    unLoadAsset(path);
  }
}

void Z5AssetBundleLoader::UnLoadAllUnUsedAsset() {
  std::vector<std::string> list = std::move(unLoadList);
  unLoadList.clear();
  for (const std::string& p : list) unLoadAsset(p);
}

// ---- synchronous roads ----

engine::AssetBundle* Z5AssetBundleLoader::LoadAssetBundle(const std::string& bundleName, bool) {
  if (!IsSafeBundleName(bundleName)) {
    engine::Debug::LogError("refused bundle name: " + Shown(bundleName));
    return nullptr;
  }
  const std::string key = BundleKey(bundleName);
  auto entry = cacheMap.find(key);
  // An entry whose asynchronous open ended without a bundle is loaded again here.
  bool needLoad = entry == cacheMap.end() ||
                  (!entry->second.loaded() &&
                   (entry->second.pending() || (entry->second.request && !entry->second.request->assetBundle())));
  if (needLoad) {
    bool depsLoaded = true;
    for (const std::string& dep : GetAllDependencies(key)) {
      auto d = cacheMap.find(dep);
      if (d != cacheMap.end() && (d->second.loaded() || (!d->second.request && !d->second.pending()) ||
                                  (d->second.request && d->second.request->assetBundle() != nullptr)))
        continue;
      std::optional<std::string> path = GetFullLoadABPath(dep);
      AssetBundle* b = path ? AssetBundle::LoadFromFile(*path) : nullptr;
      d = cacheMap.find(dep);
      if (d == cacheMap.end()) {
        cacheMap.insert_or_assign(dep, AssetBundleCacheInfo(nullptr, b));
        d = cacheMap.find(dep);
      } else if (b) {
        d->second.assetBundle = b;
      }
      if (!b) {
        d->second.failed = true;
        engine::Debug::LogWarning("load ab fail:" + dep);
        depsLoaded = false;
        break;
      }
    }
    if (depsLoaded) {
      std::optional<std::string> path = GetFullLoadABPath(key);
      AssetBundle* b = path ? AssetBundle::LoadFromFile(*path) : nullptr;
      entry = cacheMap.find(key);
      if (b) {
        if (entry == cacheMap.end())
          cacheMap.insert_or_assign(key, AssetBundleCacheInfo(nullptr, b));
        else
          entry->second.assetBundle = b;
      } else {
        engine::Debug::LogWarning("load ab fail:" + path.value_or(key));
      }
    }
  }
  entry = cacheMap.find(key);
  if (entry == cacheMap.end()) return nullptr;
  AssetBundleCacheInfo& info = entry->second;
  if (!info.loaded() && info.pending() && info.request)
    if (AssetBundle* current = info.request->assetBundle()) info.assetBundle = current;
  return info.assetBundle.get();
}

engine::Object* Z5AssetBundleLoader::LoadAsset(const std::string& resPath) {
  std::string pathScratch, keyScratch;
  const std::string& given = ResPathOf(resPath, pathScratch);
  auto listed = resAbMap.find(given);
  if (listed == resAbMap.end()) return nullptr;
  const std::string& givenKey = KeyOf(listed->second, keyScratch);
  if (auto c = resInAbCache.find(givenKey); c != resInAbCache.end()) {
    if (auto o = c->second.find(given); o != c->second.end() && o->second) {
      Object* cached = o->second.get();
      addABRef(givenKey);
      return cached;
    }
  }
  // Loading runs other code: from here on the names are copies.
  const std::string path = given;
  const std::string key = givenKey;
  addABRef(key);
  AssetBundle* bundle = LoadAssetBundle(key);
  if (!bundle) return nullptr;
  Object* asset = bundle->LoadAsset(s_ResPath + path);
  if (!asset) return nullptr;
  auto c = resInAbCache.find(key);
  if (c == resInAbCache.end()) {
    resInAbCache.insert_or_assign(key, ObjectCache{});
    c = resInAbCache.find(key);
  }
  c->second.insert_or_assign(path, engine::Ref<Object>(asset));
  return asset;
}

engine::Object* Z5AssetBundleLoader::LoadAsset(const std::string& assetPath, const AssetType& type) {
  try {
    std::string path = assetPath;
    if (type.name == "Material" && !EndsWith(path, ".mat")) path += ".mat";
    Z5AssetBundleLoader* loader = Instance();
    if (!loader) throw std::runtime_error("no bundle loader");
    return loader->LoadAsset(path);
  } catch (const std::exception&) {
    return nullptr;
  }
}

engine::Object* Z5AssetBundleLoader::LoadAsset(const std::string& bundleName, const std::string& resPath) {
  AssetBundle* bundle = LoadAssetBundle(bundleName);
  if (!bundle) return nullptr;
  return bundle->LoadAsset(s_ResPath + resPath);
}

std::optional<std::vector<engine::Object*>> Z5AssetBundleLoader::LoadAllAssets(const std::string& resPath) {
  auto listed = resAbMap.find(resPath);
  if (listed == resAbMap.end()) return std::nullopt;
  const std::string key = BundleKey(listed->second);
  addABRef(key);
  AssetBundle* bundle = LoadAssetBundle(key);
  if (!bundle) return std::nullopt;
  return bundle->LoadAllAssets();
}

engine::AssetBundle* Z5AssetBundleLoader::LoadAssetBunleByResPath(const std::string& resPath) {
  auto listed = resAbMap.find(resPath);
  if (listed == resAbMap.end()) return nullptr;
  const std::string key = BundleKey(listed->second);
  addABRef(key);
  return LoadAssetBundle(key);
}

void Z5AssetBundleLoader::UnLoadAsset(const std::string& resPath) {
  std::string scratch;
  const std::string& path = ResPathOf(resPath, scratch);
  auto listed = resAbMap.find(path);
  if (listed == resAbMap.end()) return;
  UnLoadAssetBundle(listed->second);
}

engine::Shader* Z5AssetBundleLoader::FindShader(const std::string& name) const {
  for (auto& s : allShaders)
    if (engine::Shader* shader = s.get(); shader && shader->name() == name) return shader;
  return nullptr;
}

// ---- asynchronous roads ----

void Z5AssetBundleLoader::StartLoadAsset(const std::string& resPath, ObjectCallback callback) {
  if (auto listed = resAbMap.find(resPath); listed != resAbMap.end() && callback) {
    const std::string key = BundleKey(listed->second);
    if (auto c = resInAbCache.find(key); c != resInAbCache.end()) {
      if (auto o = c->second.find(resPath); o != c->second.end() && o->second) {
        engine::Ref<Object> cached = o->second;
        callback(cached.get());
        addABRef(key);
        return;
      }
    }
  }
  if (auto waiting = asyncLoadingList.find(resPath); waiting != asyncLoadingList.end()) {
    waiting->second.push_back(std::move(callback));
    return;
  }
  asyncLoadingList.insert_or_assign(resPath, std::vector<ObjectCallback>{std::move(callback)});
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    engine::Debug::LogError("Z5AssetBundleLoader is inactive: cannot load " + resPath);
    FinishAsyncLoad(resPath, nullptr);
    return;
  }
  StartCoroutine(LoadAssetAsync(resPath));
}

void Z5AssetBundleLoader::LoadAsync(const std::string& resPath, ObjectCallback fn) {
  StartLoadAsset(resPath, [fn = std::move(fn)](Object* o) {
    if (fn) fn(o);
  });
}

void Z5AssetBundleLoader::FinishAsyncLoad(const std::string& path, engine::Object* object) {
  engine::Ref<Object> result(object);
  // Callbacks may join, release, reset or load again: everything is looked up afresh.
  for (size_t i = 0;; ++i) {
    auto waiting = asyncLoadingList.find(path);
    if (waiting == asyncLoadingList.end() || i >= waiting->second.size()) break;
    ObjectCallback cb = waiting->second[i];
    if (cb) cb(result.get());
  }
  asyncLoadingList.erase(path);
  auto listed = resAbMap.find(path);
  if (listed == resAbMap.end()) return;
  const std::string key = BundleKey(listed->second);
  auto c = resInAbCache.find(key);
  if (c == resInAbCache.end()) {
    resInAbCache.insert_or_assign(key, ObjectCache{});
    c = resInAbCache.find(key);
  }
  if (result) c->second.insert_or_assign(path, result);
}

engine::Routine Z5AssetBundleLoader::LoadAssetAsync(std::string resPath) {
  // However the routine ends (stopped, failed), the path's waiting entry ends with it.
  struct Pending {
    engine::Ref<Z5AssetBundleLoader> self;
    std::string path;
    bool done = false;
    ~Pending() {
      if (!done)
        if (Z5AssetBundleLoader* l = self.get()) l->AbandonAsyncLoad(path);
    }
  } pending{engine::Ref<Z5AssetBundleLoader>(this), resPath};
  auto finish = [this, &pending, &resPath](Object* object) {
    pending.done = true;
    FinishAsyncLoad(resPath, object);
  };
  const std::string path = handleResPath(resPath);
  auto listed = resAbMap.find(path);
  if (listed == resAbMap.end()) {
    finish(nullptr);
    co_return;
  }
  const std::string key = BundleKey(listed->second);
  addABRef(key);
  if (std::optional<std::string> cycle = DependencyCycle(key)) {
    // The routines would wait on each other for ever: refused, once per load.
    engine::Debug::LogWarning("load ab fail:" + key + " (its dependencies form a cycle: " + *cycle + ")");
    finish(nullptr);
    co_return;
  }
  auto ok = std::make_shared<bool>(false);
  engine::Routine bundleLoad = LoadAssetBundleAsync(key, ok);
  co_await bundleLoad;
  auto entry = cacheMap.find(key);
  if (!*ok || entry == cacheMap.end() || !entry->second.loaded()) {
    finish(nullptr);
    co_return;
  }
  std::shared_ptr<engine::AssetBundleRequest> request = entry->second.assetBundle->LoadAssetAsync(s_ResPath + path);
  engine::WaitUntil assetLoaded{[request] { return request->isDone(); }};
  co_await assetLoaded;
  finish(request->asset());
}

void Z5AssetBundleLoader::AbandonAsyncLoad(const std::string& path) {
  if (!asyncLoadingList.contains(path)) return;  // a reset: nobody waits any more
  // A loader being destroyed ends its loads without calls, as a reset does; otherwise
  // the waiting callbacks hear of the failure.
  engine::GameObject* go = gameObject();
  if (!go || go->destroying() || go->IsDestroyed()) {
    asyncLoadingList.erase(path);
    return;
  }
  try {
    FinishAsyncLoad(path, nullptr);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e.what(), "in a bundle load's callback");
    asyncLoadingList.erase(path);
  }
}

void Z5AssetBundleLoader::AbandonBundleLoad(const std::string& key, std::uint64_t loadId) {
  auto e = cacheMap.find(key);
  // Only the entry this routine made, and only while nothing was loaded into it: the
  // routines waiting on it then see it gone and end, and a later load tries again.
  if (e != cacheMap.end() && e->second.loadId == loadId && !e->second.loaded()) cacheMap.erase(key);
}

std::optional<std::string> Z5AssetBundleLoader::DependencyCycle(const std::string& key) const {
  // A bundle's routine waits on every bundle of its manifest list; a walk along those
  // waits that comes back to a bundle still on its way is a wait without end.
  struct Step {
    std::string name;
    std::vector<std::string> deps;
    std::size_t next = 0;
  };
  std::unordered_map<std::string, bool> seen;  // true while on the walk's way
  std::vector<Step> way;
  way.push_back({key, GetAllDependencies(key)});
  seen[key] = true;
  while (!way.empty()) {
    Step& top = way.back();
    if (top.next == top.deps.size()) {
      seen[top.name] = false;
      way.pop_back();
      continue;
    }
    std::string dep = top.deps[top.next++];
    if (auto it = seen.find(dep); it != seen.end()) {
      if (!it->second) continue;
      std::string text;
      bool on = false;
      for (const Step& s : way) {
        on = on || s.name == dep;
        if (on) text += s.name + " -> ";
      }
      return text + dep;
    }
    seen[dep] = true;
    std::vector<std::string> deps = GetAllDependencies(dep);
    way.push_back({std::move(dep), std::move(deps)});
  }
  return std::nullopt;
}

engine::Routine Z5AssetBundleLoader::WaitForEntry(std::string key, std::shared_ptr<bool> ok) {
  auto settled = [this, key] {
    auto e = cacheMap.find(key);
    return e == cacheMap.end() || !e->second.pending();
  };
  if (!settled()) {
    engine::WaitUntil wait{settled};
    co_await wait;
  }
  auto e = cacheMap.find(key);
  *ok = e != cacheMap.end() && e->second.loaded();
}

engine::Routine Z5AssetBundleLoader::LoadAssetBundleAsync(std::string key, std::shared_ptr<bool> ok) {
  *ok = false;
  if (cacheMap.contains(key)) {
    engine::Routine wait = WaitForEntry(key, ok);
    co_await wait;
    co_return;
  }
  // The entry comes first, so that joins and dependants wait on this load; should the
  // routine end early, its entry goes, so nothing waits on it for ever.
  static std::uint64_t lastLoadId = 0;
  struct Made {
    engine::Ref<Z5AssetBundleLoader> self;
    std::string key;
    std::uint64_t id;
    bool settled = false;
    ~Made() {
      if (!settled)
        if (Z5AssetBundleLoader* l = self.get()) l->AbandonBundleLoad(key, id);
    }
  } made{engine::Ref<Z5AssetBundleLoader>(this), key, ++lastLoadId};
  AssetBundleCacheInfo pending(nullptr, nullptr);
  pending.awaitingDependencies = true;
  pending.loadId = made.id;
  cacheMap.insert_or_assign(key, pending);

  // Every missing dependency starts loading at once; then each is waited for.
  std::vector<std::string> deps = GetAllDependencies(key);
  for (const std::string& dep : deps)
    if (!cacheMap.contains(dep)) StartCoroutine(LoadAssetBundleAsync(dep, std::make_shared<bool>(false)));
  bool depsLoaded = true;
  for (const std::string& dep : deps) {
    auto depOk = std::make_shared<bool>(false);
    engine::Routine wait = WaitForEntry(dep, depOk);
    co_await wait;
    if (!*depOk) depsLoaded = false;
  }

  made.settled = true;
  auto e = cacheMap.find(key);
  if (e == cacheMap.end()) co_return;
  e->second.awaitingDependencies = false;
  std::optional<std::string> path;
  if (!e->second.loaded()) {
    // A failed dependency has logged "load ab fail:"; this bundle is not opened.
    if (depsLoaded) path = GetFullLoadABPath(key);
    if (!path) {
      cacheMap.erase(key);
      co_return;
    }
    std::shared_ptr<engine::AssetBundleCreateRequest> request = AssetBundle::LoadFromFileAsync(*path);
    e->second.request = request;
    made.settled = false;
    engine::WaitUntil opened{[this, key, request] {
      auto f = cacheMap.find(key);
      return f == cacheMap.end() || f->second.loaded() || request->isDone();
    }};
    co_await opened;
    made.settled = true;
    e = cacheMap.find(key);
    if (e == cacheMap.end()) co_return;
    if (!e->second.loaded()) {
      if (AssetBundle* b = request->assetBundle()) {
        e->second.assetBundle = b;
      } else {
        e->second.failed = true;
        engine::Debug::LogWarning("load ab fail:" + *path);
      }
    }
  }
  if (e->second.releasedWhilePending) {
    e->second.releasedWhilePending = false;
    if (!refCountMap.contains(key)) {
      UnloadEntry(key);
      co_return;
    }
  }
  *ok = e->second.loaded() && depsLoaded;
}

engine::Routine Z5AssetBundleLoader::LoadAssetBundleWithoutDep(std::string key, std::function<void()> onUpdate) {
  if (!cacheMap.contains(key)) {
    std::optional<std::string> path = GetFullLoadABPath(key);
    std::shared_ptr<engine::AssetBundleCreateRequest> request =
        path ? AssetBundle::LoadFromFileAsync(*path) : nullptr;
    if (request) {
      engine::WaitUntil opened{[request] { return request->isDone(); }};
      co_await opened;
    }
    AssetBundle* b = request ? request->assetBundle() : nullptr;
    if (!b) engine::Debug::LogWarning("load ab fail:" + path.value_or(key));
    auto e = cacheMap.find(key);
    if (!refCountMap.contains(key)) {
      // Released to zero while the file loaded: nothing holds it any more.
      if (b && (e == cacheMap.end() || e->second.assetBundle.get() != b)) b->Unload(true);
    } else if (e == cacheMap.end()) {
      AssetBundleCacheInfo info(nullptr, b);
      info.failed = b == nullptr;
      cacheMap.insert_or_assign(key, std::move(info));
    } else if (!e->second.loaded() && b) {
      e->second.assetBundle = b;
    }
  }
  if (onUpdate) onUpdate();
}

void Z5AssetBundleLoader::LoadSceneAb(const std::string& scenePath, int, std::function<void(int)> onStart,
                                      std::function<void()> onUpdate) {
  auto listed = resAbMap.find(scenePath);
  if (listed == resAbMap.end()) {
    engine::Debug::LogWarning(scenePath);
    throw std::out_of_range("The given key was not present in the dictionary: " + scenePath);
  }
  const std::string key = BundleKey(listed->second);
  addABRef(key);
  std::vector<std::string> bundles = GetAllDependencies(key);
  bundles.push_back(key);
  if (onStart) onStart(static_cast<int>(bundles.size()));
  for (const std::string& b : bundles) StartCoroutine(LoadAssetBundleWithoutDep(b, onUpdate));
}

engine::Routine Z5AssetBundleLoader::DelayCall(float seconds, std::function<void()> fn) {
  engine::WaitForSeconds wait{seconds};
  co_await wait;
  if (fn) fn();
}

void Z5AssetBundleLoader::Delay(float seconds, std::function<void()> fn) {
  StartCoroutine(DelayCall(seconds, std::move(fn)));
}

// ---- texture release ----

void Z5AssetBundleLoader::releaseTexture(engine::Material* material, int propertyId) {
  if (engine::Texture* t = material->GetTexture(propertyId)) {
    material->SetTexture(propertyId, nullptr);
    Object::DestroyImmediate(t);
  }
}

void Z5AssetBundleLoader::unloadUnusedTextures(engine::Material* material) {
  if (!material) return;
  const std::string shader = material->shader ? material->shader->name() : material->shaderName;
  if (shader.find("Standard Terrain3") != std::string::npos) {
    for (int id : {normalL0, normalL1, normalL2, normalL3}) releaseTexture(material, id);
  } else if (shader.find("Standard Environment_Floor") != std::string::npos) {
    releaseTexture(material, normalL0);
    releaseTexture(material, sepcGlossMap);
  }
}

void Z5AssetBundleLoader::UnloadUnusedTemplateTextures(engine::GameObject* root) {
  if (!root) return;
  for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true))
    unloadUnusedTextures(r->sharedMaterial());
}

void Z5AssetBundleLoader::UnloadUnusedSceneTextures() {
  for (engine::Material* m : engine::Material::AllLive()) unloadUnusedTextures(m);
}

}  // namespace resources
