#include "gameplay/TimerTest.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/app/Application.h"
#include "platform/core/EngineError.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {

// A decimal integer with optional surrounding spaces and sign; anything else is a scene error.
int ParseLimit(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t");
  const std::size_t e = s.find_last_not_of(" \t");
  if (b != std::string::npos) {
    const char* first = s.data() + b;
    const char* last = s.data() + e + 1;
    if (*first == '+') ++first;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && end == last) return value;
  }
  throw engine::EngineError("TimerTest: the level time '" + s +
                            "' is not a whole number of seconds");
}

// At least two digits, the sign in front: 4 -> "04", -1 -> "-01", 100 -> "100".
std::string TwoDigits(float v) {
  const long n = std::lround(v);
  std::string digits = std::to_string(std::labs(n));
  if (digits.size() < 2) digits.insert(0, "0");
  return n < 0 ? "-" + digits : digits;
}

}  // namespace

void TimerTest::Awake() {
  Instance = this;
}

void TimerTest::Start() {
  LevelsTimer();
  str = levelTime->text;
  timer = static_cast<float>(ParseLimit(str));
  isTimer = true;
  levelNo->text = " " + std::to_string(Menu_Manager::levelNo);
}

void TimerTest::LevelsTimer() {
  const int level = Menu_Manager::levelNo;
  if (level >= 1 && level <= 10) levelTime->text = std::to_string(260 + 10 * level);
}

void TimerTest::Update() {
  // The time limit stands still while the pause panel is up, and while the window has no focus
  // where no pause comes (a cut scene, the objective panel, a stop): a player who steps away
  // never comes back to a level failed on time.
  const GameManagr_ForBus* level = GameManagr_ForBus::Instance.get();
  const bool paused = level && level->Paused();
  if (!paused && engine::Application::isFocused)
    timer -= static_cast<float>(engine::Time::deltaTime);
  timerMinuts = std::floor(timer / 60.0f);
  timerSeconds = std::floor(std::fmod(timer, 60.0f));
  // The text changes once a second: it is made again when the minutes or seconds change, and
  // written where the label holds anything else.
  if (!shownMade_ || std::bit_cast<std::uint64_t>(std::array{timerMinuts, timerSeconds}) !=
                         std::bit_cast<std::uint64_t>(std::array{shownMinutes_, shownSeconds_})) {
    shown_ = TwoDigits(timerMinuts) + ":" + TwoDigits(timerSeconds);
    shownMinutes_ = timerMinuts;
    shownSeconds_ = timerSeconds;
    shownMade_ = true;
  }
  if (levelTime->text != shown_) levelTime->text = shown_;
  if (!(timer > 0) && isTimer) {
    isTimer = false;
    // A level whose bus has reached its final volume, or that has ended, no longer fails on time.
    if (!level || level->TimeLimitApplies()) loadFail();
  }
}

void TimerTest::loadFail() {
  // The failure sequence sets the time scale back to 1 at once.
  engine::Time::timeScale = 0;
  GameManagr_ForBus::Instance->LevelFailBecause("Time is up: the route was not finished in time.");
}

void TimerTest::Describe(engine::TypeInfo<TimerTest>& t) {
  t.field("levelTime", &TimerTest::levelTime);
  t.field("levelNo", &TimerTest::levelNo);
  t.field("str", &TimerTest::str);
  t.field("timer", &TimerTest::timer);
  t.field("timerMinuts", &TimerTest::timerMinuts);
  t.field("timerSeconds", &TimerTest::timerSeconds);
  t.field("isTimer", &TimerTest::isTimer);
}

BUSGAME_REGISTER(TimerTest)
