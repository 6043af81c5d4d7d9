#pragma once
// Small classes bound for the tests, and a fixture with a started runtime.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Object.h"
#include "platform/engine/Paths.h"
#include "platform/lua/Lua.h"

namespace luatest {

// An engine object that tests can destroy.
class Thing : public engine::Object {
 public:
  using engine::Object::Object;
  const char* TypeName() const override { return "Thing"; }
  void Kill() { MarkDestroyed(); }

  int Add(int a, int b) const { return a + b; }
  int value = 0;
};

class BigThing : public Thing {
 public:
  using Thing::Thing;
  const char* TypeName() const override { return "BigThing"; }
  std::string Shout() const { return name() + "!"; }
};

// A listener table as scripts see one: keyed functions, a map they write through.
class Listeners {
 public:
  Listeners() = default;
  explicit Listeners(std::string type) : type_(std::move(type)) {}

  void Add(lua::Function f) { callbacks[type_ + "_func_" + std::to_string(counter_++)] = std::move(f); }
  void AddKeyed(lua::Function f, const std::string& key) {
    if (!callbacks.try_emplace(key, f).second) throw lua::Error("key '" + key + "' is taken");
  }
  void Invoke(const lua::Args& args) {
    std::vector<lua::Function> snapshot;
    for (auto& [k, f] : callbacks)
      if (f) snapshot.push_back(f);
    for (auto& f : snapshot) f.Call(args);
  }

  core::OrderedMap<std::string, lua::Function> callbacks;

 private:
  std::string type_ = "default";
  long long counter_ = 0;
};

struct Vec2 {
  float x = 0, y = 0;
};

enum class Mode { Off = 0, On = 1, Auto = 7 };

// Native state the script-facing statics read and write.
struct Natives {
  int counter = 0;
  std::string lastWrite;
  Thing* lastThing = reinterpret_cast<Thing*>(1);  // "not called"
  std::vector<std::string> calls;
  lua::Function stored;
};
Natives& N();

// Registers Thing, BigThing, Listeners, Vec2, Util and the Mode enum.
void BindTestClasses(lua::Registrar& r);

class LuaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs code; fails the test on an error.
  std::vector<lua::Value> Run(const std::string& code);
  // Runs code inside pcall; returns the error message, or "" when it succeeded.
  std::string ErrorOf(const std::string& code);

  std::unique_ptr<lua::Runtime> rt;
};

}  // namespace luatest
