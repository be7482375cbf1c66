#pragma once
// LevelPilot: the autopilot's level half. It plays the level of the loaded gameplay scene like a
// player, through what the screen offers and nothing else: it closes the objective panel,
// presses the engine and door buttons when they show, drives the level's route with the pedal
// buttons and the steering wheel, and (when asked to) leaves through the result panel: "Next"
// when the level is complete, "Menu" when it failed. Every press goes through the input feed
// (FeedHands: the pointer and the pedals' keys, as a player's would), so a --record of its run
// replays to the same game. Buttons are found by what they call (the
// operation their bindings name), so the pilot needs nothing of the scene but the level objects of
// the level manager, each with a child "AutopilotRoute" whose children are the route's waypoints in
// driving order.
//
// It also writes what a player sees as the level's timeline: "Autopilot: ..." log lines, also
// kept in events() — the cut scene, the objective, the engine, each route event (checkpoints,
// voice lines, gates, street lights, mid-route cut scene, stops), boarding and alighting, the
// result panel and the payment.
//
// Call Step() after every engine frame. One pilot serves one load of the gameplay scene: it
// takes hold of the level once the level manager has placed the bus.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FeedHands.h"
#include "app/PilotHands.h"
#include "app/RouteFollower.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/traffic/TrafficRoot.h"

namespace engine {
class Button;
class Engine;
class OnScreenInput;
class Slider;
}  // namespace engine

class LevelPilot {
 public:
  struct Event {
    double time;  // game time
    std::string what;
  };
  enum class Outcome { Playing, Complete, Failed };
  struct Options {
    bool pressNext = false;        // press "Next" on the level-complete panel
    bool pressMenu = false;        // press "Menu" on the level-failed panel
    double reactionSeconds = 0.5;  // real seconds between a button showing and the press
    PilotHands* hands = nullptr;   // how it works the controls; null: its own FeedHands
    bool logEvents = true;         // write the timeline's "Autopilot: ..." lines
  };

  explicit LevelPilot(engine::Engine& engine, Options options);
  explicit LevelPilot(engine::Engine& engine) : LevelPilot(engine, Options{}) {}
  ~LevelPilot();

  void Step();

  Outcome outcome() const { return outcome_; }
  // "Next" (complete) or "Menu" (failed) was pressed on the result panel: the scene is being
  // left.
  bool leaving() const { return leaving_; }
  bool attached() const { return attached_; }
  const std::vector<Event>& events() const { return events_; }

 private:
  struct Watch {
    std::function<bool()> probe;
    std::string event;
    bool last = false;
    // Its answer can change only with Object::HierarchyClock (an object's active flag, its
    // children, the object destroyed): looked at again only when that clock moved.
    bool hierarchyOnly = false;
  };
  struct Stop {
    engine::Ref<engine::Object> volume;
    float s;  // where the bus's rear axle is when its front reaches the volume
  };

  // One step's looking and acting (Step, before the own hands' end of frame).
  void Act();
  bool Attach();
  void Record(const std::string& what);
  void Observe();
  // Presses a button once it can take a press for the reaction time, recording event() (named
  // only then); true when pressed now.
  bool PressWhenShown(engine::Button* button, double& shownSince,
                      const std::function<std::string()>& event);
  void Drive();
  void ReleaseControls();
  // Metres of road ahead of the bus's front up to the nearest traffic car going its way.
  float TrafficRoom(const engine::Object& bus);
  void SetPedal(engine::Button* pedal, bool down, bool& held);

  engine::Engine& engine_;
  Options options_;
  std::unique_ptr<FeedHands> ownHands_;  // its own hands on the input feed, when none were given
  PilotHands* hands_;
  Outcome outcome_ = Outcome::Playing;
  bool attached_ = false;
  bool leaving_ = false;
  std::vector<Event> events_;
  std::vector<Watch> watches_;
  std::uint64_t observedHierarchy_ = 0;  // Object::HierarchyClock at the last look
  std::vector<Stop> stops_;
  std::vector<RouteFollower::SlowPoint> slowPoints_;  // Drive's, kept for its capacity
  int coins_ = 0;

  engine::Ref<engine::Button> close_, engine_button_, door_, next_, menu_, gas_, brake_;
  engine::Ref<engine::Slider> wheel_;
  engine::Ref<engine::OnScreenInput> input_;
  std::vector<engine::Ref<engine::TrafficRoot>> traffic_;
  std::vector<engine::TrafficRoot::Footprint> carPrints_;  // TrafficRoom's, kept for its capacity
  std::unique_ptr<RouteFollower> follower_;
  double closeSeen_ = -1, engineSeen_ = -1, doorSeen_ = -1, resultSeen_ = -1;
  int doorPresses_ = 0;
  bool gasHeld_ = false, brakeHeld_ = false;
  double stuckSince_ = -1, reverseUntil_ = -1;
};
