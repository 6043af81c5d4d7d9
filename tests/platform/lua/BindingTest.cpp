// Bound classes as scripts see them: conversions, overloads, properties, objects,
// and the errors that bad input from scripts gets.

#include <gmock/gmock.h>

#include "tests/platform/lua/TestBindings.h"

namespace luatest {
namespace {

using ::testing::HasSubstr;

class BindingTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    thing = std::make_unique<Thing>("box");
    big = std::make_unique<BigThing>("giant");
    dead = std::make_unique<Thing>("ghost");
    auto g = rt->Globals();
    g.Set("thing", thing.get());
    g.Set("big", big.get());
    g.Set("dead", dead.get());
    dead->Kill();
  }
  std::unique_ptr<Thing> thing, big, dead;
};

// ---- bad input from scripts ----

struct BadInput {
  const char* code;
  const char* error;
};

const BadInput kBadInput[] = {
    // wrong types
    {"Util.Add(1, 'x')", "Util.Add: argument 2: expected integer, got string"},
    {"Util.Add({}, 2)", "Util.Add: argument 1: expected integer, got table"},
    {"Util.Half(true)", "Util.Half: argument 1: expected number, got boolean"},
    {"Util.Half('2')", "Util.Half: argument 1: expected number, got string"},
    {"Util.Quarter('2')", "Util.Quarter: argument 1: expected number, got string"},
    {"Util.Quarter()", "Util.Quarter: expected 1 argument, got 0"},
    {"thing:FixedAdd(1, 'x')", "Thing.FixedAdd: argument 2: expected integer, got string"},
    {"thing:FixedAdd(1, 2, 3)", "Thing.FixedAdd: expected 2 arguments, got 3"},
    {"thing.FixedAdd(1, 2, 3)", "Thing.FixedAdd: self: expected Thing, got number (call methods with ':')"},
    {"dead:FixedAdd(1, 2)", "Thing.FixedAdd: self: the Thing has been destroyed"},
    {"Util.Echo(nil)", "Util.Echo: argument 1: expected string, got nil"},
    {"Util.Store(5)", "Util.Store: argument 1: expected function, got number"},
    {"Util.Join({'a', {}})", "Util.Join: argument 1: element 2: expected string, got table"},
    {"Util.Join('ab')", "Util.Join: argument 1: expected table, got string"},
    {"Util.TakeThing(5)", "Util.TakeThing: argument 1: expected Thing, got number"},
    {"Util.TakeThing(Vec2.New(1, 2))", "Util.TakeThing: argument 1: expected Thing, got Vec2"},
    {"Util.NameOf(nil)", "Util.NameOf: argument 1: expected Thing, got nil"},
    {"Util.Scaled({}, 2)", "Util.Scaled: argument 1: expected Vec2, got table"},
    {"Util.Opt(1, 'x')", "Util.Opt: argument 2: expected integer, got string"},
    // integers
    {"Util.Add(1.5, 2)", "Util.Add: argument 1: number has no integer representation"},
    {"Util.Add(1, 2^63)", "Util.Add: argument 2: number has no integer representation"},
    {"Util.Add(1, 0/0)", "Util.Add: argument 2: number has no integer representation"},
    {"Util.Add(1, 3000000000)", "Util.Add: argument 2: integer 3000000000 out of range"},
    {"Util.SetMode(1.25)", "Util.SetMode: argument 1: number has no integer representation"},
    // counts
    {"Util.Add(1)", "Util.Add: expected 2 arguments, got 1"},
    {"Util.Add(1, 2, 3)", "Util.Add: expected 2 arguments, got 3"},
    {"Util.Half()", "Util.Half: expected 1 argument, got 0"},
    {"Util.Opt()", "Util.Opt: expected 1 to 2 arguments, got 0"},
    {"Util.First()", "Util.First: expected at least 1 argument, got 0"},
    {"thing:Add(1)", "Thing.Add: expected 2 arguments, got 1"},
    {"thing:Add(1, 2, 3)", "Thing.Add: expected 2 arguments, got 3"},
    // self
    {"thing.Add(1, 2)", "Thing.Add: expected 2 arguments, got 1"},
    {"thing.Add(1, 2, 3)", "Thing.Add: self: expected Thing, got number (call methods with ':')"},
    {"Thing.Add()", "Thing.Add: self: expected an object, got no value"},
    {"big.Shout(thing)", "BigThing.Shout: self: expected BigThing, got Thing"},
    // overloads
    {"Util.Describe({})", "Util.Describe: no overload takes (table)"},
    {"Util.Describe('a', 1)", "Util.Describe: no overload takes (string, number)"},
    {"Util.Describe()", "Util.Describe: no overload takes ()"},
    {"Listeners.New():AddListener('x', 1)", "Listeners.AddListener: no overload takes (string, number)"},
    {"Listeners.New(1, 2)", "Listeners.New: no overload takes (number, number)"},
    // destroyed objects
    {"dead:Add(1, 2)", "Thing.Add: self: the Thing has been destroyed"},
    {"return dead.value", "Thing.value: the Thing has been destroyed"},
    {"dead.value = 3", "Thing.value: the Thing has been destroyed"},
    {"Util.NameOf(dead)", "Util.NameOf: argument 1: the Thing has been destroyed"},
    {"Util.Describe(dead)", "Util.Describe: argument 1: the Thing has been destroyed"},
    // properties
    {"thing.name = 'x'", "Thing.name is read-only"},
    {"return thing.secret", "Thing.secret is write-only"},
    {"thing.value = 'x'", "Thing.value: expected integer, got string"},
    {"thing.value = 1.5", "Thing.value: number has no integer representation"},
    {"thing.nothing = 1", "Thing has no member 'nothing'"},
    {"thing.Add = 1", "Thing.Add is a method and cannot be assigned"},
    {"Util.Version = '2'", "Util.Version is read-only"},
    {"return Util.Secret", "Util.Secret is write-only"},
    {"Util.Counter = 'many'", "Util.Counter: expected integer, got string"},
    {"Util()", "Util has no constructor"},
    // map properties
    {"local l = Listeners.New() l.callbacks.k = 5", "Listeners.callbacks[k]: expected function, got number"},
    {"local l = Listeners.New() l.callbacks[{}] = print", "Listeners.callbacks: key: expected string, got table"},
    {"local l = Listeners.New() l.callbacks = {k = 5}", "Listeners.callbacks: entry: expected function, got number"},
    {"local l = Listeners.New() l.callbacks = 5", "Listeners.callbacks: expected table, got number"},
    // errors raised by native code keep their message
    {"Util.Raise('exact message')", "exact message"},
    {"Util.RaiseError('another message')", "another message"},
    {"Util.ThrowStd()", "std failure"},
    {"local l = Listeners.New() l:AddListener(print, 'k') l:AddListener(print, 'k')", "key 'k' is taken"},
};

TEST_F(BindingTest, BadInputRaisesAClearError) {
  for (const auto& c : kBadInput) {
    SCOPED_TRACE(c.code);
    EXPECT_THAT(ErrorOf(c.code), HasSubstr(c.error));
  }
}

TEST_F(BindingTest, NativeErrorMessagesGetNoPositionPrefix) {
  EXPECT_EQ(ErrorOf("Util.Raise('exact message')"), "exact message");
  EXPECT_EQ(ErrorOf("Util.ThrowStd()"), "std failure");
  // A script error still carries its position.
  EXPECT_THAT(ErrorOf("error('mine')"), HasSubstr(":2: mine"));
}

TEST_F(BindingTest, ErrorsLeaveTheStateUsable) {
  for (int i = 0; i < 50; ++i) ErrorOf("Util.Add(1, 'x')");
  EXPECT_EQ(Run("return Util.Add(2, 3)")[0].AsInteger(), 5);
  EXPECT_EQ(lua_gettop(rt->state()), 0);
}

// ---- numbers, strings, containers ----

TEST_F(BindingTest, IntegersStayIntegers) {
  auto r = Run("return math.type(Util.Int()), math.type(Util.Float()), math.type(Util.Add(1, 2)), Util.TypeOf(3), "
               "Util.TypeOf(3.0), Util.Add(2.0, 3)");
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].AsString(), "integer");
  EXPECT_EQ(r[1].AsString(), "float");
  EXPECT_EQ(r[2].AsString(), "integer");
  EXPECT_EQ(r[3].AsString(), "integer");
  EXPECT_EQ(r[4].AsString(), "float");
  EXPECT_TRUE(r[5].IsInteger());  // an integral float is accepted by an integer parameter
  EXPECT_EQ(r[5].AsInteger(), 5);
}

TEST_F(BindingTest, FloatParametersTakeIntegersAndFloats) {
  auto r = Run("return Util.Half(3), Util.Half(1.5)");
  EXPECT_DOUBLE_EQ(r[0].AsNumber(), 1.5);
  EXPECT_DOUBLE_EQ(r[1].AsNumber(), 0.75);
}

TEST_F(BindingTest, StringsAreBinarySafeBothWays) {
  auto r = Run("local z = Util.Zeros() return #z, z:byte(2), Util.Len('x\\0y\\0'), Util.Echo('p\\0q')");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].AsInteger(), 5);
  EXPECT_EQ(r[1].AsInteger(), 0);
  EXPECT_EQ(r[2].AsInteger(), 4);
  EXPECT_EQ(r[3].AsString(), std::string("p\0q", 3));
  // Native strings with zeros passed into a call.
  auto f = Run("return function(s) return #s, s end")[0].AsFunction();
  auto back = f.CallResults<int, std::string>(std::string("\0\0z", 3));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::get<0>(*back), 3);
  EXPECT_EQ(std::get<1>(*back), std::string("\0\0z", 3));
}

TEST_F(BindingTest, NumbersPassAsStrings) {
  EXPECT_EQ(Run("return Util.Echo(12)")[0].AsString(), "12");
}

TEST_F(BindingTest, ArraysTuplesAndVariadics) {
  auto r = Run("local t = Util.Ints() return #t, t[1], t[3], Util.Join({'a', 'b'}), Util.Pos()");
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0].AsInteger(), 3);
  EXPECT_EQ(r[1].AsInteger(), 1);
  EXPECT_EQ(r[2].AsInteger(), 3);
  EXPECT_EQ(r[3].AsString(), "a;b;");
  EXPECT_DOUBLE_EQ(r[4].AsNumber(), 1.5);
  EXPECT_DOUBLE_EQ(r[5].AsNumber(), 2.0);
  EXPECT_DOUBLE_EQ(r[6].AsNumber(), -3.0);
  r = Run("return Util.Count(), Util.Count(nil, nil, 3), Util.First('t'), Util.First('t', 1, nil, 'x')");
  EXPECT_EQ(r[0].AsInteger(), 0);
  EXPECT_EQ(r[1].AsInteger(), 3);
  EXPECT_EQ(r[2].AsString(), "t:0");
  EXPECT_EQ(r[3].AsString(), "t:3");
}

TEST_F(BindingTest, OptionalTrailingParameter) {
  auto r = Run("return Util.Opt(1), Util.Opt(1, nil), Util.Opt(1, 2)");
  EXPECT_EQ(r[0].AsInteger(), 101);
  EXPECT_EQ(r[1].AsInteger(), 101);
  EXPECT_EQ(r[2].AsInteger(), 3);
}

TEST_F(BindingTest, EnumsAndConstants) {
  auto r = Run("return Mode.Auto, Util.SetMode(Mode.On), Thing.MAX, Thing.Kind.Large, Util.LIMIT, "
               "math.type(Mode.Auto)");
  EXPECT_EQ(r[0].AsInteger(), 7);
  EXPECT_EQ(r[1].AsInteger(), 1);
  EXPECT_EQ(r[2].AsInteger(), 10);
  EXPECT_EQ(r[3].AsInteger(), 2);
  EXPECT_EQ(r[4].AsInteger(), 6);
  EXPECT_EQ(r[5].AsString(), "integer");
}

// ---- overloads ----

TEST_F(BindingTest, OverloadChosenByCountAndTypeFirstMatchWins) {
  struct Case {
    const char* args;
    const char* chosen;
  } cases[] = {
      {"1", "int"},          {"1.0", "int"},  // an integral float fits the int overload, which comes first
      {"1.5", "number"},     {"'s'", "string"}, {"true", "bool"},
      {"1, 2", "int,int"},   {"thing", "thing"}, {"big", "thing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(std::string("return Util.Describe(") + c.args + ")")[0].AsString(), c.chosen);
  }
}

TEST_F(BindingTest, ConstructorsByNewAndCall) {
  auto r = Run(R"(
    local a = Listeners.New()
    local b = Listeners('ui')
    a:AddListener(print)
    b:AddListener(print)
    b:AddListener(print)
    local keys = {}
    for k in pairs(b.callbacks) do keys[#keys + 1] = k end
    return a:Count(), b:Count(), keys[1], keys[2]
  )");
  EXPECT_EQ(r[0].AsInteger(), 1);
  EXPECT_EQ(r[1].AsInteger(), 2);
  EXPECT_EQ(r[2].AsString(), "ui_func_0");
  EXPECT_EQ(r[3].AsString(), "ui_func_1");
}

// ---- properties ----

TEST_F(BindingTest, FieldsAndProperties) {
  thing->value = 4;
  auto r = Run("thing.value = thing.value + 1 thing.secret = 'psst' return thing.value, thing.name, thing:Add(2, 3)");
  EXPECT_EQ(thing->value, 5);
  EXPECT_EQ(r[0].AsInteger(), 5);
  EXPECT_EQ(r[1].AsString(), "box");
  EXPECT_EQ(r[2].AsInteger(), 5);
  EXPECT_EQ(N().lastWrite, "psst");
}

TEST_F(BindingTest, FunctionsBoundAtCompileTimeCallAsOthers) {
  auto r = Run("return thing:FixedAdd(2, 3), Thing.FixedAdd(thing, 4, 5), Util.Quarter(3)");
  EXPECT_EQ(r[0].AsInteger(), 5);
  EXPECT_EQ(r[1].AsInteger(), 9);
  EXPECT_DOUBLE_EQ(r[2].AsNumber(), 0.75);
}

TEST_F(BindingTest, StaticProperties) {
  N().counter = 3;
  auto r = Run("Util.Counter = Util.Counter * 2 Util.Secret = 'abc' Util.Extra = 9 return Util.Counter, Util.Version, "
               "Util.Extra");
  EXPECT_EQ(N().counter, 6);
  EXPECT_EQ(r[0].AsInteger(), 6);
  EXPECT_EQ(r[1].AsString(), "1.0");
  EXPECT_EQ(r[2].AsInteger(), 9);
  EXPECT_EQ(N().lastWrite, "abc");
}

TEST_F(BindingTest, ValueClassesAreCopiesOwnedByScripts) {
  auto r = Run(R"(
    local v = Vec2.New(3, 4)
    local w = Util.Scaled(v, 2)
    v.x = 0
    local o = Util.Origin()
    return v:Length(), w.x, w.y, o.x, Vec2(1, 0):Length()
  )");
  EXPECT_DOUBLE_EQ(r[0].AsNumber(), 4.0);
  EXPECT_DOUBLE_EQ(r[1].AsNumber(), 6.0);
  EXPECT_DOUBLE_EQ(r[2].AsNumber(), 8.0);
  EXPECT_DOUBLE_EQ(r[3].AsNumber(), 3.0);
  EXPECT_DOUBLE_EQ(r[4].AsNumber(), 1.0);
  rt->CollectGarbage();  // the copies are freed by __gc (ASan checks)
}

// ---- map properties ----

TEST_F(BindingTest, MapPropertyWritesThroughToTheNativeMap) {
  auto r = Run(R"(
    local l = Listeners.New()
    _G.l = l
    local f = function(x) _G.got = (_G.got or '') .. x end
    l.callbacks.a = f
    l.callbacks['b'] = f
    local cb = l.callbacks
    cb.c = f
    cb.a = nil
    local n = 0
    for k, v in pairs(l.callbacks) do n = n + 1 end
    l:Invoke('!')
    return #l.callbacks, n, l.callbacks.b == f, l.callbacks.zz, _G.got
  )");
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].AsInteger(), 2);
  EXPECT_EQ(r[1].AsInteger(), 2);
  EXPECT_TRUE(r[2].AsBool());
  EXPECT_TRUE(r[3].IsNil());
  EXPECT_EQ(r[4].AsString(), "!!");
}

TEST_F(BindingTest, AssigningATableReplacesTheMapContents) {
  auto r = Run(R"(
    local l = Listeners.New()
    l:AddListener(print)
    local keep = l.callbacks
    l.callbacks = { x = print, y = print }
    local keys = {}
    for k in pairs(keep) do keys[#keys + 1] = k end
    table.sort(keys)
    local before = #l.callbacks
    l.callbacks = nil
    return before, table.concat(keys, ','), #keep
  )");
  EXPECT_EQ(r[0].AsInteger(), 2);
  EXPECT_EQ(r[1].AsString(), "x,y");
  EXPECT_EQ(r[2].AsInteger(), 0);
}

TEST_F(BindingTest, MapPropertyFailedAssignmentLeavesTheMapUnchanged) {
  auto r = Run(R"(
    local l = Listeners.New()
    l.callbacks.keep = print
    local ok = pcall(function() l.callbacks = { a = print, b = 5 } end)
    return ok, #l.callbacks, l.callbacks.keep == print
  )");
  EXPECT_FALSE(r[0].AsBool());
  EXPECT_EQ(r[1].AsInteger(), 1);
  EXPECT_TRUE(r[2].AsBool());
}

TEST_F(BindingTest, MapProxyKeepsItsOwnerAlive) {
  auto r = Run(R"(
    local cb = Listeners.New().callbacks
    collectgarbage() collectgarbage()
    cb.k = print
    return #cb
  )");
  EXPECT_EQ(r[0].AsInteger(), 1);
}

// ---- objects ----

TEST_F(BindingTest, OneUserdataPerObject) {
  Thing other("other");
  rt->Globals().Set("a", &other);
  rt->Globals().Set("b", &other);
  auto f = Run("return function(x) return rawequal(x, a) end")[0].AsFunction();
  EXPECT_TRUE(Run("return rawequal(a, b)")[0].AsBool());
  EXPECT_EQ(f.CallResult<bool>(&other), std::optional<bool>(true));
  EXPECT_EQ(f.CallResult<bool>(other), std::optional<bool>(true));  // by reference, not copied
  EXPECT_EQ(f.CallResult<bool>(engine::Ref<Thing>(&other)), std::optional<bool>(true));
}

TEST_F(BindingTest, AFreedObjectsUserdataIsNotReusedForANewObject) {
  auto first = std::make_unique<Thing>("first");
  rt->Globals().Set("x", first.get());
  Run("keep = x");
  first.reset();  // freed; the script still holds its userdata
  auto second = std::make_unique<Thing>("second");
  rt->Globals().Set("y", second.get());
  auto r = Run("return rawequal(keep, y), y.name, pcall(function() return keep.name end)");
  EXPECT_FALSE(r[0].AsBool());
  EXPECT_EQ(r[1].AsString(), "second");
  EXPECT_FALSE(r[2].AsBool());
}

TEST_F(BindingTest, DestroyedObjectReadsAsNilInNativeCode) {
  EXPECT_TRUE(Run("return Util.TakeThing(dead)")[0].AsBool());
  EXPECT_EQ(N().lastThing, nullptr);
  EXPECT_FALSE(Run("return Util.TakeThing(thing)")[0].AsBool());
  EXPECT_EQ(N().lastThing, thing.get());
  EXPECT_TRUE(Run("return Util.TakeThing(nil)")[0].AsBool());
  // Pushing a destroyed object gives nil.
  rt->Globals().Set("again", dead.get());
  EXPECT_TRUE(Run("return again == nil")[0].AsBool());
  EXPECT_TRUE(rt->Globals().Get<Thing*>("dead") == nullptr);
}

TEST_F(BindingTest, DerivedObjectsGetBaseMembersAndTheirOwnClass) {
  engine::Object* asBase = big.get();
  rt->Globals().Set("asBase", static_cast<Thing*>(static_cast<BigThing*>(asBase)));
  auto r = Run("big.value = 2 return big:Add(1, 2), big:Shout(), big.name, rawequal(asBase, big), asBase:Shout(), "
               "Util.NameOf(big), BigThing.Add(big, 5, 5)");
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(big->value, 2);
  EXPECT_EQ(r[0].AsInteger(), 3);
  EXPECT_EQ(r[1].AsString(), "giant!");
  EXPECT_EQ(r[2].AsString(), "giant");
  EXPECT_TRUE(r[3].AsBool());
  EXPECT_EQ(r[4].AsString(), "giant!");
  EXPECT_EQ(r[5].AsString(), "giant");
  EXPECT_EQ(r[6].AsInteger(), 10);
}

TEST_F(BindingTest, InstanceMethodsThroughTheClassTable) {
  EXPECT_EQ(Run("return Thing.Add(thing, 4, 5)")[0].AsInteger(), 9);
}

TEST_F(BindingTest, CoroutinesCallBoundFunctions) {
  auto r = Run(R"(
    local co = coroutine.wrap(function(a)
      local b = coroutine.yield(Util.Add(a, 1))
      return thing:Add(b, 1)
    end)
    return co(1), co(10)
  )");
  EXPECT_EQ(r[0].AsInteger(), 2);
  EXPECT_EQ(r[1].AsInteger(), 11);
}

}  // namespace
}  // namespace luatest
