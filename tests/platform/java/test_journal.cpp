#include <thread>

#include "JavaTest.h"

using java::CallKind;
using java::Class;
namespace Journal = java::Journal;
using java::Object;
using java::Value;

namespace {

constexpr const char* kLogin = "com.example.sdk.Login";

void DefineLogin() {
  java::Registry::Define(kLogin)
      .Static("login", [](const std::string&, const std::string&) { return true; })
      .Static("ping", [] {})
      .Static("deep", [] { Class::Find(kLogin).CallStatic("ping"); })
      .Secret("login", {1})
      .Constructor([](const Object&, const std::string&) {})
      .Secret("<init>", {0})
      .Method("token", [](const Object&, const std::string&) { return std::string("t"); })
      .Secret("token", {0})
      .InstanceField("level", 1)
      .Field("REGION", "eu");
}

class JournalTest : public JavaTest {
 protected:
  void SetUp() override {
    JavaTest::SetUp();
    DefineLogin();
  }
};

TEST_F(JournalTest, RecordsEveryKindOfHostCall) {
  Class c = Class::Find(kLogin);
  c.CallStatic("ping");
  c.GetStatic<std::string>("REGION");
  c.SetStatic("REGION", "us");
  Object o = Object::New(kLogin, "key");
  o.Call("token", "k2");
  o.Get<int>("level");
  o.Set("level", 2);
  const std::string at = std::string(kLogin) + "@" + std::to_string(o.id());

  auto calls = Journal::Calls();
  ASSERT_EQ(calls.size(), 8u);
  const struct {
    CallKind kind;
    const char* name;
    bool isStatic;
    std::string printed;
  } expected[] = {
      {CallKind::FindClass, "", false, "find com.example.sdk.Login"},
      {CallKind::Static, "ping", true, "static com.example.sdk.Login.ping()"},
      {CallKind::GetStatic, "REGION", true, "get com.example.sdk.Login.REGION"},
      {CallKind::SetStatic, "REGION", true, "set com.example.sdk.Login.REGION = \"us\""},
      {CallKind::New, "", false, "new com.example.sdk.Login(***)"},
      {CallKind::Method, "token", false, "call " + at + ".token(***)"},
      {CallKind::GetField, "level", false, "get " + at + ".level"},
      {CallKind::SetField, "level", false, "set " + at + ".level = 2"},
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].kind, expected[i].kind);
    EXPECT_EQ(calls[i].className, kLogin);
    EXPECT_EQ(calls[i].name, expected[i].name);
    EXPECT_EQ(calls[i].IsStatic(), expected[i].isStatic);
    EXPECT_EQ(calls[i].thread, std::this_thread::get_id());
    EXPECT_EQ(calls[i].ToString(), expected[i].printed);
    EXPECT_FALSE(calls[i].failed);
  }
  EXPECT_EQ(calls[2].result.AsString(), "eu");
  EXPECT_EQ(calls[4].objectId, o.id());
  EXPECT_EQ(calls[4].result.AsObject(), o);
  EXPECT_EQ(calls[5].Arg(0).AsString(), "***");  // a secret position
  EXPECT_EQ(calls[5].result.AsString(), "t");
}

TEST_F(JournalTest, SecretsAreRedactedWhenRecorded) {
  std::vector<std::string> received;  // what the Java side got
  java::Registry::Define(kLogin)
      .Static("login",
              [&](const std::string& user, const std::string& password) {
                received = {user, password};
                return true;
              })
      .Static("session", [] { return Value::Secret("S3SS10N"); });
  Class c = Class::Find(kLogin);
  c.CallStatic("login", "player@example.com", "hunter2");
  EXPECT_EQ(received, (std::vector<std::string>{"player@example.com", "hunter2"}));
  c.CallStatic("login", Value::Secret("player@example.com"), "hunter2");
  EXPECT_EQ(c.CallStatic<std::string>("session"), "S3SS10N");
  auto logins = Journal::Find(kLogin, "login");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0].ToString(), "static com.example.sdk.Login.login(\"player@example.com\", ***)");
  EXPECT_EQ(logins[1].ToString(), "static com.example.sdk.Login.login(***, ***)");
  EXPECT_EQ(logins[0].Arg(0).AsString(), "player@example.com");
  EXPECT_EQ(logins[0].Arg(1).AsString(), "***");
  EXPECT_EQ(logins[1].Arg(0).AsString(), "***");
  EXPECT_TRUE(logins[0].result.AsBool());
  EXPECT_EQ(Journal::Last(kLogin, "session")->result.AsString(), "***");
  // Nothing the journal holds carries a secret, printed or not.
  for (const auto& e : Journal::Calls()) {
    for (const Value& v : e.args) EXPECT_EQ(v.ToString().find("hunter2"), std::string::npos);
    EXPECT_EQ(e.result.ToString().find("S3SS10N"), std::string::npos);
  }
  const std::string all = Journal::ToString();
  EXPECT_EQ(all.find("hunter2"), std::string::npos);
  EXPECT_NE(all.find("\"player@example.com\""), std::string::npos);
}

TEST_F(JournalTest, CanBeSwitchedOffAndResetSwitchesItOn) {
  Class c = Class::Find(kLogin);
  Journal::SetEnabled(false);
  EXPECT_FALSE(Journal::Enabled());
  c.CallStatic("ping");
  EXPECT_EQ(Journal::Count(kLogin, "ping"), 0);
  EXPECT_EQ(Journal::Count(kLogin), 1);  // the entry from before stays
  java::Registry::Reset();
  EXPECT_TRUE(Journal::Enabled());
  DefineLogin();
  Class::Find(kLogin).CallStatic("ping");
  EXPECT_EQ(Journal::Count(kLogin, "ping"), 1);
}

TEST_F(JournalTest, QueriesCountFindAndClear) {
  Class c = Class::Find(kLogin);
  for (int i = 0; i < 3; ++i) c.CallStatic("ping");
  EXPECT_EQ(Journal::Count(kLogin, "ping"), 3);
  EXPECT_EQ(Journal::Count(kLogin), 4);  // with the lookup
  EXPECT_EQ(Journal::Count(kLogin, "login"), 0);
  EXPECT_FALSE(Journal::Last(kLogin, "login"));
  EXPECT_EQ(Journal::Last(kLogin, "ping")->kind, CallKind::Static);
  Journal::Clear();
  EXPECT_TRUE(Journal::Calls().empty());
  EXPECT_EQ(Journal::ToString(), "");
}

TEST_F(JournalTest, KeepsTheLatestEntriesUpToItsCapacity) {
  Journal::SetCapacity(3);
  Class c = Class::Find(kLogin);
  c.CallStatic("ping");
  c.CallStatic("login", "a", "1");
  c.CallStatic("login", "b", "2");
  c.CallStatic("login", "c", "3");
  auto calls = Journal::Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.front().Arg(0).AsString(), "a");
  EXPECT_EQ(calls.back().Arg(0).AsString(), "c");
  Journal::SetCapacity(1);
  ASSERT_EQ(Journal::Calls().size(), 1u);
  EXPECT_EQ(Journal::Calls()[0].Arg(0).AsString(), "c");
  java::Registry::Reset();  // back to the default capacity
  for (int i = 0; i < 5; ++i) Class::Find(java::kPlayerClass);
  EXPECT_EQ(Journal::Calls().size(), 5u);
}

TEST_F(JournalTest, FailedCallsAreRecordedWithTheirError) {
  EXPECT_THROW(Class::Find("a.b.Missing"), java::Exception);
  Class c = Class::Find(kLogin);
  EXPECT_THROW(c.CallStatic("login", 1), java::Exception);
  auto calls = Journal::Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].failed);
  EXPECT_EQ(calls[0].ToString(), "find a.b.Missing !! java.lang.ClassNotFoundException: a.b.Missing");
  EXPECT_FALSE(calls[1].failed);
  EXPECT_TRUE(calls[2].failed);
  EXPECT_EQ(calls[2].ToString(),
            "static com.example.sdk.Login.login(1) !! java.lang.NoSuchMethodError: no static method 'login' with "
            "arguments (int) in class com.example.sdk.Login");
}

TEST_F(JournalTest, CallsMadeByMethodBodiesAreTheJavaSidesOwn) {
  Class::Find(kLogin).CallStatic("deep");
  EXPECT_EQ(Journal::Count(kLogin, "deep"), 1);
  EXPECT_EQ(Journal::Count(kLogin, "ping"), 0);
  EXPECT_EQ(Journal::Count(kLogin, ""), 1);  // only the host's own lookup
}

TEST_F(JournalTest, RecordsTheCallingThread) {
  std::thread::id worker;
  std::thread t([&] {
    worker = std::this_thread::get_id();
    Class::Find(kLogin).CallStatic("ping");
  });
  t.join();
  Class::Find(kLogin).CallStatic("ping");
  auto pings = Journal::Find(kLogin, "ping");
  ASSERT_EQ(pings.size(), 2u);
  EXPECT_EQ(pings[0].thread, worker);
  EXPECT_EQ(pings[1].thread, std::this_thread::get_id());
}

TEST_F(JournalTest, ConcurrentCallsAreAllRecorded) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([] {
      Class c = Class::Find(kLogin);
      for (int i = 0; i < 50; ++i) {
        c.CallStatic("ping");
        if (i % 10 == 0) Journal::Calls();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(Journal::Count(kLogin, "ping"), 300);
}

}  // namespace
