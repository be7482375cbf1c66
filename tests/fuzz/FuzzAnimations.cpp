// Fuzz target: the animation states reader, then the states played by a real Animator on an
// object with a child and a UI image, for a few frames each.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/anim/AnimClip.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::AnimClip> clips;
  try {
    clips = engine::AnimClip::ParseList(text, "fuzz.json");
  } catch (const std::runtime_error&) {
    return 0;
  }
  for (const engine::AnimClip& clip : clips)
    for (const engine::AnimTrack& track : clip.tracks)
      for (const float t : {-1.0f, 0.0f, clip.duration * 0.5f, clip.duration, clip.duration * 2})
        track.Evaluate(t);

  testing_support::World world;
  engine::Object& canvas = world.Create("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::Object& root = world.Create("Door", &canvas);
  root.AddComponent<engine::Image>();
  world.Create("Door_L", &root).AddComponent<engine::Image>();
  auto& animator = root.AddComponent<engine::Animator>();
  animator.states = text;
  for (const engine::AnimClip& clip : clips) {
    animator.Play(clip.name);
    world.Frames(3);
  }
  return 0;
}
