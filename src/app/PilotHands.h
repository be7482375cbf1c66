#pragma once
// PilotHands: how the level pilot works the controls it decided to use. FeedHands go through the
// input feed like a player: hotkeys for the pedals, the pointer for taps and the wheel; the
// level pilot has its own, or uses the chaos player's (which hold keys of their own too).
namespace engine {
class Button;
class Slider;
}  // namespace engine

class PilotHands {
 public:
  virtual ~PilotHands() = default;
  // Whether a press of the button would reach it now.
  virtual bool CanPress(engine::Button& button) = 0;
  // A tap: the button's click.
  virtual void Click(engine::Button& button) = 0;
  // Holds (down) or lets go of a pedal or arrow button.
  virtual void Hold(engine::Button& button, bool down) = 0;
  // Turns the steering wheel to value (-1 .. 1).
  virtual void Steer(engine::Slider& wheel, float value) = 0;
};
