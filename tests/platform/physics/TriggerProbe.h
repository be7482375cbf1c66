#pragma once
// A behaviour that keeps the trigger reports it gets, as "enter:<other object>" and
// "exit:<other object>", and may act on an enter the way route volumes do.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace physics_test {

class TriggerProbe : public engine::Behaviour {
 public:
  std::vector<std::string> reports;
  std::function<void(engine::Collider&)> onEnter;

  void OnTriggerEnter(engine::Collider& other) override {
    reports.push_back("enter:" + other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(engine::Collider& other) override {
    reports.push_back("exit:" + other.gameObject().name());
  }
};

}  // namespace physics_test
