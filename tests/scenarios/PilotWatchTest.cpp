// The level pilot's timeline takes each event in the frame it shows, whatever shows it: an object
// switched off (a checkpoint, a stop, a voice line), a collider switched off with no object
// switched (a street light knocked over), both in one frame, and an object switched off and on
// again before the pilot looks (nothing to see).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/LevelPilot.h"
#include "app/PilotHands.h"
#include "gameplay/Level_Manager.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "scenarios/GameScene.h"
#include "support/World.h"

namespace {

using testing_support::World;

// The objects below root with this tag, depth first.
void Tagged(engine::Object& root, const std::string& tag, std::vector<engine::Object*>& out) {
  if (root.tag() == tag) out.push_back(&root);
  for (engine::Object* c : root.children()) Tagged(*c, tag, out);
}

engine::Object* FirstTagged(engine::Object& root, const std::string& tag) {
  std::vector<engine::Object*> all;
  Tagged(root, tag, all);
  return all.empty() ? nullptr : all.front();
}

// Hands that reach nothing: the pilot only looks, and the level waits at its objective.
class NoHands : public PilotHands {
 public:
  bool CanPress(engine::Button&) override { return false; }
  void Click(engine::Button&) override {}
  void Hold(engine::Button&, bool) override {}
  void Steer(engine::Slider&, float) override {}
};

TEST(PilotWatch, SeesEachEventInTheFrameItShows) {
  World world;
  scenarios::LoadLevel(world, 1, 1);
  NoHands hands;
  LevelPilot pilot(world.engine(), LevelPilot::Options{.hands = &hands, .logEvents = false});
  const auto seenSoFar = [&](const std::string& what) {
    for (const LevelPilot::Event& e : pilot.events())
      if (e.what == what) return true;
    return false;
  };
  for (int i = 0; i < 3000 && !seenSoFar("objective"); ++i) {
    world.Frames(1);
    pilot.Step();
  }
  ASSERT_TRUE(seenSoFar("objective")) << scenarios::Show(pilot.events());
  world.Frames(30);
  pilot.Step();
  engine::Object& level = *Level_Manager::Instance->levels[0];
  engine::Object* checkpoint = FirstTagged(level, "CheckPoint");
  engine::Object* pickup = FirstTagged(level, "Pickup");
  engine::Object* voice = FirstTagged(level, "PilotVoice");
  if (!voice) voice = FirstTagged(level, "SeatBelt");
  std::vector<engine::Object*> lights;
  Tagged(level, "StreetLight", lights);
  ASSERT_TRUE(checkpoint && pickup && voice);
  ASSERT_GE(lights.size(), 2u);
  auto& light0 = lights[0]->RequireComponent<engine::BoxCollider>();
  auto& light1 = lights[1]->RequireComponent<engine::BoxCollider>();

  // Each change is made after a frame, before the pilot's look at it.
  const auto step = [&](const std::function<void()>& change) {
    world.Frames(1);
    const std::size_t before = pilot.events().size();
    change();
    pilot.Step();
    std::vector<std::string> seen;
    for (std::size_t i = before; i < pilot.events().size(); ++i) {
      EXPECT_EQ(pilot.events()[i].time, engine::Time::time) << pilot.events()[i].what;
      seen.push_back(pilot.events()[i].what);
    }
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  using Seen = std::vector<std::string>;
  EXPECT_EQ(step([&] { checkpoint->SetActive(false); }), Seen{"checkpoint"});
  EXPECT_EQ(step([&] { light0.SetEnabled(false); }), Seen{"street light knocked over"})
      << "a collider switched off, no object";
  EXPECT_EQ(step([&] {
              light1.SetEnabled(false);
              voice->SetActive(false);
            }),
            (Seen{"street light knocked over", "voice " + voice->tag()}))
      << "both in one frame";
  EXPECT_EQ(step([&] {
              pickup->SetActive(false);
              pickup->SetActive(true);
            }),
            Seen{})
      << "switched off and on again before the look";
  EXPECT_EQ(step([&] { pickup->SetActive(false); }), Seen{"stop Pickup"});
}

}  // namespace
