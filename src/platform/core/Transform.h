#pragma once
// The pose of an Object: local position, rotation and scale relative to its parent, and the world
// pose they give, kept cached.
//
// Change tracking: every write that changes a local field's bits (or a world setter that does,
// or a new parent) marks the transform and its descendants changed and gives them a change stamp
// from one process-wide clock. World getters recompose only what changed since it was last read,
// from the parent's cached pose: position, rotation and scale composed with quaternions and vectors
// (a scale acts before the child's rotation, as the physics takes it; no shear). Each world field
// depends only on the parent's pose and its own local field, so a write of one local field
// recomposes that world field alone; a change above recomposes all three. A system asks what
// moved since its last look by comparing changeStamp() with the clock it read then, after reading
// the pose of everything whose stamp was newer; or it watches transforms and takes the engine's
// list of watched ones that moved (Engine::TakeMoved).
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;
class Transform;

// A local field of a Transform: reads as its value; a write marks the transform changed unless
// it leaves every bit as it was (game code and animations often write the value a field holds,
// frame after frame, and a mark would make everything below recompose its pose).
template <class T>
class TransformField {
 public:
  TransformField(const TransformField&) = delete;
  TransformField& operator=(const TransformField& other) { return *this = other.value_; }
  TransformField& operator=(const T& value);
  TransformField& operator+=(const T& v) { return *this = value_ + v; }
  TransformField& operator-=(const T& v) { return *this = value_ - v; }
  TransformField& operator*=(const T& v) { return *this = value_ * v; }

  operator const T&() const { return value_; }
  const T& get() const { return value_; }

  friend bool operator==(const TransformField& a, const T& b) { return a.value_ == b; }

 private:
  friend class Transform;
  TransformField(Transform& owner, const T& value) : owner_(owner), value_(value) {}

  Transform& owner_;
  T value_;
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  TransformField<glm::vec3> localPosition{*this, glm::vec3(0.0f)};
  TransformField<glm::quat> localRotation{*this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  TransformField<glm::vec3> localScale{*this, glm::vec3(1.0f)};

  // A world pose: a point p of the object's space is at position + rotation * (scale * p).
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Pose&) const = default;
  };
  // The cached world pose, recomposed first if the transform or an ancestor changed.
  const Pose& world() const {
    if (dirty_ != 0) Recompose();
    return world_;
  }

  glm::vec3 position() const { return world().position; }
  glm::quat rotation() const { return world().rotation; }
  glm::vec3 lossyScale() const { return world().scale; }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  // Euler angles in degrees (x, then y, then z as a Y-X-Z rotation like most editors show).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  // Rotates about an axis given in local space.
  void Rotate(const glm::vec3& axis, float degrees);
  // Turns the forward axis (+Z) toward a world point, keeping `up` as close to up as it can.
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  glm::vec3 forward() const;  // world +Z
  glm::vec3 right() const;    // world +X
  glm::vec3 up() const;       // world +Y

  // The world pose as a matrix (for drawing), and its inverse.
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  // The change clock's reading when this transform's world pose last changed.
  std::uint64_t changeStamp() const { return stamp_; }
  // The change clock: every change of any transform advances it.
  static std::uint64_t ChangeClock() { return clock_; }
  // Marks this transform and its descendants changed (a local field was written or the parent
  // changed). Game code never needs it: the fields and setters call it.
  void Changed() { Changed(kAll); }
  // The UI's layout reads a laid-out element's own localScale: such a transform, once marked
  // (MarkLaidOut), advances the layout clock when it changes itself (not for an ancestor's move),
  // so a frame in which only the 3D scene moved leaves the UI's kept layout standing.
  void MarkLaidOut() const { laidOut_ = true; }
  static std::uint64_t LayoutClock() { return layoutClock_; }

  // Watched transforms are put on their engine's list of moved transforms once when they
  // change, until the list is taken (Engine::TakeMoved). Counted: each watcher unwatches once.
  void Watch();
  void Unwatch();
  bool watched() const { return watchers_ > 0; }
  // The engine's list of moved transforms took this one: its pose is read and it can be listed
  // again at its next change.
  void Unlisted();

  Object& object() const { return owner_; }

 private:
  template <class T>
  friend class TransformField;

  // The world fields that are out of date.
  enum Fields : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kAll = 7 };

  template <class T>
  std::uint8_t FieldOf(const TransformField<T>& field) const {
    if constexpr (std::is_same_v<T, glm::quat>)
      return kRotation;
    else
      return &field == &localPosition ? kPosition : kScale;
  }
  // Stamps this transform; if it was up to date, marks everything below it too.
  void Changed(std::uint8_t fields) {
    stamp_ = ++clock_;
    if (laidOut_) ++layoutClock_;
    if (dirty_ != 0) {
      dirty_ |= fields;
      return;
    }
    dirty_ = fields;
    MarkBelow();
  }
  void MarkBelow();
  // Puts this transform on the engine's moved list (out of the walk, which stays small).
  [[gnu::noinline]] void List();
  void Recompose() const;
  // The inverse of the world rotation, kept until the rotation is recomposed.
  const glm::quat& inverseRotation() const;

  static inline std::uint64_t clock_ = 0;
  static inline std::uint64_t layoutClock_ = 0;

  Object& owner_;
  mutable Pose world_;
  mutable glm::quat inverse_{1.0f, 0.0f, 0.0f, 0.0f};
  // World fields out of date. Any at all: every descendant's world pose is out of date too.
  mutable std::uint8_t dirty_ = kAll;
  mutable bool inverseStale_ = true;
  // Every child's world pose is out of date in all fields (so a mark need not walk them);
  // cleared when a child recomposes.
  mutable bool childrenMarked_ = false;
  bool listed_ = false;           // on the engine's moved list
  mutable bool laidOut_ = false;  // a UI element's (MarkLaidOut)
  std::uint32_t watchers_ = 0;
  std::uint64_t stamp_ = 0;
};

template <class T>
TransformField<T>& TransformField<T>::operator=(const T& value) {
  if (std::memcmp(&value_, &value, sizeof(T)) == 0) return *this;
  value_ = value;
  owner_.Changed(owner_.FieldOf(*this));
  return *this;
}

// Editor-style Euler angles (degrees) <-> quaternion: yaw about Y, pitch about X, roll about Z.
glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace engine
