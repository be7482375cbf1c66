#pragma once
// ChoiceGroup: controls of which one is the player's answer (an age, a driver, a mode, a level).
// Choose(i), bound to option i's click, makes option i the chosen one: it is drawn in
// chosenColor (its normal and focused tint) until another option of the group is chosen, so
// the answer stays in sight while the focus moves on to the next question. The other options
// keep the tints the scene gave them.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Selectable.h"

namespace engine {

class ChoiceGroup : public Behaviour {
 public:
  SceneArray<Ref<Selectable>> options;
  glm::vec4 chosenColor{0.945f, 0.769f, 0.059f, 1.0f};

  void Awake() override;
  void Choose(int index);
  // The chosen option's index, -1 before any choice.
  int chosen() const { return chosen_; }

  static void Describe(TypeInfo<ChoiceGroup>& t);

 private:
  struct Tints {
    glm::vec4 normal, selected;
  };
  std::vector<Tints> own_;  // each option's tints from the scene
  int chosen_ = -1;
};

}  // namespace engine
