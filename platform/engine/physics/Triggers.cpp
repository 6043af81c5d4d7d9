// Trigger volumes on the collision world: after each fixed step, the pairs of touching
// colliders of which one is a trigger, compared with the last step's pairs.

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine::detail {

namespace {

struct Pair {
  Ref<Collider> trigger;
  Ref<Collider> other;
  std::pair<int, int> key;  // the two instance ids, smaller first
};

std::vector<Pair>& pairs() {
  static std::vector<Pair> p;
  return p;
}

std::pair<int, int> KeyOf(const Collider* a, const Collider* b) {
  const int x = a->GetInstanceID(), y = b->GetInstanceID();
  return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

struct Touching : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::vector<const btCollisionObject*> hits;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0.0f) return 0;
    const btCollisionObject* o = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    if (o != self && std::find(hits.begin(), hits.end(), o) == hits.end()) hits.push_back(o);
    return 0;
  }
};

bool TakesPart(Collider* c) {
  if (!c) return false;
  const auto& list = physics::PhysicsWorld::Get().colliders();
  return std::find(list.begin(), list.end(), c) != list.end() && c->body() && c->body()->inWorld;
}

enum class Event { Enter, Stay, Exit };

// Tells every live behaviour of the collider's object about the other collider.
void Tell(Collider* to, Collider* other, Event e) {
  GameObject* go = to ? to->gameObject() : nullptr;
  if (!go) return;
  std::vector<Ref<MonoBehaviour>> targets;
  for (MonoBehaviour* b : go->GetComponents<MonoBehaviour>()) targets.emplace_back(b);
  Ref<Collider> otherRef(other);
  for (auto& ref : targets) {
    MonoBehaviour* b = ref.get();
    Collider* o = otherRef.get();
    if (!b || !o || !b->isActiveAndEnabled()) continue;
    CallSafely("a trigger callback", [&] {
      if (e == Event::Enter)
        b->OnTriggerEnter(o);
      else if (e == Event::Stay)
        b->OnTriggerStay(o);
      else
        b->OnTriggerExit(o);
    });
  }
}

void Deliver(const Pair& p, Event e) {
  Collider* t = p.trigger.get();
  Collider* o = p.other.get();
  if (!t || !o) return;
  Tell(t, o, e);
  if ((t = p.trigger.get()) && (o = p.other.get())) Tell(o, t, e);
}

}  // namespace

void StepTriggers() {
  physics::PhysicsWorld& world = physics::PhysicsWorld::Get();
  const std::vector<Collider*>& colliders = world.colliders();
  const bool anyTrigger = std::any_of(colliders.begin(), colliders.end(), [](Collider* c) { return c->isTrigger(); });
  if (!anyTrigger && pairs().empty()) return;
  world.Sync();

  std::unordered_map<const Collider*, size_t> order;
  for (size_t i = 0; i < colliders.size(); ++i) order[colliders[i]] = i;

  std::vector<Pair> now;
  std::set<std::pair<int, int>> seen;
  for (Collider* t : colliders) {
    if (!t->isTrigger() || !t->body() || !t->body()->inWorld) continue;
    Touching cb;
    cb.self = &t->body()->object;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    world.world().contactTest(&t->body()->object, cb);
    std::vector<Collider*> others;
    for (const btCollisionObject* o : cb.hits)
      if (Collider* c = physics::PhysicsWorld::ColliderOf(o); c && c != t && order.contains(c)) others.push_back(c);
    std::sort(others.begin(), others.end(), [&](Collider* a, Collider* b) { return order[a] < order[b]; });
    for (Collider* o : others) {
      auto key = KeyOf(t, o);
      if (seen.insert(key).second) now.push_back({Ref<Collider>(t), Ref<Collider>(o), key});
    }
  }

  std::vector<Pair> previous = std::move(pairs());
  pairs() = now;
  std::set<std::pair<int, int>> before;
  for (const Pair& p : previous) before.insert(p.key);
  for (const Pair& p : previous)
    if (!seen.contains(p.key) && TakesPart(p.trigger.get()) && TakesPart(p.other.get())) Deliver(p, Event::Exit);
  for (const Pair& p : now) Deliver(p, before.contains(p.key) ? Event::Stay : Event::Enter);
}

void ResetTriggers() { pairs().clear(); }

}  // namespace engine::detail
