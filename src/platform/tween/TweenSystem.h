#pragma once
// TweenSystem: runs the text counts (CountText) of one engine, in the order they started, at
// EarlyUpdate of every frame (after the clocks and the scheduled calls).
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/ui/Text.h"

namespace engine {

class TweenSystem : public System {
 public:
  explicit TweenSystem(Engine& engine);

  void StartCount(Ref<Text> text, int from, int to, float seconds, std::function<void()> onDone);
  int running() const { return static_cast<int>(counts_.size()); }

  void EarlyUpdate() override;

 private:
  struct Count {
    Ref<Text> text;
    int from, to;
    double seconds;
    double start;  // game time when it started
    std::function<void()> onDone;
  };
  std::vector<Count> counts_;
};

}  // namespace engine
