/*
 * Game time builds up in Update and is spent one interval per character, moving text from m_text
 * to the typed part. The typed part's length is also the position of the next character.
 */
#include "gameplay/TextTypeWritter.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {

// Bytes of the UTF-8 character that starts at `at`, so a typed prefix never ends inside one.
std::size_t CharacterLength(const std::string& s, std::size_t at) {
  // Continuation bytes have the top bits 10, so a three-byte character returns 3.
  std::size_t n = 1;
  while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

void TextTypeWritter::Awake() {
  Instance = this;
  m_label = gameObject().GetComponent<engine::Text>();
}

void TextTypeWritter::Start() {
  // Leaves m_text alone, as another Start, such as Objective's, may already have set it.
  m_partialText.clear();
  m_cumulativeDeltaTime = 0.0f;
}

void TextTypeWritter::Update() {
  m_cumulativeDeltaTime += static_cast<float>(engine::Time::deltaTime);
  // With an interval of 0.05 and 0.12 built up, two characters are added and 0.02 remains. At
  // interval 0 only the length test ends the loop.
  while (m_cumulativeDeltaTime >= m_characterInterval && m_partialText.size() < m_text.size()) {
    const std::size_t at = m_partialText.size();
    m_partialText.append(m_text, at, CharacterLength(m_text, at));
    m_cumulativeDeltaTime -= m_characterInterval;
  }
  m_label->text = m_partialText;
}

void TextTypeWritter::Describe(engine::TypeInfo<TextTypeWritter>& t) {
  t.field("m_text", &TextTypeWritter::m_text);
  t.field("m_characterInterval", &TextTypeWritter::m_characterInterval);
}

BUSGAME_REGISTER(TextTypeWritter)
