#include "app/FeedHands.h"

#include <algorithm>

#include "platform/app/Screen.h"
#include "platform/core/Object.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiHit.h"
#include "platform/ui/UiLayout.h"

namespace {

engine::Key HotkeyOf(const engine::Button& button) {
  return engine::KeyBindings::Current().Resolve(button.hotkey);
}

}  // namespace

// A control that cannot take a press is not laid out: the pilot asks about its pedals and
// buttons every frame, most of them switched off most of the time.
bool FeedHands::Topmost(const engine::Object& object) {
  const auto* control = Interactable(object);
  if (!control) return false;
  const auto rect = engine::UiLayout::ScreenRect(object, engine::Screen::size());
  return rect && HitsAt(*control, *rect);
}

bool FeedHands::TopmostAt(const engine::Object& object, const engine::UiBox& rect) {
  const auto* control = Interactable(object);
  return control && HitsAt(*control, rect);
}

const engine::Selectable* FeedHands::Interactable(const engine::Object& object) {
  const auto* control = object.GetComponent<engine::Selectable>();
  return control && control->IsInteractable() ? control : nullptr;
}

bool FeedHands::HitsAt(const engine::Selectable& control, const engine::UiBox& rect) {
  return engine::UiHit(rect.center(), engine::Screen::size()).selectable == &control;
}

bool FeedHands::CanPress(engine::Button& button) {
  return Topmost(button.gameObject());
}

void FeedHands::PointerUp() {
  if (!wheelAt_) return;
  engine::InputFeed::PointerButton(*wheelAt_, 0, false);
  wheelAt_.reset();
}

bool FeedHands::Tap(const engine::Object& object) {
  const auto rect = engine::UiLayout::ScreenRect(object, engine::Screen::size());
  if (!rect) return false;
  PointerUp();
  engine::InputFeed::PointerButton(rect->center(), 0, true);
  engine::InputFeed::PointerButton(rect->center(), 0, false);
  return true;
}

void FeedHands::Click(engine::Button& button) {
  Tap(button.gameObject());
}

// A key still held from before the button dropped its hold (its input was switched off) must
// go up first: the button is pressed again when it next goes down.
void FeedHands::Hold(engine::Button& button, bool down) {
  const engine::Key key = HotkeyOf(button);
  if (key == engine::Key::None) return;
  if (!down) {
    keys_.LetGo(key);
  } else if (keys_.held(key) && !button.isPressed()) {
    keys_.LetGo(key);
  } else {
    keys_.Hold(key);
  }
}

// The wheel when it shows; else (the arrow buttons' scheme) the arrow keys, held while the
// wanted steer is well to one side.
void FeedHands::Steer(engine::Slider& wheel, float value) {
  steered_ = true;
  const auto rect = engine::UiLayout::ScreenRect(wheel.gameObject(), engine::Screen::size());
  if (!rect || !TopmostAt(wheel.gameObject(), *rect)) {
    PointerUp();
    SteerByArrows(value);
    return;
  }
  SteerByArrows(0);
  const float span = wheel.maxValue - wheel.minValue;
  const float t = span > 0 ? (value - wheel.minValue) / span : 0.5f;
  const glm::vec2 at{rect->min.x + std::clamp(t, 0.0f, 1.0f) * rect->size().x, rect->center().y};
  if (wheelAt_) {
    if (*wheelAt_ != at) engine::InputFeed::PointerMove(at);
  } else {
    engine::InputFeed::PointerButton(at, 0, true);
  }
  wheelAt_ = at;
}

// The arrows' keys are looked up again only when the bindings changed.
void FeedHands::SteerByArrows(float value) {
  if (!arrowKeysResolved_ || arrowKeysRevision_ != engine::KeyBindings::revision()) {
    const auto& bindings = engine::KeyBindings::Current();
    arrowKeys_[0] = bindings.KeyFor("left");
    arrowKeys_[1] = bindings.KeyFor("right");
    arrowKeysRevision_ = engine::KeyBindings::revision();
    arrowKeysResolved_ = true;
  }
  const bool want[2] = {value<-kArrowSteer, value> kArrowSteer};
  for (int i = 0; i < 2; ++i) {
    if (want[i] == arrows_[i]) continue;
    arrows_[i] = want[i];
    if (want[i])
      keys_.Hold(arrowKeys_[i]);
    else
      keys_.LetGo(arrowKeys_[i]);
  }
}

void FeedHands::LetGoOfEverything() {
  arrows_[0] = arrows_[1] = false;
  keys_.LetGoAll();
  PointerUp();
}

void FeedHands::EndFrame() {
  if (!steered_) {
    PointerUp();
    SteerByArrows(0);
  }
  steered_ = false;
}
