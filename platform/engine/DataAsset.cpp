#include "platform/engine/DataAsset.h"

#include <exception>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, DataAssetRegistry::Factory, std::less<>> factories;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

namespace DataAssetRegistry {

void Register(const std::string& typeName, Factory factory) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.factories[typeName] = std::move(factory);
}

bool Has(std::string_view typeName) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.factories.find(typeName) != r.factories.end();
}

ScriptableObject* Make(std::string_view text, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  auto type = j.find("type");
  if (type == j.end() || !type->is_string()) {
    error = "no \"type\" name";
    return nullptr;
  }
  const nlohmann::json empty = nlohmann::json::object();
  auto fields = j.find("fields");
  if (fields != j.end() && !fields->is_object()) {
    error = "\"fields\" is not an object";
    return nullptr;
  }
  Factory factory;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(type->get<std::string>());
    if (it != r.factories.end()) factory = it->second;
  }
  if (!factory) {
    error = "unknown data type '" + type->get<std::string>() + "'";
    return nullptr;
  }
  try {
    return factory(fields == j.end() ? empty : *fields, error);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace DataAssetRegistry

}  // namespace engine
