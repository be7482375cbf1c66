/*
 * Builds a drivable bus level in code and records what changes in it, frame by frame. The
 * constructor sets the menu's choices, then builds the level flow, then the bus, which needs the
 * loader from the step before. Every stepping method ends in Frames, which samples the timeline
 * after each single frame, so probes registered by the Watch methods turn into timed "name=value"
 * events. DriveInto and DriveOutOf place the bus directly and step until a volume has reported it.
 */
#include "support/RouteScene.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "ads/AdsController.h"
#include "frontend/Menu_Manager.h"
#include "gameplay/Bus_Load.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/music/MusicPlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/OnScreenInput.h"
#include "route/Bus_ContollerScript.h"
#include "support/LevelFlowRig.h"

using engine::Object;

namespace testing_support {

namespace {

std::string Flag(bool on) {
  return on ? "1" : "0";
}

// Two decimals, so changes below that leave no event: a volume going from 0.501 to 0.504 reads
// "0.50" both times.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Positive degrees turn +Z toward +X, so 90 faces along +X.
glm::quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Copies of a template made by Instantiate: roots named like it, other than the template.
int CopiesOf(const engine::Engine& e, const Object& original) {
  int n = 0;
  // rfind from position 0 is a prefix test, so a root whose name merely begins like the template's
  // counts too. Children are not searched.
  for (Object* root : e.roots())
    if (root != &original && root->name().rfind(original.name(), 0) == 0) ++n;
  return n;
}

// The keys hold the scale at 1 throughout, so a state runs for its second without changing
// anything a test measures.
constexpr const char* kGateStates = R"([
  {"name": "ZooDoorOpen", "duration": 1.0, "tracks": [
    {"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [1, 1, 1]]]}]},
  {"name": "ZooDoorClose", "duration": 1.0, "tracks": [
    {"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [1, 1, 1]]]}]}])";
constexpr const char* kDoorStates = R"([
  {"name": "DoorOpen", "duration": 1.0, "tracks": [
    {"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [1, 1, 1]]]}]}])";

// "<state> #<n>": the current state and how many Plays were seen so far. A Play leaves the
// state's time at 0 for its frame, so a restart of the same state counts too.
std::function<std::string()> AnimatorPlays(engine::Ref<engine::Animator> animator) {
  // Shared, because a std::function may be copied and each copy must carry on the same count.
  auto plays = std::make_shared<int>(0);
  return [animator, plays] {
    const std::string state = animator->GetCurrentState();
    if (state.empty()) return std::string();
    // Reading has a side effect, so this probe must be read once a frame: a second read while the
    // time is still 0 would count the same Play twice.
    if (animator->time() == 0.0) ++*plays;
    return state + " #" + std::to_string(*plays);
  };
}

}  // namespace

// ---- Timeline ----

void Timeline::Watch(const std::string& name, std::function<std::string()> probe) {
  Probe p{name, std::move(probe), ""};
  // The first reading is the baseline and makes no event. A flag that is 1 when its watch begins
  // is recorded only once it reads something else.
  p.last = p.read();
  probes_.push_back(std::move(p));
}

void Timeline::Sample() {
  for (Probe& p : probes_) {
    // Compares whole samples: a value that goes from 0 to 1 and back between two samples leaves no
    // event. Events of one sample share its time and follow the order of the Watch calls.
    std::string now = p.read();
    if (now == p.last) continue;
    p.last = now;
    events_.push_back({engine::Time::time, p.name + "=" + now});
  }
}

std::vector<std::string> Timeline::At(double t, double step) const {
  std::vector<std::string> out;
  // Takes a window of half a step to each side, so rounding in the summed frame times does not
  // lose an event. With a step of 0.02, t = 1.00 takes times between 0.99 and 1.01.
  for (const Event& e : events_)
    if (std::abs(e.time - t) < step / 2) out.push_back(e.what);
  return out;
}

std::vector<std::string> Timeline::Between(double t, double until) const {
  std::vector<std::string> out;
  // The start is excluded and the end included, so adjoining spans do not share an event: one at
  // 2.0 belongs to Between(1, 2) and not to Between(2, 3). The 1e-9 absorbs floating-point
  // rounding.
  for (const Event& e : events_)
    if (e.time > t + 1e-9 && e.time <= until + 1e-9) out.push_back(e.what);
  return out;
}

double Timeline::FirstTime(const std::string& what, double after) const {
  // Events are appended as time advances, so the first match is the earliest. One exactly at
  // `after` does not count, which lets a caller pass the last result to find the next; -1 means
  // there is none.
  for (const Event& e : events_)
    if (e.time > after + 1e-9 && e.what == what) return e.time;
  return -1.0;
}

// ---- RouteScene ----

RouteScene::RouteScene(World& w, int mode, int levelNo) : world(w) {
  // These are statics that outlast a scene, so all three are set afresh before any object of this
  // one is made.
  Menu_Manager::mode = mode;
  Menu_Manager::levelNo = levelNo;
  Menu_Manager::carNumber = 1;
  BuildLevelFlow();
  BuildBus();
}

Object& RouteScene::Make(const std::string& name, Object* parent, bool active) {
  Object& o = world.Create(name, parent);
  o.SetActive(active);
  return o;
}

engine::AudioSource& RouteScene::Sound(const std::string& name) {
  return Make(name).AddComponent<engine::AudioSource>();
}

void RouteScene::BuildLevelFlow() {
  Object& adsRoot = Make("Ads");
  auto& ads = adsRoot.AddComponent<AdsController>();
  ads._LoadingAdStuff._Timer_Panel = &Make("TimerPanel", &adsRoot);

  // Only a local: the objects stay in the engine's scene, so the pointers copied out remain good
  // after the rig is gone.
  LevelFlowRig flow(world.engine());
  level = flow.level;
  input = flow.input;
  dashboard = flow.dashboard;
  music = flow.music;
  loader = flow.loader;
  drivingCamera = flow.drivingCamera;
  GameManagr_ForBus& gm = *level;
  Object& messageRoot = Make("Messages", flow.canvas);
  // Message i has the same index in `messages` and in the level controller's array, which the
  // "message i" probes depend on.
  for (int i = 0; i < 7; ++i) {
    messages.push_back(&Make("Message" + std::to_string(i), &messageRoot, false));
    gm.All_Messages.push_back(messages.back());
  }
  gm.DoorbtnSound = &Sound("DoorbtnSound");
  gm.DoorMusic = &Sound("DoorMusic");
  gm.StartEngineMessage = &Sound("StartEngineMessage");
  gm.horn = &Sound("horn");
  gm.Brake_Thus = &Sound("Brake_Thus");

  Object& road = Make("Road");
  // The box is 1 m thick, so a centre at -0.5 puts the road's surface at y = 0, the height at
  // which DriveInto and DriveOutOf place the bus.
  road.transform().localPosition = {0.0f, -0.5f, 0.0f};
  road.AddComponent<engine::BoxCollider>().size = {2000.0f, 1.0f, 2000.0f};
}

void RouteScene::BuildBus() {
  bus = &Make("Bus");
  loader->Bus_1 = bus;
  body = &bus->AddComponent<engine::Rigidbody>();
  car = &bus->AddComponent<engine::CarController>();
  controller = &bus->AddComponent<Bus_ContollerScript>();
  Object& hull = Make("Body", bus);
  // The tag sits on the child that carries the collider, not on the bus's root.
  hull.SetTag("Player");
  auto& hullBox = hull.AddComponent<engine::BoxCollider>();
  hullBox.size = {2.5f, 2.8f, 12.0f};
  // With the size above, the hull spans z from -5.4 to 6.6 and y from 0.5 to 3.3, which leaves 0.5
  // m between it and the road when the bus's origin is at y = 0.
  hullBox.center = {0.0f, 1.9f, 0.6f};

  Bus_ContollerScript& c = *controller;
  c.Player = bus;
  Object& door = Make("Door", bus);
  doorAnimator = &door.AddComponent<engine::Animator>();
  doorAnimator->states = kDoorStates;
  c.Door = &door;
  // Both passenger cameras start inactive, so their probes begin at 0. PassengerStops later adds
  // animators to these same objects.
  c.PassengerCam = &Make("PassengerCam", nullptr, false);
  c.PassengerCam->AddComponent<engine::Camera>();
  c.PassengerCam2 = &Make("PassengerCam2", nullptr, false);
  c.PassengerCam2->AddComponent<engine::Camera>();
  c.FinishParticles = &Make("FinishParticles", nullptr, false);
  c.BusArrivedMessage = &Sound("BusArrivedMessage");
  c.AskingServicesMessage = &Sound("AskingServicesMessage");
  c.Hit_Sound = &Sound("Hit_Sound");
  c.ComfortbleVoice = &Sound("ComfortbleVoice");
  c.SeatbeltVoice = &Sound("SeatbeltVoice");
  c.WelcomePassengerVoice = &Sound("WelcomePassengerVoice");
  c.DropVoice = &Sound("DropVoice");
  c.PilotMsgVoice = &Sound("PilotMsgVoice");
  // WatchCommon reads entry 0 of both lists, so each needs at least this one object.
  c.Passengers2.push_back(&Make("Passengers2", nullptr, false));
  c.DummyPassenger2.push_back(&Make("DummyPassenger2"));
  c.Check_PointEffect = &Make("CheckPointEffect", nullptr, false);
  c.Hit_Effect = &Make("HitEffect", nullptr, false);
}

void RouteScene::Start() {
  // One frame passes before the engine is started, so the call meets a level that has already been
  // through the frame loop.
  Frames(1);
  level->EngineStartCalling();
  RunFor(1.0);  // settles on its suspension
}

void RouteScene::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    // Steps singly, because sampling once after n frames would miss whatever came and went in
    // between.
    world.Frames(1);
    timeline.Sample();
  }
}

void RouteScene::RunFor(double seconds) {
  // The loop stops 1e-9 short of this, as frame times summed with rounding could otherwise fall a
  // hair below the end and cost an extra frame.
  const double end = engine::Time::time + seconds;
  while (engine::Time::time < end - 1e-9) Frames(1);
}

bool RouteScene::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
  const double end = engine::Time::time + maxSeconds;
  // The condition is tested before the first frame and again before the time limit. One that
  // already holds takes no frame, and one met in the last frame still returns true.
  while (!pred()) {
    if (engine::Time::time >= end - 1e-9) return false;
    Frames(1);
  }
  return true;
}

namespace {

// Sees the bus's hull report entering and leaving a volume (reports go to the behaviours on
// both objects), without acting on them.
class VolumeWitness : public engine::Behaviour {
 public:
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
  void OnTriggerExit(engine::Collider&) override { ++exits; }
};

VolumeWitness& WitnessOn(Object& volume) {
  // A volume keeps one witness for its life and the counts run on, so callers compare with the
  // count from before their move instead of with zero.
  if (auto* w = volume.GetComponent<VolumeWitness>()) return *w;
  return volume.AddComponent<VolumeWitness>();
}

}  // namespace

double RouteScene::DriveInto(Object& volume) {
  VolumeWitness& witness = WitnessOn(volume);
  const int before = witness.enters;
  glm::vec3 p = volume.transform().position();
  // Only x and z come from the volume; the height is the road's. A street light's object is
  // centred 4.5 m up, yet the bus still arrives on the ground. The bus keeps the way it was
  // facing.
  bus->transform().SetPosition({p.x, 0.0f, p.z});
  // The bus controller may deactivate the volume or switch its collider off inside the report,
  // before the witness on the volume hears of it; that marks the same frame.
  auto* box = volume.GetComponent<engine::BoxCollider>();
  // The volume must have a BoxCollider, since the condition reads it. The wait ends after at most
  // 1 s.
  RunUntil([&] { return witness.enters > before || !volume.activeSelf() || !box->enabled(); }, 1.0);
  return engine::Time::time;
}

double RouteScene::DriveOutOf(Object& volume) {
  VolumeWitness& witness = WitnessOn(volume);
  const int before = witness.exits;
  // The parking place is fixed in the world, 40 m behind the origin, so a volume must not reach
  // there or the bus would still be inside it and no exit would be reported.
  bus->transform().SetPosition({0.0f, 0.0f, -40.0f});
  RunUntil([&] { return witness.exits > before; }, 1.0);
  return engine::Time::time;
}

Object& RouteScene::AddVolume(const std::string& tag, glm::vec3 position, glm::vec3 size) {
  // Street lights draw on the same counter, so no two volumes get the same name, whatever their
  // tags.
  Object& v = Make(tag + "Volume" + std::to_string(++volumes_));
  v.SetTag(tag);
  v.transform().SetPosition(position);
  auto& box = v.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = size;
  // Lifts the box by half its height so that `position` is its base: a 4 m high volume reaches
  // from 0 to 4 m above it.
  box.center = {0.0f, size.y / 2, 0.0f};
  return v;
}

Object& RouteScene::AddStop(const std::string& tag, glm::vec3 position, glm::vec3 markerPosition,
                            float markerYaw) {
  Object& v = AddVolume(tag, position);
  Object& marker = Make("StopMarker", &v);
  // Given in world space although the marker is the volume's child, so it can lie outside the
  // volume. WatchVolume finds it as child 0 by its name.
  marker.transform().SetPosition(markerPosition);
  marker.transform().SetRotation(Yaw(markerYaw));
  return v;
}

Object& RouteScene::AddGate(glm::vec3 position) {
  Object& v = AddVolume("Zoo_Door", position);
  v.AddComponent<engine::Animator>().states = kGateStates;
  return v;
}

Object& RouteScene::AddStreetLight(glm::vec3 position) {
  Object& v = Make("StreetLight" + std::to_string(++volumes_));
  v.SetTag("StreetLight");
  // The pole is 9 m tall and scaled about its centre, so lifting it 4.5 m stands its foot at
  // `position`.
  v.transform().SetPosition(position + glm::vec3(0.0f, 4.5f, 0.0f));
  v.transform().localScale = {0.3f, 9.0f, 0.3f};
  auto& box = v.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {10.0f, 1.0f, 10.0f};  // 3 m by 9 m by 3 m around the pole
  // WatchVolume takes a MeshCollider as the sign of a street light and adds the "light" probes for
  // it.
  v.AddComponent<engine::MeshCollider>();
  auto& lightBody = v.AddComponent<engine::Rigidbody>();
  // Kinematic holds the pole in place; "light falls" reads 1 once this is cleared.
  lightBody.isKinematic = true;
  lightBody.mass = 300.0f;
  return v;
}

Object& RouteScene::AddCutScene(glm::vec3 position) {
  Object& v = AddVolume("MidCutScene", position);
  // The shots are the volume's only children and start inactive, so child i is "shot i" in
  // WatchVolume.
  for (int i = 0; i < 3; ++i)
    Make("Shot" + std::to_string(i), &v, false).AddComponent<engine::Camera>();
  return v;
}

void RouteScene::WatchCommon() {
  // The probes keep references to these two and to the scene itself, so the scene must stay where
  // it is, and its objects alive, for as long as the timeline is sampled.
  GameManagr_ForBus& gm = *level;
  Bus_ContollerScript& c = *controller;
  timeline.Watch("frozen", [this] { return Flag(body->isKinematic); });
  timeline.Watch("engine", [this] { return Flag(car->engineRunning); });
  timeline.Watch("controls shown", [&gm] { return Flag(gm.ControlBtns->activeSelf()); });
  timeline.Watch("controls enabled", [this] { return Flag(input->enabled()); });
  timeline.Watch("dashboard", [this] { return Flag(dashboard->enabled()); });
  timeline.Watch("door button", [&gm] { return Flag(gm.DoorButton->activeSelf()); });
  timeline.Watch("driving camera", [this] { return Flag(drivingCamera->enabled()); });
  timeline.Watch("boarding camera", [&c] { return Flag(c.PassengerCam->activeSelf()); });
  timeline.Watch("alighting camera", [&c] { return Flag(c.PassengerCam2->activeSelf()); });
  timeline.Watch("black", [&gm] { return Flag(gm.BlackImage->activeSelf()); });
  timeline.Watch("music", [this] { return Number(music->volume); });
  timeline.Watch("complete panel", [&gm] { return Flag(gm.levelCompletePanel->activeSelf()); });
  timeline.Watch("fail panel", [&gm] { return Flag(gm.levelFailPanel->activeSelf()); });
  for (int i = 0; i < 7; ++i)
    timeline.Watch("message " + std::to_string(i),
                   [this, i] { return Flag(messages[i]->activeSelf()); });
  // Reports the number of copies present, so a copy going away is an event as much as one
  // appearing.
  timeline.Watch("checkpoint effects", [this, &c] {
    return std::to_string(CopiesOf(world.engine(), *c.Check_PointEffect));
  });
  timeline.Watch("hit effects",
                 [this, &c] { return std::to_string(CopiesOf(world.engine(), *c.Hit_Effect)); });
  timeline.Watch("door", AnimatorPlays(doorAnimator));
  timeline.Watch("boarding group", [&c] { return Flag(c.Passengers2[0]->activeSelf()); });
  timeline.Watch("standing group", [&c] { return Flag(c.DummyPassenger2[0]->activeSelf()); });
  const std::pair<const char*, engine::AudioSource*> voices[] = {
      {"BusArrivedMessage", c.BusArrivedMessage.get()},
      {"AskingServicesMessage", c.AskingServicesMessage.get()},
      {"Hit_Sound", c.Hit_Sound.get()},
      {"ComfortbleVoice", c.ComfortbleVoice.get()},
      {"SeatbeltVoice", c.SeatbeltVoice.get()},
      {"PilotMsgVoice", c.PilotMsgVoice.get()}};
  for (const auto& [name, audio] : voices) {
    engine::AudioSource* source = audio;  // clang 14 cannot capture a structured binding
    timeline.Watch(name, [source] { return std::to_string(source->playSerial()); });
  }
}

void RouteScene::WatchVolume(Object& volume) {
  // The probes run long after this call, so they hold the volume by a Ref of their own. The probe
  // names are fixed: events of two watched volumes would read alike, such as "volume=0".
  engine::Ref<Object> v = &volume;
  timeline.Watch("volume", [v] { return Flag(v->activeSelf()); });
  timeline.Watch("collider",
                 [v] { return Flag(v->GetComponent<engine::BoxCollider>()->enabled()); });
  if (auto* gate = volume.GetComponent<engine::Animator>())
    timeline.Watch("gate", AnimatorPlays(gate));
  if (volume.childCount() > 0 && volume.GetChild(0).name() == "StopMarker") {
    engine::Ref<Object> marker = &volume.GetChild(0);
    timeline.Watch("at marker", [this, marker] {
      const engine::Transform& m = marker->transform();
      const engine::Transform& b = bus->transform();
      // Within 1 mm and about half a degree. The absolute value is needed because q and -q are the
      // same rotation; a dot product of 1 - 1e-5 is the cosine of half the angle between the two,
      // about 0.26 degrees.
      const bool there = glm::length(b.position() - m.position()) < 1e-3f &&
                         std::abs(glm::dot(b.rotation(), m.rotation())) > 1.0f - 1e-5f;
      return Flag(there);
    });
  }
  if (volume.CompareTag("MidCutScene")) {
    // Covers the children present now; a shot added afterwards gets no probe.
    for (int i = 0; i < volume.childCount(); ++i) {
      engine::Ref<Object> shot = &volume.GetChild(i);
      timeline.Watch("shot " + std::to_string(i), [shot] { return Flag(shot->activeSelf()); });
    }
  }
  if (volume.GetComponent<engine::MeshCollider>()) {
    timeline.Watch("light convex",
                   [v] { return Flag(v->GetComponent<engine::MeshCollider>()->convex); });
    // Inverted, so the event reads "light falls=1" when the body stops being kinematic.
    timeline.Watch("light falls",
                   [v] { return Flag(!v->GetComponent<engine::Rigidbody>()->isKinematic); });
  }
}

}  // namespace testing_support
