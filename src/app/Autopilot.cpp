/*
 * Plays the game by feeding pointer and text input from a queue whose front step is tried once per
 * Render. PlayLevelFromMenu queues the way through the menu, and steps such as the showroom queue
 * further steps when they run, once the screen shows what to decide on. In the gameplay scene a
 * callback takes over, and the level's result comes back through LevelEnded. HandleLevelEnd acts
 * on it only when the queue is empty, then finishes the run or queues the next level.
 */
#include "app/Autopilot.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "app/CommandLine.h"
#include "app/LevelDriver.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHit.h"
#include "platform/ui/UiLayout.h"

namespace {

// The menu scene's controls (content/scenes/Menu_Manager.json).
constexpr const char* kMainMenu = "/Canvas/mainMenuPanel";
constexpr const char* kPlay = "/Canvas/mainMenuPanel/PlayButton";
constexpr const char* kProfile = "/Canvas/Profile_Panel";
constexpr const char* kNameInput = "/Canvas/Profile_Panel/Dialog/NameInput";
constexpr const char* kNameOk = "/Canvas/Profile_Panel/Dialog/OkButton";
constexpr const char* kAge = "/Canvas/Profile_Panel/Dialog/Age18Plus";
constexpr const char* kCharacter = "/Canvas/Profile_Panel/Dialog/Character1";
constexpr const char* kProfileSave = "/Canvas/Profile_Panel/Dialog/Save_Button";
constexpr const char* kShowroom = "/Canvas/CarSelecitonPanel";
constexpr const char* kNextBus = "/Canvas/CarSelecitonPanel/right";
constexpr const char* kPreviousBus = "/Canvas/CarSelecitonPanel/left";
constexpr const char* kBuy = "/Canvas/CarSelecitonPanel/BuyButton";
constexpr const char* kSelect = "/Canvas/CarSelecitonPanel/SelectButton";
constexpr const char* kCoins = "/Canvas/CoinsBar/TotalCoins";
constexpr const char* kModePlay = "/Canvas/ModeSelectionPanel/Play_Button";
constexpr const char* kLevelPlay = "/Canvas/levelSelectionPanel/Lvl_Play";
constexpr const char* kModeButtons[] = {"/Canvas/ModeSelectionPanel/OutdoorButton",
                                        "/Canvas/ModeSelectionPanel/IndoorButton",
                                        "/Canvas/ModeSelectionPanel/ExtradoorButton"};
// Indexed by bus - 1, so bus 2 costs 10000.
constexpr int kBusPrice[] = {0, 10000, 20000};

std::string Card(int bus) {
  // Cards count from 0 while buses count from 1: bus 2 is shown on Card1.
  return std::string(kShowroom) + "/Specification/Card" + std::to_string(bus - 1);
}

std::string LevelButton(int mode, int level) {
  return "/Canvas/levelSelectionPanel/LevelPanel" + std::to_string(mode) + "/Level" +
         std::to_string(level);
}

std::string LevelName(int mode, int level) {
  return std::to_string(mode) + "-" + std::to_string(level);
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine) : engine_(engine) {}

// ---------------------------------------------------------------------------------------------
// The step queue.

void Autopilot::Then(std::string what, Step step, double timeoutSeconds) {
  // Built before `what` is moved from on the next line.
  std::string label = "Autopilot step '" + what + "'";
  Pending p{std::move(what), std::move(step), timeoutSeconds, std::move(label)};
  // Appending to steps_ here would run the new steps too late: the profile's steps have to come
  // before the tap on Play that is already queued.
  if (running_)
    inserted_.push_back(std::move(p));  // right after the running step, in order
  else
    steps_.push_back(std::move(p));
}

void Autopilot::ThenTap(const std::string& path, double timeoutSeconds) {
  Then(
      "tap " + path,
      [this, path] {
        // Until the control can be reached nothing is fed, and the step is simply tried again in
        // the next frame.
        if (!CanTap(path)) return false;
        engine::Log::Info("Autopilot: tap " + path);
        return TapNow(path);
      },
      timeoutSeconds);
}

void Autopilot::ThenWait(std::string what, std::function<bool()> condition, double timeoutSeconds) {
  Then(std::move(what), std::move(condition), timeoutSeconds);
}

void Autopilot::Render() {
  if (finished_) return;
  if (steps_.empty()) {
    // A reported level end waits for an empty queue, so that steps already queued for leaving the
    // level are played out before the next level's steps are queued.
    if (levelEnd_ != LevelEnd::None) HandleLevelEnd();
    return;
  }
  const double now = engine::Time::realtimeSinceStartup;
  // The clock starts when a step reaches the front and is first looked at, so time spent waiting
  // behind other steps does not count against it.
  if (steps_.front().started < 0) steps_.front().started = now;
  // The step may end the run: Finish leaves the queue to be cleared here, after the step.
  Pending& front = steps_.front();
  running_ = true;
  bool done = false;
  const bool ok = engine::Engine::Guard(front.guardLabel, [&] { done = front.step(); });
  running_ = false;
  if (finished_) {
    // Clearing destroys the step's own function object, which is why it happens here, after the
    // call has returned, and not inside Finish.
    inserted_.clear();
    steps_.clear();
    return;
  }
  if (!ok) {
    inserted_.clear();
    Fail("the step '" + front.what + "' failed");
    return;
  }
  if (!done) {
    inserted_.clear();  // it runs again next frame and queues them again
    // Checked after the step has had its call, so a step that gets done in a late frame still
    // passes.
    if (now - front.started > front.timeout) Fail("'" + front.what + "' did not happen in time");
    return;
  }
  steps_.pop_front();
  // The queued steps go in front of the rest, keeping their order: with [first panel, tap Play]
  // and a fresh save, the queue becomes [tap name field, type name, ..., tap Play]. `front` refers
  // to the popped element and must not be used from here on.
  steps_.insert(steps_.begin(), std::make_move_iterator(inserted_.begin()),
                std::make_move_iterator(inserted_.end()));
  inserted_.clear();
}

void Autopilot::Fail(const std::string& why) {
  engine::Log::Error("Autopilot: " + why);
  Finish(1);
}

void Autopilot::Finish(int exitCode) {
  finished_ = true;
  exitCode_ = exitCode;
  if (!running_) steps_.clear();  // a running step's queue is cleared once it returns
  engine::Application::Quit();
}

// ---------------------------------------------------------------------------------------------
// Looking at the screen and tapping it.

engine::Object* Autopilot::Find(const std::string& path) const {
  return engine_.FindPath(path);
}

bool Autopilot::Shown(const std::string& path) const {
  const engine::Object* o = Find(path);
  return o && o->activeInHierarchy();
}

bool Autopilot::CanTap(const std::string& path) const {
  const engine::Object* o = Find(path);
  if (!o || !o->activeInHierarchy()) return false;
  const auto* control = o->GetComponent<engine::Selectable>();
  if (!control || !control->IsInteractable()) return false;
  const auto rect = engine::UiLayout::ScreenRect(*o, engine::Screen::size());
  if (!rect) return false;
  // Something else on top at the centre makes the hit return another control or none, so a covered
  // button compares unequal and is not tapped.
  return engine::UiHit(rect->center(), engine::Screen::size()).selectable == control;
}

bool Autopilot::TapNow(const std::string& path) const {
  const engine::Object* o = Find(path);
  if (!o) return false;
  const auto rect = engine::UiLayout::ScreenRect(*o, engine::Screen::size());
  if (!rect) return false;
  // Press and release are fed together at one point. Whether the control can be reached is not
  // tested here; callers check CanTap first.
  engine::InputFeed::PointerButton(rect->center(), 0, true);
  engine::InputFeed::PointerButton(rect->center(), 0, false);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The menu half.

void Autopilot::PlayLevelFromMenu(int mode, int level, int bus) {
  mode_ = mode;
  level_ = level;
  wantedBus_ = bus;
  // Stays 0 until the showroom has settled on a bus.
  chosenBus_ = 0;
  ThenWait("the menu", [this] {
    return engine_.activeScene().name == kMenuScene && (Shown(kMainMenu) || Shown(kProfile));
  });
  // Which panel shows is known only once the menu runs, so the choice is made inside the step.
  // With no profile panel it queues nothing and is done at once.
  Then("the first panel", [this] {
    if (Shown(kProfile)) Profile();
    return true;
  });
  ThenTap(kPlay);
  Then("the showroom", [this] {
    if (!Shown(kShowroom)) return false;
    Showroom();
    return true;
  });
  Then("the mode and the level", [this] {
    ModeAndLevel();
    return true;
  });
}

// A fresh save: the name, the two choices, then on to the main menu.
void Autopilot::Profile() {
  ThenTap(kNameInput);
  Then("type the name", [] {
    engine::InputFeed::Text(kPlayerName);
    return true;
  });
  // Waits until the field holds the text, so that OK is not tapped on a name that has not arrived
  // yet.
  ThenWait("the typed name", [this] {
    const engine::Object* field = Find(kNameInput);
    const auto* input = field ? field->GetComponent<engine::InputField>() : nullptr;
    return input && input->text == kPlayerName;
  });
  ThenTap(kNameOk);
  ThenTap(kAge);
  ThenTap(kCharacter);
  ThenTap(kProfileSave);
  ThenWait("the main menu", [this] { return Shown(kMainMenu); });
}

// The bus: the one asked for, or bus 2 once it is owned or affordable. The coins are read off
// the screen, as the player reads them.
void Autopilot::Showroom() {
  const engine::Object* coinsObject = Find(kCoins);
  const auto* coinsText = coinsObject ? coinsObject->GetComponent<engine::Text>() : nullptr;
  // A missing coin display counts as 0 coins, which leaves only buses that are owned or free.
  const int coins = coinsText ? std::atoi(coinsText->text.c_str()) : 0;
  const int bus = wantedBus_ != 0 ? wantedBus_ : 2;
  ShowBus(bus);
  Then("buy or select bus " + std::to_string(bus), [this, bus, coins] {
    // A visible Select button means the bus needs no purchase, so the coins are not looked at.
    if (Shown(kSelect)) {
      chosenBus_ = bus;
      return true;
    }
    if (!Shown(kBuy)) return false;
    // For bus 2, 12000 coins buy it. With 9999 the run fails if that bus was asked for, and
    // otherwise falls back to bus 1.
    if (coins >= kBusPrice[bus - 1]) {
      engine::Log::Info("Autopilot: buying bus " + std::to_string(bus) + " for " +
                        std::to_string(kBusPrice[bus - 1]) + " of " + std::to_string(coins) +
                        " coins");
      ThenTap(kBuy);
      ThenWait("the bought bus", [this] { return Shown(kSelect); });
      chosenBus_ = bus;
    } else if (wantedBus_ != 0) {
      // Fail marks the run finished, so the true returned below does not advance the queue: Render
      // sees finished_ first and clears it.
      Fail("bus " + std::to_string(bus) + " costs " + std::to_string(kBusPrice[bus - 1]) +
           " coins; the player has " + std::to_string(coins));
    } else {
      // Queued from a running step, so the arrows are tapped before the tap on Select that
      // Showroom queues below.
      ShowBus(1);
      chosenBus_ = 1;
    }
    return true;
  });
  ThenTap(kSelect);
}

// Taps an arrow until the bus's specification card shows. Forward goes 1 -> 2 -> 3 -> 1; bus 1
// from bus 2 is one step back.
void Autopilot::ShowBus(int bus) {
  Then("show bus " + std::to_string(bus), [this, bus] {
    // The step feeds at most one tap per call and then returns false, so the card is looked at
    // again before another tap. Going from bus 1 to bus 3 takes two taps on the right arrow.
    if (Shown(Card(bus))) return true;
    const char* arrow = bus == 1 && Shown(Card(2)) ? kPreviousBus : kNextBus;
    if (CanTap(arrow)) {
      engine::Log::Info(std::string("Autopilot: tap ") + arrow);
      TapNow(arrow);
    }
    return false;
  });
}

void Autopilot::ModeAndLevel() {
  // mode_ must be 1 to 3, as it indexes the array from 0.
  ThenTap(kModeButtons[mode_ - 1]);
  ThenTap(kModePlay);
  const std::string level = LevelButton(mode_, level_);
  // The lock display opens the buttons at its first frame, the frame after the panel shows.
  auto shownSince = std::make_shared<std::int64_t>(-1);
  // The step outlives this function and may be copied, so the first frame is kept in shared
  // storage. If the button is first seen in frame 100, its lock is read in frame 102.
  Then("level " + LevelName(mode_, level_) + " open", [this, level, shownSince] {
    if (!Shown(level)) return false;
    if (*shownSince < 0) *shownSince = engine::Time::frameCount;
    if (engine::Time::frameCount < *shownSince + 2) return false;
    const engine::Button* button = ButtonAt(level);
    // A locked level ends the run at once with a clear reason; otherwise the tap below would wait
    // for its whole timeout.
    if (button && !button->interactable) Fail("level " + LevelName(mode_, level_) + " is locked");
    return true;
  });
  ThenTap(level);
  ThenTap(kLevelPlay);
  ThenWait("the gameplay scene", [this] { return engine_.activeScene().name == kGameplayScene; });
  HandOverToDriver();
}

void Autopilot::HandOverToDriver() {
  Then("the level driver", [this] {
    engine::Log::Info("Autopilot: gameplay scene started: mode " + std::to_string(mode_) +
                      ", level " + std::to_string(level_) + ", bus " + std::to_string(chosenBus_));
    // The callback runs inside this step, so the steps it queues follow directly after it. Without
    // one, a campaign cannot go on and fails, while a single run has reached its goal.
    if (onGameplaySceneLoaded)
      onGameplaySceneLoaded();
    else if (campaign_)
      Fail("no level driver to play the levels");
    else
      Finish(0);
    return true;
  });
}

engine::Button* Autopilot::ButtonAt(const std::string& path) const {
  const engine::Object* o = Find(path);
  return o ? o->GetComponent<engine::Button>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The campaign.

void Autopilot::Campaign() {
  campaign_ = true;
  tries_ = 0;
  engine::Log::Info("Autopilot: campaign of fifteen levels");
  // Leaves the bus at 0, so each pass through the showroom decides anew whether bus 2 can be had.
  PlayLevelFromMenu(1, 1);
}

void Autopilot::LevelEnded(bool completed, bool next) {
  engine::Log::Info("Autopilot: level " + LevelName(mode_, level_) +
                    (completed ? " completed" : " failed"));
  // Only records the result, which makes it fit to be called from a running step; Render acts on
  // it later.
  levelEnd_ = completed ? LevelEnd::Completed : LevelEnd::Failed;
  levelEndByNext_ = completed && next;
}

// After the level driver's last steps (leaving the level for the menu).
void Autopilot::HandleLevelEnd() {
  const bool completed = levelEnd_ == LevelEnd::Completed;
  const bool byNext = levelEndByNext_;
  // Cleared before anything is queued. Otherwise the same end would be handled again the next time
  // the queue ran dry.
  levelEnd_ = LevelEnd::None;
  levelEndByNext_ = false;
  if (!campaign_) {
    Finish(completed ? 0 : 1);
    return;
  }
  if (!completed) {
    // Counts this failure first: with three tries, the first two failures replay the level through
    // the menu and the third ends the run.
    if (++tries_ >= kCampaignTries) {
      Fail("level " + LevelName(mode_, level_) + " failed " + std::to_string(tries_) + " times");
      return;
    }
  } else {
    tries_ = 0;
    // After 1-5 comes 2-1; after 3-5 the mode becomes 4, which the check below takes as the end of
    // the campaign.
    if (++level_ > kLevelsPerMode) {
      level_ = 1;
      ++mode_;
    }
  }
  if (mode_ > kModes) {
    PrintCampaignResult();
    Finish(0);
    return;
  }
  // "Next" within a mode stays in the gameplay scene: the driver takes the next level there.
  if (byNext && level_ > 1) {
    HandOverToDriver();
    return;
  }
  PlayLevelFromMenu(mode_, level_);
}

void Autopilot::PrintCampaignResult() {
  engine::KeyValueStore& store = engine_.store();
  engine::Log::Info("Autopilot: campaign complete");
  std::printf(
      "Campaign complete.\ncoins: %d\nlevels (Outdoor): %d\nlevels1 (Indoor): %d\n"
      "levels2 (Extradoor): %d\n",
      store.GetInt("coins"), store.GetInt("levels"), store.GetInt("levels1"),
      store.GetInt("levels2"));
  std::fflush(stdout);
}

// ---------------------------------------------------------------------------------------------

Autopilot* InstallAutopilot(engine::Engine& engine, const CommandLine& options) {
  if (!options.autopilot) return nullptr;
  auto& pilot = static_cast<Autopilot&>(engine.OwnSystem(std::make_unique<Autopilot>(engine)));
  if (options.campaign) {
    // The driver is installed before the campaign queues its first level.
    LevelDriver::Install(pilot, engine);
    pilot.Campaign();
  } else {
    // A 0 in the options stands for not given and becomes 1, while a bus of 0 is passed on and
    // leaves the choice to the showroom.
    pilot.PlayLevelFromMenu(options.mode != 0 ? options.mode : 1,
                            options.level != 0 ? options.level : 1, options.bus);
  }
  return &pilot;
}
