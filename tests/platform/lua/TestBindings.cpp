#include "tests/platform/lua/TestBindings.h"

#include <cmath>
#include <optional>

namespace luatest {

Natives& N() {
  static Natives n;
  return n;
}

namespace {
std::string Describe(const char* what) { return what; }
double Quarter(double x) { return x / 4; }
}  // namespace

void BindTestClasses(lua::Registrar& r) {
  r.Class<Thing>("Thing")
      .Method("Add", &Thing::Add)
      .Method<&Thing::Add>("FixedAdd")
      .Field("value", &Thing::value)
      .Property("name", [](const Thing& t) { return t.name(); })
      .WriteOnly("secret", [](Thing&, std::string s) { N().lastWrite = std::move(s); })
      .Constant("MAX", 10)
      .Enum("Kind", {{"Small", 1}, {"Large", 2}});

  r.Class<BigThing>("BigThing").Base<Thing>().Method("Shout", &BigThing::Shout);

  r.Class<Listeners>("Listeners")
      .Constructor<>()
      .Constructor<std::string>()
      .Method("AddListener", &Listeners::Add)
      .Method("AddListener", &Listeners::AddKeyed)
      .Method("Invoke", &Listeners::Invoke)
      .Method("Count", [](Listeners& l) { return static_cast<int>(l.callbacks.size()); })
      .MapProperty("callbacks", &Listeners::callbacks);

  r.Class<Vec2>("Vec2")
      .Constructor<float, float>()
      .Field("x", &Vec2::x)
      .Field("y", &Vec2::y)
      .Method("Length", [](const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); });

  r.Enum("Mode", {{"Off", 0}, {"On", 1}, {"Auto", 7}});

  r.StaticClass("Util")
      .StaticMethod("Describe", [](int) { return Describe("int"); })
      .StaticMethod("Describe", [](double) { return Describe("number"); })
      .StaticMethod("Describe", [](std::string) { return Describe("string"); })
      .StaticMethod("Describe", [](bool) { return Describe("bool"); })
      .StaticMethod("Describe", [](int, int) { return Describe("int,int"); })
      .StaticMethod("Describe", [](Thing&) { return Describe("thing"); })
      .StaticMethod("Add", [](int a, int b) { return a + b; })
      .StaticMethod("Half", [](double x) { return x / 2; })
      .StaticMethod<&Quarter>("Quarter")
      .StaticMethod("Count", [](lua::Args a) { return static_cast<int>(a.size()); })
      .StaticMethod("First", [](std::string tag, lua::Args rest) { return tag + ":" + std::to_string(rest.size()); })
      .StaticMethod("Echo", [](std::string s) { return s; })
      .StaticMethod("Len", [](std::string s) { return static_cast<int>(s.size()); })
      .StaticMethod("Zeros", [] { return std::string("a\0b\0c", 5); })
      .StaticMethod("Int", [] { return 7; })
      .StaticMethod("Float", [] { return 7.0; })
      .StaticMethod("TypeOf",
                    [](lua::Value v) {
                      return std::string(v.IsInteger() ? "integer" : v.type() == lua::Value::Type::Number ? "float"
                                                                                                          : v.TypeName());
                    })
      .StaticMethod("Ints", [] { return std::vector<int>{1, 2, 3}; })
      .StaticMethod("Join",
                    [](std::vector<std::string> v) {
                      std::string out;
                      for (auto& s : v) out += s + ";";
                      return out;
                    })
      .StaticMethod("Pos", [] { return std::tuple<float, float, float>{1.5f, 2.0f, -3.0f}; })
      .StaticMethod("Raise", [](std::string msg) { throw lua::Error(msg); })
      .StaticMethod("RaiseError", [](std::string msg) { lua::RaiseError(msg); })
      .StaticMethod("ThrowStd", [] { throw std::runtime_error("std failure"); })
      .StaticMethod("TakeThing",
                    [](Thing* t) {
                      N().lastThing = t;
                      return t == nullptr;
                    })
      .StaticMethod("NameOf", [](Thing& t) { return t.name(); })
      .StaticMethod("Store", [](lua::Function f) { N().stored = std::move(f); })
      .StaticMethod("CallStored", [] { return N().stored.Call(); })
      .StaticMethod("CallStoredWith",
                    [](double x, std::string s) {
                      const std::string& text = s;
                      int i = 7;
                      return N().stored.Call(x, text, i, Mode::On);
                    })
      .StaticMethod("Opt", [](int a, std::optional<int> b) { return a + b.value_or(100); })
      .StaticMethod("SetMode", [](Mode m) { return static_cast<int>(m); })
      .StaticMethod("Origin", [] { return Vec2{3, 4}; })
      .StaticMethod("Scaled", [](Vec2 v, float k) { return Vec2{v.x * k, v.y * k}; })
      .StaticProperty(
          "Counter", [] { return N().counter; }, [](int v) { N().counter = v; })
      .StaticProperty("Version", [] { return std::string("1.0"); })
      .StaticWriteOnly("Secret", [](std::string s) { N().lastWrite = std::move(s); })
      .Constant("LIMIT", 6);
}

void LuaTest::SetUp() {
  engine::Paths::SetBuiltinResources(Z5_SOURCE_DIR "/tests/platform/lua/resources");
  engine::MainThread::Clear();
  lua::Bindings::Clear();
  lua::Bindings::Add("test", &BindTestClasses);
  N() = Natives{};
  rt = std::make_unique<lua::Runtime>();
  rt->Start(nullptr);
  rt->WaitReady();
  engine::MainThread::Clear();
}

void LuaTest::TearDown() {
  N() = Natives{};
  rt.reset();
  lua::Bindings::Clear();
  engine::MainThread::Clear();
}

std::vector<lua::Value> LuaTest::Run(const std::string& code) {
  try {
    return rt->DoString(code);
  } catch (const lua::Error& e) {
    ADD_FAILURE() << "script failed: " << e.what() << "\n" << code;
    return {};
  }
}

std::string LuaTest::ErrorOf(const std::string& code) {
  auto r = Run("local ok, err = pcall(function()\n" + code +
               "\nend)\nif ok then return '' end\nreturn tostring(err)");
  if (r.empty() || !r[0].IsString()) return "(no result)";
  return r[0].AsString();
}

}  // namespace luatest
