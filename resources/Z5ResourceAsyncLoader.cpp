#include "resources/Z5ResourceAsyncLoader.h"

#include "resources/Z5AssetBundleRuntimeCache.h"

namespace resources {

std::unique_ptr<Z5ResourceAsyncLoader> Z5ResourceAsyncLoader::Create(const std::string& resPath,
                                                                     const std::string& bundlePath,
                                                                     const std::string& assetName, ObjectCallback fn) {
  std::unique_ptr<Z5ResourceAsyncLoader> loader(new Z5ResourceAsyncLoader());
  loader->resPath_ = "runtime/" + resPath;
  loader->bundlePath_ = bundlePath;
  loader->assetName_ = assetName;
  loader->fn_ = std::move(fn);
  return loader;
}

Z5ResourceAsyncLoader::~Z5ResourceAsyncLoader() { Dispose(); }

void Z5ResourceAsyncLoader::Dispose() {
  fn_ = nullptr;
  bundleRequest_.reset();
  resourceRequest_.reset();
}

Z5ResourceAsyncLoader::LOAD_RESULT Z5ResourceAsyncLoader::Deliver(engine::Object* object) {
  finished_ = true;
  ObjectCallback fn = fn_;
  Dispose();
  if (fn) fn(object);
  return FINISHED_OK;
}

Z5ResourceAsyncLoader::LOAD_RESULT Z5ResourceAsyncLoader::FromResource() {
  loadType_ = TYPE_FROM_RESOURCE;
  resourceRequest_ = engine::Resources::LoadAsync(resPath_);
  return NORMAL;
}

Z5ResourceAsyncLoader::LOAD_RESULT Z5ResourceAsyncLoader::LoadingAysnc() {
  if (finished_) return LOGIC_ERROR;
  if (!fn_) {
    Dispose();
    finished_ = true;
    return INVALID_DATA;
  }
  switch (loadType_) {
    case TYPE_INITIAL: {
      if (bundlePath_.empty() || assetName_.empty()) return FromResource();
      if (engine::AssetBundle* bundle = Z5AssetBundleRuntimeCache::GetInstance().GetBundle(bundlePath_)) {
        if (engine::Object* o = bundle->LoadAsset(assetName_)) return Deliver(o);
        return FromResource();
      }
      loadType_ = TYPE_CREAT_BUNDLE;
      bundleRequest_ = engine::AssetBundle::LoadFromFileAsync(bundlePath_);
      return NORMAL;
    }
    case TYPE_CREAT_BUNDLE: {
      if (!bundleRequest_ || !bundleRequest_->isDone()) return NORMAL;
      engine::AssetBundle* bundle = bundleRequest_->assetBundle();
      bundleRequest_.reset();
      if (bundle) {
        Z5AssetBundleRuntimeCache::GetInstance().Save(bundlePath_, bundle);
        if (engine::Object* o = bundle->LoadAsset(assetName_)) return Deliver(o);
      }
      return FromResource();
    }
    case TYPE_FROM_RESOURCE: {
      if (!resourceRequest_ || !resourceRequest_->isDone()) return NORMAL;
      engine::Object* o = resourceRequest_->asset();
      if (o) return Deliver(o);
      finished_ = true;
      Dispose();
      return FINISHED_WITH_ERROR;
    }
  }
  return LOGIC_ERROR;
}

}  // namespace resources
