// The opening cut scenes as a player sees them: the bus stands in the picture, not behind a
// wall. The frame is drawn once as it is and once with the bus's meshes hidden; where the bus
// projects, the two pictures must differ (a wall between the camera and the bus would look the
// same in both).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/PilotRun.h"
#include "platform/backends/WindowFixture.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"

namespace engine::window_test {
namespace {

struct Opening {
  int mode, level;
};

class CutSceneView : public WindowTest, public ::testing::WithParamInterface<Opening> {};

// The mean difference (0..1) of red, green and blue over a square of side 2r + 1 pixels round
// (x, y) (from the top left) between two pictures.
double PatchDifference(const sdl_gl::ScreenImage& a, const sdl_gl::ScreenImage& b, int x, int y,
                       int r) {
  double sum = 0;
  int n = 0;
  for (int py = std::max(0, y - r); py <= std::min(a.height - 1, y + r); ++py)
    for (int px = std::max(0, x - r); px <= std::min(a.width - 1, x + r); ++px) {
      const std::size_t i = (static_cast<std::size_t>(py) * a.width + px) * 4;
      for (int c = 0; c < 3; ++c) sum += std::abs(a.rgba[i + c] - b.rgba[i + c]) / 255.0;
      n += 3;
    }
  return n ? sum / n : 0;
}

TEST_P(CutSceneView, TheBusStandsInThePictureOfTheOpeningShot) {
  const Opening o = GetParam();
  world.UseContent(std::string(BUSGAME_SOURCE_DIR) + "/content");
  PilotRun::SelectLevel(o.mode, o.level, 1);
  world.LoadScene(PilotRun::kGameScene);
  const sdl_gl::ScreenImage shown = Frames(30);

  CarController* car = CarController::FindActive(world.engine());
  ASSERT_NE(car, nullptr);
  Object& bus = car->gameObject();
  Camera* camera = Camera::Active();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->gameObject().name().find("Shot"), std::string::npos)
      << "the opening shows " << camera->gameObject().path();

  // The middle of the bus's side facing the camera, on the screen.
  const glm::vec3 middle =
      bus.transform().position() + glm::vec3(0, 1.9f, 0) + bus.transform().forward() * 0.6f;
  const float aspect = static_cast<float>(shown.width) / static_cast<float>(shown.height);
  const glm::vec4 clip =
      camera->ProjectionMatrix(aspect) * camera->ViewMatrix() * glm::vec4(middle, 1);
  ASSERT_GT(clip.w, 0) << "the bus is behind the camera";
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  ASSERT_LT(std::abs(ndc.x), 0.9f) << "the bus is outside the picture";
  ASSERT_LT(std::abs(ndc.y), 0.9f) << "the bus is outside the picture";
  const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(shown.width));
  const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(shown.height));

  const std::vector<MeshRenderer*> renderers = MeshRenderer::All();
  for (MeshRenderer* r : renderers)
    for (const Object* p = &r->gameObject(); p; p = p->parent())
      if (p == &bus) {
        r->SetEnabled(false);
        break;
      }
  const sdl_gl::ScreenImage hidden = Frame();
  EXPECT_GT(PatchDifference(shown, hidden, x, y, 12), 0.08)
      << "the picture at the bus (" << x << ", " << y << ") does not change without it";
}

INSTANTIATE_TEST_SUITE_P(Levels, CutSceneView,
                         ::testing::Values(Opening{1, 1}, Opening{2, 1}, Opening{3, 1}),
                         [](const auto& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Level" +
                                  std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace engine::window_test
