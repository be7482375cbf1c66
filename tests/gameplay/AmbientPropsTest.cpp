// The ambient props: spinning about one or three local axes, a material driven from three
// values, and the empty traffic marker.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/ObjectRotation.h"
#include "gameplay/Rotateobject.h"
#include "gameplay/ShaderScript.h"
#include "gameplay/TrafficData.h"
#include "platform/core/Time.h"
#include "platform/render/MaterialLibrary.h"
#include "support/World.h"

namespace {

using testing_support::World;

// The angle about +Y that turns the object's forward (+Z) to where it faces now, in [0, 360).
float Yaw(const engine::Object& o) {
  const glm::vec3 f = o.transform().localRotation.get() * glm::vec3(0, 0, 1);
  const float deg = glm::degrees(std::atan2(f.x, f.z));
  return deg < 0 ? deg + 360.0f : deg;
}

// Two props spin from random start angles of the world's seed; a speed of 0 keeps that angle,
// a speed turns by speed x game time (none while the game time stands still).
TEST(Rotateobject, StartsAtARandomAngleAndTurnsBySpeedTimesGameTime) {
  World w(0.02);
  auto& still = w.Spawn<Rotateobject>("Still");
  auto& spinning = w.Spawn<Rotateobject>("Spinning");
  spinning.speed = 90;
  w.Frames(1);  // Start, then the first frame's turn
  const float start = Yaw(still.gameObject());
  const float spinStart = Yaw(spinning.gameObject());
  EXPECT_GT(std::abs(start - spinStart), 1.0f) << "neighbouring props start apart";
  w.Frames(50);  // one second
  EXPECT_NEAR(Yaw(still.gameObject()), start, 1e-3);
  EXPECT_NEAR(std::fmod(Yaw(spinning.gameObject()) - spinStart + 360.0f, 360.0f), 90.0f, 0.05f);
  engine::Time::timeScale = 0;
  const float paused = Yaw(spinning.gameObject());
  w.Frames(10);
  EXPECT_NEAR(Yaw(spinning.gameObject()), paused, 1e-4);
  engine::Time::timeScale = 1;

  World again(0.02);  // the same seed: the same start angle
  auto& replayed = again.Spawn<Rotateobject>("Still");
  again.Frames(1);
  EXPECT_NEAR(Yaw(replayed.gameObject()), start, 1e-4);
}

// A prop's turn follows a change of its speed or of the frame's length from the very frame it
// happens in: each frame it is where Transform::Rotate by speed x frame time puts a twin that
// started where it started, bit for bit, through speed changes, a slower game, a pause and back;
// so is a prop that stands tilted (its rotation not about +Y alone).
TEST(Rotateobject, TurnsBySpeedTimesFrameTimeThroughSpeedAndTimeScaleChanges) {
  World w(0.02);
  auto& prop = w.Spawn<Rotateobject>("Sign");
  auto& tilted = w.Spawn<Rotateobject>("Tilted");
  w.Frames(1);
  engine::Transform& tilt = tilted.transform();
  tilt.localRotation =
      glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 0, 0.5f))) * tilt.localRotation.get();
  Rotateobject* const props[] = {&prop, &tilted};
  std::vector<engine::Object*> twins;
  for (Rotateobject* p : props) {
    twins.push_back(&w.Create("Twin"));
    twins.back()->transform().localRotation = p->transform().localRotation.get();
  }
  struct Phase {
    float speed, timeScale;
    int frames;
  };
  // 12,000 degrees a second: over half a turn a frame.
  const Phase phases[] = {{25, 1, 30}, {-40, 1, 20}, {-40, 0.5f, 20}, {-40, 0, 5},   {90, 0, 5},
                          {90, 1, 20}, {25, 1, 10},  {12000, 1, 5},   {-12000, 1, 5}};
  for (const Phase& p : phases) {
    for (Rotateobject* r : props) r->speed = p.speed;
    engine::Time::timeScale = p.timeScale;
    for (int f = 0; f < p.frames; ++f) {
      w.Frames(1);
      for (std::size_t i = 0; i < twins.size(); ++i) {
        twins[i]->transform().Rotate({0, 1, 0},
                                     p.speed * static_cast<float>(engine::Time::deltaTime));
        const glm::quat a = props[i]->transform().localRotation,
                        b = twins[i]->transform().localRotation;
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0)
            << props[i]->gameObject().name() << ", speed " << p.speed << ", time scale "
            << p.timeScale << ", frame " << f;
      }
    }
  }
  engine::Time::timeScale = 1;
}

// With all three axes enabled every frame is three rotations by the same angle, about the
// local x, then y, then z axis; Instance is the last one started.
TEST(ObjectRotation, AllThreeAxesTurnByTheSameAngleInTheOrderXYZ) {
  World w(0.02);
  auto& first = w.Spawn<ObjectRotation>("First");
  auto& r = w.Spawn<ObjectRotation>("Sign");
  r.speed = 45;
  r.x = r.y = r.z = true;
  w.Frames(1);
  EXPECT_EQ(ObjectRotation::Instance.get(), &r);
  const float a = glm::radians(45.0f * 0.02f);
  const glm::quat step = glm::angleAxis(a, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(a, glm::vec3(0, 1, 0)) *
                         glm::angleAxis(a, glm::vec3(0, 0, 1));
  const glm::quat afterOne = r.transform().localRotation.get();
  EXPECT_NEAR(std::abs(glm::dot(afterOne, step)), 1.0f, 1e-5);
  w.Frames(1);
  EXPECT_NEAR(std::abs(glm::dot(r.transform().localRotation.get(), step * step)), 1.0f, 1e-5);
  // No axis enabled: it stands still.
  EXPECT_NEAR(std::abs(glm::dot(first.transform().localRotation.get(), glm::quat(1, 0, 0, 0))),
              1.0f, 1e-6);
}

// A change of a field shows in the shared material from the next frame; a prop that names no
// material is one error line, and the game goes on.
TEST(ShaderScript, AChangeAtRunTimeReachesTheSharedMaterialOnTheNextFrame) {
  World w;
  auto& s = w.Spawn<ShaderScript>("Water");
  s.mat = "AmbientPropsWater";
  w.Frames(1);
  engine::Material& m = engine::MaterialLibrary::Get("AmbientPropsWater");
  EXPECT_FLOAT_EQ(m.GetFloat("_Speed"), 0.0f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Frequency"), 0.302f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Amplitude"), 0.46f);
  s._Amplitude = 0.1f;
  EXPECT_FLOAT_EQ(m.GetFloat("_Amplitude"), 0.46f);
  w.Frames(1);
  EXPECT_FLOAT_EQ(m.GetFloat("_Amplitude"), 0.1f);

  w.Spawn<ShaderScript>("Unnamed");
  w.Frames(1);
  EXPECT_TRUE(w.log().Contains("ShaderScript.mat names no material"));
  s._Amplitude = 0.2f;  // the named one still drives its material
  w.Frames(1);
  EXPECT_FLOAT_EQ(m.GetFloat("_Amplitude"), 0.2f);
}

// The traffic marker holds nothing and leaves its object as it was.
TEST(TrafficData, LeavesItsObjectAsItWas) {
  World w;
  auto& marker = w.Spawn<TrafficData>("Car");
  marker.transform().localPosition = glm::vec3(1, 2, 3);
  w.Frames(3);
  EXPECT_EQ(marker.transform().localPosition.get(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(w.log().Lines().empty());
}

}  // namespace
