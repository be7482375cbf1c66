#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>

#include "platform/anim/AnimPoses.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/QuotedText.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"

namespace engine {
namespace {

const std::vector<AnimClip> kNoStates;

// States texts parsed before, by text: every passenger and bus of a scene, and every load of a
// scene, plays the same few animation files. The animators share them, and with them what
// their tracks remember (AnimTrack::ValueAt).
// fileLabel names the text's file in a fault; "" for the field's own text.
const std::vector<AnimClip>& ParsedStates(const std::string& text, const std::string& fileLabel) {
  static std::map<std::string, std::vector<AnimClip>, std::less<>> parsed;
  if (auto it = parsed.find(text); it != parsed.end()) return it->second;
  return parsed.emplace(text, AnimClip::ParseList(text, fileLabel)).first->second;
}

// std::fmod(t, d) for d > 0, the same bits, mostly without its slow exact division: for t >= 0
// with the quotient's integer part n right, t - n d is exact (it is fmod's result, which is
// representable) and fma rounds it once; a wrong n puts the result out of [0, d) and fmod decides.
double Wrap(double t, double d) {
  if (t < 0) return std::fmod(t, d);
  const double r = std::fma(-std::trunc(t / d), d, t);
  return r >= 0 && r < d ? r : std::fmod(t, d);
}

bool Loops(const AnimClip& clip) {
  return clip.loop && clip.duration > 0;
}

// The time t seconds into the state: wrapped when it loops.
float StateTime(const AnimClip& clip, double t) {
  if (Loops(clip)) {
    t = Wrap(t, static_cast<double>(clip.duration));
    if (t < 0) t += clip.duration;
  }
  return static_cast<float>(t);
}

// Bit for bit the same (== would take -0 for +0).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// a == b, for the states text every playing animator checks at every frame: a file name
// mostly, so a text of 8 to 32 bytes is compared a word of 8 bytes at a time (the last word
// ends at the text's end) without a call.
bool SameText(const std::string& a, const std::string& b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8 || n > 32) return a == b;
  auto word = [](const std::string& s, std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + at, sizeof w);
    return w;
  };
  for (std::size_t at = 0; at + 8 < n; at += 8)
    if (word(a, at) != word(b, at)) return false;
  return word(a, n - 8) == word(b, n - 8);
}

// Writes a local field only when it changes: a pose held (a state's constant tracks, an idle
// figure's limbs) does not mark the transform and its descendants moved at every frame.
template <class T>
void Put(TransformField<T>& field, const T& value) {
  if (!SameBits(field.get(), value)) field = value;
}

bool IsTransformProperty(AnimProperty p) {
  return p == AnimProperty::LocalPosition || p == AnimProperty::LocalRotation ||
         p == AnimProperty::LocalScale;
}

// Every mesh is drawn at unit size about its object (MeshRenderer): half the unit cube's
// diagonal holds it, before its scale.
constexpr float kUnitMeshReach = 0.8661f;

float MaxAbs(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// How many mesh renderers the object and everything below it hold, or -1 when they hold any
// other component.
int MeshesOnly(const Object& object) {
  int meshes = 0;
  for (const auto& c : object.components()) {
    if (!dynamic_cast<const MeshRenderer*>(c.get())) return -1;
    ++meshes;
  }
  for (const Object* child : object.children()) {
    const int n = MeshesOnly(*child);
    if (n < 0) return -1;
    meshes += n;
  }
  return meshes;
}

// The distance from the animator's object within which the meshes of `object` and below it lie
// (in the animator's object's units), given that `object` lies within `at` of it and its parent's
// scale relative to it is at most `scale`; length(o) bounds o's local position.
template <class Length>
float MeshReach(const Object& object, float at, float scale, const Length& length) {
  scale *= MaxAbs(object.transform().localScale);
  float reach = object.GetComponent<MeshRenderer>() ? at + kUnitMeshReach * scale : 0.0f;
  for (const Object* child : object.children())
    reach = std::max(reach, MeshReach(*child, at + length(*child) * scale, scale, length));
  return reach;
}

}  // namespace

std::string Animator::Where() const {
  return "Animator on '" + gameObject().path() + "'";
}

void Animator::EnsureParsed() {
  if (parsed_ && parsedFrom_ == states) return;
  WritePose();
  parsed_ = true;
  parsedFrom_ = states;
  clips_ = &kNoStates;
  current_ = -1;
  playing_ = false;
  try {
    clips_ = &ParseStates();
  } catch (const std::exception& e) {
    Log::Error("error: " + Where() + ": states: " + e.what());
  }
}

// The states JSON itself, or the content file it names (named in any fault of it).
const std::vector<AnimClip>& Animator::ParseStates() const {
  const std::size_t first = states.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || states[first] == '[') return ParsedStates(states, "");
  if (states[0] == '/' || states.find("..") != std::string::npos)
    throw std::runtime_error(QuotedText(states) +
                             " is neither JSON nor a file in the content folder");
  const std::string path = engine().contentDir() + "/" + states;
  const BoundedRead read = BoundedRead::File(path, BoundedRead::kContentLimit);
  if (!read.ok()) throw std::runtime_error("cannot read " + path + ": " + read.why);
  return ParsedStates(read.text, path);
}

bool Animator::HasState(const std::string& state) {
  EnsureParsed();
  for (const AnimClip& c : *clips_)
    if (c.name == state) return true;
  return false;
}

void Animator::Play(const std::string& state) {
  EnsureParsed();
  int index = -1;
  for (std::size_t i = 0; i < clips_->size(); ++i)
    if ((*clips_)[i].name == state) index = static_cast<int>(i);
  if (index < 0) {
    Log::Warning(Where() + ": no state \"" + state + "\"");
    return;
  }
  WritePose();  // the state playing until now leaves its pose as it showed it
  current_ = index;
  playing_ = true;
  time_ = 0;
  playFrame_ = Time::frameCount;
  bound_.clear();
  const AnimClip& clip = (*clips_)[static_cast<std::size_t>(index)];
  for (const AnimTrack& track : clip.tracks) {
    Object* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
    if (!target)
      Log::Warning(Where() + ": state \"" + state + "\": no object \"" + track.path + "\"");
    Bound& b = bound_.emplace_back();
    b.target = target;
    b.fixed = track.keys.size() == 1;
  }
  FindPoseTracks(clip);
}

void Animator::FindPoseTracks(const AnimClip& clip) {
  const std::size_t n = clip.tracks.size();
  poseTracks_.clear();
  otherTracks_.clear();
  poseReach_ = 0;
  auto target = [&](std::size_t i) { return bound_[i].target.get(); };
  // Sizes would change the reach: a state with them writes every track in LateUpdate.
  const bool sizes = std::any_of(clip.tracks.begin(), clip.tracks.end(), [](const AnimTrack& t) {
    return t.property == AnimProperty::LocalScale;
  });
  // The longest local position an object has or a position track gives it.
  auto length = [&](const Object& o) {
    float most = glm::length(o.transform().localPosition.get());
    for (std::size_t i = 0; i < n; ++i)
      if (target(i) == &o && clip.tracks[i].property == AnimProperty::LocalPosition)
        for (const AnimKey& key : clip.tracks[i].keys)
          most = std::max(most, glm::length(glm::vec3(key.value)));
    return most;
  };
  const Object& self = gameObject();
  for (std::size_t i = 0; i < n; ++i) {
    const Object* limb = target(i);
    const AnimProperty p = clip.tracks[i].property;
    if (sizes || !limb || limb == &self || MeshesOnly(*limb) <= 0 ||
        (p != AnimProperty::LocalPosition && p != AnimProperty::LocalRotation)) {
      otherTracks_.push_back(i);
      continue;
    }
    poseTracks_.push_back(i);
    // The way down from the animator's object to the target.
    std::vector<const Object*> way;
    for (const Object* o = limb->parent(); o && o != &self; o = o->parent()) way.push_back(o);
    float at = 0, scale = 1;
    for (auto o = way.rbegin(); o != way.rend(); ++o) {
      at += length(**o) * scale;
      scale *= MaxAbs((*o)->transform().localScale);
    }
    poseReach_ = std::max(poseReach_, MeshReach(*limb, at + length(*limb) * scale, scale, length));
  }
}

std::string Animator::GetCurrentState() const {
  return current_ >= 0 ? (*clips_)[static_cast<std::size_t>(current_)].name : std::string();
}

void Animator::OnEnable() {
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::OnDisable() {
  if (!destroyed()) WritePose();  // a figure going away is not seen again
}

void Animator::LateUpdate() {
  if (!playing_) return;  // a state that has ended or none: also none after a new parse
  if (!SameText(parsedFrom_, states)) EnsureParsed();
  if (!playing_ || current_ < 0) return;
  const AnimClip& clip = (*clips_)[static_cast<std::size_t>(current_)];
  if (playFrame_ != Time::frameCount) time_ += Time::deltaTime * speed;
  double t = time_;
  if (!Loops(clip) && t >= clip.duration - 1e-6) {
    t = clip.duration;
    playing_ = false;  // this last pose is written once, then the objects are left alone
  }
  if (!otherTracks_.empty()) Apply(clip, StateTime(clip, t), otherTracks_);
  if (poseTracks_.empty()) return;
  poseTime_ = t;
  posePending_ = true;
  if (!posesLooked_) {
    poses_ = engine().GetSystem<AnimPoses>();
    posesLooked_ = true;
  }
  if (poses_ && playing_)
    poses_->Queue(*this);
  else
    WritePose();  // the state's last pose, or an engine without the pass: now
}

void Animator::WritePose() {
  if (!posePending_ || current_ < 0) return;
  posePending_ = false;
  const AnimClip& clip = (*clips_)[static_cast<std::size_t>(current_)];
  Apply(clip, StateTime(clip, poseTime_), poseTracks_);
}

void Animator::Apply(const AnimClip& clip, float t, const std::vector<std::size_t>& tracks) {
  for (const std::size_t i : tracks) {
    Bound& b = bound_[i];
    Object* target = b.target.get();
    if (!target) continue;
    Transform& tr = target->transform();
    if (b.heldStamp == tr.changeStamp()) continue;
    const AnimTrack& track = clip.tracks[i];
    switch (track.property) {
      case AnimProperty::LocalPosition:
        Put(tr.localPosition, glm::vec3(track.ValueAt(t, b.cursor)));
        break;
      case AnimProperty::LocalRotation:
        Put(tr.localRotation, track.RotationAt(t, b.cursor));
        break;
      case AnimProperty::LocalScale:
        Put(tr.localScale, glm::vec3(track.ValueAt(t, b.cursor)));
        break;
      case AnimProperty::Alpha:
        if (auto* g = target->GetComponent<Graphic>()) g->color.a = track.ValueAt(t, b.cursor).x;
        break;
      case AnimProperty::Color:
        if (auto* g = target->GetComponent<Graphic>()) g->color = track.ValueAt(t, b.cursor);
        break;
    }
    if (b.fixed && IsTransformProperty(track.property)) b.heldStamp = tr.changeStamp();
  }
}

void Animator::Describe(TypeInfo<Animator>& t) {
  t.field("states", &Animator::states);
  t.field("defaultState", &Animator::defaultState);
  t.field("speed", &Animator::speed);
  t.op("Play", &Animator::Play);
}

BUSGAME_REGISTER(Animator)

}  // namespace engine
