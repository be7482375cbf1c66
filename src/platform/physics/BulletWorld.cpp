#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Collision filter groups. Rays (the vehicle's wheels) use Bullet's default group.
constexpr int kRays = btBroadphaseProxy::DefaultFilter;
constexpr int kStatic = 1 << 6;         // solid collider without a Rigidbody
constexpr int kBody = 1 << 7;           // a Rigidbody's solid shape
constexpr int kStaticTrigger = 1 << 8;  // trigger without a Rigidbody
constexpr int kBodyTrigger = 1 << 9;    // trigger riding with a Rigidbody
constexpr int kAllButRays = kStatic | kBody | kStaticTrigger | kBodyTrigger;
constexpr int kTriggers = kStaticTrigger | kBodyTrigger;

// What a collision object's user pointer leads to.
constexpr int kSoloKind = 1;
constexpr int kBodyKind = 2;

constexpr float kDefaultMargin = 0.04f;
constexpr float kMinHalfExtent = 0.005f;
constexpr float kMinMass = 0.001f;
constexpr float kRoom = 5.0f;           // m around a moved object's box (UpdateRoomyBounds)
constexpr float kRoomRounding = 0.01f;  // m of it kept for rounding (UpdateRoomyBounds)
constexpr float kReach = 5.0f;  // m beyond a dynamic body's motion in a step (saveKinematicState)

btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

using Pose = BulletWorld::Pose;

Pose LocalPose(const Object& o) {
  const Transform& t = o.transform();
  return {t.localPosition, t.localRotation, t.localScale};
}

const Pose& WorldPose(const Object& o) {
  return o.transform().world();
}

Pose Compose(const Pose& parent, const Pose& child) {
  return {parent.position + parent.rotation * (parent.scale * child.position),
          parent.rotation * child.rotation, parent.scale * child.scale};
}

// The pose of `o` in the space of `ancestor` (a body's object), from local fields only.
Pose PoseUnder(const Object& o, const Object& ancestor) {
  if (&o == &ancestor) return {};
  Pose p = LocalPose(o);
  for (const Object* a = o.parent(); a && a != &ancestor; a = a->parent())
    p = Compose(LocalPose(*a), p);
  return p;
}

// A box whose margin fits inside it, however thin.
std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& size, const glm::vec3& scale) {
  const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinHalfExtent));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

btTransform ToBt(const glm::quat& rotation, const glm::vec3& position) {
  return btTransform(ToBt(rotation), ToBt(position));
}

// Bullet damps v by (1 - d)^dt per step; drag here means dv/dt = -drag * v, stepped implicitly
// (v / (1 + drag * dt)), so d is chosen to give that factor at the fixed step.
btScalar Damping(float drag, float dt) {
  if (drag <= 0) return 0;
  return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

// Bullet's island manager walks every collision object of the world twice a step, static
// colliders and triggers too, although only bodies take part in islands. This one walks the
// bodies only, in the order of the world's object array as Bullet does, so it makes the same
// islands with the same numbers.
class BodyIslands final : public btSimulationIslandManager {
 public:
  explicit BodyIslands(const btAlignedObjectArray<btRigidBody*>& bodies) : bodies_(bodies) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    order_.clear();
    for (int i = 0; i < bodies_.size(); ++i) order_.push_back(bodies_[i]);
    std::sort(order_.begin(), order_.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
              });
    int index = 0;
    for (btCollisionObject* o : order_) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btCollisionObject* o : order_) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  const btAlignedObjectArray<btRigidBody*>& bodies_;
  std::vector<btCollisionObject*> order_;  // the bodies by world array index, for this step
};

// The world steps bodies only: static colliders and triggers move only when game code moves
// them, and Step updates their boxes then; islands and kinematic states are the bodies' alone.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The world owns its island manager and frees it as Bullet allocates it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager =
        new (btAlignedAlloc(sizeof(BodyIslands), 16)) BodyIslands(m_nonStaticRigidBodies);
  }
  // No body has a motion state: Step reads the bodies' poses and writes them back itself.
  void synchronizeMotionStates() override {}
  // No body has a motion threshold for continuous collision (none is set), so Bullet's pass
  // would only predict each dynamic body's motion to find it under a threshold of zero: what is
  // left of it is the hit fractions it resets.
  void createPredictiveContacts(btScalar) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      m_nonStaticRigidBodies[i]->setHitFraction(1);
  }
  // Kinematic bodies move only when game code moves them, and SyncBody updates their bounds then.
  void updateAabbs() override {
    stepped_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isActive() || body->isKinematicObject()) continue;
      updateSingleAabb(body);
      stepped_.push_back(body);
    }
  }

  // A vehicle's wheels keep the boxes they found while no other solid object's bounds changed:
  // a count of the changes that game code's changes made (solid objects added, removed, moved
  // or reshaped), and the bodies whose bounds this step's own pass moved.
  std::uint64_t boundsChanges() const { return boundsChanges_; }
  const std::vector<const btCollisionObject*>& stepped() const { return stepped_; }
  void BoundsChanged(const btCollisionObject& o) {
    if (o.hasContactResponse()) ++boundsChanges_;
  }
  void addCollisionObject(btCollisionObject* o, int group, int mask) override {
    BoundsChanged(*o);
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  }
  void removeCollisionObject(btCollisionObject* o) override {
    BoundsChanged(*o);
    btDiscreteDynamicsWorld::removeCollisionObject(o);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    BoundsChanged(*body);
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  }
  void removeRigidBody(btRigidBody* body) override {
    BoundsChanged(*body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }
  // Bodies change between kinematic and dynamic only out of the world (Configure), so the list
  // of bodies holds every kinematic one.
  //
  // Bullet's kinematic pass works out a kinematic body's velocities from its last pose and its
  // pose now, afresh at every step; SyncBody makes the two the same (game code's move is a
  // teleport), so they are zero but for the rounding of the turn between two equal rotations.
  // Only this step's contacts with a dynamic body and a vehicle's wheels standing on the body
  // read them. So a kinematic body gets them only where a dynamic body can reach it in this
  // step: within the distance any point of that body moves in the step at its velocities, and
  // kReach more for its wheels' rays, the contact margins and what the step's contacts add. A
  // traffic car across the town from the bus keeps the zero velocities that SyncBody gave it.
  void saveKinematicState(btScalar timeStep) override {
    reach_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      const btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      btVector3 lo, hi;
      body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
      const btScalar moves = (body->getLinearVelocity().length() +
                              body->getAngularVelocity().length() * (hi - lo).length()) *
                             timeStep;
      const btVector3 room(moves + kReach, moves + kReach, moves + kReach);
      reach_.push_back({lo - room, hi + room});
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
      const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
      for (const Reach& r : reach_)
        if (TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, r.lo, r.hi)) {
          body->saveKinematicState(timeStep);
          break;
        }
    }
  }

 private:
  struct Reach {
    btVector3 lo, hi;
  };
  std::vector<Reach> reach_;  // where each dynamic body can reach in this step
  std::uint64_t boundsChanges_ = 0;
  std::vector<const btCollisionObject*> stepped_;
};

// The step in which a collision object's pose or shape last changed (its user index 3).
int MovedAt(const btBroadphaseProxy* proxy) {
  return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex3();
}

// The world's narrow phase leaves out every pair with a trigger: CollectTouching tests those
// pairs, after the step, in the triggers' own pair caches, and a trigger's contacts push nothing,
// so testing them in the step too would only do the same work twice. The pairs are walked here
// in their cache's order, as Bullet's own walk does, each tested with Bullet's near callback.
//
// A trigger pair whose two objects have not moved since it was last tested keeps its contacts:
// the test of two unchanged boxes finds what it found before, so it is not run again (a street
// light's large volume rests on dozens of kerbs and roads). The pair remembers the step of its
// last test (its internal value, zero when the pair is new); it is tested at every step while
// either object moves and at the two steps after, so that the contacts it keeps were found
// with the poses the objects rest at.
class StepDispatcher final : public btCollisionDispatcher {
 public:
  explicit StepDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}

  void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                 btDispatcher*) override {
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphasePair& pair = pairs[i];
      if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) &
          kTriggers)
        continue;
      defaultNearCallback(pair, *this, info);
    }
  }

  // The narrow phase of a trigger's own pairs at this step; whether it tested any.
  bool DispatchTriggerPairs(btOverlappingPairCache& cache, const btDispatcherInfo& info, int step) {
    bool tested = false;
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphasePair& pair = pairs[i];
      const int last = pair.m_algorithm ? pair.m_internalTmpValue : 0;
      if (last > 0 && std::max(MovedAt(pair.m_pProxy0), MovedAt(pair.m_pProxy1)) + 1 < last)
        continue;
      defaultNearCallback(pair, *this, info);
      pair.m_internalTmpValue = step;
      tested = true;
    }
    return tested;
  }
};

// A trigger's collision object, counting the changes of its pair cache (a pair added or removed,
// with its contacts): while no pair was added, removed or tested, its contacts are the same.
class TriggerGhost final : public btPairCachingGhostObject {
 public:
  void addOverlappingObjectInternal(btBroadphaseProxy* other, btBroadphaseProxy* self) override {
    ++changes_;
    btPairCachingGhostObject::addOverlappingObjectInternal(other, self);
  }
  void removeOverlappingObjectInternal(btBroadphaseProxy* other, btDispatcher* dispatcher,
                                       btBroadphaseProxy* self) override {
    ++changes_;
    btPairCachingGhostObject::removeOverlappingObjectInternal(other, dispatcher, self);
  }
  std::uint64_t changes() const { return changes_; }

 private:
  std::uint64_t changes_ = 0;
};

// Group and mask both ways, and a body never meets its own colliders or the triggers riding
// with it. Two solids that physics cannot move (a kinematic body, a static collider) never meet
// either: their contacts would push neither (the traffic's kinematic cars against the ground and
// the roads were most of the narrow phase); a trigger still meets them.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() &&
        !((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kTriggers))
      return false;
    const int owner0 = o0->getUserIndex2();
    const int owner1 = o1->getUserIndex2();
    return owner0 == 0 || owner0 != owner1;
  }
};

// A handle that a record keeps: serials are never reused, so it names that very component.
template <class T>
T* Get(HandleId id) {
  return static_cast<T*>(Entity::Resolve(id));
}

}  // namespace

BulletWorld::BulletWorld(Engine& engine)
    : engine_(engine),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<StepDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      ghostCallback_(std::make_unique<btGhostPairCallback>()),
      filter_(std::make_unique<PairFilter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()) {
  broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback_.get());
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                       config_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
  // Only active objects get their bounds updated by the step (StepWorld narrows it to bodies).
  world_->setForceUpdateAllAabbs(false);
  // Bullet's tree of resting objects is reshaped a little at every step after something came to
  // rest in it, for a hundred steps; moved triggers come to rest again and again, and the tree
  // is only searched by moved objects: one reshaping pass a step is enough.
  broadphase_->m_fupdates = 0;
}

BulletWorld::~BulletWorld() {
  while (!bodies_.all().empty()) RemoveBody(*bodies_.all().front());
  for (auto* list : {&statics_, &triggers_})
    for (auto& solo : list->all()) world_->removeCollisionObject(solo->collision.get());
  world_.reset();
}

// ---------------------------------------------------------------------------------------------
// Membership.

void BulletWorld::Enlist(const Collider& collider) {
  pendingColliders_.push_back(collider.handle());
}

void BulletWorld::Enlist(const Rigidbody& body) {
  pendingBodies_.push_back(body.handle());
}

BulletWorld::Solo* BulletWorld::FindSolo(std::uint64_t colliderSerial) const {
  if (Solo* s = statics_.Find(colliderSerial)) return s;
  return triggers_.Find(colliderSerial);
}

bool BulletWorld::InWorld(HandleId collider) const {
  return FindSolo(collider.serial) || partOf_.count(collider.serial);
}

void BulletWorld::SettlePending() {
  if (pendingBodies_.empty() && pendingColliders_.empty()) return;
  std::vector<HandleId> bodies, colliders;
  bodies.swap(pendingBodies_);
  colliders.swap(pendingColliders_);
  // Bodies first: each takes in its own colliders.
  for (HandleId id : bodies)
    if (auto* rb = Get<Rigidbody>(id))
      if (rb->isActiveAndEnabled() && !bodies_.Find(id.serial)) AddBody(*rb);
  for (HandleId id : colliders)
    if (auto* c = Get<Collider>(id))
      if (c->isActiveAndEnabled() && !InWorld(id)) Place(*c);
}

void BulletWorld::AddBody(Rigidbody& rb) {
  auto b = std::make_unique<Body>();
  Body& body = *b;
  body.rigidbody = rb.handle();
  body.serial = nextSerial_++;
  body.id = nextBodyId_++;
  body.compound = std::make_unique<btCompoundShape>(false, 1);
  body.pose = WorldPose(rb.gameObject());
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, body.compound.get());
  info.m_startWorldTransform = ToBt(body.pose.rotation, body.pose.position);
  body.rb = std::make_unique<btRigidBody>(info);
  body.rb->setUserPointer(&body);
  body.rb->setUserIndex(kBodyKind);
  body.rb->setUserIndex2(body.id);
  body.rb->setUserIndex3(Step32());
  bodies_.Add(rb.serial(), std::move(b));

  // Its colliders: this object's and its descendants', down to objects with a Rigidbody of their
  // own. A collider that was in the world without this body (it was static) joins it.
  std::vector<Collider*> mine;
  std::vector<const Object*> stack{&rb.gameObject()};
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    for (auto& comp : o->components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()))
        if (c->isActiveAndEnabled() && c->attachedRigidbody() == &rb) mine.push_back(c);
    for (const Object* child : o->children())
      if (!child->GetComponent<Rigidbody>()) stack.push_back(child);
  }
  for (Collider* c : mine) {
    if (InWorld(c->handle())) Withdraw(*c);
    Place(*c);
  }
}

void BulletWorld::Place(Collider& collider) {
  Rigidbody* rb = collider.attachedRigidbody();
  if (rb && !rb->isActiveAndEnabled()) return;  // it takes the collider in when it is enabled
  Body* body = nullptr;
  if (rb) {
    body = bodies_.Find(rb->serial());
    if (!body) return;  // enlisted: it takes the collider in
  }
  if (body && !collider.isTrigger) {
    body->parts.push_back(collider.handle());
    body->partKeys.emplace_back();
    body->shapeDirty = true;
    partOf_[collider.serial()] = rb->serial();
    return;
  }
  AddSolo(collider, body);
}

void BulletWorld::AddSolo(Collider& collider, Body* body) {
  auto s = std::make_unique<Solo>();
  Solo& solo = *s;
  Object& object = collider.gameObject();
  solo.collider = collider.handle();
  solo.object = object.handle();
  object.transform().Watch();
  byObject_[object.serial()].push_back(&solo);
  solo.pose = WorldPose(object);
  solo.key = KeyOf(collider, Pose{{}, {}, solo.pose.scale});
  solo.shape = MakeBox(solo.key.size, solo.pose.scale);
  if (collider.isTrigger) {
    auto ghost = std::make_unique<TriggerGhost>();
    ghost->setCollisionFlags(ghost->getCollisionFlags() |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    solo.collision = std::move(ghost);
    solo.group = body ? kBodyTrigger : kStaticTrigger;
    solo.mask = body ? kAllButRays : (kBody | kBodyTrigger);
  } else {
    solo.collision = std::make_unique<btCollisionObject>();
    solo.group = kStatic;
    solo.mask = kBody | kBodyTrigger | kRays;
  }
  if (body) solo.body = body->rigidbody;
  solo.collision->setCollisionShape(solo.shape.get());
  solo.collision->setWorldTransform(
      ToBt(solo.pose.rotation,
           solo.pose.position + solo.pose.rotation * (solo.key.center * solo.pose.scale)));
  solo.collision->setUserPointer(&solo);
  solo.collision->setUserIndex(kSoloKind);
  solo.collision->setUserIndex2(body ? body->id : 0);
  solo.collision->setUserIndex3(Step32());
  world_->addCollisionObject(solo.collision.get(), solo.group, solo.mask);
  SoloList(collider.isTrigger).Add(collider.serial(), std::move(s));
}

void BulletWorld::RemoveSolo(Solo& solo) {
  world_->removeCollisionObject(solo.collision.get());
  if (auto* o = Get<Object>(solo.object)) o->transform().Unwatch();
  if (auto it = byObject_.find(solo.object.serial); it != byObject_.end()) {
    std::erase(it->second, &solo);
    if (it->second.empty()) byObject_.erase(it);
  }
  const HandleId collider = solo.collider;
  SoloList(solo.key.trigger).Erase(collider.serial);  // frees solo
  Forget(collider);
}

void BulletWorld::Withdraw(Collider& collider) {
  const std::uint64_t serial = collider.serial();
  if (Solo* solo = FindSolo(serial)) {
    RemoveSolo(*solo);
    return;
  }
  if (auto part = partOf_.find(serial); part != partOf_.end()) {
    Body& body = *bodies_.Find(part->second);
    const auto at = std::find(body.parts.begin(), body.parts.end(), collider.handle());
    body.partKeys.erase(body.partKeys.begin() + (at - body.parts.begin()));
    body.parts.erase(at);
    body.shapeDirty = true;  // its box goes at the rebuild before the next simulation step
    partOf_.erase(part);
  }
  Forget(collider.handle());
}

void BulletWorld::Withdraw(Rigidbody& rb) {
  if (Body* body = bodies_.Find(rb.serial())) RemoveBody(*body);
}

void BulletWorld::RemoveBody(Body& body) {
  for (btActionInterface* a : body.actions) world_->removeAction(a);
  if (body.rb->isInWorld()) world_->removeRigidBody(body.rb.get());
  // Its colliders leave with it and wait for the next step: they come back as static colliders
  // if the Rigidbody is gone, or wait for it while it is disabled.
  for (HandleId part : body.parts) {
    partOf_.erase(part.serial);
    Forget(part);
    pendingColliders_.push_back(part);
  }
  std::vector<Solo*> riders;
  for (auto& solo : triggers_.all())
    if (solo->body == body.rigidbody) riders.push_back(solo.get());
  for (Solo* rider : riders) {
    pendingColliders_.push_back(rider->collider);
    RemoveSolo(*rider);
  }
  bodies_.Erase(body.rigidbody.serial);
}

void BulletWorld::Forget(HandleId collider) {
  std::erase_if(touching_, [&](const PairKey& p) { return p.a == collider || p.b == collider; });
}

// ---------------------------------------------------------------------------------------------
// Shapes and settings.

BulletWorld::ShapeKey BulletWorld::KeyOf(const Collider& collider, const Pose& frame) const {
  return {collider.boxCenter(), collider.boxSize(), frame, collider.isTrigger, collider.movable()};
}

BulletWorld::Pose BulletWorld::PartFrame(const Collider& collider, const Object& bodyObject,
                                         const Pose& bodyPose) const {
  const Pose rel = PoseUnder(collider.gameObject(), bodyObject);
  return {bodyPose.scale * rel.position, rel.rotation, bodyPose.scale * rel.scale};
}

void BulletWorld::RebuildShape(Body& body, const Rigidbody& rb) {
  if (body.rb->isInWorld()) world_->removeRigidBody(body.rb.get());
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.parts.size()));
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  body.children.clear();
  for (std::size_t i = 0; i < body.parts.size(); ++i) {
    const ShapeKey& key = body.partKeys[i];
    // A shape that cannot move (a non-convex mesh) takes no part in a dynamic body.
    if (!rb.isKinematic && !key.movable) continue;
    auto box = MakeBox(key.size, key.frame.scale);
    const glm::vec3 offset =
        key.frame.position + key.frame.rotation * (key.center * key.frame.scale);
    compound->addChildShape(ToBt(key.frame.rotation, offset), box.get());
    boxes.push_back(std::move(box));
    body.children.push_back(body.parts[i]);
  }
  body.rb->setCollisionShape(compound.get());
  body.compound = std::move(compound);
  body.boxes = std::move(boxes);
  body.shapeDirty = false;
  Configure(body, rb);
}

void BulletWorld::Configure(Body& body, const Rigidbody& rb) {
  btRigidBody& b = *body.rb;
  if (b.isInWorld()) world_->removeRigidBody(&b);
  body.kinematic = rb.isKinematic;
  body.mass = rb.mass;
  body.gravity = rb.useGravity;
  const btVector3 zero(0, 0, 0);
  int flags = b.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (body.kinematic) {
    b.setMassProps(0, zero);
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.forceActivationState(DISABLE_DEACTIVATION);
    b.setLinearVelocity(zero);
    b.setAngularVelocity(zero);
  } else {
    const btScalar mass = std::max(rb.mass, kMinMass);
    btVector3 inertia = zero;
    if (body.compound->getNumChildShapes() > 0) body.compound->calculateLocalInertia(mass, inertia);
    b.setMassProps(mass, inertia);
    b.forceActivationState(ACTIVE_TAG);
    b.setDeactivationTime(0);
  }
  b.setCollisionFlags(flags);  // after setMassProps, which marks a zero mass as static
  b.updateInertiaTensor();
  b.setFlags(body.gravity ? (b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                          : (b.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  b.setGravity(zero);  // the world gives its gravity to dynamic bodies that use it
  b.setUserIndex3(Step32());
  world_->addRigidBody(&b, kBody, kAllButRays | kRays);
  body.room.roomy = false;  // the world gave it its exact bounds
}

// ---------------------------------------------------------------------------------------------
// Reading what game code changed.

// A solid part on the body's own object (a car's, the bus's box) has the frame of the body's
// scale alone, so its box, kind and that scale are all there is to compare.
bool BulletWorld::SamePart(const ShapeKey& key, const Collider& collider, const Pose& bodyPose) {
  return !collider.isTrigger && key.frame.scale == bodyPose.scale &&
         collider.boxSize() == key.size && collider.boxCenter() == key.center &&
         collider.movable() == key.movable;
}

void BulletWorld::SyncBody(Body& body, Rigidbody& rb, std::vector<HandleId>& replace) {
  const Object& object = rb.gameObject();
  const Pose& pose = WorldPose(object);
  if (rb.isKinematic != body.kinematic) body.shapeDirty = true;  // which parts take part
  for (std::size_t i = 0; i < body.parts.size(); ++i) {
    const auto* c = Get<Collider>(body.parts[i]);
    if (!c) continue;
    if (&c->gameObject() == &object && SamePart(body.partKeys[i], *c, pose)) continue;
    const ShapeKey key = KeyOf(*c, PartFrame(*c, object, pose));
    if (key.trigger) replace.push_back(body.parts[i]);  // now a trigger of its own
    if (key == body.partKeys[i]) continue;
    body.partKeys[i] = key;
    body.shapeDirty = true;
  }
  if (body.shapeDirty) {
    RebuildShape(body, rb);
  } else if (rb.mass != body.mass || rb.useGravity != body.gravity) {
    Configure(body, rb);
  }
  btRigidBody& b = *body.rb;
  const float drag = rb.drag * body.dragShare;
  if (drag != body.drag || rb.angularDrag != body.angularDrag) {
    body.drag = drag;
    body.angularDrag = rb.angularDrag;
    b.setDamping(Damping(drag, dt_), Damping(rb.angularDrag, dt_));
  }
  if (!(pose == body.pose)) {
    // Game code moved the object: the body goes there (a teleport, not a motion). A rotation that
    // stayed keeps the basis made from it (a car driving straight).
    const btTransform t = body.posed && pose.rotation == body.pose.rotation
                              ? btTransform(b.getWorldTransform().getBasis(), ToBt(pose.position))
                              : ToBt(pose.rotation, pose.position);
    body.posed = true;
    b.setWorldTransform(t);
    b.setInterpolationWorldTransform(t);
    if (body.kinematic) {
      UpdateRoomyBounds(b, pose.rotation, body.room);
    } else {
      Rebound(b);
    }
    body.pose = pose;
    b.setUserIndex3(Step32());
    if (!body.kinematic) b.activate(true);
  }
  const btVector3 zero(0, 0, 0);
  if (body.kinematic) {
    b.setLinearVelocity(zero);
    b.setAngularVelocity(zero);
    b.setInterpolationLinearVelocity(zero);
    b.setInterpolationAngularVelocity(zero);
    rb.velocity_ = glm::vec3(0.0f);
    rb.angularVelocity_ = glm::vec3(0.0f);
  } else {
    if (rb.velocitySet_) {
      b.setLinearVelocity(ToBt(rb.velocity_));
      b.activate(true);
    }
    if (rb.angularVelocitySet_) {
      b.setAngularVelocity(ToBt(rb.angularVelocity_));
      b.activate(true);
    }
    if (rb.force_ != glm::vec3(0.0f)) {
      b.applyCentralForce(ToBt(rb.force_));
      b.activate(true);
    }
  }
  rb.velocitySet_ = false;
  rb.angularVelocitySet_ = false;
  rb.force_ = glm::vec3(0.0f);
}

bool BulletWorld::SyncSolo(Solo& solo, const Collider& collider) {
  const Pose pose = WorldPose(collider.gameObject());
  const ShapeKey key = KeyOf(collider, Pose{{}, {}, pose.scale});
  if (key.trigger != solo.key.trigger) return false;
  btCollisionObject& o = *solo.collision;
  if (!(key == solo.key)) {
    world_->removeCollisionObject(&o);
    auto shape = MakeBox(key.size, pose.scale);
    o.setCollisionShape(shape.get());
    solo.shape = std::move(shape);
    solo.key = key;
    solo.pose = Pose{{}, {}, {}};  // forces the move below
    solo.room.roomy = false;       // the world gave it its exact bounds
    world_->addCollisionObject(&o, solo.group, solo.mask);
  }
  if (!(pose == solo.pose)) {
    o.setWorldTransform(
        ToBt(pose.rotation, pose.position + pose.rotation * (key.center * pose.scale)));
    if (key.trigger) {
      UpdateRoomyBounds(o, pose.rotation, solo.room);
    } else {
      Rebound(o);
    }
    solo.pose = pose;
    o.setUserIndex3(Step32());
  }
  return true;
}

// A trigger that game code moves (a walking pedestrian's) and a kinematic body that it moves (a
// traffic car) get bounds with room to move in: the broadphase is told only when they leave
// them, not at every step (each time it searches both of its trees). The pairs it finds are a
// superset and the narrow phase decides (a trigger's own contact test, the contacts of a pair
// with a moving body), so the contacts and reports are the same.
//
// Whether the box has left its room is clear without its bounds while it has moved little since
// the room was made: its bounds' centre moves with its origin and with the turn of its rotation,
// their half sizes with the turn alone. Each entry of a rotation's matrix changes by at most 4
// times the change of its unit quaternion (either sign), so a bound moves by at most its
// origin's shift plus that times the box's centre and half size (L1 lengths) in the object's
// own space. Within the room less a centimetre for rounding, the box is inside it; beyond that,
// its bounds decide as before.
void BulletWorld::UpdateRoomyBounds(btCollisionObject& o, const glm::quat& rotation, Room& room) {
  if (!room.roomy || !InRoom(o.getWorldTransform().getOrigin(), rotation, room))
    RemakeRoom(o, rotation, room);
}

// The turn is the smaller of the quaternion's distances to the room's rotation and to its
// negative (one square root: the root of the smaller square is the smaller root).
bool BulletWorld::InRoom(const btVector3& origin, const glm::quat& rotation, const Room& room) {
  const glm::vec4 q(rotation.x, rotation.y, rotation.z, rotation.w);
  const glm::vec4 q0(room.rotation.x, room.rotation.y, room.rotation.z, room.rotation.w);
  const float turn = std::sqrt(std::min(glm::dot(q - q0, q - q0), glm::dot(q + q0, q + q0)));
  const btVector3 shift = (origin - room.origin).absolute();
  return shift[shift.maxAxis()] + turn * room.turnReach <= kRoom - kRoomRounding;
}

void BulletWorld::RemakeRoom(btCollisionObject& o, const glm::quat& rotation, Room& room) {
  const btVector3& origin = o.getWorldTransform().getOrigin();
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  const btVector3 below = lo - room.lo, above = room.hi - hi;
  if (room.roomy && below[below.minAxis()] >= 0 && above[above.minAxis()] >= 0) return;
  const btVector3 margin(kRoom, kRoom, kRoom);
  room.lo = lo - margin;
  room.hi = hi + margin;
  room.roomy = true;
  room.origin = origin;
  room.rotation = rotation;
  btVector3 localLo, localHi;
  o.getCollisionShape()->getAabb(btTransform::getIdentity(), localLo, localHi);
  const btVector3 center = (localLo + localHi) * 0.5f, half = (localHi - localLo) * 0.5f;
  const btVector3 reach = center.absolute() + half.absolute();
  room.turnReach = 4.0f * (reach.x() + reach.y() + reach.z());
  broadphase_->setAabb(o.getBroadphaseHandle(), room.lo, room.hi, dispatcher_.get());
  static_cast<StepWorld&>(*world_).BoundsChanged(o);
}

// Exact bounds for a collision object that game code moved.
void BulletWorld::Rebound(btCollisionObject& o) {
  world_->updateSingleAabb(&o);
  static_cast<StepWorld&>(*world_).BoundsChanged(o);
}

std::uint64_t BulletWorld::boundsChanges() const {
  return static_cast<const StepWorld&>(*world_).boundsChanges();
}

const std::vector<const btCollisionObject*>& BulletWorld::steppedBodies() const {
  return static_cast<const StepWorld&>(*world_).stepped();
}

// ---------------------------------------------------------------------------------------------
// The step.

void BulletWorld::Step(float dt) {
  ++steps_;
  dt_ = dt;
  SettlePending();
  std::vector<HandleId> replace;
  for (auto& body : bodies_.all())
    if (auto* rb = Get<Rigidbody>(body->rigidbody)) SyncBody(*body, *rb, replace);
  SyncMoved(replace);
  if (!replace.empty()) {
    // Colliders that turned into or out of triggers go back in as what they are now.
    for (HandleId id : replace)
      if (auto* c = Get<Collider>(id)) {
        Withdraw(*c);
        Place(*c);
      }
    for (auto& body : bodies_.all())
      if (body->shapeDirty)
        if (auto* rb = Get<Rigidbody>(body->rigidbody)) SyncBody(*body, *rb, replace);
  }

  world_->stepSimulation(dt, 0);  // exactly one step of dt
  WriteBack();

  CollectTouching();
  std::vector<PairKey> enters, exits;
  std::set_difference(current_.begin(), current_.end(), touching_.begin(), touching_.end(),
                      std::back_inserter(enters));
  std::set_difference(touching_.begin(), touching_.end(), current_.begin(), current_.end(),
                      std::back_inserter(exits));
  touching_.swap(current_);
  Report(exits, false);
  Report(enters, true);
}

// The static colliders and triggers whose transform chain changed since the last step; those
// that turned into or out of triggers go to `replace`.
void BulletWorld::SyncMoved(std::vector<HandleId>& replace) {
  for (HandleId object : engine_.TakeMoved()) {
    auto it = byObject_.find(object.serial);
    if (it == byObject_.end()) continue;
    for (Solo* solo : it->second)
      if (auto* c = Get<Collider>(solo->collider))
        if (!SyncSolo(*solo, *c)) replace.push_back(solo->collider);
  }
}

void BulletWorld::WriteBack() {
  for (auto& body : bodies_.all()) {
    if (body->kinematic) continue;
    auto* rb = Get<Rigidbody>(body->rigidbody);
    if (!rb) continue;
    if (!body->rb->isActive()) {  // asleep: at rest where it is, not moved by the step
      rb->velocity_ = glm::vec3(0.0f);
      rb->angularVelocity_ = glm::vec3(0.0f);
      continue;
    }
    body->rb->setUserIndex3(Step32());  // the step moved it
    body->posed = false;
    const btTransform& t = body->rb->getWorldTransform();
    Transform& transform = rb->gameObject().transform();
    transform.SetPosition(ToGlm(t.getOrigin()));
    transform.SetRotation(ToGlm(t.getRotation()));
    body->pose = WorldPose(rb->gameObject());
    rb->velocity_ = ToGlm(body->rb->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(body->rb->getAngularVelocity());
  }
}

HandleId BulletWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == kSoloKind)
    return static_cast<const Solo*>(object->getUserPointer())->collider;
  if (object->getUserIndex() == kBodyKind) {
    const auto& children = static_cast<const Body*>(object->getUserPointer())->children;
    if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
      return children[static_cast<std::size_t>(childIndex)];
  }
  return {};
}

// A trigger's pairs are tested as they need (StepDispatcher) and its contacts read again only
// when a pair was tested, added or removed since they were last read.
void BulletWorld::CollectTouching() {
  current_.clear();
  auto& dispatcher = static_cast<StepDispatcher&>(*dispatcher_);
  for (auto& solo : triggers_.all()) {
    auto& ghost = static_cast<TriggerGhost&>(*solo->collision);
    btHashedOverlappingPairCache& cache = *ghost.getOverlappingPairCache();
    if (cache.getNumOverlappingPairs() == 0) continue;
    // Bounding boxes overlap; contact points decide.
    const bool tested = dispatcher.DispatchTriggerPairs(cache, world_->getDispatchInfo(), Step32());
    if (tested || ghost.changes() != solo->pairChanges) ReadTouching(*solo);
    current_.insert(current_.end(), solo->touching.begin(), solo->touching.end());
  }
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
}

void BulletWorld::ReadTouching(Solo& solo) {
  auto& ghost = static_cast<TriggerGhost&>(*solo.collision);
  solo.pairChanges = ghost.changes();
  solo.touching.clear();
  btBroadphasePairArray& pairs = ghost.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    if (!pairs[i].m_algorithm) continue;
    manifolds_.resize(0);
    pairs[i].m_algorithm->getAllContactManifolds(manifolds_);
    for (int m = 0; m < manifolds_.size(); ++m) {
      const btPersistentManifold* manifold = manifolds_[m];
      if (manifold->getNumContacts() == 0) continue;
      const bool otherFirst = manifold->getBody0() != &ghost;
      const btCollisionObject* other = otherFirst ? manifold->getBody0() : manifold->getBody1();
      const btManifoldPoint& pt = manifold->getContactPoint(0);
      const HandleId otherCollider = ColliderOf(other, otherFirst ? pt.m_index0 : pt.m_index1);
      if (!otherCollider.serial) continue;
      if (solo.collider.serial < otherCollider.serial) {
        solo.touching.push_back({solo.collider, otherCollider});
      } else {
        solo.touching.push_back({otherCollider, solo.collider});
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Trigger reports.

void BulletWorld::Report(const std::vector<PairKey>& pairs, bool enter) {
  for (const PairKey& p : pairs) {
    Deliver(p.a, p.b, enter);
    Deliver(p.b, p.a, enter);
  }
}

void BulletWorld::Deliver(HandleId self, HandleId other, bool enter) {
  auto* c = Get<Collider>(self);
  if (!c) return;
  // The behaviours of the collider's object, then those of its Rigidbody's object.
  std::vector<HandleId> targets;
  auto addFrom = [&](const Object& o) {
    for (auto& comp : o.components())
      if (dynamic_cast<Behaviour*>(comp.get())) targets.push_back(comp->handle());
  };
  addFrom(c->gameObject());
  if (const Rigidbody* rb = c->attachedRigidbody(); rb && &rb->gameObject() != &c->gameObject())
    addFrom(rb->gameObject());
  const char* callback = enter ? "OnTriggerEnter" : "OnTriggerExit";
  for (HandleId id : targets) {
    auto* b = Get<Behaviour>(id);
    auto* otherCollider = Get<Collider>(other);
    // A callback may have taken either collider out of the world: the pair says no more.
    if (!otherCollider || !InWorld(self) || !InWorld(other)) return;
    if (!b || !b->isActiveAndEnabled()) continue;
    Engine::Guard(*b, callback, [&] {
      if (enter) {
        b->OnTriggerEnter(*otherCollider);
      } else {
        b->OnTriggerExit(*otherCollider);
      }
    });
  }
}

// ---------------------------------------------------------------------------------------------
// The vehicle package's access.

BulletWorld::Chassis BulletWorld::FindChassis(const Rigidbody& rb) const {
  const Body* body = bodies_.Find(rb.serial());
  if (!body || !body->rb->isInWorld()) return {};
  return {body->rb.get(), body->serial};
}

void BulletWorld::AddBodyAction(std::uint64_t chassisSerial, btActionInterface* action) {
  for (auto& body : bodies_.all())
    if (body->serial == chassisSerial) {
      world_->addAction(action);
      body->actions.push_back(action);
      return;
    }
}

void BulletWorld::SetDragShare(const Rigidbody& rb, float share) {
  if (Body* body = bodies_.Find(rb.serial())) body->dragShare = share;
}

void BulletWorld::RemoveBodyAction(btActionInterface* action) {
  world_->removeAction(action);
  for (auto& body : bodies_.all()) std::erase(body->actions, action);
}

}  // namespace engine
