#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace engine {
namespace {

// A door that swings open over 1 s and a fade that loops every 0.5 s, on 0.1 s frames.
constexpr const char* kStates = R"([
  { "name": "DoorOpen",
    "tracks": [ { "path": "Hinge", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]] },
                { "path": "Hinge/Panel", "property": "localPosition", "keys": [[1, [0, 0, 2]], [0, [0, 0, 0]]] } ] },
  { "name": "Blink", "loop": true, "duration": 0.5,
    "tracks": [ { "property": "alpha", "keys": [[0, 1], [0.5, 0]] } ] },
  { "name": "Stand", "loop": true, "duration": 1,
    "tracks": [ { "path": "Hinge", "property": "localRotation", "keys": [[0, [0, 30, 0]]] },
                { "path": "Hinge/Panel", "property": "localPosition", "keys": [[0, [0, 0, 2]]] } ] }
])";

// Plays the door in its Update, as a game behaviour would.
class Starter : public Behaviour {
 public:
  Ref<Animator> animator;
  void Update() override {
    if (!done) animator->Play("DoorOpen");
    done = true;
  }
  bool done = false;
};

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : world(0.1) {
    animator.states = kStates;
    world.Frames(1);
  }
  float HingeYaw() const { return hinge.transform().localEulerAngles().y; }
  testing_support::World world;
  Object& door = world.Create("Door");
  Object& hinge = world.Create("Hinge", &door);
  Object& panel = world.Create("Panel", &hinge);
  Image& image = door.AddComponent<Image>();
  Animator& animator = door.AddComponent<Animator>();
};

// A Play between frames counts from there: the next frame shows the state 0.1 s in.
TEST_F(AnimatorTest, StatePlaysFromItsStartInGameTime) {
  animator.Play("DoorOpen");
  EXPECT_EQ(animator.GetCurrentState(), "DoorOpen");
  world.Frames(1);
  EXPECT_NEAR(HingeYaw(), 9, 1e-3);
  world.Frames(4);
  EXPECT_NEAR(HingeYaw(), 45, 1e-3);
  EXPECT_NEAR(panel.transform().localPosition.get().z, 1.0f, 1e-5);  // keys given out of order
  EXPECT_TRUE(animator.isPlaying());
  world.Frames(5);
  EXPECT_NEAR(HingeYaw(), 90, 1e-3);
  EXPECT_FALSE(animator.isPlaying());
  // Once it has ended the animator leaves the pose to game code.
  hinge.transform().SetLocalEulerAngles({0, 10, 0});
  world.Frames(3);
  EXPECT_NEAR(HingeYaw(), 10, 1e-3);
  // Playing it again starts over.
  animator.Play("DoorOpen");
  world.Frames(2);
  EXPECT_NEAR(HingeYaw(), 18, 1e-3);
}

// A Play inside a frame shows the first pose in that frame.
TEST_F(AnimatorTest, PlayDuringAFrameShowsTheFirstPoseThen) {
  hinge.transform().SetLocalEulerAngles({0, 50, 0});
  world.Spawn<Starter>("Starter").animator = &animator;
  world.Frames(1);
  EXPECT_NEAR(HingeYaw(), 0, 1e-3);
  world.Frames(1);
  EXPECT_NEAR(HingeYaw(), 9, 1e-3);
}

TEST_F(AnimatorTest, LoopingStateWrapsAndSpeedScales) {
  animator.Play("Blink");
  world.Frames(3);
  EXPECT_NEAR(image.color.a, 0.4f, 1e-5);
  world.Frames(4);  // 0.7 s -> 0.2 s into the second round
  EXPECT_NEAR(image.color.a, 0.6f, 1e-5);
  animator.speed = 2.0f;
  world.Frames(1);
  EXPECT_NEAR(image.color.a, 0.2f, 1e-5);
  EXPECT_TRUE(animator.isPlaying());
}

// A zigzag of five keys a second, looped: the state's time runs forward, backward (a negative
// speed), faster and slower, stops, restarts and wraps, and every frame shows the zigzag's value
// at that time, whichever keys the frames before used; also after its states text changed to a
// zigzag twice as high, played at the same times.
TEST(AnimatorKeysTest, EveryFrameShowsTheValueAtItsTime) {
  auto states = [](int high) {
    const std::string up = std::to_string(high), down = std::to_string(-high);
    return R"([{ "name": "Zigzag", "loop": true, "duration": 1, "tracks": [ { "property": "alpha",
               "keys": [[0, 0], [0.25, )" +
           up + "], [0.5, 0], [0.75, " + down + "], [1, 0]] } ] }]";
  };
  auto zigzag = [](double t) {
    const double u = t - std::floor(t);
    return u < 0.25 ? 4 * u : u < 0.75 ? 2 - 4 * u : 4 * u - 4;
  };
  std::vector<float> uneven;  // steps of 0.03 s to 0.1 s
  for (int k = 0; k < 700; ++k) uneven.push_back(0.3f + 0.007f * static_cast<float>(k * 37 % 100));
  struct Case {
    const char* what;
    std::vector<float> speeds;  // one frame each
  };
  const Case cases[] = {
      {"forward", std::vector<float>(25, 1.0f)},
      {"backward", std::vector<float>(25, -1.0f)},
      {"to and fro", {1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 1, 1}},
      {"odd steps", {0.37f, 2.9f, 0.01f, 4.3f, -0.6f, 0, 0, 7.7f, -3.3f, 0.5f, 1.1f}},
      {"uneven steps", uneven},
  };
  for (const Case& c : cases) {
    testing_support::World world(0.1);
    Object& o = world.Create("Sign");
    auto& image = o.AddComponent<Image>();
    auto& a = o.AddComponent<Animator>();
    for (const int high : {1, 1, 2}) {  // played again from 0, then the higher one
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(high) + " high");
      a.states = states(high);
      ASSERT_TRUE(a.HasState("Zigzag"));
      a.Play("Zigzag");  // between frames: the next frame is the first step in
      double t = 0;
      for (const float speed : c.speeds) {
        a.speed = speed;
        world.Frames(1);
        t += 0.1 * speed;
        EXPECT_NEAR(image.color.a, high * zigzag(t), 1e-4) << "at " << t;
      }
    }
  }
}

// A looping state that holds a pose (an idle figure's limbs): game code that turns or moves a
// limb between frames is overruled at the next frame, and while nobody touches it the held pose
// is no move (its transform's change stamp stays).
TEST_F(AnimatorTest, AHeldPoseIsKeptAndIsNoMove) {
  animator.Play("Stand");
  world.Frames(2);
  EXPECT_NEAR(HingeYaw(), 30, 1e-3);
  const std::uint64_t stamp = hinge.transform().changeStamp();
  world.Frames(3);
  EXPECT_EQ(hinge.transform().changeStamp(), stamp);
  hinge.transform().SetLocalEulerAngles({0, 50, 0});
  panel.transform().localPosition = {1, 1, 1};
  world.Frames(1);
  EXPECT_NEAR(HingeYaw(), 30, 1e-3);
  EXPECT_EQ(panel.transform().localPosition.get(), glm::vec3(0, 0, 2));
}

TEST_F(AnimatorTest, UnknownStateWarnsAndChangesNothing) {
  animator.Play("DoorOpen");
  world.Frames(3);
  animator.Play("DoorClose");
  EXPECT_TRUE(world.log().Contains("Animator on '/Door': no state \"DoorClose\""));
  EXPECT_EQ(animator.GetCurrentState(), "DoorOpen");
  world.Frames(1);
  EXPECT_NEAR(HingeYaw(), 36, 1e-3);
}

TEST_F(AnimatorTest, StandsStillWhileDisabledOrAtTimeScaleZero) {
  animator.Play("DoorOpen");
  world.Frames(3);
  animator.SetEnabled(false);
  world.Frames(5);
  EXPECT_NEAR(HingeYaw(), 27, 1e-3);
  animator.SetEnabled(true);
  Time::timeScale = 0;
  world.Frames(5);
  EXPECT_NEAR(HingeYaw(), 27, 1e-3);
}

TEST_F(AnimatorTest, BadStatesAreOneErrorLine) {
  const char* bad[] = {
      R"({"name": "x"})",
      R"([{"tracks": []}])",
      R"([{"name": "A", "tracks": [{"property": "size", "keys": [[0, 1]]}]}])",
      R"([{"name": "A", "tracks": [{"property": "alpha", "keys": [[0, [1, 2]]]}]}])",
      R"([{"name": "A", "tracks": [{"property": "localScale", "keys": []}]}])",
      "../secrets.json",
      "[not json",
      R"([{"name": "A", "tracks": [{"property": "alpha", "keys": [[1e39, 1]]}]}])",
      R"([{"name": "A", "tracks": [{"property": "color", "keys": [[0, [1, 1, -1e300, 1]]]}]}])",
      R"([{"name": "A", "duration": 1e39, "tracks": []}])",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    world.log().Clear();
    animator.states = text;
    EXPECT_FALSE(animator.HasState("A"));
    EXPECT_EQ(world.log().Count("error: Animator on '/Door': states"), 1);
  }
}

TEST_F(AnimatorTest, StatesCanComeFromAContentFile) {
  const testing_support::TempContentDir dir;
  dir.Write("anim/door.json", kStates);
  world.engine().SetContentDir(dir.path());
  animator.states = "anim/door.json";
  EXPECT_TRUE(animator.HasState("Blink"));
}

// A playing state stops at the next frame when the states text changes to another of the same
// length, whichever byte differs: short names, long ones, the first, a middle or the last byte.
TEST_F(AnimatorTest, AStatesTextChangedWhilePlayingStopsItsState) {
  const testing_support::TempContentDir dir;
  world.engine().SetContentDir(dir.path());
  const std::pair<std::string, std::string> changes[] = {
      {"x.json", "y.json"},
      {"a/door.json", "b/door.json"},
      {"anim/aa.json", "anim/ab.json"},
      {"anim/door_1.json", "anim/door_2.json"},
      {"anim/door1", "anim/door2"},
      {"anim/the_door_of_the_bus_01.json", "anim/the_door_of_the_bus_02.json"},
      {"anim/the_doors_of_the_second_bus_01.json", "anim/the_doors_of_the_second_bus_02.json"},
      {"anim/the_doors_of_the_second_bus_0.json1", "anim/the_doors_of_the_second_bus_0.json2"},
  };
  for (const auto& [from, to] : changes) {
    SCOPED_TRACE(from + " -> " + to);
    ASSERT_EQ(from.size(), to.size());
    dir.Write(from, kStates);
    dir.Write(to, kStates);
    animator.states = from;
    animator.Play("Blink");
    world.Frames(2);
    ASSERT_TRUE(animator.isPlaying());
    animator.states = to;
    world.Frames(1);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_EQ(animator.GetCurrentState(), "");
  }
}

// A fault in a states file names the file: its text, or a directory in its place.
TEST_F(AnimatorTest, AFaultInAStatesFileNamesTheFile) {
  const testing_support::TempContentDir temp;
  const std::string& dir = temp.path();
  std::filesystem::create_directories(dir + "/anim/folder.json");
  std::ofstream(dir + "/anim/bad.json") << R"([{"name": "A", "tracks": [{"property": "size"}]}])";
  world.engine().SetContentDir(dir);
  for (const std::string file : {"anim/bad.json", "anim/folder.json"}) {
    SCOPED_TRACE(file);
    world.log().Clear();
    animator.states = file;
    EXPECT_FALSE(animator.HasState("A"));
    EXPECT_EQ(world.log().Count("error: Animator on '/Door': states: "), 1);
    EXPECT_TRUE(world.log().Contains(dir + "/" + file + ": ")) << "the file is named";
  }
}

TEST(AnimatorDefaultStateTest, PlaysWhenEnabled) {
  testing_support::World world(0.1);
  Object& o = world.Create("Fade");
  o.SetActive(false);
  auto& image = o.AddComponent<Image>();
  auto& a = o.AddComponent<Animator>();
  a.states = kStates;
  a.defaultState = "Blink";
  o.SetActive(true);
  EXPECT_EQ(a.GetCurrentState(), "Blink");
  world.Frames(2);
  EXPECT_NEAR(image.color.a, 0.6f, 1e-5);
}

}  // namespace
}  // namespace engine
