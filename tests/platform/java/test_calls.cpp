#include <stdexcept>

#include "JavaTest.h"

using java::Class;
using java::Kind;
using java::Object;
using java::Value;

namespace {

constexpr const char* kUtil = "com.example.util.Tools";
constexpr const char* kCounter = "com.example.util.Counter";

struct CounterState {
  std::string name;
  int count = 0;
};

void DefineTools() {
  java::Registry::Define(kUtil)
      .Static("GetModel", [] { return std::string("Pixel 8"); })
      .Static("Add", [](int a, int b) { return a + b; })
      .Static("Join", [](const std::string& a, int n) { return a + "#" + std::to_string(n); })
      .Static("Kind", [](int) { return std::string("int"); })
      .Static("Kind", [](std::int64_t) { return std::string("long"); })
      .Static("Kind", [](float) { return std::string("float"); })
      .Static("Kind", [](double) { return std::string("double"); })
      .Static("Kind", [](const std::string&) { return std::string("String"); })
      .Static("Kind", [](const Object&) { return std::string("Object"); })
      .Static("Fail", [] { throw java::Exception("java.io.IOException", "disk full"); })
      .Static("Nothing", [] {})
      .Static("Crash", [] { throw std::runtime_error("bad state"); })
      .StaticAny("Count", [](const java::Args& a) { return Value(static_cast<int>(a.size())); })
      .Field("VERSION", 3)
      .Field("LABEL", Kind::String, Value())
      .Field("ENABLED", true);
}

void DefineCounter() {
  java::Registry::Define(kCounter)
      .Constructor([](const Object& self, std::string name) { self.Emplace<CounterState>(CounterState{name, 0}); })
      .Constructor([](const Object& self, std::string name, int start) {
        self.Emplace<CounterState>(CounterState{name, start});
      })
      .Method("increment", [](const Object& self) { return ++self.Data<CounterState>()->count; })
      .Method("add", [](const Object& self, int n) { return self.Data<CounterState>()->count += n; })
      .Method("getName", [](const Object& self) { return self.Data<CounterState>()->name; })
      .Static("describe", [](const Object& c) {
        auto* s = c.Data<CounterState>();
        return s->name + "=" + std::to_string(s->count);
      })
      .InstanceField("tag", "none");
}

class CallTest : public JavaTest {
 protected:
  void SetUp() override {
    JavaTest::SetUp();
    DefineTools();
    DefineCounter();
  }
};

TEST_F(CallTest, TypedStaticsReceiveAndReturnValues) {
  Class c = Class::Find(kUtil);
  EXPECT_EQ(c.name(), kUtil);
  EXPECT_EQ(c.CallStatic<std::string>("GetModel"), "Pixel 8");
  EXPECT_EQ(c.CallStatic<int>("Add", 2, 40), 42);
  EXPECT_EQ(c.CallStatic<std::string>("Join", "a", 7), "a#7");
  EXPECT_EQ(c.CallStatic<int>("Count", 1, "x", nullptr), 3);
  EXPECT_EQ(c.CallStatic<int>("Count"), 0);
  c.CallStatic("Add", 1, 2);  // the result may be ignored
}

TEST_F(CallTest, OverloadsArePickedByExactKinds) {
  Class c = Class::Find(kUtil);
  EXPECT_EQ(c.CallStatic<std::string>("Kind", 1), "int");
  EXPECT_EQ(c.CallStatic<std::string>("Kind", std::int64_t{1}), "long");
  EXPECT_EQ(c.CallStatic<std::string>("Kind", 1.0f), "float");
  EXPECT_EQ(c.CallStatic<std::string>("Kind", 1.0), "double");
  EXPECT_EQ(c.CallStatic<std::string>("Kind", "1"), "String");
  EXPECT_EQ(c.CallStatic<std::string>("Kind", java::Activity()), "Object");
  // A null matches the first reference overload, in definition order.
  EXPECT_EQ(c.CallStatic<std::string>("Kind", nullptr), "String");
}

TEST_F(CallTest, RedefiningASignatureReplacesItsBody) {
  java::Registry::Define(kUtil).Static("GetModel", [] { return std::string("Replaced"); });
  Class c = Class::Find(kUtil);
  EXPECT_EQ(c.CallStatic<std::string>("GetModel"), "Replaced");
  // Other overloads of a name stay.
  java::Registry::Define(kUtil).Static("Kind", [](int) { return std::string("new int"); });
  EXPECT_EQ(c.CallStatic<std::string>("Kind", 1), "new int");
  EXPECT_EQ(c.CallStatic<std::string>("Kind", 1.0), "double");
}

TEST_F(CallTest, LookupFailuresNameTheJavaException) {
  struct Case {
    const char* label;
    std::function<void()> call;
    const char* error;
  };
  const Case cases[] = {
      {"unknown class", [] { Class::Find("a.b.Missing"); }, "java.lang.ClassNotFoundException: a.b.Missing"},
      {"unknown static", [] { Class::Find(kUtil).CallStatic("Nope"); },
       "java.lang.NoSuchMethodError: no static method 'Nope' with arguments () in class com.example.util.Tools"},
      {"wrong kinds", [] { Class::Find(kUtil).CallStatic("Add", "x", 5); },
       "java.lang.NoSuchMethodError: no static method 'Add' with arguments (String, int) in class "
       "com.example.util.Tools"},
      {"int for long is no match", [] { Class::Find(kUtil).CallStatic("Add", std::int64_t{1}, 2); },
       "java.lang.NoSuchMethodError: no static method 'Add' with arguments (long, int) in class "
       "com.example.util.Tools"},
      {"too many arguments", [] { Class::Find(kUtil).CallStatic("Add", 1, 2, 3); },
       "java.lang.NoSuchMethodError: no static method 'Add' with arguments (int, int, int) in class "
       "com.example.util.Tools"},
      {"null for a primitive", [] { Class::Find(kUtil).CallStatic("Add", nullptr, 2); },
       "java.lang.NoSuchMethodError: no static method 'Add' with arguments (null, int) in class "
       "com.example.util.Tools"},
      {"object argument shows its class", [] { Class::Find(kUtil).CallStatic("Add", java::Activity(), 2); },
       "java.lang.NoSuchMethodError: no static method 'Add' with arguments (com.z5engine.player.EngineActivity, "
       "int) in class com.example.util.Tools"},
      {"instance method as static", [] { Class::Find(kCounter).CallStatic("increment"); },
       "java.lang.NoSuchMethodError: no static method 'increment' with arguments () in class "
       "com.example.util.Counter"},
      {"result of another kind", [] { Class::Find(kUtil).CallStatic<int>("GetModel"); },
       "java.lang.NoSuchMethodError: no static method 'GetModel' returning int in class com.example.util.Tools "
       "(it returns String)"},
      {"no result read as int", [] { Class::Find(kUtil).CallStatic<int>("Nothing"); },
       "java.lang.NoSuchMethodError: no static method 'Nothing' returning int in class com.example.util.Tools "
       "(it returns null)"},
      {"unknown static field", [] { Class::Find(kUtil).GetStatic<int>("NOPE"); },
       "java.lang.NoSuchFieldError: no static field 'NOPE' in class com.example.util.Tools"},
      {"static field of another type", [] { Class::Find(kUtil).GetStatic<std::int64_t>("VERSION"); },
       "java.lang.NoSuchFieldError: no static field 'VERSION' of type long in class com.example.util.Tools (it "
       "is int)"},
      {"static field set with another kind", [] { Class::Find(kUtil).SetStatic("VERSION", "4"); },
       "java.lang.NoSuchFieldError: no static field 'VERSION' of type String in class com.example.util.Tools "
       "(it is int)"},
      {"unknown constructor", [] { Object::New(kCounter, 5); },
       "java.lang.NoSuchMethodError: no constructor with arguments (int) in class com.example.util.Counter"},
      {"new of unknown class", [] { Object::New("a.b.Missing"); }, "java.lang.ClassNotFoundException: a.b.Missing"},
      {"unknown instance method", [] { Object::New(kCounter, "c").Call("decrement"); },
       "java.lang.NoSuchMethodError: no method 'decrement' with arguments () in class com.example.util.Counter"},
      {"instance method with wrong kinds", [] { Object::New(kCounter, "c").Call("add", 1.5); },
       "java.lang.NoSuchMethodError: no method 'add' with arguments (double) in class com.example.util.Counter"},
      {"unknown instance field", [] { Object::New(kCounter, "c").Get<std::string>("nope"); },
       "java.lang.NoSuchFieldError: no field 'nope' in class com.example.util.Counter"},
      {"call on a null object", [] { Object().Call("increment"); },
       "java.lang.NullPointerException: Attempt to invoke method 'increment' on a null object reference"},
      {"call on a null class", [] { Class().CallStatic("Add", 1, 2); },
       "java.lang.NullPointerException: Attempt to invoke static method 'Add' on a null object reference"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(JavaError(c.call), c.error);
  }
}

TEST_F(CallTest, JavaSideExceptionsReachTheCallerWithTheirClassAndFrame) {
  Class c = Class::Find(kUtil);
  try {
    c.CallStatic("Fail");
    FAIL() << "no exception";
  } catch (const java::Exception& e) {
    EXPECT_EQ(e.javaClass(), "java.io.IOException");
    EXPECT_EQ(e.message(), "disk full");
    EXPECT_STREQ(e.what(), "java.io.IOException: disk full");
    EXPECT_EQ(e.stackTrace(), "\tat com.example.util.Tools.Fail(Native Method)\n");
  }
  // A C++ exception from a body reaches the caller as a Java runtime exception.
  EXPECT_EQ(JavaError([&] { c.CallStatic("Crash"); }), "java.lang.RuntimeException: bad state");
  // java::Exception is a std::exception for callers that catch broadly.
  try {
    c.CallStatic("Fail");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "java.io.IOException: disk full");
  }
}

TEST_F(CallTest, NestedJavaCallsAddAFramePerBody) {
  java::Registry::Define("test.Outer").Static("run", [] { Class::Find(kUtil).CallStatic("Fail"); });
  try {
    Class::Find("test.Outer").CallStatic("run");
    FAIL() << "no exception";
  } catch (const java::Exception& e) {
    EXPECT_EQ(e.stackTrace(),
              "\tat com.example.util.Tools.Fail(Native Method)\n\tat test.Outer.run(Native Method)\n");
  }
}

TEST_F(CallTest, StaticFieldsKeepTheirKindAndValue) {
  Class c = Class::Find(kUtil);
  EXPECT_EQ(c.GetStatic<int>("VERSION"), 3);
  EXPECT_TRUE(c.GetStatic<bool>("ENABLED"));
  EXPECT_TRUE(c.GetStatic("LABEL").IsNull());
  c.SetStatic("VERSION", 4);
  c.SetStatic("LABEL", "beta");
  EXPECT_EQ(c.GetStatic<int>("VERSION"), 4);
  EXPECT_EQ(Class::Find(kUtil).GetStatic<std::string>("LABEL"), "beta");
  c.SetStatic("LABEL", nullptr);  // a reference field takes null
  EXPECT_TRUE(c.GetStatic("LABEL").IsNull());
  EXPECT_NE(JavaError([&] { c.SetStatic("VERSION", nullptr); }), "");
  // A field defined with a null value needs its kind.
  EXPECT_THROW(java::Registry::Define(kUtil).Field("X", Value()), std::invalid_argument);
  EXPECT_THROW(java::Registry::Define(kUtil).Field("X", Kind::Int, Value("1")), std::invalid_argument);
}

TEST_F(CallTest, ObjectsMadeWithArgumentsKeepTheirOwnState) {
  Object a = Object::New(kCounter, "a");
  Object b = Object::New(kCounter, "b", 10);
  EXPECT_EQ(a.className(), kCounter);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.Call<int>("increment"), 1);
  EXPECT_EQ(a.Call<int>("increment"), 2);
  EXPECT_EQ(b.Call<int>("add", 5), 15);
  EXPECT_EQ(a.Call<std::string>("getName"), "a");
  EXPECT_EQ(b.Call<std::string>("getName"), "b");
  // A copy of the handle is the same object.
  Object a2 = a;
  EXPECT_EQ(a2, a);
  EXPECT_EQ(a2.Call<int>("increment"), 3);
  // The object as an argument, read by a static of its class through the object.
  EXPECT_EQ(Class::Find(kCounter).CallStatic<std::string>("describe", a), "a=3");
  EXPECT_EQ(b.CallStatic<std::string>("describe", b), "b=15");
}

TEST_F(CallTest, InstanceFieldsArePerObject) {
  Object a = Object::New(kCounter, "a");
  Object b = Object::New(kCounter, "b");
  a.Set("tag", "red");
  EXPECT_EQ(a.Get<std::string>("tag"), "red");
  EXPECT_EQ(b.Get<std::string>("tag"), "none");
  EXPECT_NE(JavaError([&] { a.Set("tag", 1); }), "");
  EXPECT_EQ(a.Get<std::string>("tag"), "red");
}

TEST_F(CallTest, DisposeDropsOnlyThatHandle) {
  Object a = Object::New(kCounter, "a");
  Object keep = a;
  a.Dispose();
  EXPECT_TRUE(a.IsNull());
  EXPECT_FALSE(a);
  EXPECT_EQ(a, Object());
  EXPECT_EQ(a.className(), "");
  EXPECT_NE(JavaError([&] { a.Call("increment"); }), "");
  EXPECT_EQ(keep.Call<int>("increment"), 1);
  Class c = Class::Find(kUtil);
  c.Dispose();
  EXPECT_TRUE(c.IsNull());
  EXPECT_NE(JavaError([&] { c.CallStatic("GetModel"); }), "");
}

TEST_F(CallTest, AClassWithoutConstructorsHasTheImplicitOne) {
  java::Registry::Define("test.Plain").Method("hello", [](const Object&) { return std::string("hi"); });
  Object p = Object::New("test.Plain");
  EXPECT_EQ(p.Call<std::string>("hello"), "hi");
  EXPECT_NE(JavaError([] { Object::New("test.Plain", 1); }), "");
}

TEST_F(CallTest, BoxedFormsTakeTheArgumentsAsGiven) {
  java::Registry::Define("test.Boxed")
      .Static("pick", {Kind::String, Kind::Strings, Kind::Bytes},
              [](const java::Args& a) {
                return Value(a[0].AsString() + ":" + std::to_string(a[1].AsStrings().size()) + ":" +
                             std::to_string(a[2].AsBytes().size()));
              })
      .Method("self", {}, [](const Object& self, const java::Args&) { return Value(self); })
      .MethodAny("count", [](const Object&, const java::Args& a) { return Value(static_cast<int>(a.size())); });
  Class c = Class::Find("test.Boxed");
  EXPECT_EQ(c.CallStaticWith("pick", {"p", java::StringArray{"a", "b"}, java::ByteArray{1}}).AsString(), "p:2:1");
  EXPECT_EQ(c.CallStatic<std::string>("pick", nullptr, nullptr, nullptr), ":0:0");
  Object o = Object::New("test.Boxed");
  EXPECT_EQ(o.Call<Object>("self"), o);
  EXPECT_EQ(o.CallWith("count", {1, 2, 3}).AsInt(), 3);
}

TEST_F(CallTest, MakeHandsOutObjectsWithoutAConstructor) {
  Object made = Object::Make(kCounter, CounterState{"made", 7});
  EXPECT_EQ(made.Call<int>("increment"), 8);
  EXPECT_EQ(made.Get<std::string>("tag"), "none");
  EXPECT_EQ(java::Journal::Count(kCounter, ""), 0);  // no "new" entry
  EXPECT_THROW(Object::Make("a.b.Missing"), java::Exception);
}

TEST_F(CallTest, InstanceReturnsTheSameObjectEveryTime) {
  // The Java side's singleton form: a static Instance() handing out one object.
  Object single = Object::Make(kCounter, CounterState{"single", 0});
  java::Registry::Define(kCounter).Static("Instance", [single] { return single; });
  Class c = Class::Find(kCounter);
  Object a = c.CallStatic<Object>("Instance");
  Object b = c.CallStatic<Object>("Instance");
  EXPECT_EQ(a, b);
  a.Call("increment");
  EXPECT_EQ(b.Call<int>("increment"), 2);
}

TEST_F(CallTest, ABodyMayUseTheRegistryWithoutDeadlock) {
  // Bodies run with no lock held: they can define classes, call other classes and
  // create objects.
  java::Registry::Define("test.Factory").Static("make", [](const std::string& name) {
    java::Registry::Define("test.Made").Static("name", [name] { return name; });
    Object c = Object::New(kCounter, name);
    c.Call("increment");
    return Class::Find("test.Made").CallStatic<std::string>("name") + c.Call<std::string>("getName");
  });
  EXPECT_EQ(Class::Find("test.Factory").CallStatic<std::string>("make", "x"), "xx");
}

}  // namespace
