#include "platform/engine/AssetBundle.h"

#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Json.h"

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Assets.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageDecode.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture.h"

namespace engine {

namespace {

constexpr std::array<const char*, 9> kKindNames = {"template", "material", "shader", "texture", "sprite",
                                                   "text",     "scene",    "manifest", "data"};

std::atomic<std::uint64_t>& maxEntryBytes() {
  static std::atomic<std::uint64_t> cap{AssetBundle::kDefaultMaxEntryBytes};
  return cap;
}

// Outside JSON: malformed text, out-of-range numbers and deep nesting give null.
nlohmann::json ParseOutside(std::string_view text) {
  nlohmann::json j;
  core::ParseJson(text, j);
  return j;
}

// Open bundles, in the order opened.
std::vector<AssetBundle*>& openBundles() {
  static std::vector<AssetBundle*> list;
  return list;
}

// An absolute path already in its normal form: no empty, "." or ".." part, no
// separator at the end.
bool IsNormalAbsolute(std::string_view p) {
  if (p.size() < 2 || p.front() != '/' || p.back() == '/') return false;
  for (size_t start = 1; start <= p.size();) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view part = p.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string PathKey(const std::string& path) {
  if (IsNormalAbsolute(path)) return path;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  return p.lexically_normal().string();
}

// A read-only zip source on an open regular file: positioned reads, so that seeking
// costs no system call, and small reads served from one block read ahead (the headers
// and directory records libzip reads piece by piece). It owns the descriptor. An empty
// file is no archive, as for libzip's own file sources.
struct FileSource {
  static constexpr zip_uint64_t kBlock = 8192;
  FileSource(int f, zip_uint64_t n) : fd(f), size(n) {}
  int fd;
  zip_uint64_t size;
  zip_uint64_t at = 0;
  zip_error_t error{};
  std::unique_ptr<char[]> block;
  zip_uint64_t blockAt = 0, blockLen = 0;

  // Reads `len` bytes at `from` (fewer at the end of the file); -1 with the error set.
  zip_int64_t ReadAt(char* out, zip_uint64_t len, zip_uint64_t from) {
    zip_uint64_t got = 0;
    while (got < len) {
      ssize_t n = ::pread(fd, out + got, len - got, static_cast<off_t>(from + got));
      if (n < 0) {
        if (errno == EINTR) continue;
        zip_error_set(&error, ZIP_ER_READ, errno);
        return -1;
      }
      if (n == 0) break;
      got += static_cast<zip_uint64_t>(n);
    }
    return static_cast<zip_int64_t>(got);
  }
  zip_int64_t Read(char* out, zip_uint64_t len) {
    len = std::min(len, size - std::min(at, size));
    if (len >= kBlock) {
      zip_int64_t n = ReadAt(out, len, at);
      if (n > 0) at += static_cast<zip_uint64_t>(n);
      return n;
    }
    if (at < blockAt || at + len > blockAt + blockLen) {
      if (!block) block = std::make_unique<char[]>(kBlock);
      zip_int64_t n = ReadAt(block.get(), std::min(kBlock, size - at), at);
      if (n < 0) return -1;
      blockAt = at;
      blockLen = static_cast<zip_uint64_t>(n);
    }
    const zip_uint64_t n = std::min(len, blockAt + blockLen - at);
    std::memcpy(out, block.get() + (at - blockAt), n);
    at += n;
    return static_cast<zip_int64_t>(n);
  }
};

zip_int64_t FileSourceCall(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* s = static_cast<FileSource*>(userdata);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      s->at = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return s->Read(static_cast<char*>(data), len);
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &s->error);
      if (!st) return -1;
      zip_stat_init(st);
      st->size = s->size;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_FREE:
      ::close(s->fd);
      zip_error_fini(&s->error);
      delete s;
      return 0;
    case ZIP_SOURCE_SEEK: {
      zip_int64_t to = zip_source_seek_compute_offset(s->at, s->size, data, len, &s->error);
      if (to < 0) return -1;
      s->at = static_cast<zip_uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(s->at);
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_SEEKABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ACCEPT_EMPTY);
    case ZIP_SOURCE_ACCEPT_EMPTY:
      return 0;
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// The archive in the open file `fd` of `size` bytes, taking the descriptor (closed on
// failure too); null with the libzip error code in `code`.
::zip* OpenArchive(int fd, zip_uint64_t size, int& code) {
  auto* s = new FileSource(fd, size);
  zip_error_init(&s->error);
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_function_create(&FileSourceCall, s, &ze);
  ::zip* archive = nullptr;
  if (!src) {
    ::close(fd);
    zip_error_fini(&s->error);
    delete s;
  } else if (!(archive = zip_open_from_source(src, ZIP_RDONLY, &ze))) {
    zip_source_free(src);  // closes the file
  }
  code = zip_error_code_zip(&ze);
  zip_error_fini(&ze);
  return archive;
}

AssetBundle* OpenBundleAt(const std::string& key) {
  for (AssetBundle* b : openBundles())
    if (!b->IsDestroyed() && b->path() == key) return b;
  return nullptr;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

float Float(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

unsigned char Byte(const nlohmann::json& v) {
  if (!v.is_number()) return 0;
  double d = v.get<double>();
  if (!(d >= 0.0)) return 0;
  if (d > 255.0) return 255;
  return static_cast<unsigned char>(d);
}

// What an index lists, read as the JSON parser's events come (no document is built). It
// reads the text as an object does: a key given twice counts as its last value, keys
// inside other values count for nothing; nesting deeper than the JSON bound stops it.
class IndexReader {
 public:
  struct Asset {
    std::string name, type;
  };
  // The assets, when the text is an object whose "assets" is a list of objects with
  // text "name" and "type"; the bundle's name when "bundle" is a text.
  bool Read(std::string_view text) {
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), this)) return false;
    return list_ == List::Array && listOk_;
  }
  std::vector<Asset>& assets() { return assets_; }
  const std::optional<std::string>& bundle() const { return bundle_; }

  // ---- the parser's events ----
  bool null() { return Value(nullptr); }
  bool boolean(bool) { return Value(nullptr); }
  bool number_integer(nlohmann::json::number_integer_t) { return Value(nullptr); }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return Value(nullptr); }
  bool number_float(nlohmann::json::number_float_t, const std::string&) { return Value(nullptr); }
  bool string(std::string& s) { return Value(&s); }
  bool binary(nlohmann::json::binary_t&) { return Value(nullptr); }
  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& k) {
    if (depth_ == 1) {
      rootKey_ = k == "assets" ? Key::Assets : k == "bundle" ? Key::Bundle : Key::Other;
    } else if (depth_ == 3 && inAsset_) {
      assetKey_ = k == "name" ? Key::Name : k == "type" ? Key::Type : Key::Other;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

 private:
  enum class Key { Other, Assets, Bundle, Name, Type };
  enum class List { Absent, Array, Other };
  // A text field of an asset: its last value, when that is a text.
  struct Field {
    bool text = false;
    std::string value;
  };

  // A scalar (`s` for a text) or the start of a container (`container`) at the current place.
  bool Place(std::string* s, bool container, bool object) {
    if (depth_ == 0) return container && object;  // the index is an object
    if (depth_ == 1) {
      if (rootKey_ == Key::Assets) {
        assets_.clear();
        listOk_ = true;
        list_ = container && !object ? List::Array : List::Other;
        inList_ = list_ == List::Array;
      } else if (rootKey_ == Key::Bundle) {
        if (s)
          bundle_ = std::move(*s);
        else
          bundle_.reset();
      }
    } else if (depth_ == 2 && inList_) {
      inAsset_ = container && object;
      if (!inAsset_) listOk_ = false;
      name_ = {};
      type_ = {};
      assetKey_ = Key::Other;
    } else if (depth_ == 3 && inAsset_) {
      Field* f = assetKey_ == Key::Name ? &name_ : assetKey_ == Key::Type ? &type_ : nullptr;
      if (f) {
        f->text = s != nullptr;
        if (s) f->value = std::move(*s);
      }
    }
    return true;
  }
  bool Value(std::string* s) { return Place(s, false, false); }
  bool Open(bool object) {
    if (!Place(nullptr, true, object)) return false;
    return ++depth_ <= core::kMaxJsonDepth;
  }
  bool Close() {
    --depth_;
    if (depth_ == 1) {
      inList_ = false;
    } else if (depth_ == 2 && inAsset_) {
      inAsset_ = false;
      if (name_.text && type_.text)
        assets_.push_back({std::move(name_.value), std::move(type_.value)});
      else
        listOk_ = false;
    }
    return true;
  }

  std::size_t depth_ = 0;
  Key rootKey_ = Key::Other, assetKey_ = Key::Other;
  List list_ = List::Absent;
  bool listOk_ = false;
  bool inList_ = false, inAsset_ = false;
  Field name_, type_;
  std::vector<Asset> assets_;
  std::optional<std::string> bundle_;
};

int Size(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return 0;
  long long v = it->get<long long>();
  if (v < 0) return 0;
  if (v > 4096) return 4096;
  return static_cast<int>(v);
}

}  // namespace

const char* AssetKindName(AssetKind kind) { return kKindNames[static_cast<size_t>(kind)]; }

std::optional<AssetKind> AssetKindFromName(std::string_view name) {
  for (size_t i = 0; i < kKindNames.size(); ++i)
    if (name == kKindNames[i]) return static_cast<AssetKind>(i);
  return std::nullopt;
}

AssetKind AssetKindForPath(std::string_view path) {
  std::string p = Lower(path);
  if (EndsWith(p, ".prefab")) return AssetKind::Template;
  if (EndsWith(p, ".mat")) return AssetKind::Material;
  if (EndsWith(p, ".shader")) return AssetKind::Shader;
  if (EndsWith(p, ".png") || EndsWith(p, ".jpg") || EndsWith(p, ".tga") || EndsWith(p, ".texture"))
    return AssetKind::Texture;
  if (EndsWith(p, ".sprite")) return AssetKind::Sprite;
  if (EndsWith(p, ".unity") || EndsWith(p, ".scene.json")) return AssetKind::Scene;
  if (EndsWith(p, ".asset")) return AssetKind::Data;
  return AssetKind::Text;
}

std::string AssetObjectName(std::string_view entryName) {
  size_t slash = entryName.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
  size_t dot = file.find('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

bool IsOfType(const Object* object, std::string_view typeName) {
  if (!object) return false;
  if (typeName.empty() || typeName == "Object") return true;
  std::string_view own = object->TypeName();
  if (own == typeName) return true;
  if (typeName == "Texture") return dynamic_cast<const Texture*>(object) != nullptr;
  if (typeName == "ScriptableObject") return dynamic_cast<const ScriptableObject*>(object) != nullptr;
  return false;
}

// ---- manifest ----

AssetBundleManifest* AssetBundleManifest::FromJson(std::string_view text, const std::string& source) {
  nlohmann::json j = ParseOutside(text);
  if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_array())
    throw std::runtime_error(source + ": not a bundle manifest");
  auto names = [&](const nlohmann::json& b, const char* key) {
    std::vector<std::string> out;
    auto it = b.find(key);
    if (it == b.end()) return out;
    if (!it->is_array()) throw std::runtime_error(source + ": '" + key + "' is not a list");
    for (auto& n : *it) {
      if (!n.is_string()) throw std::runtime_error(source + ": a dependency name is not a text");
      out.push_back(n.get<std::string>());
    }
    return out;
  };
  auto m = std::make_unique<AssetBundleManifest>();
  for (auto& b : j["bundles"]) {
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
      throw std::runtime_error(source + ": a bundle without a name");
    std::string name = b["name"].get<std::string>();
    Entry e{names(b, "dependencies"), names(b, "allDependencies")};
    if (!b.contains("allDependencies")) e.all = e.direct;
    if (!m->entries_.contains(name)) m->order_.push_back(name);
    m->entries_[name] = std::move(e);
  }
  m->set_name(BundleFormat::kManifestAsset);
  return static_cast<AssetBundleManifest*>(Assets::Adopt(std::move(m)));
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const { return order_; }

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
  auto it = entries_.find(bundle);
  return it == entries_.end() ? std::vector<std::string>{} : it->second.all;
}

const std::vector<std::string>* AssetBundleManifest::AllDependenciesOf(const std::string& bundle) const {
  auto it = entries_.find(bundle);
  return it == entries_.end() ? nullptr : &it->second.all;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
  auto it = entries_.find(bundle);
  return it == entries_.end() ? std::vector<std::string>{} : it->second.direct;
}

// ---- requests ----

AssetBundleCreateRequest::AssetBundleCreateRequest(std::string path)
    : path_(std::move(path)), startFrame_(Time::frameCount()) {}

bool AssetBundleCreateRequest::isDone() {
  if (!done_ && Time::frameCount() > startFrame_) {
    done_ = true;
    bundle_ = AssetBundle::LoadFromFile(path_);
  }
  return done_;
}

AssetBundle* AssetBundleCreateRequest::assetBundle() { return isDone() ? bundle_.get() : nullptr; }

AssetBundleRequest::AssetBundleRequest(AssetBundle* bundle, std::string name, std::string typeName, bool all)
    : bundle_(bundle), name_(std::move(name)), typeName_(std::move(typeName)), all_(all),
      startFrame_(Time::frameCount()) {}

bool AssetBundleRequest::isDone() {
  if (!done_ && Time::frameCount() > startFrame_) {
    done_ = true;
    if (AssetBundle* b = bundle_.get()) {
      if (all_) {
        for (Object* o : b->LoadAllAssets(typeName_)) assets_.emplace_back(o);
      } else if (Object* o = b->LoadAsset(name_, typeName_)) {
        assets_.emplace_back(o);
      }
    }
  }
  return done_;
}

Object* AssetBundleRequest::asset() {
  if (!isDone() || assets_.empty()) return nullptr;
  return assets_.front().get();
}

std::vector<Object*> AssetBundleRequest::allAssets() {
  std::vector<Object*> out;
  if (!isDone()) return out;
  for (auto& r : assets_)
    if (Object* o = r.get()) out.push_back(o);
  return out;
}

// ---- bundle ----

AssetBundle::AssetBundle(std::string path, ::zip* archive) : path_(std::move(path)), zip_(archive) {}

AssetBundle::~AssetBundle() {
  Close();
  std::erase(openBundles(), this);
}

void AssetBundle::Close() {
  if (zip_) {
    zip_discard(zip_);
    zip_ = nullptr;
  }
}

void AssetBundle::SetMaxEntryBytes(std::uint64_t bytes) { maxEntryBytes() = bytes; }
std::uint64_t AssetBundle::MaxEntryBytes() { return maxEntryBytes(); }

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
  // Nothing a damaged file holds may escape as an exception: every failure is a null.
  try {
    std::string key = PathKey(path);
    if (OpenBundleAt(key)) {
      Debug::LogError("The AssetBundle '" + path + "' can't be loaded because it is loaded already.");
      return nullptr;
    }
    // A regular file only, opened without waiting on a FIFO or a device.
    std::error_code ec;
    std::uint64_t size = 0;
    int fd = core::files::OpenRegularFile(key, ec, &size);
    if (fd < 0) {
      Debug::LogError("Unable to open archive file: " + path);
      return nullptr;
    }
    int err = 0;
    ::zip* archive = OpenArchive(fd, size, err);
    if (!archive) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, err);
      Debug::LogError("Failed to read data for the AssetBundle '" + path + "': " + zip_error_strerror(&ze));
      zip_error_fini(&ze);
      return nullptr;
    }
    auto bundle = std::make_unique<AssetBundle>(key, archive);
    std::string why;
    if (!bundle->ReadIndex(why)) {
      Debug::LogError("Failed to read data for the AssetBundle '" + path + "': " + why);
      return nullptr;  // the bundle's destructor closes the zip
    }
    bundle->set_name(bundle->bundleName_);
    AssetBundle* raw = static_cast<AssetBundle*>(Assets::Adopt(std::move(bundle)));
    openBundles().push_back(raw);
    return raw;
  } catch (const std::exception& e) {
    Debug::LogError("Failed to read data for the AssetBundle '" + path + "': " + e.what());
    return nullptr;
  }
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
  return std::make_shared<AssetBundleCreateRequest>(path);
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<AssetBundle*> out;
  for (AssetBundle* b : openBundles())
    if (!b->IsDestroyed()) out.push_back(b);
  return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  for (AssetBundle* b : GetAllLoadedAssetBundles()) b->Unload(unloadAllObjects);
}

Object* AssetBundle::FindAsset(std::string_view assetName) {
  for (AssetBundle* b : GetAllLoadedAssetBundles())
    if (b->Contains(assetName)) return b->LoadAsset(assetName);
  return nullptr;
}

Object* AssetBundle::FindShader(std::string_view shaderName) {
  for (AssetBundle* b : GetAllLoadedAssetBundles())
    for (const Entry& e : b->entries_)
      if (e.kind == AssetKind::Shader)
        if (Object* s = b->LoadAsset(e.name); s && s->name() == shaderName) return s;
  return nullptr;
}

bool AssetBundle::ReadIndex(std::string& why) {
  why = "no valid index";
  zip_int64_t at = zip_name_locate(zip_, BundleFormat::kIndexEntry, 0);
  if (at < 0) return false;
  Entry indexEntry{BundleFormat::kIndexEntry, AssetKind::Text, at};
  std::string text;
  if (!ReadEntry(indexEntry, text, std::min(kMaxIndexBytes, MaxEntryBytes()), why)) return false;
  why = "no valid index";
  IndexReader index;
  if (!index.Read(text)) return false;
  if (index.bundle()) bundleName_ = *index.bundle();
  entries_.reserve(index.assets().size());
  for (IndexReader::Asset& a : index.assets()) {
    std::optional<AssetKind> kind = AssetKindFromName(a.type);
    if (!kind) return false;
    zip_int64_t idx = zip_name_locate(zip_, a.name.c_str(), 0);
    if (idx < 0) return false;
    byName_.emplace(a.name, entries_.size());
    entries_.push_back({std::move(a.name), *kind, idx});
  }
  if (bundleName_.empty()) bundleName_ = std::filesystem::path(path_).filename().string();
  return true;
}

bool AssetBundle::ReadEntry(const Entry& e, std::string& out, std::uint64_t maxBytes, std::string& why) {
  out.clear();
  why = "cannot read " + e.name;
  if (!zip_) return false;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(e.zipIndex), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return false;
  if (st.size > maxBytes) {
    why = e.name + " declares " + std::to_string(st.size) + " bytes, more than the cap of " +
          std::to_string(maxBytes);
    return false;
  }
  zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(e.zipIndex), 0);
  if (!f) return false;
  ++entryReads_;
  // Grown as the bytes come, so a size the data does not back takes no memory; the
  // inflated bytes never go past the declared size, which is within the cap.
  constexpr zip_uint64_t kChunk = 1u << 20;
  zip_uint64_t got = 0;
  bool ok = true;
  while (got < st.size) {
    zip_uint64_t want = std::min<zip_uint64_t>(kChunk, st.size - got);
    out.resize(static_cast<size_t>(got + want));
    zip_int64_t n = zip_fread(f, out.data() + got, want);
    if (n <= 0) {
      ok = false;
      break;
    }
    got += static_cast<zip_uint64_t>(n);
  }
  zip_fclose(f);
  if (!ok || got != st.size) {
    out.clear();
    return false;
  }
  return true;
}

const AssetBundle::Entry* AssetBundle::FindEntry(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

bool AssetBundle::Contains(std::string_view assetName) const { return FindEntry(assetName) != nullptr; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (auto& e : entries_) out.push_back(e.name);
  return out;
}

std::optional<AssetKind> AssetBundle::KindOf(std::string_view assetName) const {
  const Entry* e = FindEntry(assetName);
  return e ? std::optional<AssetKind>(e->kind) : std::nullopt;
}

Object* AssetBundle::LoadAsset(std::string_view assetName) { return LoadAsset(assetName, "Object"); }

Object* AssetBundle::LoadAsset(std::string_view assetName, std::string_view typeName) {
  if (IsDestroyed() || !zip_) return nullptr;
  const Entry* e = FindEntry(assetName);
  if (!e) return nullptr;
  if (auto it = loaded_.find(e->name); it != loaded_.end())
    if (Object* o = it->second.get()) return IsOfType(o, typeName) ? o : nullptr;
  std::string bytes, why;
  if (!ReadEntry(*e, bytes, MaxEntryBytes(), why)) {
    Debug::LogError("AssetBundle '" + bundleName_ + "': " + why);
    return nullptr;
  }
  Object* o = Decode(*e, bytes);
  if (!o) return nullptr;
  loaded_[e->name] = Ref<Object>(o);
  return IsOfType(o, typeName) ? o : nullptr;
}

std::vector<Object*> AssetBundle::LoadAllAssets() { return LoadAllAssets("Object"); }

std::vector<Object*> AssetBundle::LoadAllAssets(std::string_view typeName) {
  std::vector<Object*> out;
  // Copied: loading may open nothing, but decoding may look into other bundles.
  std::vector<std::string> names = GetAllAssetNames();
  for (auto& n : names)
    if (Object* o = LoadAsset(n, typeName)) out.push_back(o);
  return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName) {
  return std::make_shared<AssetBundleRequest>(this, std::string(assetName), "Object", false);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync() {
  return std::make_shared<AssetBundleRequest>(this, std::string(), "Object", true);
}

int AssetBundle::loadedObjectCount() const {
  int n = 0;
  for (auto& [name, r] : loaded_)
    if (r) ++n;
  return n;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (IsDestroyed()) return;
  Close();
  if (unloadAllLoadedObjects) {
    for (auto& [name, r] : loaded_)
      if (Object* o = r.get()) Object::DestroyImmediate(o);
  }
  loaded_.clear();
  std::erase(openBundles(), this);
  ObjectAccess::MarkDestroyed(this);
}

void AssetBundle::DestroyNow() { Unload(false); }

Object* AssetBundle::Decode(const Entry& e, const std::string& bytes) {
  const std::string objectName = AssetObjectName(e.name);
  // The asset as log lines name it (made only for a line).
  auto where = [&] { return "AssetBundle '" + bundleName_ + "': " + e.name; };
  auto json = [&]() -> nlohmann::json {
    nlohmann::json j = ParseOutside(bytes);
    if (!j.is_object()) {
      Debug::LogError(where() + ": not a JSON object");
      return nullptr;
    }
    return j;
  };
  switch (e.kind) {
    case AssetKind::Text:
      return TextAsset::Create(objectName, bytes);
    case AssetKind::Scene:
      return SceneAsset::Create(objectName, bytes);
    case AssetKind::Template: {
      try {
        auto templ = std::make_shared<const ObjectTemplate>(ObjectTemplate::FromText(bytes, path_ + ":" + e.name));
        return TemplateAsset::Create(objectName, std::move(templ));
      } catch (const std::exception& ex) {
        Debug::LogError(where() + ": " + ex.what());
        return nullptr;
      }
    }
    case AssetKind::Shader: {
      std::string name = objectName;
      if (!bytes.empty() && bytes.front() == '{') {
        nlohmann::json j = json();
        if (j.is_null()) return nullptr;
        if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
      }
      return Shader::Create(name);
    }
    case AssetKind::Material: {
      nlohmann::json j = json();
      if (j.is_null()) return nullptr;
      std::string shaderName;
      if (auto it = j.find("shader"); it != j.end() && it->is_string()) shaderName = it->get<std::string>();
      Shader* shader = shaderName.empty() ? nullptr : dynamic_cast<Shader*>(FindShader(shaderName));
      Material* m = Material::Create(objectName, shader);
      m->shaderName = shaderName;
      if (auto it = j.find("textures"); it != j.end() && it->is_object()) {
        for (auto& [prop, ref] : it->items()) {
          Texture* t = ref.is_string() ? dynamic_cast<Texture*>(FindAsset(ref.get<std::string>())) : nullptr;
          m->SetTexture(prop, t);
        }
      }
      return m;
    }
    case AssetKind::Texture: {
      int w = 0, h = 0;
      Color32 fill{0, 0, 0, 0};
      const image::ImageFormat format = image::DetectFormat(bytes);
      if (format == image::ImageFormat::Png || format == image::ImageFormat::Jpeg) {
        // Decoded when its pixels are first used; the size comes from the header.
        if (!image::ReadSize(bytes, w, h)) {
          Debug::LogError(where() + ": the image header does not read");
          return nullptr;
        }
        if (w > image::MaxWidth() || h > image::MaxHeight()) {
          Debug::LogError(where() + ": the image is " + std::to_string(w) + " x " + std::to_string(h) +
                          ", over the size cap");
          return nullptr;
        }
        Texture2D* t = Texture2D::Create(0, 0);
        t->set_name(objectName);
        t->SetEncodedImage(bytes, w, h);
        return t;
      } else {
        nlohmann::json j = json();
        if (j.is_null()) return nullptr;
        w = Size(j, "width");
        h = Size(j, "height");
        if (auto it = j.find("color"); it != j.end() && it->is_array() && it->size() == 4)
          fill = Color32{Byte((*it)[0]), Byte((*it)[1]), Byte((*it)[2]), Byte((*it)[3])};
      }
      Texture2D* t = Texture2D::Create(w, h);
      t->set_name(objectName);
      if (fill.a || fill.r || fill.g || fill.b) t->SetPixels32(std::vector<Color32>(static_cast<size_t>(w) * h, fill));
      return t;
    }
    case AssetKind::Sprite: {
      nlohmann::json j = json();
      if (j.is_null()) return nullptr;
      Texture2D* tex = nullptr;
      if (auto it = j.find("texture"); it != j.end() && it->is_string())
        tex = dynamic_cast<Texture2D*>(FindAsset(it->get<std::string>()));
      Rect rect{0, 0, tex ? static_cast<float>(tex->width()) : 0.0f, tex ? static_cast<float>(tex->height()) : 0.0f};
      if (auto it = j.find("rect"); it != j.end() && it->is_array() && it->size() == 4) {
        auto f = [&](size_t i) { return (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f; };
        rect = Rect{f(0), f(1), f(2), f(3)};
      }
      Vector2 pivot{0.5f, 0.5f};
      if (auto it = j.find("pivot"); it != j.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
                                     (*it)[1].is_number())
        pivot = Vector2{(*it)[0].get<float>(), (*it)[1].get<float>()};
      Sprite* s = Sprite::Create(tex, rect, pivot, Float(j, "pixelsPerUnit", 100.0f));
      s->set_name(objectName);
      return s;
    }
    case AssetKind::Data: {
      std::string error;
      ScriptableObject* o = DataAssetRegistry::Make(bytes, error);
      if (!o) {
        Debug::LogError(where() + ": " + error);
        return nullptr;
      }
      o->set_name(objectName);
      return o;
    }
    case AssetKind::Manifest: {
      try {
        AssetBundleManifest* m = AssetBundleManifest::FromJson(bytes, where());
        return m;
      } catch (const std::exception& ex) {
        Debug::LogError(ex.what());
        return nullptr;
      }
    }
  }
  return nullptr;
}

}  // namespace engine
