/*
 * Brings a loaded gameplay level to the moment of driving and gives tests the means to act from
 * there. The constructor steps a LevelPilot until its latest event is "driving", then neutralises
 * the controls. The other methods reach the bus and its buttons through the game's singletons, so
 * they depend on the scene that the constructor loaded.
 */
#include "scenarios/AtTheWheel.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/LevelPilot.h"
#include "app/SceneSearch.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/Level_Manager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "route/Bus_ContollerScript.h"
#include "scenarios/GameScene.h"

namespace scenarios {
namespace {

engine::Object& Bus() {
  return *Bus_ContollerScript::Instance->Player;
}

engine::Rigidbody& BusBody() {
  return Bus().RequireComponent<engine::Rigidbody>();
}

}  // namespace

engine::Object& LevelObject(int mode, int level) {
  Level_Manager& lm = *Level_Manager::Instance;
  // Any mode other than 1 or 2 selects levelsThree; level counts from 1, so level 1 reads index 0.
  auto& levels = mode == 1 ? lm.levels : mode == 2 ? lm.levelsTwo : lm.levelsThree;
  return *levels[level - 1];
}

engine::Object* FirstTagged(engine::Object& root, const std::string& tag) {
  // Depth first: a match deep under the first child wins over a later sibling.
  if (root.tag() == tag) return &root;
  for (engine::Object* c : root.children())
    if (engine::Object* f = FirstTagged(*c, tag)) return f;
  return nullptr;
}

AtTheWheel::AtTheWheel(int mode, int level) : mode(mode), level(level) {
  LoadLevel(world, mode, level);
  {
    LevelPilot pilot(world.engine());
    // The pilot acts inside the condition, so it advances only as RunUntil evaluates it.
    const bool driving = world.RunUntil(
        [&] {
          pilot.Step();
          return !pilot.events().empty() && pilot.events().back().what == "driving";
        },
        60);
    EXPECT_TRUE(driving) << Show(pilot.events());
  }  // the pilot takes its hands off the keys and the wheel
  BusBody().isKinematic = true;
  world.Frames(1);
  engine::Object& controls = *GameManagr_ForBus::Instance->ControlBtns;
  for (const char* op : {"GasDown", "BrakeDown"})
    if (engine::Button* b = FindButton(controls, op)) b->Release();
  if (engine::Slider* wheel = FindSlider(controls, "SetSteer")) wheel->SetValue(0);
  BusBody().isKinematic = true;  // held still where the autopilot left it
  world.Frames(1);
}

engine::Object& AtTheWheel::Volume(const std::string& tag) {
  engine::Object* v = FirstTagged(LevelObject(mode, level), tag);
  EXPECT_NE(v, nullptr) << tag;
  return *v;
}

void AtTheWheel::PutInto(engine::Object& volume) {
  BusBody().isKinematic = true;
  const auto& box = volume.RequireComponent<engine::BoxCollider>();
  // Bottom centre in the volume's local space: centre y 2 with height 4 gives y 0. TransformPoint
  // then takes it to world space.
  const glm::vec3 floor = box.center - glm::vec3(0.0f, box.size.y / 2, 0.0f);
  Bus().transform().SetPosition(volume.transform().TransformPoint(floor));
  Bus().transform().SetRotation(volume.transform().rotation());
}

void AtTheWheel::Board() {
  GameManagr_ForBus& game = *GameManagr_ForBus::Instance;
  PutInto(Volume("Pickup"));
  // A failed ASSERT leaves only Board, so the calling test carries on unless it checks for fatal
  // failures.
  ASSERT_TRUE(world.RunUntil([&] { return game.DoorButton->activeSelf(); }, 3));
  engine::Button* door = FindButton(*game.DoorButton, "DoorOpen");
  ASSERT_NE(door, nullptr);
  door->Click();
  ASSERT_TRUE(world.RunUntil([&] { return game.ControlBtns->activeSelf(); }, 30));
  world.RunFor(3);
}

engine::Button& AtTheWheel::ControlButton(const std::string& op) {
  engine::Button* b = FindButton(*GameManagr_ForBus::Instance->ControlBtns, op);
  EXPECT_NE(b, nullptr) << op;
  return *b;
}

}  // namespace scenarios
