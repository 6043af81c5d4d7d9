#include "platform/engine/GameObject.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

struct PendingDestroy {
  Ref<Object> object;
  double due;  // scaled time
};

// The world: owner of every GameObject, and of destroyed objects until the safe point.
struct World {
  std::vector<std::unique_ptr<GameObject>> objects;  // live, creation order; nulls where taken out
  size_t objectHoles = 0;                            // closed at the safe point
  detail::Siblings roots;
  std::vector<Ref<MonoBehaviour>> behaviours;        // added order; dead ones pruned later
  std::vector<Ref<MonoBehaviour>> unstarted;         // added order, Start not yet run
  std::vector<std::unique_ptr<Object>> graveyard;    // destroyed, freed at the safe point
  std::vector<PendingDestroy> pending;
  int buildDepth = 0;
};

World& world() {
  static World w;
  return w;
}

// The tree in depth-first order, parents before children; no recursion, so a tree of
// any depth is walked.
void CollectTree(GameObject* go, std::vector<Ref<GameObject>>& out) {
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* cur = stack.back();
    stack.pop_back();
    out.emplace_back(cur);
    const auto& kids = cur->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}

std::vector<Ref<Component>> ComponentsSnapshot(const GameObject* go) {
  std::vector<Ref<Component>> out;
  out.reserve(go->components().size());
  for (auto& c : go->components()) out.emplace_back(c.get());
  return out;
}

// OnDisable and OnDestroy of one component, with its routines and delayed calls ended.
void TearDown(Component* c) {
  ComponentAccess::destroying(c) = true;
  if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
    detail::StopRoutinesOf(mb);
    detail::CancelInvokesOf(mb);
  }
  if (ComponentAccess::enableSent(c)) {
    ComponentAccess::enableSent(c) = false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) detail::CallSafely("OnDisable", [b] { b->OnDisable(); });
  }
  if (ComponentAccess::awoken(c)) detail::CallSafely("OnDestroy", [c] { c->OnDestroy(); });
}

std::unique_ptr<GameObject> TakeOwned(GameObject* go);
void CompactObjects();

}  // namespace

struct GameObjectAccess {
  // Marks the tree destroyed, children before their parent, without recursion, and
  // hands it to the graveyard. Only the top object leaves its sibling list; the others
  // go with their parent's list.
  static void Finalize(GameObject* root) {
    struct Level {
      GameObject* go;
      std::vector<GameObject*> kids;
      size_t next = 0;
    };
    std::vector<Level> stack;
    stack.push_back({root, root->children_.items()});
    while (!stack.empty()) {
      Level& top = stack.back();
      if (top.next < top.kids.size()) {
        GameObject* k = top.kids[top.next++];
        stack.push_back({k, k->children_.items()});
        continue;
      }
      GameObject* go = top.go;
      stack.pop_back();
      FinalizeOne(go, go == root);
    }
  }
  static void FinalizeOne(GameObject* go, bool top) {
    go->children_.Clear();
    go->destroying_ = true;
    for (auto& c : go->components_) {
      ComponentAccess::destroying(c.get()) = true;
      ObjectAccess::MarkDestroyed(c.get());
    }
    ObjectAccess::MarkDestroyed(go);
    if (top) detail::SiblingList(go).Remove(go);
    go->parent_ = nullptr;
    if (auto owned = TakeOwned(go)) world().graveyard.push_back(std::move(owned));
  }
  static void SetDontDestroyOnLoad(GameObject* go) { go->dontDestroyOnLoad_ = true; }
  static void SetParent(GameObject* go, GameObject* parent) { go->parent_ = parent; }
  static detail::Siblings& children(GameObject* go) { return go->children_; }
  static std::vector<std::unique_ptr<Component>>& components(GameObject* go) { return go->components_; }
  static size_t& worldSlot(GameObject* go) { return go->worldSlot_; }
  static size_t& siblingSlot(GameObject* go) { return go->siblingSlot_; }
};

namespace {
std::unique_ptr<GameObject> TakeOwned(GameObject* go) {
  auto& w = world();
  const size_t slot = GameObjectAccess::worldSlot(go);
  if (slot >= w.objects.size() || w.objects[slot].get() != go) return nullptr;
  ++w.objectHoles;
  return std::move(w.objects[slot]);
}

// Closes the holes that taken objects left in the world's list.
void CompactObjects() {
  auto& w = world();
  if (w.objectHoles == 0) return;
  size_t j = 0;
  for (size_t i = 0; i < w.objects.size(); ++i) {
    if (!w.objects[i]) continue;
    if (i != j) w.objects[j] = std::move(w.objects[i]);
    GameObjectAccess::worldSlot(w.objects[j].get()) = j;
    ++j;
  }
  w.objects.resize(j);
  w.objectHoles = 0;
}
}  // namespace

// ---- sibling lists ----

namespace detail {

const std::vector<GameObject*>& Siblings::items() const {
  if (holes_ == 0) return items_;
  size_t j = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    GameObject* go = items_[i];
    if (!go) continue;
    items_[j] = go;
    go->siblingSlot_ = j;
    ++j;
  }
  items_.resize(j);
  holes_ = 0;
  return items_;
}

void Siblings::Append(GameObject* go) {
  go->siblingSlot_ = items_.size();
  items_.push_back(go);
}

void Siblings::Remove(GameObject* go) {
  size_t slot = go->siblingSlot_;
  if (slot >= items_.size() || items_[slot] != go) {
    auto it = std::find(items_.begin(), items_.end(), go);
    if (it == items_.end()) return;
    slot = static_cast<size_t>(it - items_.begin());
  }
  items_[slot] = nullptr;
  ++holes_;
  while (!items_.empty() && !items_.back()) {
    items_.pop_back();
    --holes_;
  }
}

int Siblings::IndexOf(const GameObject* go) const {
  const auto& list = items();
  const size_t slot = go->siblingSlot_;
  return slot < list.size() && list[slot] == go ? static_cast<int>(slot) : -1;
}

void Siblings::MoveTo(GameObject* go, int index) {
  const int from = IndexOf(go);
  if (from < 0) return;
  items_.erase(items_.begin() + from);
  const int n = static_cast<int>(items_.size());
  if (index < 0) index = 0;
  if (index > n) index = n;
  items_.insert(items_.begin() + index, go);
  const size_t first = static_cast<size_t>(from < index ? from : index);
  for (size_t i = first; i < items_.size(); ++i) items_[i]->siblingSlot_ = i;
}

void Siblings::Clear() {
  items_.clear();
  holes_ = 0;
}

}  // namespace detail

// ---- Object's destruction entry points ----

void Object::Destroy(Object* obj, float delay) {
  if (!obj || obj->IsDestroyed()) return;
  double due = Time::timeAsDouble() + (delay > 0.0f ? delay : 0.0f);
  world().pending.push_back({Ref<Object>(obj), due});
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || obj->IsDestroyed()) return;
  ObjectAccess::DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (!obj || obj->IsDestroyed()) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  }
  if (!go) return;
  if (go->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  GameObjectAccess::SetDontDestroyOnLoad(go);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, bool rect) {
  auto& w = world();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  GameObjectAccess::worldSlot(go) = w.objects.size();
  w.objects.push_back(std::move(owned));
  w.roots.Append(go);
  if (rect)
    go->Attach(std::make_unique<RectTransform>());
  else
    go->Attach(std::make_unique<Transform>());
  return go;
}

void GameObject::set_name(std::string name) {
  for (auto& c : components_) c->Object::set_name(name);
  Object::set_name(std::move(name));
}

bool GameObject::activeInHierarchy() const {
  if (IsDestroyed()) return false;
  for (const GameObject* go = this; go; go = go->parent_)
    if (!go->activeSelf_ || go->destroying_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (IsDestroyed() || activeSelf_ == active) return;
  activeSelf_ = active;
  detail::SyncTree(this);
}

Transform* GameObject::transform() const {
  return components_.empty() ? nullptr : static_cast<Transform*>(components_.front().get());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (auto* rect = dynamic_cast<RectTransform*>(component.get())) {
    (void)rect;
    return MakeRect();
  }
  return Attach(std::move(component));
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  if (IsDestroyed()) {
    Debug::LogError("Cannot add a component to a destroyed GameObject '" + name() + "'");
    return nullptr;
  }
  Component* raw = c.get();
  ComponentAccess::SetGameObject(raw, this);
  raw->Object::set_name(name());
  components_.push_back(std::move(c));
  if (auto* mb = dynamic_cast<MonoBehaviour*>(raw)) {
    ComponentAccess::SetFrameCallbacks(mb, mb->classInfo().frameCallbacks);
    world().behaviours.emplace_back(mb);
    world().unstarted.emplace_back(mb);
  }
  if (!detail::Building() && !destroying_) detail::SyncComponent(raw);
  return raw;
}

RectTransform* GameObject::MakeRect() {
  if (IsDestroyed()) return nullptr;
  if (auto* r = dynamic_cast<RectTransform*>(transform())) return r;
  auto rect = std::make_unique<RectTransform>();
  RectTransform* raw = rect.get();
  ComponentAccess::SetGameObject(raw, this);
  raw->Object::set_name(name());
  if (Transform* old = transform()) old->CopyPoseTo(*raw);
  ComponentAccess::awoken(raw) = true;
  std::unique_ptr<Component> old = std::move(components_.front());
  components_.front() = std::move(rect);
  if (old) {
    ComponentAccess::destroying(old.get()) = true;
    ObjectAccess::MarkDestroyed(old.get());
    world().graveyard.push_back(std::move(old));
  }
  return raw;
}

void GameObject::VisitTree(bool includeInactive, const std::function<bool(const GameObject*)>& visit) const {
  if (!includeInactive && !activeInHierarchy()) return;
  if (!visit(this)) return;
  // Depth first; stops as soon as `visit` returns false.
  struct Walker {
    bool includeInactive;
    const std::function<bool(const GameObject*)>& visit;
    bool Walk(const GameObject* go) {
      for (GameObject* c : go->children()) {
        if (!includeInactive && !c->activeSelf()) continue;
        if (!visit(c)) return false;
        if (!Walk(c)) return false;
      }
      return true;
    }
  } walker{includeInactive, visit};
  walker.Walk(this);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->classInfo().Is(typeName)) return c.get();
  return nullptr;
}

bool GameObject::SendMessage(std::string_view method, const std::string& text) {
  bool received = false;
  for (auto& ref : ComponentsSnapshot(this)) {
    Component* c = ref.get();
    if (!c) continue;
    const ClassInfo& info = c->classInfo();
    if (auto* msg = info.FindMessage(method)) {
      received = true;
      detail::CallSafely("SendMessage", [&] { (*msg)(c, text); });
    } else if (auto* m = info.FindMethod(method)) {
      received = true;
      detail::CallSafely("SendMessage", [&] { (*m)(c); });
    }
  }
  if (!received) Debug::LogWarning("SendMessage " + std::string(method) + " has no receiver!");
  return received;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  std::string_view path = nameOrPath;
  if (path.find('/') == std::string_view::npos) {
    GameObject* found = nullptr;
    std::function<bool(GameObject*)> walk = [&](GameObject* go) {
      if (!go->activeSelf() || go->destroying()) return false;
      if (go->name() == path) {
        found = go;
        return true;
      }
      for (GameObject* c : go->children())
        if (walk(c)) return true;
      return false;
    };
    for (GameObject* r : world().roots.items())
      if (walk(r)) break;
    return found;
  }
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      parts.push_back(path.substr(start));
      break;
    }
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (parts.empty()) return nullptr;
  for (GameObject* r : world().roots.items()) {
    if (r->name() != parts[0] || !r->activeInHierarchy()) continue;
    GameObject* cur = r;
    for (size_t i = 1; cur && i < parts.size(); ++i) {
      GameObject* next = nullptr;
      for (GameObject* c : cur->children())
        if (c->name() == parts[i] && c->activeSelf()) {
          next = c;
          break;
        }
      cur = next;
    }
    if (cur) return cur;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  std::function<void(GameObject*)> walk = [&](GameObject* go) {
    if (!go->activeSelf() || go->destroying()) return;
    if (go->tag() == tag) out.push_back(go);
    for (GameObject* c : go->children()) walk(c);
  };
  for (GameObject* r : world().roots.items()) walk(r);
  return out;
}

std::vector<GameObject*> GameObject::AllObjects() {
  std::vector<GameObject*> out;
  out.reserve(world().objects.size());
  for (auto& o : world().objects)
    if (o && !o->IsDestroyed()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> GameObject::RootObjects() { return world().roots.items(); }

void GameObject::DestroyNow() {
  if (IsDestroyed() || destroying_) return;
  std::vector<Ref<GameObject>> tree;
  CollectTree(this, tree);
  for (auto& r : tree) r->destroying_ = true;
  // Children first; each component gets OnDisable, then OnDestroy.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* go = it->get();
    if (!go) continue;
    for (auto& ref : ComponentsSnapshot(go)) {
      Component* c = ref.get();
      if (c && !ComponentAccess::destroying(c)) TearDown(c);
    }
  }
  if (!IsDestroyed()) GameObjectAccess::Finalize(this);
}

// ---- Component destruction ----

void Component::DestroyNow() {
  if (IsDestroyed() || destroying_) return;
  GameObject* go = gameObject_;
  if (dynamic_cast<Transform*>(this)) {
    Debug::LogError("Can't destroy Transform component of '" + (go ? go->name() : std::string()) +
                    "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
    return;
  }
  if (go && go->destroying()) return;  // the GameObject's destruction takes care of it
  TearDown(this);
  if (IsDestroyed()) return;
  MarkDestroyed();
  if (!go) return;
  auto& comps = GameObjectAccess::components(go);
  auto it = std::find_if(comps.begin(), comps.end(), [this](auto& p) { return p.get() == this; });
  if (it != comps.end()) {
    world().graveyard.push_back(std::move(*it));
    comps.erase(it);
  }
}

// ---- internals ----

namespace detail {

std::vector<Ref<MonoBehaviour>> BehavioursSnapshot() { return world().behaviours; }

std::vector<Ref<MonoBehaviour>> TakeUnstarted() {
  std::vector<Ref<MonoBehaviour>> out;
  out.swap(world().unstarted);
  return out;
}

void KeepUnstarted(std::vector<Ref<MonoBehaviour>> waiting) {
  auto& list = world().unstarted;
  // Those added meanwhile come after the ones that waited longer.
  waiting.insert(waiting.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
  list.swap(waiting);
}

void BehaviourEntries(std::vector<BehaviourEntry>& out) {
  const auto& list = world().behaviours;
  out.clear();
  out.reserve(list.size());
  for (const auto& r : list) out.push_back({r.raw(), r.life().get()});
}

void CallSafely(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogException(std::string(e.what()), std::string("in ") + what);
  }
}

void SyncComponent(Component* c) {
  if (!c || c->IsDestroyed() || ComponentAccess::destroying(c)) return;
  GameObject* go = c->gameObject();
  if (!go) return;
  Ref<Component> keep(c);
  auto* beh = dynamic_cast<Behaviour*>(c);
  if (!go->activeInHierarchy()) {
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c); mb && ComponentAccess::awoken(c)) StopRoutinesOf(mb);
    if (ComponentAccess::enableSent(c)) {
      ComponentAccess::enableSent(c) = false;
      if (beh) CallSafely("OnDisable", [beh] { beh->OnDisable(); });
    }
    return;
  }
  if (!ComponentAccess::awoken(c)) {
    ComponentAccess::awoken(c) = true;
    CallSafely("Awake", [c] { c->Awake(); });
    if (!keep || ComponentAccess::destroying(c)) return;
  }
  bool want = (!beh || beh->enabled()) && go->activeInHierarchy();
  if (want && !ComponentAccess::enableSent(c)) {
    ComponentAccess::enableSent(c) = true;
    if (beh) CallSafely("OnEnable", [beh] { beh->OnEnable(); });
  } else if (!want && ComponentAccess::enableSent(c)) {
    ComponentAccess::enableSent(c) = false;
    if (beh) CallSafely("OnDisable", [beh] { beh->OnDisable(); });
  }
}

void SyncTree(GameObject* root) {
  if (!root || root->IsDestroyed() || Building()) return;
  std::vector<Ref<GameObject>> tree;
  CollectTree(root, tree);
  for (auto& g : tree) {
    GameObject* go = g.get();
    if (!go) continue;
    for (auto& ref : ComponentsSnapshot(go))
      if (Component* c = ref.get()) SyncComponent(c);
  }
}

void BeginBuild() { ++world().buildDepth; }
void EndBuild() {
  if (world().buildDepth > 0) --world().buildDepth;
}
bool Building() { return world().buildDepth > 0; }

void ProcessPendingDestroys() {
  auto& w = world();
  // Destruction callbacks may queue more; those due now run in this pass too.
  for (int round = 0; round < 64 && !w.pending.empty(); ++round) {
    double now = Time::timeAsDouble();
    std::vector<PendingDestroy> due, later;
    for (auto& p : w.pending) (p.due <= now ? due : later).push_back(std::move(p));
    w.pending = std::move(later);
    if (due.empty()) break;
    for (auto& p : due)
      if (Object* o = p.object.get()) ObjectAccess::DestroyNow(o);
  }
}

void FreeDestroyed() {
  auto& w = world();
  std::erase_if(w.behaviours, [](const Ref<MonoBehaviour>& r) { return !r; });
  std::erase_if(w.pending, [](const PendingDestroy& p) { return !p.object; });
  while (!w.graveyard.empty()) {
    auto dead = std::move(w.graveyard);
    w.graveyard.clear();
    dead.clear();
  }
  CompactObjects();
}

void DestroyAllObjects() {
  auto& w = world();
  for (int round = 0; round < 16 && !w.roots.empty(); ++round) {
    const auto& list = w.roots.items();
    std::vector<Ref<GameObject>> roots(list.begin(), list.end());
    for (auto& r : roots)
      if (GameObject* go = r.get()) ObjectAccess::DestroyNow(go);
  }
}

void ResetWorld() {
  auto& w = world();
  w.buildDepth = 0;
  DestroyAllObjects();
  w.pending.clear();
  w.behaviours.clear();
  w.unstarted.clear();
  FreeDestroyed();
  // Anything left (made during teardown and never rooted) goes too.
  w.objects.clear();
  w.objectHoles = 0;
  w.roots.Clear();
}

size_t PendingFreeCount() { return world().graveyard.size(); }

Siblings& SiblingList(GameObject* go) {
  return go->parent() ? GameObjectAccess::children(go->parent()) : world().roots;
}

void Reparent(GameObject* go, GameObject* parent) {
  SiblingList(go).Remove(go);
  GameObjectAccess::SetParent(go, parent);
  SiblingList(go).Append(go);
  SyncTree(go);
}

}  // namespace detail

}  // namespace engine
