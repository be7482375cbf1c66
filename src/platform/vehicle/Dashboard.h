#pragma once
// Dashboard: the speed display of the driving controls. Every frame while enabled it shows the
// car's speed in whole km/h: the figure in speedKmh, and as text ("42 km/h", "R 5 km/h" while the
// car rolls backwards) in speedText and the text of speedDisplay when that is set; disabling it
// leaves the last figure.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class CarController;
class Engine;
class Text;

class Dashboard : public Behaviour {
 public:
  // The car shown; empty: the first enabled car on an active object (the bus of the level).
  Ref<CarController> car;

  Ref<Text> speedDisplay;            // the label that shows it (optional)
  int speedKmh = 0;                  // the figure shown (never negative)
  bool reversing = false;            // the car rolls backwards faster than kReverseKmh
  std::string speedText = "0 km/h";  // what the display shows

  // Below this backward speed the display shows no "R" (a bus settling on a slope).
  static constexpr float kReverseKmh = 0.5f;

  // The first dashboard on an active object of the engine's scenes (enabled or not), or nullptr.
  static Dashboard* FindFirst(Engine& engine);

  void Update() override;

  static void Describe(TypeInfo<Dashboard>& t);

 private:
  Ref<CarController> found_;  // the car found when `car` is empty
};

}  // namespace engine
