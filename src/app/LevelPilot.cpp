/*
 * Plays one level by polling it after each frame. Early steps retry Attach until the level is
 * placed; it then looks up the controls and the route once and sets up the watches. From there a
 * step first turns changes into events, then handles a result panel if one shows, and otherwise
 * presses what can be pressed and drives. Drive merges the speed limits of route, stops and
 * traffic into pedal and wheel commands. The held flags mirror the real input, so hidden or
 * disabled controls have to clear them.
 */
#include "app/LevelPilot.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "app/FeedHands.h"
#include "app/SceneSearch.h"
#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/Level_Manager.h"
#include "gameplay/SavedProgress.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/LiveList.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "platform/traffic/TrafficRoot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/OnScreenInput.h"
#include "route/Bus_ContollerScript.h"
#include "route/CutScenemanager.h"
#include "route/PassengerDrop.h"

using engine::Object;

namespace {

constexpr float kStopSpeed = 3.5f;     // m/s when the bus reaches a stop
constexpr float kFrontReach = 10.0f;   // m from the rear axle to just past the front bumper
constexpr double kStuckSeconds = 4.0;  // held throttle without moving before backing off
constexpr double kReverseSeconds = 2.0;
constexpr float kTrafficGap = 4.0f;      // m kept to a traffic car ahead
constexpr float kTrafficBraking = 2.0f;  // m/s^2 planned when slowing for one
constexpr float kTrafficLook = 40.0f;    // m ahead of the front where cars count

const char* const kStopTags[] = {"Pickup", "Drop", "Passenger", "Complete___"};

bool IsStopTag(const std::string& tag) {
  return std::find(std::begin(kStopTags), std::end(kStopTags), tag) != std::end(kStopTags);
}

// A probe of the scene that treats a missing piece as "not so".
bool Safe(const std::function<bool()>& probe) {
  try {
    return probe();
  } catch (const std::exception&) {
    return false;
  }
}

glm::vec2 Ground(const glm::vec3& v) {
  return {v.x, v.z};
}

// The boarding group of the selection state's mode and level.
Object* Group() {
  Bus_ContollerScript* bus = Bus_ContollerScript::Instance.get();
  // Groups lie in one flat list, five levels to a mode, with both numbers counted from 1: mode 2
  // level 3 gives 5 * 1 + 2 = 7. A mode of 0 gives a negative index, which the range check turns
  // into null.
  const int k = 5 * (Menu_Manager::mode - 1) + (Menu_Manager::levelNo - 1);
  if (!bus || k < 0 || k >= bus->PassengerPickUp.size()) return nullptr;
  return bus->PassengerPickUp[k].get();
}

}  // namespace

LevelPilot::LevelPilot(engine::Engine& engine, Options options)
    : engine_(engine),
      options_(options),
      ownHands_(options.hands ? nullptr : std::make_unique<FeedHands>()),
      hands_(options.hands ? options.hands : ownHands_.get()) {}

// A player who stops playing takes their hands off the keys and the pointer.
LevelPilot::~LevelPilot() {
  // Hands passed in through Options are left as they are; only the pilot's own are let go here.
  if (ownHands_) ownHands_->LetGoOfEverything();
}

void LevelPilot::Record(const std::string& what) {
  events_.push_back({engine::Time::time, what});
  if (options_.logEvents) engine::Log::Info("Autopilot: " + what);
}

// False usually means "not yet", and Act tries again on the next step. A level without a usable
// route is different: it sets attached_ as well as the Failed outcome, so the search and its error
// line are not repeated, and Act stops at the missing follower_ from then on.
bool LevelPilot::Attach() {
  GameManagr_ForBus* game = GameManagr_ForBus::Instance.get();
  Level_Manager* levels = Level_Manager::Instance.get();
  if (!game || !levels) return false;
  const int mode = Menu_Manager::mode, L = Menu_Manager::levelNo;
  auto* list = mode == 1   ? &levels->levels
               : mode == 2 ? &levels->levelsTwo
               : mode == 3 ? &levels->levelsThree
                           : nullptr;
  if (!list || L < 1 || L > list->size()) return false;
  Object* level = (*list)[L - 1].get();
  if (!level || !level->activeSelf()) return false;  // the level manager has not placed it yet
  Object* route = level->Find("AutopilotRoute");
  if (!route || route->childCount() < 2) {
    engine::Log::Error("error: Autopilot: " + level->path() + " has no AutopilotRoute to drive");
    outcome_ = Outcome::Failed;
    attached_ = true;
    return false;
  }
  std::vector<glm::vec2> points;
  for (Object* w : route->children()) points.push_back(Ground(w->transform().position()));
  follower_ = std::make_unique<RouteFollower>(std::move(points));

  close_ = FindButton(*game->ObjectivePanel, "DisableObjective");
  engine_button_ = FindButtonInScene(engine_, "EngineStartCalling");
  door_ = FindButtonInScene(engine_, "DoorOpen");
  next_ = FindButton(*game->levelCompletePanel, "Next");
  menu_ = FindButton(*game->levelFailPanel, "Menu");
  gas_ = FindButton(*game->ControlBtns, "GasDown");
  brake_ = FindButton(*game->ControlBtns, "BrakeDown");
  wheel_ = FindSlider(*game->ControlBtns, "SetSteer");
  input_ = game->gameObject().GetComponent<engine::OnScreenInput>();
  traffic_.clear();
  for (engine::TrafficRoot* t : engine::LiveList<engine::TrafficRoot>::All())
    if (&t->gameObject().engine() == &engine_) traffic_.push_back(t);
  // The balance at the start is the baseline, so that Observe does not report coins already owned
  // as a payment.
  coins_ = engine_.store().GetInt(SavedProgress::coins);

  // What a player sees, as events when each becomes so.
  engine::Ref<GameManagr_ForBus> gm = game;
  // Watches added this way are probed on each step, which answers such as a collider's enabled
  // flag or an animator's state need.
  auto watch = [this](std::string event, std::function<bool()> probe) {
    watches_.push_back({std::move(probe), std::move(event), false});
  };
  // An object's own flag or its first child's.
  auto watchObject = [this](std::string event, std::function<bool()> probe) {
    watches_.push_back({std::move(probe), std::move(event), false, true});
  };
  ForEachObject(*level, [&](Object& o) {
    // The probes run long after this visit has returned, so they capture this Ref by value and not
    // the reference o.
    engine::Ref<Object> v = &o;
    if (o.GetComponent<CutScenemanager>() && o.childCount() > 0)
      watchObject("cut scene", [v] { return v->GetChild(0).activeSelf(); });
    const std::string& tag = o.tag();
    if (IsStopTag(tag)) {
      // Stored as a distance along the route for the rear axle: a volume projected at 60 m gets s
      // = 50. The volume's active flag serves twice, as going inactive records the stop event and
      // also takes the stop out of Drive's slow points.
      stops_.push_back({v, follower_->Project(Ground(o.transform().position())) - kFrontReach});
      watchObject("stop " + tag, [v] { return !v->activeSelf(); });
    } else if (tag == "CheckPoint") {
      watchObject("checkpoint", [v] { return !v->activeSelf(); });
    } else if (tag == "Comfortable" || tag == "SeatBelt" || tag == "PilotVoice") {
      watchObject("voice " + tag, [v] { return !v->activeSelf(); });
    } else if (tag == "StreetLight") {
      watch("street light knocked over",
            [v] { return !v->RequireComponent<engine::BoxCollider>().enabled(); });
    } else if (tag == "Zoo_Door") {
      watch("gate opens", [v] {
        return v->RequireComponent<engine::Animator>().GetCurrentState() == "ZooDoorOpen";
      });
    } else if (tag == "MidCutScene" && o.childCount() > 0) {
      watchObject("mid-route cut scene", [v] { return v->GetChild(0).activeSelf(); });
    }
  });
  watch("objective", [gm] { return gm->ObjectivePanel->activeSelf(); });
  watch("boarding", [] { return Group() && Group()->activeSelf(); });
  watch("boarding at the passenger stop", [] {
    Bus_ContollerScript* bus = Bus_ContollerScript::Instance.get();
    return bus && bus->Passengers2[0]->activeSelf();
  });
  watch("alighting", [] {
    Object* g = Group();
    return g && g->childCount() > 0 && g->GetChild(0).RequireComponent<PassengerDrop>().enabled();
  });
  watch("driving", [gm] {
    return gm->ControlBtns->activeSelf() &&
           gm->gameObject().RequireComponent<engine::OnScreenInput>().enabled();
  });
  watch("level complete", [gm] { return gm->levelCompletePanel->activeSelf(); });
  watch("level failed", [gm] { return gm->levelFailPanel->activeSelf(); });
  // Start from what the screen shows once the level is placed (the cut scene has taken it).
  for (Watch& w : watches_) w.last = Safe(w.probe);
  observedHierarchy_ = Object::HierarchyClock();
  attached_ = true;
  Record("mode " + std::to_string(mode) + " level " + std::to_string(L));
  return true;
}

// Records an event only when a probe turns from false to true, so a state that lasts is logged
// once, and one that ends and returns is logged again. A probe that throws counts as false.
void LevelPilot::Observe() {
  const bool hierarchyMoved = observedHierarchy_ != Object::HierarchyClock();
  observedHierarchy_ = Object::HierarchyClock();
  for (Watch& w : watches_) {
    if (w.hierarchyOnly && !hierarchyMoved) continue;
    const bool now = Safe(w.probe);
    if (now && !w.last) Record(w.event);
    w.last = now;
  }
  static const std::string kCoins = SavedProgress::coins;
  const int coins = engine_.store().GetInt(kCoins);
  if (coins != coins_) {
    // The difference is signed: 2000 to 3500 is logged as 1500, and a drop in the balance as a
    // negative amount.
    Record("paid " + std::to_string(coins - coins_) + " coins");
    coins_ = coins;
  }
}

// The wait runs on real time, so it does not depend on the game's time scale. With a reaction time
// of 0.5 s, a button first pressable at 10.0 is clicked on the first step at 10.5 or later, and
// any step where it cannot be pressed restarts the wait. The event is recorded before the click,
// ahead of whatever the click sets off. A button that stays pressable is clicked again after
// another full wait, which is why the result panels also check leaving_.
bool LevelPilot::PressWhenShown(engine::Button* button, double& shownSince,
                                const std::function<std::string()>& event) {
  if (!button || !hands_->CanPress(*button)) {
    shownSince = -1;
    return false;
  }
  const double now = engine::Time::realtimeSinceStartup;
  if (shownSince < 0) shownSince = now;
  if (now - shownSince < options_.reactionSeconds) return false;
  shownSince = -1;
  Record(event());
  hands_->Click(*button);
  return true;
}

// EndFrame runs even when Act returned early. With hands passed in, it is not called here.
void LevelPilot::Step() {
  Act();
  if (ownHands_) ownHands_->EndFrame();
}

void LevelPilot::Act() {
  if (!attached_ && !Attach()) return;
  if (!follower_) return;
  Observe();
  GameManagr_ForBus* game = GameManagr_ForBus::Instance.get();
  if (!game) return;
  if (game->levelCompletePanel->activeSelf()) {
    outcome_ = Outcome::Complete;
    // The pedals are let go before the panel's button is pressed, and the return below keeps Drive
    // from taking them again.
    ReleaseControls();
    if (options_.pressNext && !leaving_ &&
        PressWhenShown(next_.get(), resultSeen_, [] { return "next"; }))
      leaving_ = true;
    return;
  }
  if (game->levelFailPanel->activeSelf()) {
    outcome_ = Outcome::Failed;
    ReleaseControls();
    if (options_.pressMenu && !leaving_ &&
        PressWhenShown(menu_.get(), resultSeen_, [] { return "menu"; }))
      leaving_ = true;
    return;
  }
  PressWhenShown(close_.get(), closeSeen_, [] { return "objective closed"; });
  PressWhenShown(engine_button_.get(), engineSeen_, [] { return "engine started"; });
  if (PressWhenShown(door_.get(), doorSeen_,
                     [this] { return "door " + std::to_string(doorPresses_ + 1); }))
    ++doorPresses_;
  Drive();
}

// Calls the hands only on a change, so repeating the same command each step costs nothing. The
// held flag is first checked against the button itself; if the press was lost, a command to hold
// starts a new one instead of being taken as already done.
void LevelPilot::SetPedal(engine::Button* pedal, bool down, bool& held) {
  if (!pedal) return;
  held = held && pedal->isPressed();  // hiding the pedal ended its hold
  if (down && !held) {
    hands_->Hold(*pedal, true);
    held = true;
  } else if (!down && held) {
    hands_->Hold(*pedal, false);
    held = false;
  }
}

void LevelPilot::ReleaseControls() {
  SetPedal(gas_.get(), false, gasHeld_);
  SetPedal(brake_.get(), false, brakeHeld_);
  // Time without control, as in a cut scene, must not count as being stuck when driving resumes.
  stuckSince_ = -1;
}

// Measures bumper to bumper along the bus's heading: centres 20 m apart with half lengths of 6 and
// 2 leave 12 m. Returns the largest float when no car counts, so callers need no special case for
// an empty road.
float LevelPilot::TrafficRoom(const Object& bus) {
  const engine::TrafficRoot::Footprint me = engine::TrafficRoot::FootprintOf(bus);
  float room = std::numeric_limits<float>::max();
  for (const auto& t : traffic_) {
    if (!t || !t->isActiveAndEnabled()) continue;
    t->DrivingPrints(carPrints_);
    for (const engine::TrafficRoot::Footprint& other : carPrints_) {
      if (glm::dot(other.forward, me.forward) < 0.3f) continue;  // crossing or oncoming
      const glm::vec2 between = other.centre - me.centre;
      const float ahead = glm::dot(between, me.forward) - me.halfLength - other.halfLength;
      const float side = std::abs(glm::dot(between, me.right));
      // A car overlapping the front by less than 1 m still counts, and the 0.8 m added to the half
      // widths keeps cars slightly beside the bus's path in view.
      if (ahead > -1.0f && ahead < kTrafficLook && side < me.halfWidth + other.halfWidth + 0.8f)
        room = std::min(room, ahead);
    }
  }
  return room;
}

void LevelPilot::Drive() {
  Bus_ContollerScript* controller = Bus_ContollerScript::Instance.get();
  GameManagr_ForBus* game = GameManagr_ForBus::Instance.get();
  engine::OnScreenInput* input = input_.get();
  if (!controller || !game || !input || !controller->Player) {
    ReleaseControls();
    return;
  }
  Object& bus = *controller->Player;
  auto* body = bus.GetComponent<engine::Rigidbody>();
  auto* car = bus.GetComponent<engine::CarController>();
  const bool canDrive = input->isActiveAndEnabled() && game->ControlBtns->activeInHierarchy() &&
                        bus.activeInHierarchy() && body && car && !body->isKinematic;
  if (!canDrive) {
    ReleaseControls();
    return;
  }
  // The input drops every held button when it is switched off; hold them again from scratch.
  if (gasHeld_ && !input->gasHeld()) gasHeld_ = false;
  if (brakeHeld_ && !input->brakeHeld()) brakeHeld_ = false;

  std::vector<RouteFollower::SlowPoint>& slow = slowPoints_;
  slow.clear();
  for (const Stop& stop : stops_)
    if (stop.volume && stop.volume->activeSelf()) slow.push_back({stop.s, kStopSpeed});
  const float speed = car->forwardSpeedKmh() / 3.6f;
  const RouteFollower::Command c = follower_->Update(
      Ground(bus.transform().position()), Ground(bus.transform().forward()), speed, slow);

  // Behind a traffic car: room to stop kTrafficGap short of it, braking early and firmly.
  const float room = TrafficRoom(bus) - kTrafficGap;
  // The highest speed from which the planned braking still stops within the room, v = sqrt(2 * a *
  // d): 9 m gives sqrt(2 * 2 * 9) = 6 m/s. Inside the gap the room is clamped to 0 and so is the
  // speed. With no car the product becomes infinite, and the min below keeps the route's speed.
  const float behindTraffic = std::sqrt(2.0f * kTrafficBraking * std::max(0.0f, room));
  const bool traffic = behindTraffic < c.wantedSpeed;
  const float wanted = std::min(c.wantedSpeed, behindTraffic);

  const double now = engine::Time::time;
  // The thresholds leave a band for coasting, so the pedals do not alternate around the target.
  // For a wanted 10 m/s, gas goes on below 9.7; the brake goes on above 11.5 for the route, but
  // already above 10.3 behind a car.
  bool gas = speed < wanted - 0.3f;
  // Only above walking pace when slowing for the route; down to a crawl behind a car (the brake
  // pedal reverses below 1 km/h).
  bool brake =
      traffic ? speed > wanted + 0.3f && speed > 0.35f : speed > wanted + 1.5f && speed > 1.0f;
  float steer = c.steer;
  // Held against something (a fallen pole, a kerb): back off for a moment, wheel turned the
  // other way, then try again.
  if (gas && std::abs(speed) < 0.3f) {
    // The timer runs only while gas is wanted and the bus stands. Waiting behind a stopped car
    // wants no speed, hence no gas, and clears it. With gas wanted from 100 s and no movement,
    // backing off starts just after 104 s and lasts 2 s.
    if (stuckSince_ < 0) stuckSince_ = now;
    if (now - stuckSince_ > kStuckSeconds) {
      reverseUntil_ = now + kReverseSeconds;
      stuckSince_ = -1;
    }
  } else {
    stuckSince_ = -1;
  }
  // Comes after the normal choice so that it overrides it, traffic included, from the very step in
  // which the bus was found stuck.
  if (now < reverseUntil_) {
    gas = false;
    brake = true;  // the brake pedal drives backwards once the bus stands
    steer = -steer;
  }
  if (wheel_) hands_->Steer(*wheel_, steer);
  SetPedal(brake_.get(), brake, brakeHeld_);
  SetPedal(gas_.get(), gas, gasHeld_);
}
