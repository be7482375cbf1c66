// Level setup and lighting per mode, level and bus on the small gameplay scene.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>

#include "frontend/Menu_Manager.h"
#include "gameplay/LevelScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/vehicle/CameraRig.h"
#include "support/World.h"

namespace {

using engine::Object;
using testing_support::World;

// One choice of mode, level and bus with the state expected after the first frame. A distance of
// 10 and a height of 3 are the scene's own values, meaning the setup left the camera rig alone.
struct SetupCase {
  const char* what;
  int mode, level, bus;
  int placedBus;  // the bus model active at the level's start marker; 0 = none active
  float distance, height;
  const char* sky;
  bool mainLight;
  bool rain;
};
// Puts the case's name into failure messages in place of its bytes.
void PrintTo(const SetupCase& c, std::ostream* os) {
  *os << c.what;
}

class LevelSetup : public testing::TestWithParam<SetupCase> {};

// The whole setup is checked after a single frame, so nothing in it may wait longer than that.
TEST_P(LevelSetup, ActivatesTheModeAndLevelPlacesTheBusAndSetsTheLighting) {
  const SetupCase& c = GetParam();
  World w;
  Menu_Manager::mode = c.mode;
  Menu_Manager::levelNo = c.level;
  Menu_Manager::carNumber = c.bus;
  // The sky is a static that outlives a world, so it gets a known value before the load. Mode 3
  // expects to find "SceneSky" again, which shows that it sets no sky of its own.
  engine::RenderSettings::skybox = "SceneSky";
  LevelScene::Load(w);
  w.Frames(1);
  auto at = [&](const std::string& path) -> Object& { return *w.engine().FindPath(path); };

  // Mode 3 is the offroad one: it swaps the town for the other environment and has no traffic.
  EXPECT_EQ(at("/Town").activeSelf(), c.mode != 3);
  EXPECT_EQ(at("/Offroad").activeSelf(), c.mode == 3);
  EXPECT_EQ(at("/Traffic").activeSelf(), c.mode != 3);
  for (int m = 1; m <= 3; ++m) {
    for (int n = 1; n <= 6; ++n) {
      const std::string path = "/Levels/M" + std::to_string(m) + "/L" + std::to_string(n);
      const bool expected = m != c.mode || n == c.level;  // other modes stay as the scene has them
      // For mode 2 and level 4, only L4 stays active under M2, while all six under M1 and under M3
      // remain active.
      EXPECT_EQ(at(path).activeSelf(), expected) << path;
    }
  }

  // Exactly the placed bus may be active. A placedBus of 0 matches no number from 1 to 3, so then
  // all of them must be off.
  for (int b = 1; b <= 3; ++b)
    EXPECT_EQ(at("/Bus" + std::to_string(b)).activeSelf(), b == c.placedBus) << "bus " << b;
  if (c.placedBus) {
    Object& bus = at("/Bus" + std::to_string(c.placedBus));
    const glm::vec3 p = bus.transform().position();
    // The bus must stand at the marker of its own mode and level: (240, 0, 4) for mode 2, level 4,
    // turned by 40 degrees. Yaws run from 10 to 60 degrees at most, so the angle read back needs
    // no wrapping.
    const glm::vec3 expected = LevelScene::MarkerPosition(c.mode, c.level);
    EXPECT_NEAR(glm::distance(p, expected), 0.0f, 1e-4f);
    EXPECT_NEAR(bus.transform().eulerAngles().y, LevelScene::MarkerYaw(c.level), 1e-3f);
    Object& points = at("/Bus" + std::to_string(c.placedBus) + "/SitDropPoints");
    // The points are a child of the bus, so a local position of zero means they sit exactly at its
    // origin, wherever the marker put it.
    EXPECT_NEAR(glm::length(points.transform().localPosition.get()), 0.0f, 1e-5f);
  }
  auto& rig = *at("/CameraRig").GetComponent<engine::CameraRig>();
  EXPECT_FLOAT_EQ(rig.distance, c.distance);
  EXPECT_FLOAT_EQ(rig.height, c.height);

  EXPECT_EQ(engine::RenderSettings::skybox, c.sky);
  EXPECT_EQ(at("/MainLight").GetComponent<engine::Light>()->enabled(), c.mainLight);
  // The head and night lights start inactive, so mode 1 has to switch on all three of each and the
  // other modes none.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(at("/HeadLights/H" + std::to_string(k)).activeSelf(), c.mode == 1) << k;
    EXPECT_EQ(at("/NightLights/N" + std::to_string(k)).activeSelf(), c.mode == 1) << k;
  }
  // The buttons swap with the lights: mode 1 shows "on" and hides "off", and the other modes keep
  // the scene's state.
  EXPECT_EQ(at("/HeadLightOn").activeSelf(), c.mode == 1);
  EXPECT_EQ(at("/HeadLightOff").activeSelf(), c.mode != 1);
  // The rain object and its sound are checked apart, because one could start without the other. In
  // mode 1 the cases expect rain at levels 3 and 5, in mode 2 at level 4 but not at level 1.
  EXPECT_EQ(at("/Rain").activeSelf(), c.rain);
  EXPECT_EQ(at("/RainSound").GetComponent<engine::AudioSource>()->isPlaying(), c.rain);
  // A script error may leave the state above intact, so the log is searched as well and printed on
  // failure.
  EXPECT_FALSE(w.log().Contains("error: ")) << testing::PrintToString(w.log().Lines());
}

// The scene's camera rig stands at distance 10, height 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSetup,
    testing::Values(SetupCase{"Mode2Level4Bus3", 2, 4, 3, 3, 19.27f, 5.3f, "DaySky", true, true},
                    SetupCase{"Mode2Level1Bus2", 2, 1, 2, 2, 22.0f, 3.0f, "DaySky", true, false},
                    SetupCase{"Mode3Level3NoBus", 3, 3, 2, 0, 10.0f, 3.0f, "SceneSky", true, false},
                    SetupCase{"Mode3Level1Bus1", 3, 1, 1, 1, 10.0f, 3.0f, "SceneSky", true, false},
                    SetupCase{"Mode1Level1", 1, 1, 1, 1, 10.0f, 3.0f, "NightSky", false, false},
                    SetupCase{"Mode1Level2", 1, 2, 1, 1, 10.0f, 3.0f, "NightSky", false, false},
                    SetupCase{"Mode1Level3Rain", 1, 3, 1, 1, 10.0f, 3.0f, "NightSky", false, true},
                    SetupCase{"Mode1Level4", 1, 4, 1, 1, 10.0f, 3.0f, "NightSky", false, false},
                    SetupCase{"Mode1Level5Rain", 1, 5, 1, 1, 10.0f, 3.0f, "NightSky", false, true}),
    [](const testing::TestParamInfo<SetupCase>& i) { return std::string(i.param.what); });

}  // namespace
