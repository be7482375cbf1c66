/*
 * Runs the text counts, kept in one list in start order. StartCount writes the first value and
 * queues the count. EarlyUpdate advances the list, drops the finished counts and only then runs
 * their callbacks, so a callback may start new counts.
 */
#include "platform/tween/TweenSystem.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/CountText.h"

namespace engine {
namespace {

constexpr double kTimeEpsilon = 1e-6;  // summed frame steps fall just short of the sum

}  // namespace

TweenSystem::TweenSystem(Engine&) {}

void TweenSystem::StartCount(Ref<Text> text, int from, int to, float seconds,
                             std::function<void()> onDone) {
  text->text = FormatThousands(from);
  counts_.push_back({std::move(text), from, to, seconds, Time::time, std::move(onDone)});
}

void TweenSystem::EarlyUpdate() {
  // Counts started by an onDone run from the next frame on.
  const std::size_t n = counts_.size();
  std::vector<std::function<void()>> done;
  std::vector<bool> finished(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    Count& c = counts_[i];
    Text* text = c.text.get();
    if (!text) {
      finished[i] = true;
      continue;
    }
    const double elapsed = Time::time - c.start;
    // A length of zero ends here on the first look, so the interpolation below never divides by
    // zero.
    if (elapsed >= c.seconds - kTimeEpsilon) {
      text->text = FormatThousands(c.to);
      finished[i] = true;
      if (c.onDone) done.push_back(std::move(c.onDone));
      continue;
    }
    // Widened to double before subtracting, so a span wider than int cannot overflow. From 0 to
    // 2000 over 2 s, 0.5 s in gives 500.
    const double value = c.from + (static_cast<double>(c.to) - c.from) * (elapsed / c.seconds);
    text->text = FormatThousands(std::llround(value));
  }
  std::vector<Count> kept;
  for (std::size_t i = 0; i < counts_.size(); ++i)
    if (i >= n || !finished[i]) kept.push_back(std::move(counts_[i]));
  counts_.swap(kept);
  for (auto& fn : done) Engine::Guard("CountText onDone", fn);
}

BUSGAME_REGISTER_SYSTEM(TweenSystem, Tween)

}  // namespace engine
