// A class table placed at a dotted path of global tables (Registrar::Nest).

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/lua/TestBindings.h"

namespace luatest {
namespace {

class NestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainThread::Clear();
    lua::Bindings::Clear();
  }
  void TearDown() override {
    lua::Bindings::Clear();
    engine::MainThread::Clear();
  }
  void Start(lua::Runtime& rt) {
    bool done = false;
    rt.Start([&] { done = true; });
    for (int i = 0; i < 500 && !done; ++i) {
      for (auto& fn : engine::MainThread::TakePending().callbacks) fn();
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done);
  }
};

TEST_F(NestTest, PlacesTheClassTableAndReportsBadPaths) {
  std::vector<std::string> errors;
  lua::Bindings::Add("nest", [&](lua::Registrar& r) {
    r.StaticClass("Kit").StaticMethod("One", [] { return 1; });
    r.StaticClass("Other").StaticMethod("Two", [] { return 2; });
    r.Global("number", 5);
    r.Nest("Ns.Sub.Kit", "Kit").Nest("Ns.Sub.Other", "Other").Nest("Ns.Top", "Kit");
    for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
             {"Ns.Sub.Missing", "NoSuchClass"}, {"number.Kit", "Kit"}, {"Ns..Kit", "Kit"}, {"", "Kit"}}) {
      try {
        r.Nest(path, name);
        errors.push_back("none");
      } catch (const lua::Error& e) {
        errors.push_back(e.what());
      }
    }
  });
  lua::Runtime rt;
  Start(rt);
  auto v = rt.DoString(
      "return tostring(Ns.Sub.Kit == Kit and Ns.Top == Kit and Ns.Sub.Other == Other), Ns.Sub.Kit.One(),"
      " Ns.Sub.Other.Two(), number, tostring(Ns.Sub.Missing)");
  EXPECT_EQ(v[0].AsString(), "true");
  EXPECT_EQ(v[1].AsInteger(), 1);
  EXPECT_EQ(v[2].AsInteger(), 2);
  EXPECT_EQ(v[3].AsInteger(), 5);
  EXPECT_EQ(v[4].AsString(), "nil");
  EXPECT_THAT(errors, ::testing::ElementsAre("Nest: no class NoSuchClass", "Nest: number is not a table",
                                             "Nest: bad path Ns..Kit", "Nest: bad path "));
}

}  // namespace
}  // namespace luatest
