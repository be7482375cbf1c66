/*
 * Saves each option's two tints at Awake, so that Choose can recolour the whole group from that
 * record whichever option was chosen before.
 */
#include "platform/ui/ChoiceGroup.h"

namespace engine {

void ChoiceGroup::Awake() {
  own_.clear();
  for (int i = 0; i < options.size(); ++i) {
    const Selectable& s = *options[i];
    own_.push_back({s.normalColor, s.selectedColor});
  }
}

void ChoiceGroup::Choose(int index) {
  // The saved tints are matched to options by index, so a list whose size differs from the one
  // seen at Awake is left untouched.
  if (index < 0 || index >= options.size() || options.size() != static_cast<int>(own_.size()))
    return;
  chosen_ = index;
  for (int i = 0; i < options.size(); ++i) {
    Selectable& s = *options[i];
    const auto& own = own_[static_cast<std::size_t>(i)];
    s.normalColor = i == index ? chosenColor : own.normal;
    s.selectedColor = i == index ? chosenColor : own.selected;
  }
}

void ChoiceGroup::Describe(TypeInfo<ChoiceGroup>& t) {
  t.field("options", &ChoiceGroup::options);
  t.field("chosenColor", &ChoiceGroup::chosenColor);
  t.op("Choose", &ChoiceGroup::Choose);
}

BUSGAME_REGISTER(ChoiceGroup)

}  // namespace engine
