#include <cmath>
#include <cstdint>
#include <limits>

#include "JavaTest.h"

using java::Class;
using java::Kind;
using java::Value;

namespace {

constexpr const char* kEcho = "test.Echo";

// One static "echo" per kind, returning its argument unchanged.
void DefineEcho() {
  auto def = java::Registry::Define(kEcho);
  for (Kind k : {Kind::Bool, Kind::Int, Kind::Long, Kind::Float, Kind::Double, Kind::String, Kind::Bytes,
                 Kind::Strings, Kind::Object}) {
    def.Static("echo", {k}, [](const java::Args& a) { return a[0]; });
  }
  def.Static("echo", {}, [](const java::Args&) { return Value(); });
}

class ValueTest : public JavaTest {
 protected:
  void SetUp() override {
    JavaTest::SetUp();
    DefineEcho();
  }
};

struct KindCase {
  const char* label;
  Value value;
  Kind kind;
  const char* text;
};

TEST_F(ValueTest, EachKindRoundTripsThroughAStaticCall) {
  const java::Object obj = java::Object::Make(java::kActivityClass);
  const KindCase cases[] = {
      {"true", Value(true), Kind::Bool, "true"},
      {"false", Value(false), Kind::Bool, "false"},
      {"int", Value(-7), Kind::Int, "-7"},
      {"int min", Value(std::numeric_limits<std::int32_t>::min()), Kind::Int, "-2147483648"},
      {"long", Value(std::int64_t{1} << 40), Kind::Long, "1099511627776L"},
      {"float", Value(0.1f), Kind::Float, "0.1f"},
      {"double", Value(0.1), Kind::Double, "0.1"},
      {"string", Value("a\"b\\c\n"), Kind::String, "\"a\\\"b\\\\c\\n\""},
      {"empty string", Value(""), Kind::String, "\"\""},
      {"utf-8 string", Value("\xE4\xBD\xA0\xE5\xA5\xBD"), Kind::String, "\"\xE4\xBD\xA0\xE5\xA5\xBD\""},
      {"bytes", Value(java::ByteArray{0, 255, 7}), Kind::Bytes, "byte[3]"},
      {"strings", Value(java::StringArray{"x", "y z"}), Kind::Strings, "{\"x\", \"y z\"}"},
      {"empty strings", Value(java::StringArray{}), Kind::Strings, "{}"},
  };
  Class c = Class::Find(kEcho);
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.label);
    EXPECT_EQ(tc.value.kind(), tc.kind);
    EXPECT_EQ(tc.value.ToString(), tc.text);
    Value back = c.CallStatic<Value>("echo", tc.value);
    EXPECT_EQ(back.kind(), tc.kind);
    EXPECT_EQ(back, tc.value);
  }
  Value back = c.CallStatic<Value>("echo", obj);
  EXPECT_EQ(back.AsObject(), obj);
  EXPECT_EQ(back.ToString(), std::string(java::kActivityClass) + "@" + std::to_string(obj.id()));
}

TEST_F(ValueTest, TypedResultsReadEachKind) {
  Class c = Class::Find(kEcho);
  EXPECT_TRUE(c.CallStatic<bool>("echo", true));
  EXPECT_EQ(c.CallStatic<int>("echo", 42), 42);
  EXPECT_EQ(c.CallStatic<std::int64_t>("echo", std::int64_t{-5}), -5);
  EXPECT_EQ(c.CallStatic<float>("echo", 2.5f), 2.5f);
  EXPECT_EQ(c.CallStatic<double>("echo", 1e300), 1e300);
  EXPECT_EQ(c.CallStatic<std::string>("echo", "hi"), "hi");
  EXPECT_EQ(c.CallStatic<java::ByteArray>("echo", java::ByteArray{1, 2}), (java::ByteArray{1, 2}));
  EXPECT_EQ(c.CallStatic<java::StringArray>("echo", java::StringArray{"a"}), (java::StringArray{"a"}));
  // A null result reads as the empty value of a reference type.
  EXPECT_EQ(c.CallStatic<std::string>("echo"), "");
  EXPECT_TRUE(c.CallStatic<java::Object>("echo").IsNull());
}

TEST_F(ValueTest, CxxTypesMapToJavaKindsLikeSignatures) {
  EXPECT_EQ(Value(std::int32_t{1}).kind(), Kind::Int);
  EXPECT_EQ(Value(std::int64_t{1}).kind(), Kind::Long);
  EXPECT_EQ(Value(1LL).kind(), Kind::Long);
  EXPECT_EQ(Value(std::int16_t{1}).kind(), Kind::Int);
  EXPECT_EQ(Value(std::uint16_t{65535}).AsInt(), 65535);
  // An unsigned 32-bit value does not fit an int: it becomes a long, not a negative int.
  EXPECT_EQ(Value(std::uint32_t{4000000000u}).kind(), Kind::Long);
  EXPECT_EQ(Value(std::uint32_t{4000000000u}).AsLong(), 4000000000LL);
  EXPECT_EQ(Value(1.0f).kind(), Kind::Float);
  EXPECT_EQ(Value(1.0).kind(), Kind::Double);
  EXPECT_EQ(Value("x").kind(), Kind::String);
  EXPECT_EQ(Value(std::string_view("x")).kind(), Kind::String);
  EXPECT_EQ(Value(nullptr).kind(), Kind::Null);
  EXPECT_EQ(Value(java::Object()).kind(), Kind::Null);  // a null handle boxes as null
}

TEST_F(ValueTest, ReadersCheckTheKind) {
  struct Case {
    Value value;
    std::function<void(const Value&)> read;
    const char* error;
  };
  const Case cases[] = {
      {Value(1), [](const Value& v) { v.AsLong(); }, "java.lang.ClassCastException: int cannot be cast to long"},
      {Value(std::int64_t{1}), [](const Value& v) { v.AsInt(); },
       "java.lang.ClassCastException: long cannot be cast to int"},
      {Value(1.0), [](const Value& v) { v.AsFloat(); },
       "java.lang.ClassCastException: double cannot be cast to float"},
      {Value("1"), [](const Value& v) { v.AsInt(); }, "java.lang.ClassCastException: String cannot be cast to int"},
      {Value(), [](const Value& v) { v.AsBool(); }, "java.lang.ClassCastException: null cannot be cast to boolean"},
      {Value(0), [](const Value& v) { v.AsBool(); }, "java.lang.ClassCastException: int cannot be cast to boolean"},
      {Value(java::ByteArray{}), [](const Value& v) { v.AsStrings(); },
       "java.lang.ClassCastException: byte[] cannot be cast to String[]"},
      {Value("x"), [](const Value& v) { v.AsObject(); },
       "java.lang.ClassCastException: String cannot be cast to Object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.ToString());
    EXPECT_EQ(JavaError([&] { c.read(c.value); }), c.error);
  }
  // Null reads as empty for every reference kind.
  EXPECT_EQ(Value().AsString(), "");
  EXPECT_TRUE(Value().AsBytes().empty());
  EXPECT_TRUE(Value().AsStrings().empty());
  EXPECT_TRUE(Value().Is<std::string>());
  EXPECT_FALSE(Value().Is<int>());
}

TEST_F(ValueTest, EqualityComparesKindAndContentButNotTheSecretMark) {
  EXPECT_EQ(Value(1), Value::Secret(Value(1)));
  EXPECT_NE(Value(1), Value(std::int64_t{1}));
  EXPECT_NE(Value(1.0f), Value(1.0));
  EXPECT_NE(Value(""), Value());
  EXPECT_NE(Value(std::nanf("")), Value(std::nanf("")));
  EXPECT_TRUE(Value::Secret("pw").secret());
  EXPECT_EQ(Value::Secret("pw").ToString(), "\"pw\"");  // only the journal redacts
}

TEST_F(ValueTest, ControlCharactersAreEscapedInPrintedStrings) {
  EXPECT_EQ(Value(std::string("a\x01\tb", 4)).ToString(), "\"a\\u0001\\tb\"");
}

}  // namespace
