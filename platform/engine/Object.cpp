#include "platform/engine/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_next_id{1};
}

Object::Object() : id_(g_next_id.fetch_add(1)), life_(std::make_shared<ObjectLife>()) { life_->object = this; }

Object::Object(std::string name) : Object() { name_ = std::move(name); }

Object::~Object() { life_->object = nullptr; }

}  // namespace engine
