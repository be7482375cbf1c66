/*
 * Hands a text count to the engine's tween system, and turns whole numbers into the comma-grouped
 * strings that system writes into the text.
 */
#include "platform/tween/CountText.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineError.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

void CountText(Ref<Text> text, int from, int to, float seconds, std::function<void()> onDone) {
  auto* tweens = Engine::Current().GetSystem<TweenSystem>();
  if (!tweens) throw EngineError("CountText: this engine has no tween system");
  tweens->StartCount(std::move(text), from, to, seconds, std::move(onDone));
}

std::string FormatThousands(std::int64_t value) {
  // The magnitude as unsigned, so the most negative value has one too.
  std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, counting this one, are a multiple of
    // three: for 1234567 at i = 1 (6 left) and i = 4 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace engine
