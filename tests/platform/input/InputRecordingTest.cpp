// Inputs as data: every event's line reads back as the same event, broken lines are refused with
// their place, a recording holds what the feed was given at the frames it was given, and a replay
// feeds it back at those frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputFeed.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace engine {
namespace {

// Equality after the round trip includes the floats, so values such as 1/3 and 0.123456789f come
// back only if the text keeps enough digits. The text event mixes spaces, a # and a two-byte UTF-8
// character.
TEST(InputEventText, EveryKindOfEventReadsBackTheSame) {
  const std::vector<InputEvent> events = {
      InputEvent::KeyEvent(Key::UpArrow, true),
      InputEvent::KeyEvent(Key::Alpha7, false),
      InputEvent::TextEvent("Pilot \xc3\xa9 #1"),
      InputEvent::PointerMoveEvent({0.1f, 719.5f}),
      InputEvent::PointerButtonEvent({640.5f, 1.0f / 3.0f}, 0, true),
      InputEvent::PointerButtonEvent({-3, 2e6f}, 2, false),
      InputEvent::PadConnectedEvent(true),
      InputEvent::PadConnectedEvent(false),
      InputEvent::PadButtonEvent(GamepadButton::DpadRight, true),
      InputEvent::PadAxisEvent(GamepadAxis::RightTrigger, 0.123456789f),
      InputEvent::PadAxisEvent(GamepadAxis::LeftY, -1),
      InputEvent::FocusEvent(false),
      InputEvent::FocusEvent(true),
  };
  for (const InputEvent& e : events) {
    std::string error;
    const auto back = InputEvent::Parse(e.ToText(), error);
    ASSERT_TRUE(back) << e.ToText() << ": " << error;
    EXPECT_EQ(*back, e) << e.ToText();
  }
  EXPECT_EQ(InputEvent::KeyEvent(Key::LeftShift, true).ToText(), "key LeftShift down");
  // Text is written as two hex digits per byte: P is 0x50 and i is 0x69, which gives 5069.
  EXPECT_EQ(InputEvent::TextEvent("Pi").ToText(), "text 5069");
  EXPECT_EQ(InputEvent::PointerButtonEvent({10.5f, 20}, 0, false).ToText(), "pointer up 0 10.5 20");
}

// A refused line gives an empty result and a reason in error, which is matched as a substring.
// "text 5" fails because one hex digit is only half a byte.
TEST(InputEventText, BrokenLinesAreRefusedWithTheReason) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"", "no event"},
      {"key Upp down", "unknown key 'Upp'"},
      {"key up down", "unknown key 'up'"},  // only canonical names, as written
      {"key UpArrow pressed", "want 'key NAME down|up'"},
      {"text 5", "want 'text HEX'"},
      {"pointer down 3 1 1", "pointer button is 0, 1 or 2"},
      {"pointer move 1 x", "bad position"},
      {"pad button LeftTrigger down", "unknown pad button 'LeftTrigger'"},
      {"pad axis LeftX 1.5", "an axis value is -1 to 1"},
      {"focus maybe", "unknown event"},
  };
  for (const auto& [line, reason] : cases) {
    std::string error;
    EXPECT_FALSE(InputEvent::Parse(line, error)) << line;
    EXPECT_NE(error.find(reason), std::string::npos) << line << " -> " << error;
  }
}

TEST(InputReplayFile, RefusesLinesOutOfOrderOrAfterTheEndNamingTheLine) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"# c\n5 key A down\n4 key A up\n", "rec:3: frame 4 comes before"},
      {"3 end\n4 key A up\n", "rec:2: nothing may follow the end line"},
      {"key A up\n", "rec:1: a line starts with its frame number"},
      {"-1 key A up\n", "rec:1: a line starts with its frame number"},
      {"2 key Q sideways\n", "rec:1: want 'key NAME down|up'"},
  };
  for (const auto& [text, reason] : cases) {
    try {
      InputReplay::FromText(text, "rec");
      // Reached only when nothing was thrown; without it, a text that is wrongly accepted would
      // pass unnoticed.
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
  // Blank lines and # lines are skipped, and two inputs may share a frame. The end line sets
  // endFrame but isn't an input, so two inputs remain.
  const InputReplay ok =
      InputReplay::FromText("# header\n\n0 focus lost\n0 focus gained\n9 end\n", "rec");
  EXPECT_EQ(ok.inputs().size(), 2u);
  EXPECT_EQ(ok.endFrame(), 9);
}

// Only changes of the pad become events, so a recording of a resting pad stays empty.
TEST(InputFeedTest, AGamepadStateFeedsOnlyWhatChanged) {
  testing_support::World world;
  std::vector<std::string> heard;
  // The listener holds heard by reference, and the id is what lets it be removed before heard is
  // destroyed.
  const int id = InputFeed::AddListener([&](const InputEvent& e) { heard.push_back(e.ToText()); });
  GamepadState pad;
  pad.connected = true;
  pad.buttons[static_cast<int>(GamepadButton::South)] = true;
  pad.axes[static_cast<int>(GamepadAxis::LeftX)] = -0.5f;
  InputFeed::Gamepad(pad);
  InputFeed::Gamepad(pad);
  pad.buttons[static_cast<int>(GamepadButton::South)] = false;
  InputFeed::Gamepad(pad);
  // Going from a connected pad with LeftX at -0.5 to an empty state is heard as a single "pad
  // disconnected", with no axis event beside it.
  InputFeed::Gamepad(GamepadState{});
  InputFeed::RemoveListener(id);
  EXPECT_EQ(heard, (std::vector<std::string>{"pad connected", "pad button South down",
                                             "pad axis LeftX -0.5", "pad button South up",
                                             "pad disconnected"}));
  world.Frames(1);
  EXPECT_FALSE(Input::gamepad().connected);
}

// A file that can't be opened gives an empty string, not an error, so the caller's checks on the
// text have to catch it.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A recording names the frame count at the moment of feeding; replayed before each frame, the
// game reads each input in the same frame as when it was recorded.
TEST(InputRecorderTest, ARecordingReplaysEachInputIntoTheSameFrame) {
  testing_support::TempContentDir dir;
  const std::string path = dir.path() + "/run.inputs";
  std::vector<std::int64_t> downFrames, focusLostFrames;
  {
    // The recording engine lives only in this block, so the replay further down runs in a new
    // World whose frame count starts again from 0.
    testing_support::World world;
    InputRecorder recorder(path, "busgame --test");
    // The frame counts add up to the numbers expected in the file: 2 for Space down, 2 + 3 = 5 for
    // its release, the pointer and the lost focus, 5 + 1 = 6 for the regained focus, and 6 + 4 =
    // 10 for the end line.
    world.Frames(2);
    InputFeed::Key(Key::Space, true);
    world.Frames(3);
    InputFeed::Key(Key::Space, false);
    InputFeed::PointerButton({5, 6}, 0, true);
    InputFeed::Focus(false);
    world.Frames(1);
    InputFeed::Focus(true);
    world.Frames(4);
    recorder.Finish();
  }
  const std::string text = ReadAll(path);
  // With position 0, rfind can match only at the very start, so this tests that the file begins
  // with the header.
  EXPECT_EQ(text.rfind(InputRecorder::kHeader, 0), 0u) << text;
  EXPECT_NE(text.find("# busgame --test\n"), std::string::npos);
  EXPECT_NE(text.find("\n2 key Space down\n5 key Space up\n5 pointer down 0 5 6\n5 focus lost\n"
                      "6 focus gained\n10 end\n"),
            std::string::npos)
      << text;

  InputReplay replay = InputReplay::LoadFile(path);
  testing_support::World world;
  std::vector<std::int64_t> spaceDown, pointerDown, unfocused;
  // Feeding comes before the frame and the key and pointer are read after it, so Space fed at
  // count 2 is seen at 3, and the pointer fed at 5 is seen at 6. Focus is read straight after
  // feeding, without a frame in between: it is lost at 5 and back at 6, so only 5 is noted.
  for (std::int64_t f = 0; f < replay.endFrame(); ++f) {
    replay.FeedDue(Time::frameCount);
    if (!Application::isFocused) unfocused.push_back(Time::frameCount);
    world.Frames(1);
    if (Input::GetKeyDown(Key::Space)) spaceDown.push_back(Time::frameCount);
    if (Input::GetMouseButtonDown(0)) pointerDown.push_back(Time::frameCount);
  }
  EXPECT_EQ(spaceDown, std::vector<std::int64_t>{3});
  EXPECT_EQ(pointerDown, std::vector<std::int64_t>{6});
  EXPECT_EQ(unfocused, std::vector<std::int64_t>{5});
}

}  // namespace
}  // namespace engine
