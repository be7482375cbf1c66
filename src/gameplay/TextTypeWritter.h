#pragma once
// Types a text into the label on its own object, one character per `m_characterInterval` of game
// time. Other behaviours set `m_text`; typing continues from the characters already shown.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Text;
}  // namespace engine

class TextTypeWritter : public engine::Behaviour {
 public:
  std::string m_text;                // the full text to type
  float m_characterInterval = 0.0f;  // seconds of game time per character; 0 shows all at once

  // Published when the scene creates it. Never cleared.
  static inline engine::Ref<TextTypeWritter> Instance;

  // Publishes Instance and takes the label of its own object.
  void Awake() override;
  void Start() override;
  // Adds every character that is due (several in a long frame), then shows the typed part.
  void Update() override;

  static void Describe(engine::TypeInfo<TextTypeWritter>& t);

 private:
  std::string m_partialText;           // the part typed so far
  float m_cumulativeDeltaTime = 0.0f;  // game time towards the next character; leftovers carry over
  engine::Ref<engine::Text> m_label;
};
