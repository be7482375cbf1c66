// The notice the player sees while progress can't be saved: a small line in the real menu and on
// the real level-complete panel, empty while saves work.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/Menu_Manager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "scenarios/GameScene.h"
#include "support/Fixtures.h"
#include "support/World.h"

namespace {

using testing_support::World;

std::string TextAt(World& w, const std::string& path) {
  engine::Object* o = w.engine().FindPath(path);
  if (!o) throw std::runtime_error("the scene has no " + path);
  return o->RequireComponent<engine::Text>().text;
}

// Saving stops working (as on a full disk): the next write fails and the store says why.
void BreakSaving(World& w) {
  w.store().SimulateWriteFailure(true);
  w.store().SetInt("probe", 1);
}

TEST(SaveNotice, TheMenuShowsWhySavesAreNotWrittenAndNothingWhileTheyAre) {
  World w;
  Menu_Manager::mode = Menu_Manager::levelNo = Menu_Manager::carNumber = Menu_Manager::i = 0;
  w.engine().SetContentDir(scenarios::ContentDir());
  w.engine().SetSceneFactory(
      std::make_unique<testing_support::FixtureScenes>(scenarios::ContentDir()));
  w.LoadScene("Menu_Manager");
  w.Frames(1);
  EXPECT_EQ(TextAt(w, "/Canvas/SaveNotice"), "");
  BreakSaving(w);
  w.Frames(1);
  EXPECT_EQ(TextAt(w, "/Canvas/SaveNotice").rfind("Saves not written: ", 0), 0u)
      << TextAt(w, "/Canvas/SaveNotice");
  w.store().SimulateWriteFailure(false);
  w.store().SetInt("probe", 2);
  w.Frames(1);
  EXPECT_EQ(TextAt(w, "/Canvas/SaveNotice"), "");
}

TEST(SaveNotice, TheLevelCompletePanelShowsIt) {
  World w;
  scenarios::LoadLevel(w, 1, 1);
  BreakSaving(w);
  engine::Object* panel = w.engine().FindPath("/Canvas/LevelCompletePanel");
  ASSERT_TRUE(panel);
  panel->SetActive(true);  // as the level's end shows it
  w.Frames(1);
  EXPECT_EQ(TextAt(w, "/Canvas/LevelCompletePanel/SaveNotice").rfind("Saves not written: ", 0), 0u);
}

}  // namespace
