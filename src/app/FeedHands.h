#pragma once
// FeedHands: a player's hands on the input feed, for the chaos player (and the level pilot it
// reuses). Pedals and arrows are held with their hotkeys (KeyBindings), taps are the pointer going
// down and up at a control's centre, the steering wheel is the pointer held on the wheel and
// moved to the wanted value (while the wheel is hidden, in the arrow buttons' scheme, the arrow
// keys are held instead). There is one pointer: a tap lets go of the wheel, which is taken
// again at the next Steer. Keys are counted per holder (KeyFeed), so the route driving and the
// chaos player's own holds can hold the same key.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "app/PilotHands.h"
#include "platform/input/Key.h"
#include "platform/input/KeyFeed.h"
#include "platform/ui/UiBox.h"

namespace engine {
class Object;
class Selectable;
}  // namespace engine

class FeedHands : public PilotHands {
 public:
  bool CanPress(engine::Button& button) override;
  void Click(engine::Button& button) override;
  void Hold(engine::Button& button, bool down) override;
  void Steer(engine::Slider& wheel, float value) override;

  // Taps the object's centre (false when it has no rect on screen).
  bool Tap(const engine::Object& object);
  // Whether the control on this object is the one a tap at its centre reaches.
  static bool Topmost(const engine::Object& object);
  void HoldKey(engine::Key key) { keys_.Hold(key); }
  void LetGoKey(engine::Key key) { keys_.LetGo(key); }
  bool holding(engine::Key key) const { return keys_.held(key); }
  // Lets go of every key and of the pointer (the window does so when it loses the focus).
  void LetGoOfEverything();
  // Once a frame, after the pilot: a wheel (or arrows) not steered this frame is let go.
  void EndFrame();

 private:
  // Topmost, for the object's rect on screen.
  static bool TopmostAt(const engine::Object& object, const engine::UiBox& rect);
  // The object's control when it can take a press now, else null.
  static const engine::Selectable* Interactable(const engine::Object& object);
  // Whether a tap at the rect's centre reaches the control.
  static bool HitsAt(const engine::Selectable& control, const engine::UiBox& rect);
  void PointerUp();
  void SteerByArrows(float value);

  static constexpr float kArrowSteer = 0.15f;  // wanted steer beyond which an arrow is held

  engine::KeyFeed keys_;
  std::optional<glm::vec2> wheelAt_;  // where the pointer holds the wheel
  bool steered_ = false;              // Steer was called since the last EndFrame
  bool arrows_[2] = {false, false};   // the left and right arrows held for steering
  // The keys of the "left" and "right" actions under the bindings of arrowKeysRevision_.
  engine::Key arrowKeys_[2] = {engine::Key::None, engine::Key::None};
  std::uint64_t arrowKeysRevision_ = 0;
  bool arrowKeysResolved_ = false;
};
