#pragma once
// A flat road (a static box, top at y = 0) and a city bus on it: the root "Bus" carries the
// Rigidbody and the CarController, its child "Body" the hull's box collider, tagged "Player".
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "support/World.h"

namespace vehicle_test {

struct BusScene {
  BusScene()
      : road(world.Create("Road")),
        bus(world.Create("Bus")),
        hull(world.Create("Body", &bus)),
        rb(world.Add<engine::Rigidbody>(bus)),
        car(world.Add<engine::CarController>(bus)),
        hullBox(world.Add<engine::BoxCollider>(hull)) {
    road.transform().localPosition = {0, -0.5f, 0};
    world.Add<engine::BoxCollider>(road).size = {2000, 1, 2000};
    hull.SetTag("Player");
    hullBox.size = {2.5f, 2.8f, 12.0f};
    hullBox.center = {0, 1.9f, 0.6f};
  }

  // Lets the bus settle on its suspension.
  void Settle() { world.RunFor(1.0); }

  // Full throttle until the bus goes this fast; the game time it took.
  double AccelerateTo(float kmh) {
    car.throttle = 1;
    const double start = engine::Time::time;
    world.RunUntil([&] { return car.speedKmh() >= kmh; }, 60);
    return engine::Time::time - start;
  }

  testing_support::World world;
  engine::Object& road;
  engine::Object& bus;
  engine::Object& hull;
  engine::Rigidbody& rb;
  engine::CarController& car;
  engine::BoxCollider& hullBox;
};

}  // namespace vehicle_test
