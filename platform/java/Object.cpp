// Native code's handles: classes, objects and proxies.
#include "platform/java/Class.h"
#include "platform/java/Internal.h"

namespace java {

namespace {
const std::string kEmpty;

[[noreturn]] void NullCall(const std::string& what) {
  throw Exception("java.lang.NullPointerException", "Attempt to " + what + " on a null object reference");
}

std::shared_ptr<ClassData> FindClassData(const std::string& className) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.classes.find(className);
  if (it == s.classes.end()) throw Exception("java.lang.ClassNotFoundException", className);
  return it->second;
}

// The first overload matching the arguments, copied out under the lock.
std::optional<Overload> Pick(const std::vector<Overload>* list, const Args& args) {
  if (!list) return std::nullopt;
  for (const auto& o : *list) {
    if (Matches(o.signature, args)) return o;
  }
  return std::nullopt;
}

std::optional<Overload> PickNamed(const std::map<std::string, std::vector<Overload>>& table,
                                  const std::string& name, const Args& args) {
  std::lock_guard lock(state().mutex);
  auto it = table.find(name);
  return Pick(it == table.end() ? nullptr : &it->second, args);
}

// Wraps a host-facing operation: journal entry, failures recorded and raised.
template <class F>
auto Journaled(CallKind kind, const std::string& className, const std::string& name, int objectId,
               const Args& args, F&& op) {
  auto entry = JournalBegin(kind, className, name, objectId, args);
  try {
    return op(entry);
  } catch (const std::exception& e) {
    JournalFail(entry, e);
    throw;
  }
}

Value ReadField(std::map<std::string, FieldSlot>& fields, const std::string& owner, const std::string& field,
                std::optional<Kind> expected, bool isStatic) {
  std::lock_guard lock(state().mutex);
  const char* what = isStatic ? "static field '" : "field '";
  auto it = fields.find(field);
  if (it == fields.end()) {
    throw Exception("java.lang.NoSuchFieldError", std::string("no ") + what + field + "' in class " + owner);
  }
  if (expected && *expected != it->second.kind) {
    throw Exception("java.lang.NoSuchFieldError", std::string("no ") + what + field + "' of type " +
                                                      KindName(*expected) + " in class " + owner + " (it is " +
                                                      KindName(it->second.kind) + ")");
  }
  return it->second.value;
}

void WriteField(std::map<std::string, FieldSlot>& fields, const std::string& owner, const std::string& field,
                Value value, bool isStatic) {
  std::lock_guard lock(state().mutex);
  const char* what = isStatic ? "static field '" : "field '";
  auto it = fields.find(field);
  if (it == fields.end()) {
    throw Exception("java.lang.NoSuchFieldError", std::string("no ") + what + field + "' in class " + owner);
  }
  Kind kind = it->second.kind;
  if (value.kind() != kind && !(value.IsNull() && IsReference(kind))) {
    throw Exception("java.lang.NoSuchFieldError", std::string("no ") + what + field + "' of type " +
                                                      value.TypeName() + " in class " + owner + " (it is " +
                                                      KindName(kind) + ")");
  }
  it->second.value = std::move(value);
}
}  // namespace

// --- Class ---

Class Class::Find(const std::string& className) {
  return Journaled(CallKind::FindClass, className, "", 0, {}, [&](const auto& entry) {
    RequireAndroid();
    Class c(FindClassData(className));
    JournalEnd(entry, Value());
    return c;
  });
}

const std::string& Class::name() const { return data_ ? data_->name : kEmpty; }

Value Class::CallStaticWith(const std::string& method, std::vector<Value> args) const {
  return Journaled(CallKind::Static, name(), method, 0, args, [&](const auto& entry) {
    RequireAndroid();
    if (!data_) NullCall("invoke static method '" + method + "'");
    auto o = PickNamed(data_->statics, method, args);
    if (!o) {
      throw Exception("java.lang.NoSuchMethodError", "no static method '" + method + "' with arguments " +
                                                         ArgTypes(args) + " in class " + data_->name);
    }
    Value r = RunBody(data_->name, method, [&] { return o->staticFn(args); });
    JournalEnd(entry, r);
    return r;
  });
}

Value Class::GetStaticValue(const std::string& field, std::optional<Kind> expected) const {
  return Journaled(CallKind::GetStatic, name(), field, 0, {}, [&](const auto& entry) {
    RequireAndroid();
    if (!data_) NullCall("read static field '" + field + "'");
    Value v = ReadField(data_->fields, data_->name, field, expected, true);
    JournalEnd(entry, v);
    return v;
  });
}

void Class::SetStatic(const std::string& field, Value value) const {
  Journaled(CallKind::SetStatic, name(), field, 0, {value}, [&](const auto&) {
    RequireAndroid();
    if (!data_) NullCall("write static field '" + field + "'");
    WriteField(data_->fields, data_->name, field, std::move(value), true);
  });
}

// --- Object ---

Object Object::NewWith(const std::string& className, std::vector<Value> args) {
  return Journaled(CallKind::New, className, "", 0, args, [&](const auto& entry) {
    RequireAndroid();
    auto cls = FindClassData(className);
    std::optional<Overload> ctor;
    std::shared_ptr<Instance> inst;
    {
      auto& s = state();
      std::lock_guard lock(s.mutex);
      if (cls->ctors.empty()) {
        if (args.empty()) ctor = Overload{};
      } else {
        ctor = Pick(&cls->ctors, args);
      }
      if (ctor) inst = NewInstanceLocked(s, cls);
    }
    if (!ctor) {
      throw Exception("java.lang.NoSuchMethodError",
                      "no constructor with arguments " + ArgTypes(args) + " in class " + className);
    }
    Object self(inst);
    if (ctor->ctorFn) {
      RunBody(className, "<init>", [&] {
        ctor->ctorFn(self, args);
        return Value();
      });
    }
    JournalEnd(entry, Value(self), self.id());
    return self;
  });
}

Object Object::Make(const std::string& className, std::any data) {
  auto cls = FindClassData(className);
  auto& s = state();
  std::shared_ptr<Instance> inst;
  {
    std::lock_guard lock(s.mutex);
    inst = NewInstanceLocked(s, cls);
  }
  inst->data = std::move(data);
  return Object(std::move(inst));
}

Value Object::CallWith(const std::string& method, std::vector<Value> args) const {
  if (inst_ && inst_->proxy) return Proxy::InvokeOn(*this, method, args);
  return Journaled(CallKind::Method, className(), method, id(), args, [&](const auto& entry) {
    RequireAndroid();
    if (!inst_) NullCall("invoke method '" + method + "'");
    auto o = PickNamed(inst_->cls->methods, method, args);
    if (!o) {
      throw Exception("java.lang.NoSuchMethodError", "no method '" + method + "' with arguments " +
                                                         ArgTypes(args) + " in class " + inst_->className);
    }
    Value r = RunBody(inst_->className, method, [&] { return o->methodFn(*this, args); });
    JournalEnd(entry, r);
    return r;
  });
}

Value Object::CallStaticWith(const std::string& method, std::vector<Value> args) const {
  if (!inst_) {
    return Journaled(CallKind::Static, "", method, 0, args,
                     [&](const auto&) -> Value { NullCall("invoke static method '" + method + "'"); });
  }
  if (!inst_->cls) {
    return Journaled(CallKind::Static, inst_->className, method, 0, args, [&](const auto&) -> Value {
      throw Exception("java.lang.NoSuchMethodError", "no static method '" + method + "' with arguments " +
                                                         ArgTypes(args) + " in interface " + inst_->className);
    });
  }
  return Class(inst_->cls).CallStaticWith(method, std::move(args));
}

Value Object::GetValue(const std::string& field, std::optional<Kind> expected) const {
  return Journaled(CallKind::GetField, className(), field, id(), {}, [&](const auto& entry) {
    RequireAndroid();
    if (!inst_) NullCall("read field '" + field + "'");
    Value v = ReadField(inst_->fields, inst_->className, field, expected, false);
    JournalEnd(entry, v);
    return v;
  });
}

void Object::Set(const std::string& field, Value value) const {
  Journaled(CallKind::SetField, className(), field, id(), {value}, [&](const auto&) {
    RequireAndroid();
    if (!inst_) NullCall("write field '" + field + "'");
    WriteField(inst_->fields, inst_->className, field, std::move(value), false);
  });
}

const std::string& Object::className() const { return inst_ ? inst_->className : kEmpty; }
int Object::id() const { return inst_ ? inst_->id : 0; }
bool Object::IsProxy() const { return inst_ && inst_->proxy; }

std::any& Object::UserData() const {
  if (!inst_) NullCall("read the state of an object");
  return inst_->data;
}

// --- Proxy ---

Proxy::Proxy(std::string interfaceName, ProxyHandler handler) {
  auto inst = std::make_shared<Instance>();
  inst->className = std::move(interfaceName);
  inst->id = state().nextObjectId++;
  inst->proxy = true;
  inst->handler = std::move(handler);
  static_cast<Object&>(*this) = Access::Wrap(std::move(inst));
}

Value Proxy::Invoke(const std::string& method, const std::vector<Value>& args) const {
  return InvokeOn(*this, method, args);
}

Value Proxy::InvokeOn(const Object& proxy, const std::string& method, const std::vector<Value>& args) {
  const auto& inst = Access::Inst(proxy);
  if (!inst) NullCall("invoke interface method '" + method + "'");
  if (!inst->proxy) {
    throw Exception("java.lang.ClassCastException", inst->className + " is not an interface proxy");
  }
  if (!inst->handler) return Value();
  OutOfJava host;
  return inst->handler(method, args);
}

}  // namespace java
