#pragma once
// Counting numbers in a text: CountText shows `from` at once, then counts toward `to` over
// `seconds` of game time (it stands still at time scale 0), updating the text once per frame
// with the whole number nearest to the linear count, thousands separated by commas ("2,000",
// "-1,500"). In the first frame at or past the end it shows `to` exactly and calls onDone (an
// error boundary). A text destroyed meanwhile ends the count silently, without onDone.
// Counts run in the tween system (TweenSystem) at step 3 of the frame.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace engine {

void CountText(Ref<Text> text, int from, int to, float seconds, std::function<void()> onDone);

// 1234567 -> "1,234,567"; -1000 -> "-1,000".
std::string FormatThousands(std::int64_t value);

}  // namespace engine
