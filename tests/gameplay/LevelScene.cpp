/*
 * Builds the scenes in code, so the tests need no scene data. Load installs a factory on the
 * engine and asks for the gameplay scene; Parse accepts a name and passes it on, and Build turns
 * it into either a bare menu root or the full level. Each build makes new objects and wires them
 * straight into the scripts' fields. Most things that level setup has to switch start in the
 * opposite state, so the tests can see the change.
 */
#include "gameplay/LevelScene.h"

#include <glm/gtc/quaternion.hpp>

#include "gameplay/Bus_Load.h"
#include "gameplay/Level_Manager.h"
#include "gameplay/Night_Script.h"
#include "gameplay/RecordingAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/music/MusicPlayer.h"
#include "platform/render/Light.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CameraRig.h"
#include "support/LevelFlowRig.h"

using engine::Object;
using engine::Ref;

// Mode 2, level 4 stands at (240, 0, 4). With levels 1 to 6 no two markers share a place, so a bus
// at a wrong marker is always noticed.
glm::vec3 LevelScene::MarkerPosition(int mode, int level) {
  return {100.0f * mode + 10.0f * level, 0.0f, static_cast<float>(level)};
}

// In degrees; callers that build a rotation must convert to radians first.
float LevelScene::MarkerYaw(int level) {
  return 10.0f * level;
}

// The factory has to be installed before the load, which asks it for the scene. The engine takes
// ownership, so later reloads use the same factory.
void LevelScene::Load(testing_support::World& world) {
  world.engine().SetSceneFactory(std::make_unique<LevelScene>());
  world.engine().LoadSceneNow("Bus_GameScene");
}

// The parsed scene carries nothing but its name, which Build uses to choose. An unknown name
// throws here, before anything is built.
std::shared_ptr<const engine::ParsedScene> LevelScene::Parse(const std::string& name) {
  if (name != "Menu_Manager" && name != "Bus_GameScene")
    throw engine::SceneLoadError("no scene " + name);
  auto parsed = std::make_shared<engine::ParsedScene>();
  parsed->name = name;
  return parsed;
}

std::vector<std::string> LevelScene::BuildOrder() {
  return {"Menu_Manager", "Bus_GameScene"};
}

void LevelScene::Build(const engine::ParsedScene& scene, engine::Engine& e) {
  if (scene.name == "Menu_Manager") {
    e.CreateObject("MenuRoot");
    return;
  }
  // Parse let only two names through, so what is not the menu is the gameplay scene.
  BuildGameplay(e);
}

void LevelScene::BuildGameplay(engine::Engine& e) {
  // Creates an object under the parent, or as a root when there is none, and sets its active
  // state. The engine owns the object, so the reference may be stored in script fields.
  auto make = [&e](const std::string& name, Object* parent = nullptr,
                   bool active = true) -> Object& {
    Object& o = e.CreateObject(name, parent);
    o.SetActive(active);
    return o;
  };

  // The facade, as the first scene of the run brings it.
  Object& adsRoot = make("Ads");
  Object& timerPanel = make("TimerPanel", &adsRoot);
  auto& ads = adsRoot.AddComponent<RecordingAds>();
  ads._LoadingAdStuff._Timer_Panel = &timerPanel;
  ads._LoadingAdStuff._BackGround = &make("Background", &timerPanel);
  ads._LoadingAdStuff._CountdownDisplay =
      &make("Countdown", &timerPanel).AddComponent<engine::Text>();

  // The rig brings the controller side of the level; its loader and music must exist before the
  // lines below can fill them in.
  testing_support::LevelFlowRig flow(e);
  flow.music->volume = 1.0f;
  Bus_Load& loader = *flow.loader;
  // All three buses start inactive, so an active one was chosen by the setup.
  loader.Bus_1 = &make("Bus1", nullptr, false);
  loader.Bus_2 = &make("Bus2", nullptr, false);
  loader.Bus_3 = &make("Bus3", nullptr, false);
  loader.Cam->distance = 10.0f;
  loader.Cam->height = 3.0f;

  auto& levels = make("LevelManager").AddComponent<Level_Manager>();
  levels.Environment = &make("Town", nullptr, false);
  levels.Offroad_Environment = &make("Offroad", nullptr, false);
  levels.TrafficAll_Components = &make("Traffic", nullptr, false);
  Object& levelRoot = make("Levels");
  Object& startRoot = make("Starts");
  // Pointers to the per-mode arrays let one loop fill them; mode m is at index m - 1.
  engine::SceneArray<Ref<Object>>* levelArrays[] = {&levels.levels, &levels.levelsTwo,
                                                    &levels.levelsThree};
  engine::SceneArray<Ref<Object>>* markerArrays[] = {&levels.PlayerPos, &levels.PlayerPosTwo,
                                                     &levels.PlayerPosThree};
  for (int m = 1; m <= 3; ++m) {
    Object& modeLevels = make("M" + std::to_string(m), &levelRoot);
    Object& modeStarts = make("M" + std::to_string(m), &startRoot);
    for (int n = 1; n <= 6; ++n) {
      // The level objects start active, unlike the buses, so the setup has to switch off the other
      // levels of the chosen mode.
      levelArrays[m - 1]->push_back(&make("L" + std::to_string(n), &modeLevels));
      Object& marker = make("P" + std::to_string(n), &modeStarts);
      marker.transform().SetPosition(MarkerPosition(m, n));
      marker.transform().SetRotation(
          glm::angleAxis(glm::radians(MarkerYaw(n)), glm::vec3(0.0f, 1.0f, 0.0f)));
      markerArrays[m - 1]->push_back(&marker);
    }
  }

  Object& light = make("MainLight");
  light.AddComponent<engine::Light>();
  auto& night = light.AddComponent<Night_Script>();
  night.Night = "NightSky";
  night.Day = "DaySky";
  night.rain = &make("Rain", nullptr, false);
  night.RainSound = &make("RainSound").AddComponent<engine::AudioSource>();
  // The two buttons start in their daytime state, with only the "off" one showing.
  night.Head_LightOnButton = &make("HeadLightOn", nullptr, false);
  night.Head_LightOffButton = &make("HeadLightOff");
  Object& heads = make("HeadLights");
  Object& nights = make("NightLights");
  for (int k = 0; k < 3; ++k) {
    night.Head_Light.push_back(&make("H" + std::to_string(k), &heads, false));
    night.Night_Light.push_back(&make("N" + std::to_string(k), &nights, false));
  }
}
