#pragma once
// A small gameplay scene made in code for the cockpit and route tests: the level flow
// controller with the on-screen input and dashboard on its object, its panels, messages, music
// and cockpit sounds; the bus loader's camera rig with the driving camera; a flat road; and the
// player's bus (root "Bus": Rigidbody, CarController, the bus controller; child "Body": the
// hull's box collider) with its door, boarding and alighting cameras, voices and templates.
// Route volumes are added with the builders below. Start() runs the level's first frame and
// hands the bus to the player as the engine button does, so the bus stands on the road in the
// driving state.
//
// Timeline: a sampler of named probes ("name=value" whenever a value changes), sampled after
// every frame that the scene runs, so a test reads what changed in which frame.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "support/World.h"

class Bus_ContollerScript;
class GameManagr_ForBus;
class Bus_Load;

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
class Camera;
class CarController;
class Dashboard;
class MusicPlayer;
class Object;
class OnScreenInput;
class Rigidbody;
}  // namespace engine

namespace testing_support {

class Timeline {
 public:
  struct Event {
    double time;
    std::string what;  // "name=value"
  };

  void Watch(const std::string& name, std::function<std::string()> probe);
  // Records every probe whose value differs from its last sample.
  void Sample();
  const std::vector<Event>& events() const { return events_; }
  // What changed in the frame whose game time is t (within half a frame step).
  std::vector<std::string> At(double t, double step) const;
  // What changed after game time t (exclusive), up to and including `until`.
  std::vector<std::string> Between(double t, double until) const;
  // The game time of the first change to exactly `what` after `after`; -1 when none.
  double FirstTime(const std::string& what, double after = -1.0) const;

 private:
  struct Probe {
    std::string name;
    std::function<std::string()> read;
    std::string last;
  };
  std::vector<Probe> probes_;
  std::vector<Event> events_;
};

class RouteScene {
 public:
  // Builds the scene for the selection state (mode, level); no frame has run.
  RouteScene(World& world, int mode, int level);

  // The level's first frame, then the engine button's hand-over; the bus settles on the road.
  void Start();
  // Runs frames and samples the timeline after each.
  void Frames(int n = 1);
  void RunFor(double seconds);
  // Frames until pred() holds (sampling each); false after maxSeconds of game time.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 60);

  // Moves the bus (a teleport of its body at the next fixed step) and runs frames until the
  // physics reports it entering `volume`; returns the game time of that frame.
  double DriveInto(engine::Object& volume);
  // Moves the bus back to the road behind every volume and runs until the physics reports it
  // leaving `volume`; returns the game time of that frame.
  double DriveOutOf(engine::Object& volume);

  // Route volumes, trigger boxes standing on the road. `size` in metres.
  engine::Object& AddVolume(const std::string& tag, glm::vec3 position,
                            glm::vec3 size = {8.0f, 4.0f, 2.0f});
  // A stop volume with its marker (child 0) at markerPosition, turned markerYaw degrees.
  engine::Object& AddStop(const std::string& tag, glm::vec3 position, glm::vec3 markerPosition,
                          float markerYaw);
  // A gate with an animator holding "ZooDoorOpen" and "ZooDoorClose".
  engine::Object& AddGate(glm::vec3 position);
  // A street light: a 9 m pole of 300 kg (a non-convex mesh on a kinematic body) inside a
  // trigger box.
  engine::Object& AddStreetLight(glm::vec3 position);
  // A mid-route cut-scene volume with three cut-scene objects (children 0 to 2), inactive.
  engine::Object& AddCutScene(glm::vec3 position);

  // Watches the common state: bus, controls, cameras, black image, door button, music, voices,
  // panels, spawned effects. Names: "frozen", "engine", "controls shown", "controls enabled",
  // "dashboard", "door button", "driving camera", "boarding camera", "alighting camera",
  // "black", "music", "complete panel", "fail panel", "message <i>", "effects", and for each
  // voice its field name with the number of times it was played.
  void WatchCommon();
  // Watches a volume as "volume" (active) and "collider" (its box collider enabled), and
  // "at marker" (the bus stands on its child 0) for stop volumes, "shot <i>" (child i active)
  // for cut-scene volumes, "gate" for gates, "light convex" and "light falls" for street lights.
  void WatchVolume(engine::Object& volume);

  World& world;
  Timeline timeline;

  GameManagr_ForBus* level = nullptr;
  Bus_ContollerScript* controller = nullptr;
  Bus_Load* loader = nullptr;
  engine::OnScreenInput* input = nullptr;
  engine::Dashboard* dashboard = nullptr;
  engine::MusicPlayer* music = nullptr;
  engine::Camera* drivingCamera = nullptr;
  engine::Object* bus = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::CarController* car = nullptr;
  engine::Animator* doorAnimator = nullptr;
  std::vector<engine::Object*> messages;
  engine::Object* effectsRoot = nullptr;  // the templates live under it, inactive

 private:
  engine::Object& Make(const std::string& name, engine::Object* parent = nullptr,
                       bool active = true);
  engine::AudioSource& Sound(const std::string& name);
  void BuildLevelFlow();
  void BuildBus();
  int volumes_ = 0;
};

}  // namespace testing_support
