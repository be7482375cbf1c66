#pragma once
// Animator: plays named states (AnimClip) on its object and the objects below it.
//
// Play(state) starts the state from its beginning (also when it is the current one). An unknown
// state writes a warning line and changes nothing. The pose is applied after every Update
// (LateUpdate), in game time times speed, so the time scale stops animations too; a state
// that doesn't loop holds its last pose once it ends and stops writing, leaving the objects to
// game code. A disabled Animator (or one on an inactive object) does not advance; Play still
// sets the state it will show when enabled. defaultState, if set, plays whenever the Animator
// becomes enabled and active. The states come from the "states" field: the JSON of AnimClip
// itself, or the name of a file in the content folder that holds it ("anim/door.json").
//
// Pose tracks: a position or rotation track whose object lies below the Animator's and holds,
// with everything below it, nothing but mesh renderers (a figure's limbs) only changes the
// picture. In a state without scale tracks these are written by AnimPoses before drawing, and
// only when a camera sees them; the other tracks are written in LateUpdate as always. So nothing
// a collider, a trigger or game code depends on waits for a camera. A pose held back is written
// before it could be seen otherwise: at the next Play, when the Animator is disabled, and at the
// end of a state that does not loop (its last pose is written whatever the cameras see).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Frustum.h"

namespace engine {

class AnimPoses;

class Animator : public Behaviour {
 public:
  std::string states;
  std::string defaultState;
  float speed = 1.0f;

  void Play(const std::string& state);
  bool HasState(const std::string& state);
  // The current state's name, "" before any Play.
  std::string GetCurrentState() const;
  // True while the current state runs: looping, or not yet at its end.
  bool isPlaying() const { return playing_; }
  // Seconds into the current state.
  double time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // For AnimPoses: whether one of the views sees the sphere that holds what the pose tracks
  // move, in any pose of the current state; then writing them at this frame's time. Inline:
  // every playing figure is looked at every frame.
  bool PoseSeen(const std::vector<Frustum>& views) const {
    const Transform::Pose& at = gameObject().transform().world();
    const glm::vec3& s = at.scale;
    const float radius = poseReach_ * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    for (const Frustum& view : views)
      if (view.Intersects(at.position, radius)) return true;
    return false;
  }
  void WritePose();

  static void Describe(TypeInfo<Animator>& t);

 private:
  void EnsureParsed();
  const std::vector<AnimClip>& ParseStates() const;
  // Writes the given tracks of the clip at time t.
  void Apply(const AnimClip& clip, float t, const std::vector<std::size_t>& tracks);
  void FindPoseTracks(const AnimClip& clip);
  std::string Where() const;

  std::string parsedFrom_;
  bool parsed_ = false;
  const std::vector<AnimClip>* clips_ = nullptr;  // shared with every animator of the same text
  int current_ = -1;
  // Per track of the current state, bound at Play: its object (empty = not found), whether it
  // has one key only and where its last key lookup ended. A fixed track of the transform keeps
  // the object's change stamp once its value is set (none before): while the stamp stays,
  // nothing wrote the object since, so the value holds.
  struct Bound {
    Ref<Object> target;
    bool fixed = false;
    std::uint64_t heldStamp = UINT64_MAX;
    std::size_t cursor = 0;
  };
  std::vector<Bound> bound_;
  std::vector<std::size_t> poseTracks_;   // the current state's pose tracks, by index
  std::vector<std::size_t> otherTracks_;  // and the others
  float poseReach_ = 0;         // the pose tracks' sphere about the object, in its own units
  bool posePending_ = false;    // the pose tracks are not written at poseTime_ yet
  double poseTime_ = 0;         // seconds into the state, before a loop wraps them
  AnimPoses* poses_ = nullptr;  // the engine's pass, once looked up
  bool posesLooked_ = false;
  bool playing_ = false;
  double time_ = 0;
  std::int64_t playFrame_ = -1;  // the frame of Play: no time has passed for the state yet
};

}  // namespace engine
