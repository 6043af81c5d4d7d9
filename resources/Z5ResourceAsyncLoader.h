#pragma once
// A polled loader of one asset: out of a bundle file (kept in the runtime cache) when a
// bundle path and an asset name are given, else, or when the bundle's asset is missing,
// out of the built-in resource "runtime/<resource path>". Each LoadingAysnc call moves
// it one step. Nothing else uses it; it has no script surface.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/BuiltinAssets.h"

namespace resources {

class Z5ResourceAsyncLoader {
 public:
  enum LOAD_RESULT { FINISHED_OK = 0, NORMAL = 1, FINISHED_WITH_ERROR = 2, LOGIC_ERROR = 3, INVALID_DATA = 4 };
  enum LOAD_TYPE { TYPE_FROM_RESOURCE = 7, TYPE_CREAT_BUNDLE = 9, TYPE_INITIAL = 10 };
  using ObjectCallback = std::function<void(engine::Object*)>;

  static std::unique_ptr<Z5ResourceAsyncLoader> Create(const std::string& resPath, const std::string& bundlePath,
                                                       const std::string& assetName, ObjectCallback fn);
  ~Z5ResourceAsyncLoader();

  // One step. NORMAL while loading; FINISHED_OK once the function got the object;
  // FINISHED_WITH_ERROR when nothing loaded (the function is not called); INVALID_DATA,
  // after Dispose, without a function; LOGIC_ERROR for a call after the end.
  LOAD_RESULT LoadingAysnc();
  // Releases the function and forgets the pending requests.
  void Dispose();

  LOAD_TYPE loadType() const { return loadType_; }
  const std::string& resourcePath() const { return resPath_; }

 private:
  Z5ResourceAsyncLoader() = default;
  LOAD_RESULT Deliver(engine::Object* object);
  LOAD_RESULT FromResource();

  std::string resPath_;
  std::string bundlePath_;
  std::string assetName_;
  ObjectCallback fn_;
  LOAD_TYPE loadType_ = TYPE_INITIAL;
  bool finished_ = false;
  std::shared_ptr<engine::AssetBundleCreateRequest> bundleRequest_;
  std::shared_ptr<engine::Resources::ResourceRequest> resourceRequest_;
};

}  // namespace resources
