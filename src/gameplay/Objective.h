#pragma once
// The objective panel's instruction for the chosen mode and level, and closing the panel: the
// bus is held still and the next button shows (the engine button, or in mode 3 level 2 the
// door button, because that level begins at a stop).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Text;
}  // namespace engine

class Objective : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> ObjectiveText;       // the label that shows the instruction
  engine::SceneArray<std::string> Instructions;  // 0: mode 1, 1: mode 2, 2 to 6: mode 3 levels
  engine::Ref<engine::Object> EngineBtn;         // shown when the panel closes

  // Published at start-up. Never cleared.
  static inline engine::Ref<Objective> Instance;

  // Publishes Instance and chooses the instruction; it is typed out by TextTypeWritter.
  void Start() override;
  // Bound to the panel's close button.
  void DisableObjective();

  static void Describe(engine::TypeInfo<Objective>& t);

 private:
  void ObjectivePanel();
};
