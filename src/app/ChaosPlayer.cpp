/*
 * Plays the game from random draws: each frame it carries out the actions planned for that frame,
 * lets the level pilot drive, and then may add taps, held keys, pauses or a loss of focus. Step is
 * the entry point and makes the pilot on the first frame of each level start. The other methods
 * act through the shared hands_ and plan follow-ups, such as letting go of a key, in later_.
 * RunDue carries those out on later frames, even out of a level or without focus.
 */
#include "app/ChaosPlayer.h"

#include <algorithm>
#include <string>

#include "app/LevelPilot.h"
#include "app/SceneSearch.h"
#include "gameplay/CoinsAdOffer.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Engine.h"
#include "platform/core/LiveList.h"
#include "platform/core/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "route/Bus_ContollerScript.h"

namespace {

constexpr std::uint64_t kStream =
    0x9e3779b97f4a7c15ull;             // the player's stream, apart from the game's
constexpr float kLeaveWeight = 0.02f;  // how tempting a pause panel's Restart or Menu is

const char* const kHoldActions[] = {"throttle", "brake", "left", "right"};
const engine::Key kPanelKeys[] = {engine::Key::Return,  engine::Key::Escape,    engine::Key::Space,
                                  engine::Key::E,       engine::Key::F,         engine::Key::H,
                                  engine::Key::UpArrow, engine::Key::DownArrow, engine::Key::Tab};

// Judges a button by the methods its onClick calls. Next counts too, so callers must check for
// themselves whether the level has already ended.
bool Leaves(const engine::Button& b) {
  return Calls(b.onClick, "Restart") || Calls(b.onClick, "Menu") || Calls(b.onClick, "Next");
}

engine::Key ActionKey(const char* action) {
  return engine::KeyBindings::Current().KeyFor(action);
}

}  // namespace

ChaosPlayer::ChaosPlayer(engine::Engine& engine, std::uint64_t seed)
    : engine_(engine), random_(seed ^ kStream) {}

// Defined here because the header only forward-declares LevelPilot, and destroying the unique_ptr
// needs the complete type.
ChaosPlayer::~ChaosPlayer() = default;

// Zero or a negative delay means the current frame, which RunDue reaches at its next call. With
// frameCount 100, a delay of 3 is due at 103.
void ChaosPlayer::At(int framesFromNow, std::function<void()> act) {
  later_.push_back({engine::Time::frameCount + std::max(0, framesFromNow), std::move(act)});
}

void ChaosPlayer::RunDue() {
  // In the order they were planned; an action may plan more (they wait for a later frame).
  std::vector<Later> due;
  // Future actions move to the front and due ones to the back, both keeping their planned order.
  auto it = std::stable_partition(later_.begin(), later_.end(), [](const Later& l) {
    return l.frame > engine::Time::frameCount;
  });
  // The due actions leave later_ before any of them runs, because an action may call At, whose
  // push_back could invalidate iterators into later_.
  due.assign(std::make_move_iterator(it), std::make_move_iterator(later_.end()));
  later_.erase(it, later_.end());
  for (Later& l : due) l.act();
}

void ChaosPlayer::NewLevel() {
  pilot_ = std::make_unique<LevelPilot>(
      engine_, LevelPilot::Options{.reactionSeconds = 0.3, .hands = &hands_, .logEvents = false});
  // -1 means no choice is scheduled, so OnPanels draws a fresh delay the next time it sees a
  // panel.
  pauseChoiceAt_ = endChoiceAt_ = -1;
  pausedAround_.clear();
  adDecided_ = false;
  watchingSince_ = -1;
}

// The first tap is immediate. In 35% of calls a second follows, and in 40% of those a third, so
// about 14% of calls plan three taps.
void ChaosPlayer::Taps(const engine::Ref<engine::Object>& object) {
  if (!object) return;
  hands_.Tap(*object);
  if (!random_.Chance(0.35f)) return;
  // Both gaps and the third tap are drawn now, needed or not, so the number of draws doesn't
  // depend on whether the object still exists later.
  const int gap = random_.Range(1, 6);
  const bool third = random_.Chance(0.4f);
  const int gap2 = random_.Range(1, 6);
  At(gap, [this, object, third, gap2] {
    if (!object) return;
    hands_.Tap(*object);
    if (third)
      At(gap2, [this, object] {
        if (object) hands_.Tap(*object);
      });
  });
}

void ChaosPlayer::TapAnyButton(const ChaosSnapshot& s) {
  std::vector<engine::Ref<engine::Object>> shown;
  std::vector<float> weights;
  std::vector<bool> early;  // it leaves the level before its end
  for (engine::Selectable* sel : engine::LiveList<engine::Selectable>::All()) {
    auto* b = dynamic_cast<engine::Button*>(sel);
    if (!b || !b->IsInteractable()) continue;
    shown.emplace_back(&b->gameObject());
    early.push_back(Leaves(*b) && !s.levelEnded);
    // An early leave weighs 0.02 while the budget lasts and 0 after that. With Resume, Restart and
    // Menu showing, the total is 1.04, so leaving has a chance of about 4%.
    weights.push_back(!early.back() ? 1.0f : earlyLeaves_ > 0 ? kLeaveWeight : 0.0f);
  }
  float total = 0;
  for (float w : weights) total += w;
  // Nothing can be tapped, or the only buttons are early leaves with no budget left.
  if (total <= 0) return;
  float pick = random_.Range(0.0f, total);
  // Weighted pick: subtract weights until the draw is used up. The last button also catches a
  // remainder left by float rounding.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    pick -= weights[i];
    if (pick <= 0 || i + 1 == shown.size()) {
      if (early[i]) --earlyLeaves_;
      Taps(shown[i]);
      return;
    }
  }
}

void ChaosPlayer::HoldSomething() {
  const engine::Key key = ActionKey(kHoldActions[random_.Range(0, 4)]);
  hands_.HoldKey(key);
  // The release captures the key itself, so it lets go of what was pressed even if the binding
  // changes meanwhile. Nothing cancels it when a pause or cut scene comes between.
  At(random_.Range(6, 360), [this, key] { hands_.LetGoKey(key); });
}

void ChaosPlayer::Pause() {
  const engine::Key pause = ActionKey("pause");
  hands_.HoldKey(pause);
  At(random_.Range(1, 4), [this, pause] { hands_.LetGoKey(pause); });
}

void ChaosPlayer::AroundVolumes(const std::vector<engine::Ref<engine::Object>>& volumes) {
  Bus_ContollerScript* controller = Bus_ContollerScript::Instance.get();
  if (!controller || !controller->Player) return;
  const glm::vec3 bus = controller->Player->transform().position();
  for (const auto& v : volumes) {
    if (!v || !v->activeInHierarchy() || pausedAround_.count(v.get())) continue;
    if (glm::distance(bus, v->transform().position()) > kVolumeDistance) continue;
    // Marked before the draw, so a volume gets one 50% chance per level start, however long the
    // bus stays near it.
    pausedAround_.insert(v.get());
    if (random_.Chance(0.5f)) At(random_.Range(0, 40), [this] { Pause(); });
  }
}

void ChaosPlayer::OnPanels(const ChaosSnapshot& s) {
  GameManagr_ForBus* game = GameManagr_ForBus::Instance.get();
  if (!game) return;
  const bool paused = game->pausePanel->activeInHierarchy();
  // Panels and cut scenes take keys (Return, Space: a scene's skip).
  const bool anyPanel =
      paused || s.levelEnded || s.cutScene || game->ObjectivePanel->activeInHierarchy();
  if (anyPanel && random_.Chance(kPanelKeyChance)) {
    const engine::Key key = kPanelKeys[random_.Range(0, std::size(kPanelKeys))];
    hands_.HoldKey(key);
    At(random_.Range(1, 4), [this, key] { hands_.LetGoKey(key); });
  }
  // Paused: resume after a while, or now and then restart or leave.
  if (!paused) {
    pauseChoiceAt_ = -1;
  } else if (pauseChoiceAt_ < 0) {
    pauseChoiceAt_ = engine::Time::frameCount + random_.Range(6, 300);
  } else if (engine::Time::frameCount >= pauseChoiceAt_) {
    const float r = random_.value();
    // With budget left, a draw below 0.9 resumes, 0.9 to 0.95 restarts and the rest goes to the
    // menu. With none left, 0.93 also resumes.
    const bool leave = r >= 0.9f && earlyLeaves_ > 0;
    const char* op = !leave ? "Resume" : r < 0.95f ? "Restart" : "Menu";
    if (leave) --earlyLeaves_;
    if (engine::Button* b = FindButton(*game->pausePanel, op)) Taps(&b->gameObject());
    pauseChoiceAt_ = engine::Time::frameCount + random_.Range(60, 300);  // again if it stays
  }
  // The result panel: Next (when complete), Restart or Menu after a random delay, again while
  // the panel stays.
  engine::Object* result = game->levelCompletePanel->activeInHierarchy()
                               ? game->levelCompletePanel.get()
                           : game->levelFailPanel->activeInHierarchy() ? game->levelFailPanel.get()
                                                                       : nullptr;
  if (!result) return;
  if (endChoiceAt_ < 0) {
    endChoiceAt_ = engine::Time::frameCount + random_.Range(6, 360);
  } else if (engine::Time::frameCount >= endChoiceAt_) {
    const bool complete = result == game->levelCompletePanel.get();
    const float r = random_.value();
    // On the complete panel this gives Next 60%, Restart 20% and Menu 20%. On the failed panel,
    // Restart gets 80% and Menu 20%.
    const char* op = complete && r < 0.6f ? "Next" : r < 0.8f ? "Restart" : "Menu";
    if (engine::Button* b = FindButton(*result, op)) Taps(&b->gameObject());
    endChoiceAt_ = engine::Time::frameCount + random_.Range(120, 360);
  }
}

bool ChaosPlayer::WatchesTheAd() {
  GameManagr_ForBus* game = GameManagr_ForBus::Instance.get();
  CoinsAdOffer* offer = game ? game->levelCompletePanel->GetComponent<CoinsAdOffer>() : nullptr;
  if (!offer) return false;
  // The choice waits until the offer's button shows and is made once per level start. A refusal is
  // final too.
  if (!adDecided_ && offer->button && offer->button->activeInHierarchy()) {
    adDecided_ = true;
    if (random_.Chance(kWatchAdChance)) {
      watchingSince_ = engine::Time::realtimeSinceStartup;
      const engine::Ref<engine::Object> button = offer->button;
      At(random_.Range(6, 120), [this, button] { Taps(button); });
    }
  }
  if (watchingSince_ < 0) return false;
  // The offer's notice says what became of the ad once it has ended.
  const bool ended = offer->notice && !offer->notice->text.empty();
  if (ended || engine::Time::realtimeSinceStartup - watchingSince_ > kAdPatienceSeconds)
    watchingSince_ = -1;
  return watchingSince_ >= 0;
}

void ChaosPlayer::LoseFocus() {
  hands_.LetGoOfEverything();
  engine::InputFeed::Focus(false);
  focused_ = false;
  At(random_.Range(3, 240), [this] {
    engine::InputFeed::Focus(true);
    focused_ = true;
  });
}

void ChaosPlayer::Step(const ChaosSnapshot& s,
                       const std::vector<engine::Ref<engine::Object>>& volumes) {
  // A restart raises levelStart and gets a new pilot. The check for a missing pilot guarantees
  // that pilot_ exists when it is used below.
  if (s.inLevel && (s.levelStart != levelStart_ || !pilot_)) {
    levelStart_ = s.levelStart;
    NewLevel();
  }
  // The budget refills only when the selected level changes. Restarting the same level keeps what
  // is left, or restarts could go on without end.
  if (s.inLevel && (s.mode != mode_ || s.level != level_)) {
    mode_ = s.mode;
    level_ = s.level;
    earlyLeaves_ = kEarlyLeaves;
  }
  // Must come before the focus check: the action that gives the focus back is itself in later_,
  // and would otherwise never run.
  RunDue();
  if (!focused_ || !s.inLevel) return;
  pilot_->Step();
  hands_.EndFrame();
  if (WatchesTheAd()) return;  // hands off until the ad has ended
  if (random_.Chance(kTapChance)) TapAnyButton(s);
  if (random_.Chance(kHoldChance)) HoldSomething();
  if (s.driving && random_.Chance(kPauseChance)) Pause();
  if (s.driving) AroundVolumes(volumes);
  OnPanels(s);
  if (random_.Chance(kFocusChance)) LoseFocus();
}
