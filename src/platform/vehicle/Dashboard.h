#pragma once
// Dashboard: the speed display of the driving controls. Every frame while enabled it shows the
// car's speed in whole km/h, in speedKmh, speedText and the text of speedDisplay when that is
// set; disabling it leaves the last figure.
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

  Ref<Text> speedDisplay;       // the label that shows it (optional)
  int speedKmh = 0;             // the figure shown
  std::string speedText = "0";  // the same as text

  // The first dashboard on an active object of the engine's scenes (enabled or not), or nullptr.
  static Dashboard* FindFirst(Engine& engine);

  void Update() override;

  static void Describe(TypeInfo<Dashboard>& t);

 private:
  Ref<CarController> found_;  // the car found when `car` is empty
};

}  // namespace engine
