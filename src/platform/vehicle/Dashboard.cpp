/*
 * Turns a car's road speed into a rounded figure and a label each frame, keeping a car it had to
 * search for until that car is disabled or gone.
 */
#include "platform/vehicle/Dashboard.h"

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace engine {

Dashboard* Dashboard::FindFirst(Engine& engine) {
  // Pushed in reverse so the first root, and later the first child, is popped first: depth first
  // in sibling order.
  std::vector<const Object*> stack(engine.roots().rbegin(), engine.roots().rend());
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf() || o->destroyed()) continue;
    if (auto* d = o->GetComponent<Dashboard>()) return d;
    stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
  }
  return nullptr;
}

void Dashboard::Update() {
  CarController* c = car.get();
  if (!c) {
    if (!found_ || !found_->isActiveAndEnabled()) found_ = CarController::FindActive(engine());
    c = found_.get();
  }
  speedKmh = c ? static_cast<int>(std::lround(c->speedKmh())) : 0;
  // The sign comes from the forward speed, the figure from the unsigned one: backing straight at
  // 0.4 km/h shows "0 km/h", at 0.6 "R 1 km/h".
  reversing = c && c->forwardSpeedKmh() < -kReverseKmh;
  speedText = (reversing ? "R " : "") + std::to_string(speedKmh) + " km/h";
  if (Text* display = speedDisplay.get()) display->text = speedText;
}

void Dashboard::Describe(TypeInfo<Dashboard>& t) {
  t.field("car", &Dashboard::car);
  t.field("speedDisplay", &Dashboard::speedDisplay);
}

BUSGAME_REGISTER(Dashboard)

}  // namespace engine
