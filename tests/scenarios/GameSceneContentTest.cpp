// The gameplay scene file as the behaviours expect it: it loads with no warning, every scene
// reference of every component (and every button and slider binding) points at something, and
// every array and child list holds what the level flow, the level setup, the route events, the
// door sequence, the passenger walkers, the cut scenes and the pedestrians use.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/PilotRun.h"
#include "frontend/Menu_Manager.h"
#include "gameplay/Bus_Load.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/Level_Manager.h"
#include "gameplay/Night_Script.h"
#include "gameplay/Objective.h"
#include "gameplay/TimerTest.h"
#include "platform/anim/Animator.h"
#include "platform/core/BindingList.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/vehicle/CameraRig.h"
#include "platform/vehicle/CarController.h"
#include "route/Bus_ContollerScript.h"
#include "route/CutScenemanager.h"
#include "route/EditorPath.h"
#include "route/MovePathScript.h"
#include "route/PassengerDrop.h"
#include "route/PassengerPick.h"
#include "scenarios/GameScene.h"
#include "support/World.h"

namespace {

using engine::Object;
using testing_support::World;

// Visits the object itself first, then its children depth first. It never looks at the active
// flag, so the switched-off levels, buses and passenger groups are reached as well.
void Walk(Object& o, const std::function<void(Object&)>& visit) {
  visit(o);
  for (Object* c : o.children()) Walk(*c, visit);
}

// Reference fields that may stay empty: each has a meaning when empty (the car found in the
// scene, the object's own graphic, automatic navigation, no fill or handle drawn, a settings
// panel without ad test buttons).
const std::set<std::string> kMayBeEmpty = {
    "CameraRig.target", "OnScreenInput.car", "Dashboard.car", "SettingsPanel.debugAds",
    "targetGraphic",    "selectOnUp",        "selectOnDown",  "selectOnLeft",
    "selectOnRight",    "fillRect",          "handleRect",    "EventSystem.firstSelected"};

// Tries the whole label first, then the part after its last dot. "CameraRig.target" is thus
// excused for that type alone, while a label ending in ".fillRect" is excused whatever type stands
// before the dot.
bool MayBeEmpty(const std::string& label) {
  if (kMayBeEmpty.count(label)) return true;
  const auto dot = label.rfind('.');
  return dot != std::string::npos && kMayBeEmpty.count(label.substr(dot + 1));
}

// Every empty reference below the fields of one component, as "path Type.field[i]".
void EmptyRefs(const engine::FieldType& type, void* field, const std::string& where,
               std::vector<std::string>& out) {
  // Arrays and records recurse until a reference or a binding list is reached, and the path grows
  // on the way: the third empty slot of an array field ends in "[2]". An array with no elements
  // reports nothing, so the minimum sizes have to be checked separately by the tests below.
  switch (type.kind) {
    case engine::FieldKind::ObjectRef:
    case engine::FieldKind::ComponentRef:
      if (!type.getRef(field)) out.push_back(where);
      break;
    case engine::FieldKind::Array:
      for (std::size_t i = 0; i < type.size(field); ++i)
        EmptyRefs(*type.element, type.at(field, i), where + "[" + std::to_string(i) + "]", out);
      break;
    case engine::FieldKind::Record:
      for (const auto& f : *type.recordFields)
        EmptyRefs(*f.type, f.address(field), where + "." + f.name, out);
      break;
    // A binding needs both its target and its operation; when either is missing, one entry is
    // added for it, without its index in the list.
    case engine::FieldKind::Bindings:
      for (const engine::Binding& b : static_cast<engine::BindingList*>(field)->bindings())
        if (!b.target || !b.op) out.push_back(where + " (binding)");
      break;
    default:
      break;
  }
}

// Goes through every root of the loaded scene and gathers the empty references of each component
// whose type is registered. An empty result means that none was found outside the excused fields.
std::vector<std::string> EmptyReferences(engine::Engine& e) {
  std::vector<std::string> out;
  for (Object* root : e.roots())
    Walk(*root, [&](Object& o) {
      for (const auto& c : o.components()) {
        const engine::Component& component = *c;
        // The lookup needs the component's own class, not the base class: typeid applied to a
        // reference to a polymorphic object gives the dynamic type.
        const engine::TypeDesc* desc =
            engine::TypeRegistry::Find(std::type_index(typeid(component)));
        // A type without a description has no field list to go through, so its components are
        // passed over and cannot add to the result.
        if (!desc) continue;
        for (const engine::FieldInfo& f : desc->fields) {
          if (MayBeEmpty(f.label)) continue;
          EmptyRefs(*f.type, f.address(*c), o.path() + " " + f.label, out);
        }
      }
    });
  return out;
}

// The root counts too if it carries the tag, since the walk begins with it.
int CountTagged(Object& root, const std::string& tag) {
  int n = 0;
  Walk(root, [&](Object& o) { n += o.tag() == tag ? 1 : 0; });
  return n;
}

// The pointers come in walk order, a parent before its children. A tag nobody carries gives an
// empty list, so a loop over the result then checks nothing; where a stop must exist, the tests
// also check its count.
std::vector<Object*> Tagged(Object& root, const std::string& tag) {
  std::vector<Object*> out;
  Walk(root, [&](Object& o) {
    if (o.tag() == tag) out.push_back(&o);
  });
  return out;
}

// An object without an Animator gives false, so a missing component shows up as a failed
// expectation instead of a null dereference. All the listed states must exist.
bool HasStates(Object& o, std::initializer_list<const char*> states) {
  auto* animator = o.GetComponent<engine::Animator>();
  if (!animator) return false;
  for (const char* s : states)
    if (!animator->HasState(s)) return false;
  return true;
}

// Loads the real scene afresh for each test and runs three frames, so the tests see the scene
// after its start-up code, with the log of the load and of those frames.
struct GameSceneContent : testing::Test {
  World world;
  void SetUp() override {
    // No mode chosen: the scene loads and starts, and no level is set up.
    PilotRun::SelectLevel(0, 0, 0);
    world.UseContent(scenarios::ContentDir());
    world.LoadScene(PilotRun::kGameScene);
    world.Frames(3);
  }
};

TEST_F(GameSceneContent, LoadsWithNoWarningAndEveryReferencePointsAtSomething) {
  // Comparing with an empty list, rather than checking for emptiness, makes a failure print the
  // offending log lines or reference paths.
  EXPECT_EQ(scenarios::Problems(world.log()), std::vector<std::string>{});
  EXPECT_EQ(EmptyReferences(world.engine()), std::vector<std::string>{});
}

TEST_F(GameSceneContent, LevelFlowAndSetupHaveTheirPanelsMessagesLevelsAndMarkers) {
  GameManagr_ForBus& game = *GameManagr_ForBus::Instance;
  EXPECT_GE(game.All_Messages.size(), 7);
  // The canvas reference must lead back to the very object that holds the game manager.
  EXPECT_EQ(game.VehicleCanvas.get(), &game.gameObject());
  EXPECT_FALSE(game.DoorButton->activeSelf());

  Bus_Load& loader = *Bus_Load::Instance;
  for (Object* bus : {loader.Bus_1.get(), loader.Bus_2.get(), loader.Bus_3.get()})
    EXPECT_FALSE(bus->activeSelf()) << bus->path() << ": only the placed bus may publish itself";
  // The camera is reached by position, first child of the first child, so inserting or reordering
  // objects under Cam breaks this check.
  EXPECT_EQ(loader.Cam->gameObject().GetChild(0).GetChild(0).GetComponents<engine::Camera>().size(),
            1u);

  Level_Manager& levels = *Level_Manager::Instance;
  // With no mode selected neither environment may be on; the scene has to be stored with both
  // switched off.
  EXPECT_FALSE(levels.Environment->activeSelf());
  EXPECT_FALSE(levels.Offroad_Environment->activeSelf());
  for (auto* list : {&levels.levels, &levels.levelsTwo, &levels.levelsThree, &levels.PlayerPos,
                     &levels.PlayerPosTwo, &levels.PlayerPosThree})
    EXPECT_EQ(list->size(), 5);
  // Three lists of five levels must give fifteen different objects. A level entered twice would
  // leave the list sizes right but shrink this set to 14.
  std::set<Object*> distinct;
  for (auto* list : {&levels.levels, &levels.levelsTwo, &levels.levelsThree})
    for (auto& level : *list) {
      distinct.insert(level.get());
      EXPECT_FALSE(level->activeSelf()) << level->path();
      // Every level carries its own route for the autopilot, with two children at the least. The
      // assertion stops the test before a missing route is dereferenced.
      Object* route = level->Find("AutopilotRoute");
      ASSERT_NE(route, nullptr) << level->path();
      EXPECT_GE(route->childCount(), 2) << level->path();
    }
  EXPECT_EQ(distinct.size(), 15u);

  std::vector<Night_Script*> lighting;
  for (Object* root : world.engine().roots())
    Walk(*root, [&](Object& o) {
      if (auto* n = o.GetComponent<Night_Script>()) lighting.push_back(n);
    });
  // Exactly one lighting script may exist in the whole scene, and the lines below index the first
  // entry, so this has to stop the test when it fails.
  ASSERT_EQ(lighting.size(), 1u);
  EXPECT_NE(lighting[0]->gameObject().GetComponent<engine::Light>(), nullptr);
  EXPECT_GE(lighting[0]->Head_Light.size(), 3);
  EXPECT_GE(lighting[0]->Night_Light.size(), 3);
  EXPECT_GE(Objective::Instance->Instructions.size(), 7);
  EXPECT_NE(TimerTest::Instance.get(), nullptr);
}

// Per mode and level: the route's stops with their markers, the level-4 stop, the mid-route
// cut scene where the table has a row, the opening cut scenes, hurdles, street lights and gates
// with what their branches use.
TEST_F(GameSceneContent, EveryLevelHasTheRouteVolumesAndCutScenesItsEventsUse) {
  Level_Manager& levels = *Level_Manager::Instance;
  for (int mode = 1; mode <= 3; ++mode)
    for (int L = 1; L <= 5; ++L) {
      // The mode picks the list and L counts from 1, so mode 2 level 4 is levelsTwo[3].
      auto& list = mode == 1 ? levels.levels : mode == 2 ? levels.levelsTwo : levels.levelsThree;
      Object& level = *list[L - 1];
      SCOPED_TRACE(level.path());
      // Mode 3 level 2 is the one level without a pickup.
      EXPECT_EQ(CountTagged(level, "Pickup"), mode == 3 && L == 2 ? 0 : 1);
      // A level ends in either a Drop or a Complete___ stop. The sum must be 1, so having both
      // fails just as having neither does.
      EXPECT_EQ(CountTagged(level, "Drop") + CountTagged(level, "Complete___"), 1);
      EXPECT_EQ(CountTagged(level, "Passenger"), L == 4 ? 1 : 0);
      for (const char* tag : {"Pickup", "Drop", "Complete___", "Passenger"})
        for (Object* stop : Tagged(level, tag)) {
          // Each kind of stop needs at least one child and a box collider set as a trigger.
          EXPECT_GE(stop->childCount(), 1) << tag;
          EXPECT_TRUE(stop->GetComponent<engine::BoxCollider>()->isTrigger) << tag;
        }
      // Modes 1 and 2 have a mid-route cut scene in every level; in mode 3 levels 3 and 5 have
      // none.
      const bool midRow = mode != 3 || L == 1 || L == 2 || L == 4;
      EXPECT_EQ(CountTagged(level, "MidCutScene"), midRow ? 1 : 0);
      // One child is enough for a mid-route cut scene, except in mode 3 level 1, which needs
      // three.
      for (Object* mid : Tagged(level, "MidCutScene"))
        EXPECT_GE(mid->childCount(), mode == 3 && L == 1 ? 3 : 1);
      EXPECT_GE(CountTagged(level, "hurdle"), 1);
      EXPECT_GE(CountTagged(level, "CheckPoint"), 1);
      // Street lights are optional per level, but each one present needs both colliders and a
      // kinematic body.
      for (Object* light : Tagged(level, "StreetLight")) {
        EXPECT_NE(light->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_NE(light->GetComponent<engine::MeshCollider>(), nullptr);
        EXPECT_TRUE(light->RequireComponent<engine::Rigidbody>().isKinematic);
      }
      for (Object* gate : Tagged(level, "Zoo_Door"))
        EXPECT_TRUE(HasStates(*gate, {"ZooDoorOpen", "ZooDoorClose"}));

      CutScenemanager* cuts = nullptr;
      Walk(level, [&](Object& o) {
        if (auto* c = o.GetComponent<CutScenemanager>()) cuts = c;
      });
      ASSERT_NE(cuts, nullptr);
      // Mode 3 levels 1, 2 and 5 need two children under the opening cut scene object; the other
      // levels need one.
      const bool twoShots = mode == 3 && (L == 1 || L == 2 || L == 5);
      EXPECT_GE(cuts->gameObject().childCount(), twoShots ? 2 : 1);
    }
  // Mode 3 level 3 has no bus model: the level brings the vehicle, with its bus controller.
  Object& jeepLevel = *levels.levelsThree[2];
  // Counted over the whole level, so a second vehicle or controller nested anywhere in it fails as
  // well.
  int cars = 0, controllers = 0;
  Walk(jeepLevel, [&](Object& o) {
    cars += o.GetComponent<engine::CarController>() ? 1 : 0;
    controllers += o.GetComponent<Bus_ContollerScript>() ? 1 : 0;
  });
  EXPECT_EQ(cars, 1);
  EXPECT_EQ(controllers, 1);
}

// Each bus controller (the three bus models and the vehicle of mode 3 level 3): its door and
// cameras with their animation states, and the fifteen passenger groups of the door sequence.
TEST_F(GameSceneContent, EveryBusControllerHasItsCamerasDoorAndFifteenPassengerGroups) {
  std::vector<Bus_ContollerScript*> controllers;
  for (Object* root : world.engine().roots())
    Walk(*root, [&](Object& o) {
      if (auto* c = o.GetComponent<Bus_ContollerScript>()) controllers.push_back(c);
    });
  ASSERT_EQ(controllers.size(), 4u);
  for (Bus_ContollerScript* c : controllers) {
    SCOPED_TRACE(c->gameObject().path());
    EXPECT_NE(c->Player->GetComponent<engine::CarController>(), nullptr);
    EXPECT_TRUE(HasStates(*c->Door, {"DoorOpen"}));
    EXPECT_TRUE(HasStates(*c->PassengerCam, {"FrontCam"}));
    EXPECT_TRUE(HasStates(*c->PassengerCam2, {"Drop_Cam Ani"}));
    EXPECT_NE(c->PassengerCam->GetComponent<engine::Camera>(), nullptr);
    EXPECT_NE(c->PassengerCam2->GetComponent<engine::Camera>(), nullptr);
    // These sizes are asserted, not just expected, because the loop below indexes all three lists
    // with the same k from 0 to 14.
    ASSERT_EQ(c->PassengerPickUp.size(), 15);
    ASSERT_EQ(c->DummyPickUpPassenger.size(), 15);
    ASSERT_EQ(c->DropPoint.size(), 15);
    for (int k = 0; k < 15; ++k) {
      Object& group = *c->PassengerPickUp[k];
      // The starting state before any stop: the group and its drop point are off while the dummy
      // is on.
      EXPECT_FALSE(group.activeSelf()) << k;
      EXPECT_TRUE(c->DummyPickUpPassenger[k]->activeSelf()) << k;
      EXPECT_FALSE(c->DropPoint[k]->activeSelf()) << k;
      // Groups 10 to 14 hold at least eight figures, groups 0 to 9 at least four.
      ASSERT_GE(group.childCount(), k >= 10 ? 8 : 4) << k;
      for (Object* figure : group.children()) {
        auto* pick = figure->GetComponent<PassengerPick>();
        auto* drop = figure->GetComponent<PassengerDrop>();
        ASSERT_TRUE(pick && drop) << figure->path();
        // Each figure carries both walkers, and only the pickup one may start enabled.
        EXPECT_TRUE(pick->enabled());
        EXPECT_FALSE(drop->enabled());
        EXPECT_GE(pick->points.size(), 1);
        EXPECT_GE(drop->points.size(), 1);
        EXPECT_TRUE(HasStates(*figure, {"Walk", "Sit", "Idle"})) << figure->path();
      }
    }
    // Entry 0 of Passengers2 is dereferenced next, so an empty list has to end the test here.
    ASSERT_GE(c->Passengers2.size(), 1);
    ASSERT_GE(c->DummyPassenger2.size(), 1);
    EXPECT_GE(c->Passengers2[0]->childCount(), 1);
    for (Object* figure : c->Passengers2[0]->children())
      EXPECT_NE(figure->GetComponent<PassengerPick>(), nullptr);
  }
}

// Checks each walker below the town environment, although that environment is switched off here: a
// path of two or more points, the death animation and a trigger collider.
TEST_F(GameSceneContent, PedestriansWalkPathsAndFallWhenHit) {
  Object& town = *Level_Manager::Instance->Environment;
  int walkers = 0;
  Walk(town, [&](Object& o) {
    auto* walker = o.GetComponent<MovePathScript>();
    if (!walker) return;
    ++walkers;
    EXPECT_GE(walker->PathFollow->path_objs.size(), 2) << o.path();
    EXPECT_TRUE(HasStates(o, {"Death"})) << o.path();
    EXPECT_TRUE(o.RequireComponent<engine::BoxCollider>().isTrigger) << o.path();
  });
  // Without a minimum count, a town with no walkers would pass, since the checks above run only
  // for walkers found.
  EXPECT_GE(walkers, 2);
}

}  // namespace
