// The gameplay scene's HUD as a player sees it: the timer, the speed and the panels' coin
// counters stay clear of a banner at every anchor the ad network offers, on common screen
// sizes; only the current control scheme's steering controls show; the speed reads in km/h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/PilotRun.h"
#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiLayout.h"
#include "scenarios/GameScene.h"
#include "support/World.h"

namespace {

using engine::Object;
using engine::UiBox;

// A standard banner (320 x 50 screen pixels) at each anchor, as the ad network places it
// (x from the left, y from the top), turned into UI space (y up).
std::vector<std::pair<std::string, UiBox>> BannerRects(glm::vec2 screen) {
  const glm::vec2 size(320, 50);
  const float left = 0, centre = (screen.x - size.x) / 2, right = screen.x - size.x;
  const float top = 0, middle = (screen.y - size.y) / 2, bottom = screen.y - size.y;
  const std::pair<std::string, glm::vec2> at[] = {
      {"Top", {centre, top}},      {"Bottom", {centre, bottom}},   {"TopLeft", {left, top}},
      {"TopRight", {right, top}},  {"BottomLeft", {left, bottom}}, {"BottomRight", {right, bottom}},
      {"Center", {centre, middle}}};
  std::vector<std::pair<std::string, UiBox>> out;
  for (const auto& [name, p] : at)
    out.push_back({name, UiBox{{p.x, screen.y - p.y - size.y}, {p.x + size.x, screen.y - p.y}}});
  return out;
}

bool Overlap(const UiBox& a, const UiBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

struct Hud : testing::Test {
  testing_support::World world;
  void SetUp() override {
    scenarios::LoadLevel(world, 1, 1);
    world.Frames(3);
  }
  Object& At(const std::string& path) {
    Object* o = world.engine().FindPath(path);
    if (!o) throw std::runtime_error("the gameplay scene has no " + path);
    return *o;
  }
};

TEST_F(Hud, TimerSpeedAndCoinsStayClearOfABannerAtEveryAnchor) {
  for (const char* shown :
       {"/Canvas/ControlBtns", "/Canvas/LevelCompletePanel", "/Canvas/LevelFailPanel"})
    At(shown).SetActive(true);
  const char* watched[] = {"/Canvas/Timer", "/Canvas/ControlBtns/Speedometer",
                           "/Canvas/LevelCompletePanel/TotalCoins",
                           "/Canvas/LevelFailPanel/TotalCoins"};
  for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(960, 540),
                                 glm::vec2(800, 600), glm::vec2(1024, 768)}) {
    for (const char* path : watched) {
      const auto rect = engine::UiLayout::ScreenRect(At(path), screen);
      ASSERT_TRUE(rect) << path;
      for (const auto& [anchor, banner] : BannerRects(screen))
        EXPECT_FALSE(Overlap(*rect, banner))
            << path << " lies under a banner at " << anchor << " on a " << screen.x << " x "
            << screen.y << " screen";
    }
  }
}

TEST_F(Hud, OnlyTheCurrentSchemesSteeringControlsShow) {
  auto& gm = *GameManagr_ForBus::Instance;
  gm.ControlActive();
  struct Step {
    void (GameManagr_ForBus::*op)();
    bool wheel, arrows;
  };
  for (const Step& s : {Step{&GameManagr_ForBus::Steering, true, false},
                        Step{&GameManagr_ForBus::Buttons_Arrow, false, true},
                        Step{&GameManagr_ForBus::ChangeControl, true, false}}) {
    (gm.*s.op)();
    world.Frames(1);
    EXPECT_EQ(At("/Canvas/ControlBtns/SteeringBG").activeInHierarchy(), s.wheel);
    EXPECT_EQ(At("/Canvas/ControlBtns/ArrowBtns/Left").activeInHierarchy(), s.arrows);
    EXPECT_EQ(At("/Canvas/ControlBtns/ArrowBtns/Right").activeInHierarchy(), s.arrows);
  }
  EXPECT_EQ(At("/Canvas/ControlBtns/Speedometer/Speed").RequireComponent<engine::Text>().text,
            "0 km/h");
}

}  // namespace
