/*
 * Turns the running game into one ChaosSnapshot per Take: saved values, ad state, logged errors
 * and, in the gameplay scene, what the player can do and what the bus is doing. When a new game
 * manager appears, Attach looks up its buttons, cut scenes and guides once, and Observe then reads
 * them each time. A log sink gathers errors between calls, and Take hands them over and empties
 * the list. The level start number and the ended flag last from one Take to the next.
 */
#include "app/ChaosObserver.h"

#include <cmath>
#include <cstdio>

#include "ads/AdsController.h"
#include "ads/MainAdsManager.h"
#include "app/FeedHands.h"
#include "app/SceneSearch.h"
#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/SavedProgress.h"
#include "platform/app/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/OnScreenInput.h"
#include "route/Bus_ContollerScript.h"
#include "route/CutScenemanager.h"
#include "route/RouteGuide.h"

namespace {

constexpr float kSlope = 0.035f;  // the bus's nose this far up or down (about 2 degrees)
// The bus's up axis at least this far up (tilted less than about 45 degrees): on its wheels.
constexpr float kOnItsWheels = 0.7f;
const char* const kVolumeTags[] = {"Pickup",      "Drop",        "Passenger",
                                   "Complete___", "MidCutScene", "hurdle"};

bool Shown(const engine::Ref<engine::Button>& b) {
  return b && b->gameObject().activeInHierarchy();
}

// The player holds this control: its hotkey is down, or the pointer is down over it.
bool PlayerHolds(const engine::Ref<engine::Button>& b) {
  // A hidden control counts as not held, even while its hotkey is down.
  if (!Shown(b)) return false;
  if (engine::Input::GetKey(engine::KeyBindings::Current().Resolve(b->hotkey))) return true;
  if (!engine::Input::GetMouseButton(0)) return false;
  const auto rect = engine::UiLayout::ScreenRect(b->gameObject(), engine::Screen::size());
  return rect && rect->Contains(engine::Input::mousePosition());
}

// The bus as a report shows it: whether it is there, its engine, its speed, whether physics
// moves it, where it stands and which way up.
std::string BusState(const engine::Object* bus, const engine::CarController* car,
                     const engine::Rigidbody* body) {
  if (!bus) return "no bus";
  if (!bus->activeInHierarchy()) return "the bus is inactive";
  const glm::vec3 at = bus->transform().position();
  // The height of the bus's up axis: 1 is upright, 0 flat on its side, -1 on its roof. So 0.2
  // reads as on its side and -0.5 as upside down.
  const float up = bus->transform().up().y;
  const char* pose = up > kOnItsWheels ? "on its wheels"
                     : up > -0.3f      ? "on its side"
                                       : "upside down";
  char text[160];
  std::snprintf(text, sizeof text, "bus engine %s, %.2f km/h, %s, at (%.2f, %.2f, %.2f), %s",
                car && car->engineRunning ? "on" : "off", car ? std::abs(car->speedKmh()) : 0.0f,
                body && body->isKinematic ? "frozen" : "free", at.x, at.y, at.z, pose);
  return text;
}

// The route step: the stop the level's guidance leads to next, and the door presses so far.
std::string RouteStep(const std::vector<engine::Ref<RouteGuide>>& guides) {
  std::string next = "none";
  // If several active guides have a stop, the last one in the list is reported.
  for (const auto& g : guides)
    if (g && g->isActiveAndEnabled())
      if (const engine::Object* stop = g->NextStop()) next = stop->tag();
  return "next stop " + next + ", door presses " +
         std::to_string(GameManagr_ForBus::DoorBtnPressCounter);
}

}  // namespace

ChaosObserver::ChaosObserver(engine::Engine& engine) : engine_(engine) {
  sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
    // Matches only at the very start of the line; the word further along does not count.
    if (line.text.rfind("error: ", 0) == 0) errors_.push_back(line.text);
  });
}

ChaosObserver::~ChaosObserver() {
  // The sink captures `this`, so it has to go before the object does.
  engine::Log::RemoveSink(sink_);
}

void ChaosObserver::Attach(GameManagr_ForBus& game) {
  game_ = &game;
  // Each new game manager gets a new number, which is how ChaosEnding tells a restarted level from
  // the one that ended.
  ++levelStart_;
  levelEnded_ = false;
  steps_.clear();
  cutScenes_.clear();
  volumes_.clear();
  guides_.clear();
  auto step = [&](const char* name, engine::Object* root, const char* op) {
    // With a root only that panel is searched, without one the whole scene. A button that is not
    // found is left out of the list, so a panel need not have all three.
    if (engine::Button* b = root ? FindButton(*root, op) : FindButtonInScene(engine_, op))
      steps_.push_back({name, b});
  };
  step("objective OK", game.ObjectivePanel.get(), "DisableObjective");
  step("engine", nullptr, "EngineStartCalling");
  step("door", nullptr, "DoorOpen");
  step("Resume", game.pausePanel.get(), "Resume");
  for (engine::Object* panel : {game.levelCompletePanel.get(), game.levelFailPanel.get()}) {
    step("Next", panel, "Next");
    step("Restart", panel, "Restart");
    step("Menu", panel, "Menu");
  }
  gas_ = FindButton(*game.ControlBtns, "GasDown");
  brake_ = FindButton(*game.ControlBtns, "BrakeDown");
  left_ = FindButton(*game.ControlBtns, "LeftDown");
  right_ = FindButton(*game.ControlBtns, "RightDown");
  for (engine::Object* root : engine_.roots())
    ForEachObject(*root, [&](engine::Object& o) {
      // Objects without children are skipped, because Observe recognises a running cut scene by an
      // active child.
      if (o.GetComponent<CutScenemanager>() && o.childCount() > 0) cutScenes_.emplace_back(&o);
      if (auto* guide = o.GetComponent<RouteGuide>()) guides_.emplace_back(guide);
      for (const char* tag : kVolumeTags)
        if (o.tag() == tag) {
          volumes_.emplace_back(&o);
          if (o.tag() == std::string("MidCutScene") && o.childCount() > 0)
            cutScenes_.emplace_back(&o);
        }
    });
}

ChaosSnapshot ChaosObserver::Take() {
  ChaosSnapshot s;
  s.time = engine::Time::time;
  s.realTime = engine::Time::realtimeSinceStartup;
  s.timeScale = engine::Time::timeScale;
  s.mode = Menu_Manager::mode;
  s.level = Menu_Manager::levelNo;
  engine::KeyValueStore& store = engine_.store();
  s.coins = store.GetInt(SavedProgress::coins);
  s.progress = {store.GetInt(SavedProgress::levels), store.GetInt(SavedProgress::levels1),
                store.GetInt(SavedProgress::levels2)};
  // Packs both keys into one number so that a single comparison notices a change. With keys of 0
  // or 1, going from 1 and 0 to 1 and 1 moves it from 1 to 3.
  const int busKeys = store.GetInt(SavedProgress::Bus_1) + 2 * store.GetInt(SavedProgress::Truck2);
  s.busBought = busKeys != busKeys_;
  busKeys_ = busKeys;
  if (AdsController* ads = AdsController::Instance.get()) {
    s.adCountdownSeconds = ads->_LoadingAdStuff._CountdownTime;
    if (const MainAdsManager* m = ads->_mainAdsManager.get())
      s.rewardedAd = m->isShowingRewarded || m->isShowingRewardedInterstitial;
  }
  // Each error line goes into exactly one snapshot: the swap hands over what came in since the
  // last Take.
  s.errors.swap(errors_);
  errors_.clear();

  GameManagr_ForBus* game = GameManagr_ForBus::Instance.get();
  if (game && engine_.activeScene().name == "Bus_GameScene") {
    // Attach has to come first, or Observe would read the buttons and cut scenes of the previous
    // level.
    if (game != game_.get()) Attach(*game);
    Observe(*game, s);
  }
  // Set outside a level too, where it still holds the last level's number; readers have to look at
  // inLevel as well.
  s.levelStart = levelStart_;
  return s;
}

void ChaosObserver::Observe(GameManagr_ForBus& game, ChaosSnapshot& s) {
  s.inLevel = true;
  // ChaosEnding compares against the text "level complete", so the names here must stay in step
  // with it.
  for (auto [panel, name] : {std::pair{game.pausePanel.get(), "pause"},
                             std::pair{game.levelCompletePanel.get(), "level complete"},
                             std::pair{game.levelFailPanel.get(), "level failed"}})
    if (panel && panel->activeInHierarchy()) s.modals.push_back(name);
  // Once set, the flag holds until the next Attach, even after the panel has closed.
  if (game.levelCompletePanel->activeInHierarchy() || game.levelFailPanel->activeInHierarchy())
    levelEnded_ = true;
  s.levelEnded = levelEnded_;
  s.blackScreen = game.BlackImage && game.BlackImage->activeInHierarchy();
  for (const auto& o : cutScenes_) {
    if (!o || !o->activeInHierarchy()) continue;
    // The parent is known to be active in the hierarchy here, so a child's own flag is enough to
    // tell that it shows.
    for (engine::Object* c : o->children())
      if (c->activeSelf()) s.cutScene = true;
  }

  auto* input = game.gameObject().GetComponent<engine::OnScreenInput>();
  Bus_ContollerScript* controller = Bus_ContollerScript::Instance.get();
  engine::Object* bus = controller && controller->Player ? controller->Player.get() : nullptr;
  auto* car = bus ? bus->GetComponent<engine::CarController>() : nullptr;
  auto* body = bus ? bus->GetComponent<engine::Rigidbody>() : nullptr;
  const bool inputOn = input && input->isActiveAndEnabled();
  // A bus on its side or its roof does not answer the controls, whatever they show.
  s.driving = inputOn && game.ControlBtns->activeInHierarchy() && bus && bus->activeInHierarchy() &&
              car && car->engineRunning && body && !body->isKinematic &&
              bus->transform().up().y > kOnItsWheels;
  std::string covered;  // next-step controls that show but a tap does not reach
  for (const Control& c : steps_) {
    // A control counts as a way to move on only if a tap would reach it. One that shows under
    // something else is listed as covered instead.
    if (c.button && FeedHands::Topmost(c.button->gameObject())) {
      s.stepControls += (s.stepControls.empty() ? "" : ", ") + c.name;
      s.canMoveOn = true;
    } else if (Shown(c.button)) {
      covered += (covered.empty() ? "" : ", ") + c.name;
    }
  }
  if (s.driving) s.canMoveOn = true;
  // The description is put together only when neither a step control nor driving offers a way on.
  if (!s.canMoveOn) {
    std::string panels;
    for (const std::string& m : s.modals) panels += (panels.empty() ? "" : ", ") + m;
    if (game.ObjectivePanel->activeInHierarchy())
      panels += panels.empty() ? "objective" : ", objective";
    s.situation = "panels: " + (panels.empty() ? std::string("none") : panels) +
                  "; controls covered or off: " + (covered.empty() ? "none" : covered) +
                  "; driving buttons " +
                  (game.ControlBtns->activeInHierarchy() ? "shown" : "hidden") + ", input " +
                  (inputOn ? "on" : "off") + (s.cutScene ? ", a cut scene shows" : "") +
                  (s.blackScreen ? ", the black screen shows" : "") + "; " + RouteStep(guides_) +
                  "; " + BusState(bus, car, body);
  }

  if (inputOn) {
    const std::pair<bool, const engine::Ref<engine::Button>*> holds[] = {
        {input->gasHeld(), &gas_},
        {input->brakeHeld(), &brake_},
        {input->leftHeld(), &left_},
        {input->rightHeld(), &right_}};
    const char* names[] = {"the throttle", "the brake", "left steering", "right steering"};
    // Each input the game takes as held needs a key or pointer of the player behind it. The first
    // one without is reported, in the order throttle, brake, left, right.
    for (int i = 0; i < 4; ++i)
      if (holds[i].first && !PlayerHolds(*holds[i].second)) {
        s.heldWithoutControl = names[i];
        break;
      }
    s.pedalHeld = input->gasHeld() || input->brakeHeld();
  } else if (car && (car->throttle > 0 || car->brake > 0)) {
    // With the input off nothing should press the pedals, so a value left on the car is reported
    // by itself.
    s.heldWithoutControl =
        car->throttle > 0 ? "the throttle (controls off)" : "the brake (controls off)";
  }
  // Also counts a pedal the player holds that the input did not register.
  s.pedalHeld = s.pedalHeld || PlayerHolds(gas_) || PlayerHolds(brake_);
  if (car && bus) {
    // Converts km/h to m/s without the sign: reversing at 36 km/h gives 10.
    s.speed = std::abs(car->speedKmh()) / 3.6f;
    // The forward axis's height is the sine of the pitch, so the absolute value covers uphill and
    // downhill alike.
    s.onSlope = std::abs(bus->transform().forward().y) > kSlope;
  }
}
