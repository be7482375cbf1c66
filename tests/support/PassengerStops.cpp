/*
 * Adds passengers to a finished route scene: figures with a boarding and an alighting path, their
 * seats on the bus, and the groups and drop points the bus controller looks up by index. The
 * constructor fills 15 stops through AddSeat and AddFigure, and tests then reach a figure's
 * behaviours by group and child number.
 */
#include "support/PassengerStops.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "route/Bus_ContollerScript.h"
#include "route/PassengerDrop.h"
#include "route/PassengerPick.h"

using engine::Object;

namespace testing_support {

namespace {

constexpr const char* kFigureStates =
    R"([{"name": "Walk", "duration": 1, "loop": true}, {"name": "Sit", "duration": 1},
        {"name": "Idle", "duration": 1, "loop": true}])";

}  // namespace

PassengerStops::PassengerStops(RouteScene& s, int figuresPerGroup, glm::vec3 pickup,
                               glm::vec3 dropAt)
    : scene(s) {
  // The scene must have built its bus already: the controller and both passenger cameras are used
  // here.
  Bus_ContollerScript& c = *scene.controller;
  boardingCamera = &c.PassengerCam->AddComponent<engine::Animator>();
  boardingCamera->states = R"([{"name": "FrontCam", "duration": 3}])";
  alightingCamera = &c.PassengerCam2->AddComponent<engine::Animator>();
  alightingCamera->states = R"([{"name": "Drop_Cam Ani", "duration": 3}])";

  for (int k = 0; k < 15; ++k) {
    const std::string n = std::to_string(k);
    Object& group = Make("PickUp" + n, nullptr, pickup + glm::vec3(6, 0, 0), false);
    Object& dummy = Make("Dummy" + n, nullptr, pickup + glm::vec3(6, 0, 0));
    Object& point = Make("DropPoint" + n, nullptr, dropAt, false);
    for (int i = 0; i < figuresPerGroup; ++i) {
      // Figures stand 1 m apart and their seats 0.8 m apart, front to back: figure 0 sits at z =
      // 3.0 in the bus's space, figure 3 at 3.0 - 2.4 = 0.6.
      const auto f = static_cast<float>(i);
      AddFigure(group, pickup + glm::vec3(6, 0, f), {pickup + glm::vec3(2, 0, 0)},
                AddSeat({0.5f, 1.0f, 3.0f - 0.8f * f}),
                {dropAt + glm::vec3(2, 0, 0), dropAt + glm::vec3(6, 0, f)},
                dropAt + glm::vec3(7, 0, f));
    }
    // The same objects go into the lists here and into the controller's arrays, so index k means
    // the same stop in both.
    groups.push_back(&group);
    dummies.push_back(&dummy);
    dropPoints.push_back(&point);
    c.PassengerPickUp.push_back(&group);
    c.DummyPickUpPassenger.push_back(&dummy);
    c.DropPoint.push_back(&point);
  }
}

Object& PassengerStops::Make(const std::string& name, Object* parent, glm::vec3 at, bool active) {
  Object& o = scene.world.Create(name, parent);
  o.transform().SetPosition(at);
  o.SetActive(active);
  return o;
}

Object& PassengerStops::AddSeat(glm::vec3 local) {
  // AddFigure draws on this counter too, so seat and figure numbers interleave: Seat0, Figure1,
  // Seat2, Figure3.
  Object& seat = scene.world.Create("Seat" + std::to_string(made_++), scene.bus);
  seat.transform().localPosition = local;
  return seat;
}

Object& PassengerStops::AddFigure(Object& group, glm::vec3 start,
                                  const std::vector<glm::vec3>& boardPath, Object& seat,
                                  const std::vector<glm::vec3>& dropPath, glm::vec3 spot,
                                  float speed) {
  const std::string n = std::to_string(made_++);
  Object& figure = Make("Figure" + n, &group, start);
  figure.AddComponent<engine::Animator>().states = kFigureStates;
  auto& pick = figure.AddComponent<PassengerPick>();
  pick.speed = speed;
  pick.Passenger_Point = &seat;
  // Waypoints are root objects, not children of the group, so they neither move with the figure
  // nor shift the child numbers that pick, drop and pose rely on.
  for (const glm::vec3& p : boardPath) pick.points.push_back(&Make("Waypoint" + n, nullptr, p));
  auto& drop = figure.AddComponent<PassengerDrop>();
  drop.SetEnabled(false);
  drop.speed = speed;
  drop.Passenger_Point = &Make("Spot" + n, nullptr, spot);
  for (const glm::vec3& p : dropPath) drop.points.push_back(&Make("DropWaypoint" + n, nullptr, p));
  return figure;
}

PassengerPick& PassengerStops::pick(int k, int i) const {
  // Child i is figure i because figures are the only children added to a group here; one added
  // later through AddFigure takes the next number.
  return *groups[k]->GetChild(i).GetComponent<PassengerPick>();
}

PassengerDrop& PassengerStops::drop(int k, int i) const {
  return *groups[k]->GetChild(i).GetComponent<PassengerDrop>();
}

engine::Animator& PassengerStops::pose(int k, int i) const {
  return *groups[k]->GetChild(i).GetComponent<engine::Animator>();
}

}  // namespace testing_support
