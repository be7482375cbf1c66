#pragma once
// Turns the one gameplay scene into the chosen level: activates the mode's environment, traffic
// and level object, then activates the chosen bus and places it at the level's start marker.
// Arrays are indexed by levelNo - 1.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

class Level_Manager : public engine::Behaviour {
 public:
  engine::SceneArray<engine::Ref<engine::Object>> levels;       // mode 1 level objects
  engine::SceneArray<engine::Ref<engine::Object>> levelsTwo;    // mode 2
  engine::SceneArray<engine::Ref<engine::Object>> levelsThree;  // mode 3
  engine::SceneArray<engine::Ref<engine::Object>> PlayerPos;    // mode 1 start markers
  engine::SceneArray<engine::Ref<engine::Object>> PlayerPosTwo;
  engine::SceneArray<engine::Ref<engine::Object>> PlayerPosThree;
  engine::Ref<engine::Object> Environment;          // town, modes 1 and 2
  engine::Ref<engine::Object> Offroad_Environment;  // mode 3
  engine::Ref<engine::Object> TrafficAll_Components;

  // Published when the scene creates it. Never cleared.
  static inline engine::Ref<Level_Manager> Instance;

  // Publishes Instance and schedules selectLevel after every start-up of the scene.
  void Awake() override;
  // The placement. Runs once, from the call scheduled in Awake.
  void selectLevel();

  static void Describe(engine::TypeInfo<Level_Manager>& t);

 private:
  using Objects = engine::SceneArray<engine::Ref<engine::Object>>;
  static void ShowOnly(Objects& levelObjects, int levelNo);
  void PlaceChosenBus(Objects& markers);
  void PlaceBus(engine::Object& bus, engine::Object& marker);
};
