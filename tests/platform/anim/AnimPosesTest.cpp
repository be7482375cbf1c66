// The figures' poses that only the picture shows are written when a camera sees them: a figure
// nobody sees keeps its limbs as they were, and one that comes into view (the camera turning in
// the same LateUpdate pass, after the figure's animator) shows the very pose of its state's time
// that frame, bit for bit the pose of a twin that was seen all along. What game code or physics
// can feel (a collider's object, an empty marker, the figure's own object) moves every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/app/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/World.h"

namespace engine {
namespace {

// Swing: the leg and arm pivots turn, the body bobs, the marker and the collider's object move
// and the figure itself sways. Wave moves the arm alone. Kneel ends (no loop) with the leg bent.
// Stretch holds the arm out and the marker still (one key each) while the leg turns.
constexpr const char* kStates = R"([
  { "name": "Swing", "loop": true, "duration": 0.6,
    "tracks": [ { "path": "Body/Leg", "property": "localRotation", "keys": [[0, [-28, 0, 0]], [0.3, [28, 0, 0]], [0.6, [-28, 0, 0]]] },
                { "path": "Body/Arm", "property": "localRotation", "keys": [[0, [22, 0, 0]], [0.3, [-22, 0, 0]], [0.6, [22, 0, 0]]] },
                { "path": "Body", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.3, [0, 0.05, 0]], [0.6, [0, 0, 0]]] },
                { "path": "Marker", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.6, [0, 0, 3]]] },
                { "path": "Bumper", "property": "localRotation", "keys": [[0, [0, 0, 0]], [0.6, [0, 90, 0]]] },
                { "path": "", "property": "localRotation", "keys": [[0, [0, 0, 0]], [0.6, [0, 0, 10]]] } ] },
  { "name": "Wave", "loop": true, "duration": 1,
    "tracks": [ { "path": "Body/Arm", "property": "localRotation", "keys": [[0, [0, 0, 90]], [1, [0, 0, 120]]] } ] },
  { "name": "Kneel", "duration": 0.5,
    "tracks": [ { "path": "Body/Leg", "property": "localRotation", "keys": [[0, [0, 0, 0]], [0.5, [-85, 0, 0]]] } ] },
  { "name": "Stretch", "loop": true, "duration": 1,
    "tracks": [ { "path": "Body/Arm", "property": "localPosition", "keys": [[0, [0, 0, 12]]] },
                { "path": "Body/Leg", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [40, 0, 0]]] },
                { "path": "Marker", "property": "localPosition", "keys": [[0, [0, 0, 5]]] },
                { "path": "Body/Arm", "property": "localRotation", "keys": [[0, [0, 0, 30]]] } ] }
])";

struct Figure {
  Object* root;
  Animator* animator;
  Object *body, *leg, *arm, *marker, *bumper;
};

Figure MakeFigure(testing_support::World& w, const std::string& name, glm::vec3 at) {
  Figure f{};
  f.root = &w.Create(name);
  f.root->transform().SetPosition(at);
  f.body = &w.Create("Body", f.root);
  w.Add<MeshRenderer>(w.Create("Torso", f.body));
  f.leg = &w.Create("Leg", f.body);
  f.leg->transform().localPosition = {0.1f, 0.9f, 0};
  w.Add<MeshRenderer>(w.Create("Shin", f.leg)).mesh = "capsule";
  f.arm = &w.Create("Arm", f.body);
  w.Add<MeshRenderer>(w.Create("Hand", f.arm));
  f.marker = &w.Create("Marker", f.root);
  f.bumper = &w.Create("Bumper", f.root);
  w.Add<MeshRenderer>(*f.bumper);
  w.Add<BoxCollider>(*f.bumper).isTrigger = true;
  f.animator = &w.Add<Animator>(*f.root);
  f.animator->states = kStates;
  return f;
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether two figures stand in the same pose, bit for bit (their places aside).
::testing::AssertionResult SamePose(const Figure& a, const Figure& b) {
  const Object* parts[][2] = {
      {a.body, b.body}, {a.leg, b.leg}, {a.arm, b.arm}, {a.marker, b.marker}, {a.bumper, b.bumper}};
  for (const auto& [x, y] : parts) {
    const Transform &s = x->transform(), &t = y->transform();
    if (!SameBits(s.localPosition.get(), t.localPosition.get()) ||
        !SameBits(s.localRotation.get(), t.localRotation.get()))
      return ::testing::AssertionFailure() << x->name() << " differs";
  }
  if (!SameBits(a.root->transform().localRotation.get(), b.root->transform().localRotation.get()))
    return ::testing::AssertionFailure() << "the figure's own rotation differs";
  return ::testing::AssertionSuccess();
}

// Turns the camera to a yaw in its LateUpdate of one chosen frame, as a camera rig follows its
// target (it runs after the figures' animators, which were made before it).
class Turner : public Behaviour {
 public:
  int atFrame = -1;
  float yaw = 0;
  void LateUpdate() override {
    if (Time::frameCount == atFrame) transform().SetLocalEulerAngles({0, yaw, 0});
  }
};

// The twin stands 10 m in front of a camera of its own; the subject stands 100 m to +X of a
// camera at the origin that looks down +Z, out of every view until that camera turns to yaw 90.
struct Stage {
  Stage() {
    for (Object* o : {&twinEye, &eye}) world.Add<Camera>(*o);
    twinEye.transform().SetPosition({-100, 1, -10});
  }
  void TurnCameraAt(int frame, float yaw) {
    turner.atFrame = frame;
    turner.yaw = yaw;
  }
  void Play(const std::string& state) {
    seen.animator->Play(state);
    subject.animator->Play(state);
  }
  testing_support::World world;
  Figure seen = MakeFigure(world, "Twin", {-100, 0, 0});
  Figure subject = MakeFigure(world, "Subject", {100, 0, 0});
  Object& twinEye = world.Create("TwinEye");
  Object& eye = world.Create("Eye");
  Turner& turner = world.Add<Turner>(eye);
};

TEST(AnimPoses, AFigureOutOfViewHoldsItsLimbsAndMovesWhatGameCodeFeels) {
  Stage t;
  const Figure &seen = t.seen, &subject = t.subject;
  t.Play("Swing");
  t.world.Frames(1);
  const glm::quat leg = subject.leg->transform().localRotation;
  const glm::vec3 body = subject.body->transform().localPosition;
  const std::uint64_t legStamp = subject.leg->transform().changeStamp();
  t.world.Frames(10);
  EXPECT_TRUE(SameBits(subject.leg->transform().localRotation.get(), leg));
  EXPECT_TRUE(SameBits(subject.body->transform().localPosition.get(), body));
  EXPECT_EQ(subject.leg->transform().changeStamp(), legStamp) << "an unseen limb is no move";
  EXPECT_FALSE(SameBits(seen.leg->transform().localRotation.get(), leg)) << "the seen one swings";
  // The empty marker, the trigger's object and the figure itself are written as always.
  EXPECT_TRUE(SameBits(subject.marker->transform().localPosition.get(),
                       seen.marker->transform().localPosition.get()));
  for (const auto& [s, o] : {std::pair{subject.bumper, seen.bumper}, {subject.root, seen.root}})
    EXPECT_TRUE(SameBits(s->transform().localRotation.get(), o->transform().localRotation.get()))
        << s->name();
}

// Whatever happened while it was out of view, the frame the camera turns to it shows it in its
// twin's pose: a state that ends, a new state that moves fewer limbs, a disabled animator, a
// pause, a camera that turns back and forth.
TEST(AnimPoses, AFigureComingIntoViewShowsItsPoseThatFrame) {
  struct Case {
    const char* what;
    std::function<void(Stage&)> meanwhile;  // at frame 20, out of view
  };
  const Case cases[] = {
      {"walking on", [](Stage&) {}},
      {"a state that ends", [](Stage& t) { t.Play("Kneel"); }},
      {"a state with the arm alone", [](Stage& t) { t.Play("Wave"); }},
      {"the animator disabled",
       [](Stage& t) {
         t.seen.animator->SetEnabled(false);
         t.subject.animator->SetEnabled(false);
       }},
      {"a pause", [](Stage&) { Time::timeScale = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage t;
    t.Play("Swing");
    t.world.Frames(19);
    EXPECT_FALSE(SamePose(t.subject, t.seen)) << "out of view, the limbs wait";
    c.meanwhile(t);
    t.world.Frames(7);
    const int turn = static_cast<int>(Time::frameCount) + 1;
    t.TurnCameraAt(turn, 90);
    t.world.Frames(1);
    EXPECT_TRUE(SamePose(t.subject, t.seen));
    t.TurnCameraAt(turn + 3, 0);
    t.world.Frames(6);
    t.TurnCameraAt(turn + 9, 90);
    t.world.Frames(3);
    EXPECT_TRUE(SamePose(t.subject, t.seen)) << "in view again";
    Time::timeScale = 1;
  }
}

// Runs a change in its LateUpdate of one chosen frame, after the figures' animators.
class LateChange : public Behaviour {
 public:
  int atFrame = -1;
  std::function<void()> change;
  void LateUpdate() override {
    if (Time::frameCount == atFrame) change();
  }
};

// Nothing moves here unless a case moves it: the twin stands far off before a camera of its own,
// the subject out of the view of a camera at the origin that looks down +Z.
struct StillStage {
  StillStage() {
    for (Object* o : {&twinEye, &eye}) world.Add<Camera>(*o);
    twinEye.transform().SetPosition({1000, 1, 990});
  }
  testing_support::World world;
  Figure seen = MakeFigure(world, "Twin", {1000, 0, 1000});
  Figure subject = MakeFigure(world, "Subject", {100, 0, 0});
  Object& twinEye = world.Create("TwinEye");
  Object& eye = world.Create("Eye");
  LateChange& late = world.Add<LateChange>(world.Create("Changer"));
  Camera* side = nullptr;  // a camera a case adds
};

// A figure's look is kept while neither it nor the views change, so every way a figure can
// come into view with nobody turning a camera must show it that very frame, in its twin's pose:
// changed between frames or in a LateUpdate after its animator.
TEST(AnimPoses, AStillFigureComesIntoViewWhateverBringsIt) {
  // 40 degrees to the side of the eye: out of a view of 20 degrees, or of a square screen.
  const glm::vec3 aside = {50 * std::sin(glm::radians(40.0f)), 0,
                           50 * std::cos(glm::radians(40.0f))};
  struct Case {
    const char* what;
    std::function<void(StillStage&)> before, change;
  };
  const Case cases[] = {
      {"it walks into view",
       {},
       [](StillStage& t) {
         t.subject.root->transform().SetPosition({0, 0, 10});
       }},
      {"its carrier brings it",
       [](StillStage& t) {
         Object& bus = t.world.Create("Bus");
         bus.transform().SetPosition({100, 0, 0});
         t.subject.root->SetParent(&bus);
       },
       [](StillStage& t) {
         t.subject.root->parent()->transform().SetPosition({0, 0, 10});
       }},
      {"it grows",
       [](StillStage& t) {
         t.subject.root->transform().SetPosition({0, 0, -8});
       },
       [](StillStage& t) { t.subject.root->transform().localScale = glm::vec3(10); }},
      {"its new state reaches into view",
       [](StillStage& t) {
         t.subject.root->transform().SetPosition({0, 0, -8});
       },
       [](StillStage& t) {
         t.seen.animator->Play("Stretch");
         t.subject.animator->Play("Stretch");
       }},
      {"a camera is switched on",
       [](StillStage& t) {
         Object& side = t.world.Create("Side");
         side.transform().SetPosition({100, 1, -10});
         t.side = &t.world.Add<Camera>(side);
         t.side->SetEnabled(false);
       },
       [](StillStage& t) { t.side->SetEnabled(true); }},
      {"a camera comes",
       {},
       [](StillStage& t) {
         Object& side = t.world.Create("Side");
         side.transform().SetPosition({100, 1, -10});
         t.world.Add<Camera>(side);
       }},
      {"the view widens",
       [&](StillStage& t) {
         t.subject.root->transform().SetPosition(aside);
         t.eye.GetComponent<Camera>()->fieldOfView = 20;
       },
       [](StillStage& t) { t.eye.GetComponent<Camera>()->fieldOfView = 60; }},
      {"the screen widens",
       [&](StillStage& t) {
         t.subject.root->transform().SetPosition(aside);
         Screen::width = 720;
       },
       [](StillStage&) { Screen::width = 1280; }},
  };
  for (const Case& c : cases) {
    for (const bool late : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (late ? ", in a LateUpdate" : ", between frames"));
      StillStage t;
      if (c.before) c.before(t);
      t.seen.animator->Play("Wave");  // the limbs alone move: the figure stands still
      t.subject.animator->Play("Wave");
      t.world.Frames(19);
      EXPECT_FALSE(SamePose(t.subject, t.seen)) << "out of view, the limbs wait";
      if (late) {
        t.late.atFrame = static_cast<int>(Time::frameCount) + 1;
        t.late.change = [&] { c.change(t); };
      } else {
        c.change(t);
      }
      t.world.Frames(1);
      EXPECT_TRUE(SamePose(t.subject, t.seen));
      t.world.Frames(4);
      EXPECT_TRUE(SamePose(t.subject, t.seen)) << "and after";
      Screen::width = 1280;
    }
  }
}

// A held value (a track of one key) is set once and then left while nothing else writes its
// object: whatever writes it, between frames or in a LateUpdate after the animator, the seen
// figure's arm and its marker hold the state's values again a frame later.
TEST(AnimPoses, AHeldValueIsSetAgainWhateverWroteItsObject) {
  struct Case {
    const char* what;
    std::function<void(StillStage&)> write;
  };
  const Case cases[] = {
      {"the arm's local position",
       [](StillStage& t) {
         t.subject.arm->transform().localPosition = {1, 2, 3};
       }},
      {"the arm's world position",
       [](StillStage& t) {
         t.subject.arm->transform().SetPosition({4, 5, 6});
       }},
      {"the arm's rotation",
       [](StillStage& t) {
         t.subject.arm->transform().SetLocalEulerAngles({10, 0, 0});
       }},
      {"the arm taken to another parent",
       [](StillStage& t) {
         t.subject.arm->SetParent(t.subject.marker);
         t.subject.arm->SetParent(t.subject.body);
       }},
      {"the marker's local position",
       [](StillStage& t) {
         t.subject.marker->transform().localPosition = {7, 8, 9};
       }},
      {"the marker's world position",
       [](StillStage& t) {
         t.subject.marker->transform().SetPosition({0, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    for (const bool late : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (late ? ", in a LateUpdate" : ", between frames"));
      StillStage t;
      t.subject.root->transform().SetPosition({0, 0, 10});  // before the eye
      t.subject.animator->Play("Stretch");
      t.world.Frames(3);
      const Transform &arm = t.subject.arm->transform(), &marker = t.subject.marker->transform();
      const glm::vec3 armAt = arm.localPosition, markerAt = marker.localPosition;
      const glm::quat armTurn = arm.localRotation;
      ASSERT_TRUE(SameBits(armAt, glm::vec3(0, 0, 12)));
      ASSERT_TRUE(SameBits(markerAt, glm::vec3(0, 0, 5)));
      if (late) {
        t.late.atFrame = static_cast<int>(Time::frameCount) + 1;
        t.late.change = [&] { c.write(t); };
      } else {
        c.write(t);
      }
      t.world.Frames(2);
      EXPECT_TRUE(SameBits(arm.localPosition.get(), armAt));
      EXPECT_TRUE(SameBits(arm.localRotation.get(), armTurn));
      EXPECT_TRUE(SameBits(marker.localPosition.get(), markerAt));
      t.world.Frames(2);
      EXPECT_TRUE(SameBits(arm.localPosition.get(), armAt)) << "and after";
    }
  }
}

// A figure that goes round the camera out of its view, past one side of the view after the
// other (the right, behind, the left, below, above, beyond its far end), keeps its limbs as they
// were all the way, and shows its twin's pose the frame it steps into view.
TEST(AnimPoses, AFigureOutOfViewOnAnySideHoldsItsLimbs) {
  StillStage t;
  t.seen.animator->Play("Wave");
  t.subject.animator->Play("Wave");
  t.world.Frames(1);
  const Transform& arm = t.subject.arm->transform();
  const glm::quat held = arm.localRotation;
  const glm::vec3 sides[] = {{100, 0, 10}, {0, 0, -10},  {-100, 0, 10}, {0, -100, 10},
                             {0, 100, 10}, {0, 0, 1500}, {100, 0, 10},  {0, 0, -10}};
  for (const glm::vec3& at : sides) {
    SCOPED_TRACE(at.x + at.y + at.z);
    t.subject.root->transform().SetPosition(at);
    t.world.Frames(3);
    EXPECT_TRUE(SameBits(arm.localRotation.get(), held));
  }
  t.subject.root->transform().SetPosition({0, 0, 10});
  t.world.Frames(1);
  EXPECT_TRUE(SamePose(t.subject, t.seen));
}

}  // namespace
}  // namespace engine
