/*
 * Checks that fed keys, pointer, text and pad states reach readers at a frame boundary, and how
 * held, down and up follow from them. The tests feed Input, advance a World by a frame and read
 * back. Input is reached through static calls, so the tests hold no Input object; a new World is
 * what clears the state.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "support/World.h"

namespace engine {
namespace {

// One key's three answers in the same frame, comparable in a single expectation.
struct Reading {
  bool held, down, up;
  bool operator==(const Reading&) const = default;
};

Reading Read(Key k) {
  return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)};
}

// The edges hold for exactly the frame after the event, and a tap between frames is not lost.
TEST(InputTest, KeyEdgesLastOneFrame) {
  testing_support::World world;
  Input::FeedKey(Key::Tab, true);
  world.Frames(1);
  EXPECT_EQ(Read(Key::Tab), (Reading{true, true, false}));
  world.Frames(1);
  EXPECT_EQ(Read(Key::Tab), (Reading{true, false, false}));
  Input::FeedKey(Key::Tab, true);  // key repeat while held: no new edge
  world.Frames(1);
  EXPECT_EQ(Read(Key::Tab), (Reading{true, false, false}));
  Input::FeedKey(Key::Tab, false);
  world.Frames(1);
  EXPECT_EQ(Read(Key::Tab), (Reading{false, false, true}));
  world.Frames(1);
  EXPECT_EQ(Read(Key::Tab), (Reading{false, false, false}));
  // Press and release both arrive before the same frame, so held is already false while both edges
  // are true.
  Input::FeedKey(Key::Return, true);
  Input::FeedKey(Key::Return, false);
  world.Frames(1);
  EXPECT_EQ(Read(Key::Return), (Reading{false, true, true}));
}

// Fed input shows only from the next frame on, so every reader of one frame agrees.
TEST(InputTest, FeedingTakesEffectAtTheNextFrame) {
  testing_support::World world;
  Input::FeedKey(Key::LeftShift, true);
  Input::FeedPointer({10, 20}, 0, true);
  EXPECT_FALSE(Input::GetKey(Key::LeftShift));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  world.Frames(1);
  // The overload that takes a name ignores case.
  EXPECT_TRUE(Input::GetKey("leftshift"));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
  Input::FeedText("ab");
  world.Frames(1);
  EXPECT_EQ(Input::inputString(), "ab");
  // The press edge ends after one frame, but the button stays held because no release was fed.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  world.Frames(1);
  EXPECT_EQ(Input::inputString(), "");
}

// A pad is fed as a whole state, not as events. The second frame feeds nothing, so South stays
// pressed as before and its down edge ends; feeding the state with South cleared then gives the up
// edge.
TEST(InputTest, GamepadEdgesCompareWithThePreviousFrame) {
  testing_support::World world;
  GamepadState pad;
  pad.connected = true;
  pad.buttons[static_cast<int>(GamepadButton::South)] = true;
  pad.axes[static_cast<int>(GamepadAxis::LeftX)] = -0.5f;
  Input::FeedGamepad(pad);
  world.Frames(1);
  EXPECT_TRUE(Input::gamepad().connected);
  EXPECT_FLOAT_EQ(Input::gamepad().axis(GamepadAxis::LeftX), -0.5f);
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
  world.Frames(1);
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::South));
  pad.buttons[static_cast<int>(GamepadButton::South)] = false;
  Input::FeedGamepad(pad);
  world.Frames(1);
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));
}

// The first World is destroyed with W still down and no release fed.
TEST(InputTest, ANewEngineStartsWithNothingHeld) {
  {
    testing_support::World world;
    Input::FeedKey(Key::W, true);
    world.Frames(1);
    ASSERT_TRUE(Input::GetKey(Key::W));
  }
  testing_support::World world;
  world.Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::W));
}

TEST(KeyTest, NamesRoundTripAndAliasesResolve) {
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  // Short forms resolve whatever their case, and a bare "Shift" means the left one.
  const std::pair<const char*, Key> aliases[] = {{"tab", Key::Tab},    {"Enter", Key::Return},
                                                 {"1", Key::Alpha1},   {"f11", Key::F11},
                                                 {"up", Key::UpArrow}, {"w", Key::W},
                                                 {"Esc", Key::Escape}, {"Shift", Key::LeftShift}};
  for (const auto& [name, key] : aliases) EXPECT_EQ(KeyFromName(name), key) << name;
  // Unknown and empty names give Key::None, and asking for such a key reads as not held.
  EXPECT_EQ(KeyFromName("NoSuchKey"), Key::None);
  EXPECT_EQ(KeyFromName(""), Key::None);
  EXPECT_FALSE(Input::GetKey("NoSuchKey"));
}

}  // namespace
}  // namespace engine
