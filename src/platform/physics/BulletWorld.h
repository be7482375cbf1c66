#pragma once
// BulletWorld: the Bullet side of PhysicsWorld. Backend-facing: only sources of the physics and
// vehicle packages include this header.
//
// Components hold no Bullet objects. Every collider and body in the world has a record here,
// found by its component's handle; Bullet objects point back at their record (user pointer),
// never at a component. Records are made at the next fixed step after OnEnable and removed at
// once in OnDisable.
//
// Static colliders and triggers are read when they enter the world and again only when their
// transform chain changed (their transforms are watched, Engine::TakeMoved): their pose, and
// with it their box (size, centre, trigger flag). Bullet keeps their bounds until they move.
// The bounds of a moved trigger and of a moved kinematic body have room to move in
// (UpdateRoomyBounds), and pairs with a trigger are tested only in the triggers' own pair caches
// after the step (StepDispatcher), a pair whose two objects rest not again: every collision
// object carries the step in which its pose or shape last changed. Bodies and their parts are
// read at every step; Bullet works out the velocities of a kinematic body only where a dynamic
// body can reach it (StepWorld::saveKinematicState).
//
// Shapes: a static collider or a trigger is one collision object with a box shape (a trigger is a
// btPairCachingGhostObject); a Rigidbody is one btRigidBody whose compound shape holds the boxes
// of its solid colliders. Collision filters keep statics from meeting statics, static triggers
// from meeting static colliders, and kinematic bodies from meeting statics and each other (none
// of them can push the other), so only pairs that can matter are tested.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"

namespace engine {

class Collider;
class Engine;
class Object;
class Rigidbody;

class BulletWorld {
 public:
  explicit BulletWorld(Engine& engine);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // Component plumbing: enlisting waits for the next fixed step; withdrawing is immediate.
  void Enlist(const Collider& collider);
  void Enlist(const Rigidbody& body);
  void Withdraw(Collider& collider);
  void Withdraw(Rigidbody& body);

  // One fixed step: settle membership, read game changes, simulate, write back, report triggers.
  void Step(float dt);

  // For the vehicle package. The chassis of a Rigidbody that is in the world, with a serial that
  // changes whenever its Bullet body is made anew.
  struct Chassis {
    btRigidBody* body = nullptr;
    std::uint64_t serial = 0;
  };
  Chassis FindChassis(const Rigidbody& body) const;
  // An action (a raycast vehicle) that lives with a chassis: added to the world now, removed from
  // it when the chassis leaves the world or by RemoveBodyAction, whichever comes first.
  void AddBodyAction(std::uint64_t chassisSerial, btActionInterface* action);
  void RemoveBodyAction(btActionInterface* action);
  // The share of a body's drag that acts on it: 1 unless a vehicle stands for the rest of its
  // resistance itself. Takes effect at the next step.
  void SetDragShare(const Rigidbody& body, float share);
  btDiscreteDynamicsWorld& dynamics() { return *world_; }
  // Steps taken so far (a vehicle's wheels reuse what they found within one step).
  std::uint64_t steps() const { return steps_; }
  // A vehicle's wheels keep the boxes they found across steps while no other solid object's
  // bounds in the broadphase changed: a count of the changes game code's changes made (solid
  // objects added, removed, moved or reshaped), and the dynamic bodies whose bounds the current
  // step moved.
  std::uint64_t boundsChanges() const;
  const std::vector<const btCollisionObject*>& steppedBodies() const;

  // The collider that a collision object (and compound child index) stands for.
  HandleId ColliderOf(const btCollisionObject* object, int childIndex) const;

  using Pose = Transform::Pose;

 private:
  // What a collider's box was built from: its box, its object's frame (relative to the body's
  // object for a body's part, only the world scale for a collision object of its own) and kind.
  struct ShapeKey {
    glm::vec3 center{0.0f}, size{0.0f};
    Pose frame;
    bool trigger = false;
    bool movable = true;
    bool operator==(const ShapeKey&) const = default;
  };
  // An object's bounds in the broadphase, larger than its box so that it can move a little
  // without the broadphase being told (UpdateRoomyBounds).
  struct Room {
    bool roomy = false;  // false: the world gave it its exact bounds
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    // Where the object stood when the room was made: its origin and rotation, and how far its
    // box's bounds can move for each unit its rotation (a quaternion) turns.
    btVector3 origin{0, 0, 0};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float turnReach = 0;
  };
  struct PairKey {
    HandleId a, b;  // a.serial < b.serial
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    bool operator<(const PairKey& o) const {
      return a.serial != o.a.serial ? a.serial < o.a.serial : b.serial < o.b.serial;
    }
  };
  // A collider with a collision object of its own: a static collider or a trigger.
  struct Solo {
    HandleId collider;
    HandleId body;    // the Rigidbody a trigger rides with, or empty
    HandleId object;  // the collider's object, whose transform is watched
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> collision;  // btPairCachingGhostObject for a trigger
    ShapeKey key;
    Pose pose;  // the object's world pose as last synchronised
    int group = 0, mask = 0;
    Room room;  // a moved trigger's bounds (UpdateRoomyBounds)
    // A trigger's pairs with contacts as last read, and its pair cache's count of changes then.
    std::vector<PairKey> touching;
    std::uint64_t pairChanges = 0;
  };
  // A Rigidbody and its solid colliders.
  struct Body {
    HandleId rigidbody;
    std::uint64_t serial = 0;  // changes whenever the Bullet body is made anew
    int id = 0;                // shared with its triggers so that the filter keeps them apart
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<HandleId> children;  // compound child i stands for children[i]
    std::vector<HandleId> parts;     // every solid collider of the body
    std::vector<ShapeKey> partKeys;  // parts[i] as last built
    std::unique_ptr<btRigidBody> rb;
    Pose pose;  // the object's world pose as last synchronised
    // The body's basis was made from pose.rotation (not integrated by the step since).
    bool posed = true;
    bool kinematic = false, gravity = true, shapeDirty = true;
    Room room;                                    // a kinematic body's bounds (UpdateRoomyBounds)
    float mass = 0, drag = -1, angularDrag = -1;  // drag: the share of it that acts
    float dragShare = 1;
    std::vector<btActionInterface*> actions;
  };
  // Records in the order they were made (the order of every walk, so runs repeat exactly),
  // found by their component's serial. Erasing takes constant time: the slot empties and the
  // next walk closes the gaps.
  template <class R>
  class Records {
   public:
    R* Find(std::uint64_t serial) const {
      auto it = index_.find(serial);
      return it == index_.end() ? nullptr : list_[it->second].get();
    }
    R& Add(std::uint64_t serial, std::unique_ptr<R> record) {
      R& r = *record;
      index_[serial] = list_.size();
      list_.push_back(std::move(record));
      serials_.push_back(serial);
      return r;
    }
    void Erase(std::uint64_t serial) {
      auto it = index_.find(serial);
      if (it == index_.end()) return;
      list_[it->second].reset();
      index_.erase(it);
      ++gaps_;
    }
    const std::vector<std::unique_ptr<R>>& all() {
      if (gaps_ > 0) Compact();
      return list_;
    }
    bool empty() const { return index_.empty(); }

   private:
    void Compact() {
      std::size_t out = 0;
      for (std::size_t i = 0; i < list_.size(); ++i) {
        if (!list_[i]) continue;
        index_[serials_[i]] = out;
        serials_[out] = serials_[i];
        list_[out++] = std::move(list_[i]);
      }
      list_.resize(out);
      serials_.resize(out);
      gaps_ = 0;
    }

    std::vector<std::unique_ptr<R>> list_;
    std::vector<std::uint64_t> serials_;  // list_[i]'s serial
    std::unordered_map<std::uint64_t, std::size_t> index_;
    std::size_t gaps_ = 0;
  };

  // The step's number as Bullet's user indices hold it: on every collision object, the step in
  // which its pose or shape last changed (user index 3).
  int Step32() const { return static_cast<int>(steps_); }
  void SettlePending();
  void AddBody(Rigidbody& rb);
  void Place(Collider& collider);
  void AddSolo(Collider& collider, Body* body);
  void RemoveBody(Body& body);
  void RemoveSolo(Solo& solo);
  Solo* FindSolo(std::uint64_t colliderSerial) const;
  Records<Solo>& SoloList(bool trigger) { return trigger ? triggers_ : statics_; }
  void SyncMoved(std::vector<HandleId>& replace);
  void RebuildShape(Body& body, const Rigidbody& rb);
  void Configure(Body& body, const Rigidbody& rb);
  void SyncBody(Body& body, Rigidbody& rb, std::vector<HandleId>& replace);
  bool SyncSolo(Solo& solo, const Collider& collider);
  void UpdateRoomyBounds(btCollisionObject& object, const glm::quat& rotation, Room& room);
  static bool InRoom(const btVector3& origin, const glm::quat& rotation, const Room& room);
  void RemakeRoom(btCollisionObject& object, const glm::quat& rotation, Room& room);
  void Rebound(btCollisionObject& object);
  void WriteBack();
  void CollectTouching();
  void ReadTouching(Solo& trigger);
  void Report(const std::vector<PairKey>& pairs, bool enter);
  void Deliver(HandleId self, HandleId other, bool enter);
  void Forget(HandleId collider);
  bool InWorld(HandleId collider) const;
  ShapeKey KeyOf(const Collider& collider, const Pose& frame) const;
  static bool SamePart(const ShapeKey& key, const Collider& collider, const Pose& bodyPose);
  Pose PartFrame(const Collider& collider, const Object& bodyObject, const Pose& bodyPose) const;

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btGhostPairCallback> ghostCallback_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  float dt_ = 0.02f;
  std::vector<HandleId> pendingBodies_, pendingColliders_;
  Records<Solo> statics_;   // static colliders, by collider serial
  Records<Solo> triggers_;  // triggers (static or riding with a body), by collider serial
  // The solos of each watched object, by object serial.
  std::unordered_map<std::uint64_t, std::vector<Solo*>> byObject_;
  Records<Body> bodies_;                           // by Rigidbody serial
  std::map<std::uint64_t, std::uint64_t> partOf_;  // collider serial -> Rigidbody serial
  std::vector<PairKey> touching_, current_;        // sorted
  btManifoldArray manifolds_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t steps_ = 0;
  int nextBodyId_ = 1;
};

}  // namespace engine
