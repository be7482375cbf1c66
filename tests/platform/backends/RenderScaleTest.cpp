// The render scale: the 3D view drawn below the window's resolution and stretched over it, the
// UI over it still at full resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/backends/WindowFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace engine::window_test {
namespace {

constexpr glm::u8vec4 kPanel{0, 255, 0, 255};

class RenderScaleView : public WindowTest {
 protected:
  RenderScaleView() {
    auto& camera = world.Spawn<Camera>("Camera");
    camera.clearFlags = "SolidColor";
    camera.backgroundColor = {0, 0, 0, 1};
    // A red box turned on the view axis: its slanted edges step through every pixel column.
    Material& red = MaterialLibrary::Get("ScaleRed");
    red.shader = "Unlit";
    red.color = {1, 0, 0, 1};
    Object& box = world.Create("Box");
    box.transform().localPosition = {0, 0, 6};
    box.transform().localScale = {3, 3, 0.1f};
    box.transform().SetLocalEulerAngles({0, 0, 30});
    auto& r = box.AddComponent<MeshRenderer>();
    r.mesh = "box";
    r.material = "ScaleRed";
    // A green panel whose edges fall on odd pixels (canvas units are half pixels here).
    Object& canvas = world.Create("Canvas");
    canvas.AddComponent<Canvas>();
    panel = &world.Create("Panel", &canvas);
    auto& rect = panel->AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {2 * 61, 2 * 41};
    rect.anchoredPosition = {2 * 101, 2 * 51};
    panel->AddComponent<Image>().color = glm::vec4(kPanel) / 255.0f;
  }
  ~RenderScaleView() override { window.SetRenderScale(1); }

  // Pixels of the panel's colour inside and outside its rect.
  static std::pair<int, int> PanelPixels(const sdl_gl::ScreenImage& image, const UiBox& box) {
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        if (image.At(x, y) != kPanel) continue;
        const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        ++(box.Contains(p) ? inside : outside);
      }
    return {inside, outside};
  }
  // 2 x 2 blocks of pixels, none of the panel, that are not of one colour.
  static int MixedBlocks(const sdl_gl::ScreenImage& image) {
    int mixed = 0;
    for (int y = 0; y + 1 < image.height; y += 2)
      for (int x = 0; x + 1 < image.width; x += 2) {
        const glm::u8vec4 c[] = {image.At(x, y), image.At(x + 1, y), image.At(x, y + 1),
                                 image.At(x + 1, y + 1)};
        if (std::find(std::begin(c), std::end(c), kPanel) != std::end(c)) continue;
        if (c[1] != c[0] || c[2] != c[0] || c[3] != c[0]) ++mixed;
      }
    return mixed;
  }

  Object* panel = nullptr;
};

TEST_F(RenderScaleView, HalfScaleDrawsTheSceneAtHalfResolutionAndTheUiSharp) {
  const sdl_gl::ScreenImage full = Frame();
  const UiBox box = *UiLayout::ScreenRect(*panel, glm::vec2(kScreen));
  const int area = 61 * 41;
  EXPECT_EQ(PanelPixels(full, box), std::make_pair(area, 0));
  EXPECT_GT(MixedBlocks(full), 20) << "the box's edges step through single pixels";

  window.SetRenderScale(0.5f);
  const sdl_gl::ScreenImage half = Frame();
  EXPECT_FLOAT_EQ(window.renderScale(), 0.5f);
  EXPECT_EQ(window.stats().sceneSize, kScreen / 2);
  EXPECT_EQ(MixedBlocks(half), 0) << "each scene pixel covers 2 x 2 window pixels";
  EXPECT_EQ(PanelPixels(half, box), std::make_pair(area, 0)) << "the panel keeps its edges";
}

}  // namespace
}  // namespace engine::window_test
