#include "host/Z5AndroidInterface.h"

#include <limits>

#include "host/Z5AndroidReceiver.h"
#include "host/Z5AndroidSender.h"
#include "platform/lua/Error.h"

namespace host {

namespace {
Z5CommonEvent* liveTable() {
  Z5AndroidReceiver* r = Z5AndroidReceiver::GetInstance();
  return r ? r->onAndroidCall().get() : nullptr;
}
}  // namespace

void Z5AndroidInterface::CallJavaFunction(const std::string& name, const std::vector<java::Value>& values) {
  if (values.empty()) {
    Z5AndroidSender::GetInstance().CallJavaFunction(name, std::nullopt);
  } else {
    Z5AndroidSender::GetInstance().CallJavaFunction(name, values);
  }
}

void Z5AndroidInterface::CallJavaFunction(const std::string& name, const std::vector<lua::Value>& values) {
  Z5AndroidSender::GetInstance().CallJavaFunction(name, values.size(), [&values] {
    std::vector<java::Value> out;
    out.reserve(values.size());
    for (const auto& v : values) out.push_back(ToJava(v));
    return out;
  });
}

java::Value Z5AndroidInterface::ToJava(const lua::Value& v) {
  using T = lua::Value::Type;
  switch (v.type()) {
    case T::Nil:
      return java::Value();
    case T::Boolean:
      return java::Value(v.AsBool());
    case T::Integer: {
      lua_Integer i = v.AsInteger();
      if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
        return java::Value(static_cast<std::int32_t>(i));
      return java::Value(static_cast<std::int64_t>(i));
    }
    case T::Number:
      return java::Value(static_cast<double>(v.AsNumber()));
    case T::String:
      return java::Value(v.AsString());
    case T::Table: {
      java::StringArray out;
      lua::Table t = v.AsTable();
      for (lua_Integer i = 1, n = t.Length(); i <= n; ++i) {
        lua::Value e = t.Get(i);
        if (!e.IsString()) throw lua::Error("a table passed to Java must be an array of strings");
        out.push_back(e.AsString());
      }
      return java::Value(std::move(out));
    }
    default:
      throw lua::Error(std::string("cannot pass a ") + v.TypeName() + " to Java");
  }
}

void Z5AndroidInterface::RegisterJavaCallback(lua::Function func) {
  if (Z5CommonEvent* t = liveTable()) t->AddListener(std::move(func));
}

void Z5AndroidInterface::RegisterJavaCallback(lua::Function func, const std::optional<std::string>& key) {
  Z5CommonEvent* t = liveTable();
  if (!t) return;
  if (!key || key->empty()) {
    t->AddListener(std::move(func));
  } else {
    t->AddUniqueListener(std::move(func), *key);
  }
}

void Z5AndroidInterface::RemoveJavaCallback(const lua::Function& func) {
  if (Z5CommonEvent* t = liveTable()) t->RemoveListener(func);
}

std::shared_ptr<Z5CommonEvent> Z5AndroidInterface::GetJavaListener() {
  Z5AndroidReceiver* r = Z5AndroidReceiver::GetInstance();
  return r ? r->onAndroidCall() : nullptr;
}

void Z5AndroidInterface::DisposeAll() {
  Z5AndroidSender::DisposeStatic();
  if (Z5CommonEvent* t = liveTable()) t->RemoveAllListeners();
}

}  // namespace host
