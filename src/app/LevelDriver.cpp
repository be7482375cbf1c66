/*
 * Gives the autopilot one task per gameplay scene load, each stepping its own LevelPilot until
 * that pilot has pressed its way out. The task then reports the outcome and stores the controller
 * of the level it left, in state that the callback keeps alive for the next task.
 */
#include "app/LevelDriver.h"

#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "app/LevelPilot.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Ref.h"

namespace {

struct DriverState {
  engine::Ref<GameManagr_ForBus> left;  // the level flow controller of the level last left
};

}  // namespace

void LevelDriver::Install(Autopilot& autopilot, engine::Engine& engine) {
  auto state = std::make_shared<DriverState>();
  autopilot.onGameplaySceneLoaded = [&autopilot, &engine, state] {
    auto pilot = std::make_shared<LevelPilot>(
        engine, LevelPilot::Options{.pressNext = true, .pressMenu = true});
    autopilot.Then(
        "play level " + std::to_string(autopilot.mode()) + "-" + std::to_string(autopilot.level()),
        [&autopilot, state, pilot] {
          GameManagr_ForBus* game = GameManagr_ForBus::Instance.get();
          // Once attached, the pilot is on the new level, so the comparison with the controller
          // last left only holds back the start.
          if (!pilot->attached() && (!game || game == state->left.get())) return false;
          pilot->Step();
          if (!pilot->leaving()) return false;
          state->left = game;
          const bool completed = pilot->outcome() == LevelPilot::Outcome::Complete;
          autopilot.LevelEnded(completed, completed);
          return true;
        },
        kLevelTimeout);
  };
}
