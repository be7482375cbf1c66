// The player's guidance as a player sees it, in the drawn picture of mode 1 level 1 while the
// autopilot drives: the target's mark shows at the target's projection through the camera, and
// the minimap's bus mark shows where the map's rectangle places the bus. Each element is drawn once
// as it is and once transparent; the pixels that change are that element's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/LevelPilot.h"
#include "app/PilotRun.h"
#include "platform/app/Screen.h"
#include "platform/backends/WindowFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "route/Bus_ContollerScript.h"
#include "route/GuidanceHud.h"
#include "route/RouteGuide.h"

namespace engine::window_test {
namespace {

constexpr const char* kGuidance = "/Canvas/ControlBtns/Guidance";

class GuidanceView : public WindowTest {
 protected:
  Object& At(const std::string& path) { return world.At(path); }
  GuidanceHud& hud() { return At(kGuidance).RequireComponent<GuidanceHud>(); }
  RouteGuide& guide() { return At("/Levels/Outdoor/Level1").RequireComponent<RouteGuide>(); }

  // Mode 1 level 1 from the start until the autopilot has driven `frames` frames with the
  // guidance showing, then one drawn frame; its picture.
  sdl_gl::ScreenImage DriveWithGuidance(int frames) {
    world.UseContent(std::string(BUSGAME_SOURCE_DIR) + "/content");
    PilotRun::SelectLevel(1, 1, 1);
    world.LoadScene(PilotRun::kGameScene);
    pilot = std::make_unique<LevelPilot>(world.engine());
    // Undrawn frames up to the last one: drawing each would take minutes.
    for (int i = 0; i < 60 * 60 && frames > 0; ++i) {
      world.Frames(1);
      pilot->Step();
      if (At(kGuidance).activeInHierarchy()) --frames;
    }
    EXPECT_EQ(frames, 0) << "the guidance never showed";
    return Frame();
  }

  // The pixels (top-left origin) an image covers: where the frame changes once it is drawn
  // transparent. Time stands still meanwhile, so everything else stays where it was drawn.
  sdl_gl::ScreenImage Without(Image& image) {
    const float alpha = image.alpha(), scale = Time::timeScale;
    image.SetAlpha(0.0f);
    Time::timeScale = 0.0f;
    sdl_gl::ScreenImage hidden = Frame();
    Time::timeScale = scale;
    image.SetAlpha(alpha);
    return hidden;
  }

  std::unique_ptr<LevelPilot> pilot;
};

bool Changed(const sdl_gl::ScreenImage& a, const sdl_gl::ScreenImage& b, glm::vec2 bottomLeft) {
  const int x = static_cast<int>(std::lround(bottomLeft.x));
  const int y = a.height - 1 - static_cast<int>(std::lround(bottomLeft.y));
  if (x < 0 || y < 0 || x >= a.width || y >= a.height) return false;
  const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
  int sum = 0;
  for (int c = 0; c < 3; ++c) sum += std::abs(a.rgba[i + c] - b.rgba[i + c]);
  return sum > 24;
}

TEST_F(GuidanceView, TheTargetsMarkShowsWhereTheTargetProjects) {
  const sdl_gl::ScreenImage shown = DriveWithGuidance(30);
  Object* target = guide().NextTarget();
  ASSERT_NE(target, nullptr);
  const Camera& camera = *Camera::Active();
  const glm::vec2 screen = Screen::size();
  const glm::vec4 clip =
      camera.ProjectionMatrix(screen.x / screen.y) * camera.ViewMatrix() *
      glm::vec4(target->transform().position() + glm::vec3(0, hud().markerHeight, 0), 1.0f);
  ASSERT_GT(clip.w, 0.0f) << target->name() << " is behind the camera";
  const glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
  ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < screen.x && at.y < screen.y)
      << target->name() << " is off the screen";
  ASSERT_TRUE(hud().marker->activeInHierarchy());
  const sdl_gl::ScreenImage hidden = Without(hud().marker->RequireComponent<Image>());
  EXPECT_TRUE(Changed(shown, hidden, at)) << "no mark at (" << at.x << ", " << at.y << ")";
}

TEST_F(GuidanceView, TheMinimapMarksTheBusWhereItIs) {
  const sdl_gl::ScreenImage shown = DriveWithGuidance(240);
  const GuidanceHud::MapArea& town = hud().maps[0];
  ASSERT_TRUE(town.environment->activeInHierarchy());
  const auto map = UiLayout::ScreenRect(hud().map->gameObject(), Screen::size());
  ASSERT_TRUE(map);
  const glm::vec3 bus = Bus_ContollerScript::Instance->Player->transform().position();
  const glm::vec2 at =
      map->min + (glm::vec2(bus.x, bus.z) - town.min) / (town.max - town.min) * map->size();
  const sdl_gl::ScreenImage hidden = Without(*hud().mapBus);
  EXPECT_TRUE(Changed(shown, hidden, at)) << "no bus mark at (" << at.x << ", " << at.y << ")";
}

}  // namespace
}  // namespace engine::window_test
