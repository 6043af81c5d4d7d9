#include <deque>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/java/Internal.h"

namespace java {

namespace {
thread_local int tJavaDepth = 0;

void AddOverload(std::vector<Overload>& list, Overload o) {
  for (auto& existing : list) {
    if (existing.signature == o.signature) {
      existing = std::move(o);
      return;
    }
  }
  list.push_back(std::move(o));
}

FieldSlot MakeSlot(const std::string& className, const std::string& field, Kind kind, Value value) {
  if (kind == Kind::Null) {
    throw std::invalid_argument("field " + className + "." + field + " needs a kind for its null value");
  }
  if (value.kind() != kind && !(value.IsNull() && IsReference(kind))) {
    throw std::invalid_argument("field " + className + "." + field + " is " + KindName(kind) + ", given " +
                                value.TypeName());
  }
  return FieldSlot{kind, std::move(value)};
}
}  // namespace

State::State() { DefineBuiltinsLocked(*this); }

State& state() {
  // Never destroyed: objects still alive at exit stay valid, and nothing depends on
  // the order of static destruction.
  static State* s = new State;
  return *s;
}

namespace {
// Empties a class (its bodies, fields and secrets) into `graveyard`, to be destroyed
// after the lock is released. A body that captures an object of its own class forms
// a cycle (object -> class -> body -> object); emptying the class breaks it. Handles
// still held on an emptied class find no methods or fields.
void DrainLocked(ClassData& cls, std::vector<ClassData>& graveyard) {
  std::string name = cls.name;
  graveyard.push_back(std::exchange(cls, ClassData{}));
  cls.name = std::move(name);
}
}  // namespace

std::shared_ptr<Instance> NewInstanceLocked(State& s, const std::shared_ptr<ClassData>& cls) {
  auto inst = std::make_shared<Instance>();
  inst->className = cls->name;
  inst->id = s.nextObjectId++;
  inst->cls = cls;
  inst->fields = cls->instanceFields;
  return inst;
}

void DefineBuiltinsLocked(State& s) {
  auto activity = std::make_shared<ClassData>();
  activity->name = kActivityClass;
  s.classes[activity->name] = activity;
  auto player = std::make_shared<ClassData>();
  player->name = kPlayerClass;
  player->fields[kCurrentActivityField] = FieldSlot{Kind::Object, Value(Access::Wrap(NewInstanceLocked(s, activity)))};
  s.classes[player->name] = player;
}

bool Matches(const std::optional<Signature>& signature, const Args& args) {
  if (!signature) return true;
  if (signature->size() != args.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    Kind want = (*signature)[i];
    if (args[i].kind() != want && !(args[i].IsNull() && IsReference(want))) return false;
  }
  return true;
}

std::string ArgTypes(const Args& args) {
  std::string out = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += args[i].TypeName();
  }
  return out + ")";
}

InJava::InJava() { ++tJavaDepth; }
InJava::~InJava() { --tJavaDepth; }
OutOfJava::OutOfJava() : saved(tJavaDepth) { tJavaDepth = 0; }
OutOfJava::~OutOfJava() { tJavaDepth = saved; }

void RequireAndroid() {
  auto& s = state();
  bool android;
  {
    std::lock_guard lock(s.mutex);
    android = s.android;
  }
  if (!android) throw Exception("java.lang.UnsatisfiedLinkError", "no Java VM: not running on Android");
}

// --- ClassDef ---

const std::string& ClassDef::name() const { return data_->name; }

ClassDef& ClassDef::Static(const std::string& name, Signature signature, StaticFn fn) {
  std::lock_guard lock(state().mutex);
  AddOverload(data_->statics[name], Overload{std::move(signature), std::move(fn), {}, {}});
  return *this;
}

ClassDef& ClassDef::StaticAny(const std::string& name, StaticFn fn) {
  std::lock_guard lock(state().mutex);
  AddOverload(data_->statics[name], Overload{std::nullopt, std::move(fn), {}, {}});
  return *this;
}

ClassDef& ClassDef::Method(const std::string& name, Signature signature, MethodFn fn) {
  std::lock_guard lock(state().mutex);
  AddOverload(data_->methods[name], Overload{std::move(signature), {}, std::move(fn), {}});
  return *this;
}

ClassDef& ClassDef::MethodAny(const std::string& name, MethodFn fn) {
  std::lock_guard lock(state().mutex);
  AddOverload(data_->methods[name], Overload{std::nullopt, {}, std::move(fn), {}});
  return *this;
}

ClassDef& ClassDef::Constructor(Signature signature, CtorFn fn) {
  std::lock_guard lock(state().mutex);
  AddOverload(data_->ctors, Overload{std::move(signature), {}, {}, std::move(fn)});
  return *this;
}

ClassDef& ClassDef::Field(const std::string& name, Value value) {
  Kind kind = value.kind();
  return Field(name, kind, std::move(value));
}

ClassDef& ClassDef::Field(const std::string& name, Kind kind, Value value) {
  FieldSlot slot = MakeSlot(data_->name, name, kind, std::move(value));
  std::lock_guard lock(state().mutex);
  data_->fields[name] = std::move(slot);
  return *this;
}

ClassDef& ClassDef::InstanceField(const std::string& name, Value value) {
  Kind kind = value.kind();
  return InstanceField(name, kind, std::move(value));
}

ClassDef& ClassDef::InstanceField(const std::string& name, Kind kind, Value value) {
  FieldSlot slot = MakeSlot(data_->name, name, kind, std::move(value));
  std::lock_guard lock(state().mutex);
  data_->instanceFields[name] = std::move(slot);
  return *this;
}

ClassDef& ClassDef::Secret(const std::string& method, std::vector<int> argIndexes) {
  std::lock_guard lock(state().mutex);
  data_->secrets[method] = std::move(argIndexes);
  return *this;
}

// --- Registry ---

namespace Registry {

ClassDef Define(const std::string& className) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto& slot = s.classes[className];
  if (!slot) {
    slot = std::make_shared<ClassData>();
    slot->name = className;
  }
  return ClassDef(slot);
}

bool Has(const std::string& className) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.classes.contains(className);
}

void Remove(const std::string& className) {
  auto& s = state();
  std::vector<ClassData> graveyard;
  std::shared_ptr<ClassData> removed;
  {
    std::lock_guard lock(s.mutex);
    auto it = s.classes.find(className);
    if (it == s.classes.end()) return;
    removed = std::move(it->second);
    s.classes.erase(it);
    DrainLocked(*removed, graveyard);
  }
}

int AddDefiner(std::function<void()> definer) {
  auto& s = state();
  int id;
  {
    std::lock_guard lock(s.mutex);
    id = s.nextDefiner++;
    s.definers.emplace_back(id, definer);
  }
  definer();
  return id;
}

void RemoveDefiner(int id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.definers, [id](const auto& d) { return d.first == id; });
}

void Reset() {
  auto& s = state();
  std::vector<std::pair<int, std::function<void()>>> definers;
  std::vector<ClassData> graveyard;
  std::map<std::string, std::shared_ptr<ClassData>> oldClasses;
  std::deque<std::shared_ptr<JournalEntry>> oldJournal;
  {
    std::lock_guard lock(s.mutex);
    oldClasses.swap(s.classes);
    for (auto& [name, cls] : oldClasses) DrainLocked(*cls, graveyard);
    oldJournal.swap(s.journal);
    s.journalCapacity = Journal::kDefaultCapacity;
    s.journalOn = true;
    s.android = true;
    s.sink = nullptr;
    DefineBuiltinsLocked(s);
    definers = s.definers;
  }
  for (auto& d : definers) d.second();
}

}  // namespace Registry

// --- Journal bookkeeping ---

namespace {
Value Redacted() { return Value::Secret(Value(std::string(kRedacted))); }
}  // namespace

std::shared_ptr<JournalEntry> JournalBegin(CallKind kind, const std::string& className, const std::string& name,
                                           int objectId, const Args& args) {
  if (tJavaDepth > 0) return nullptr;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.journalOn) return nullptr;
  auto entry = std::make_shared<JournalEntry>();
  entry->kind = kind;
  entry->className = className;
  entry->name = name;
  entry->objectId = objectId;
  entry->redacted.resize(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) entry->redacted[i] = args[i].secret();
  if (auto cls = s.classes.find(className); cls != s.classes.end()) {
    const std::string& key = kind == CallKind::New ? std::string("<init>") : name;
    if (auto sec = cls->second->secrets.find(key); sec != cls->second->secrets.end()) {
      for (int i : sec->second) {
        if (i >= 0 && static_cast<std::size_t>(i) < args.size()) entry->redacted[i] = true;
      }
    }
  }
  entry->args.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) entry->args.push_back(entry->redacted[i] ? Redacted() : args[i]);
  entry->thread = std::this_thread::get_id();
  s.journal.push_back(entry);
  while (s.journal.size() > s.journalCapacity) s.journal.pop_front();
  return entry;
}

void JournalEnd(const std::shared_ptr<JournalEntry>& entry, const Value& result, int objectId) {
  if (!entry) return;
  std::lock_guard lock(state().mutex);
  entry->result = result.secret() ? Redacted() : result;
  if (objectId) entry->objectId = objectId;
}

void JournalFail(const std::shared_ptr<JournalEntry>& entry, const std::exception& e) {
  if (!entry) return;
  std::lock_guard lock(state().mutex);
  entry->failed = true;
  entry->error = e.what();
}

}  // namespace java
