// The render scale: the 3D view drawn below the window's resolution and stretched over it, the
// UI over it still at full resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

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
    camera = &world.Spawn<Camera>("Camera");
    camera->clearFlags = "SolidColor";
    camera->backgroundColor = {0, 0, 0, 1};
    // A red box turned on the view axis: its slanted edges step through every pixel column.
    Material& red = MaterialLibrary::Get("ScaleRed");
    red.shader = "Unlit";
    red.color = {1, 0, 0, 1};
    box = &world.Create("Box");
    box->transform().localPosition = {0, 0, 6};
    box->transform().localScale = {3, 3, 0.1f};
    box->transform().SetLocalEulerAngles({0, 0, 30});
    auto& r = box->AddComponent<MeshRenderer>();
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

  Camera* camera = nullptr;
  Object* box = nullptr;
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

// A blue view with a red square above and left of its centre, and the green panel over it.
class StretchedView : public RenderScaleView, public ::testing::WithParamInterface<float> {
 protected:
  StretchedView() {
    camera->backgroundColor = {0, 0, 1, 1};
    box->transform().SetLocalEulerAngles({0, 0, 0});
    box->transform().localPosition = {-2, 1, 6};
    box->transform().localScale = {1, 1, 0.1f};
  }
  // The mean pixel of the red square, in pixels from the top-left.
  static glm::vec2 RedCentre(const sdl_gl::ScreenImage& image) {
    glm::vec2 sum(0);
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (image.At(x, y) == glm::u8vec4(255, 0, 0, 255)) {
          sum += glm::vec2(x, y);
          ++n;
        }
    return n ? sum / static_cast<float>(n) : glm::vec2(-1);
  }
};

// At any share the view fills the frame to its last row and column, upright and unmoved (the
// picture at full resolution, in coarser pixels), and the UI lies over it with its own edges.
TEST_P(StretchedView, FillsTheFrameUprightWithTheUiOverIt) {
  const glm::vec2 centre = RedCentre(Frame());
  window.SetRenderScale(GetParam());
  const sdl_gl::ScreenImage image = Frame();
  EXPECT_EQ(window.stats().sceneSize,
            glm::ivec2(glm::round(glm::vec2(kScreen) * window.renderScale())));
  const glm::u8vec4 blue(0, 0, 255, 255);
  const int w = kScreen.x - 1, h = kScreen.y - 1;
  for (const glm::ivec2 p :
       {glm::ivec2(0, 0), glm::ivec2(w, 0), glm::ivec2(0, h), glm::ivec2(w, h),
        glm::ivec2(w / 2, 0), glm::ivec2(w / 2, h), glm::ivec2(0, h / 2), glm::ivec2(w, h / 2)})
    EXPECT_EQ(image.At(p.x, p.y), blue) << "the view reaches " << p.x << ", " << p.y;
  EXPECT_LT(glm::distance(RedCentre(image), centre), 1.5f / GetParam())
      << "the red square stays above and left of the centre";
  const UiBox box = *UiLayout::ScreenRect(*panel, glm::vec2(kScreen));
  EXPECT_EQ(PanelPixels(image, box), std::make_pair(61 * 41, 0));
}

INSTANTIATE_TEST_SUITE_P(Shares, StretchedView,
                         ::testing::Values(0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f));

// Each frame shows its own view whatever the share did since the last (a copy at full resolution
// and a stretch below it read the same target), and a frame without a camera shows black behind
// the UI, not the last view.
TEST_F(StretchedView, EachFrameShowsItsOwnViewAsTheShareChanges) {
  std::vector<float> lefts;
  const float shares[] = {0.5f, 1.0f, 1.0f, 0.5f, 0.25f, 1.0f};
  for (std::size_t i = 0; i < std::size(shares); ++i) {
    window.SetRenderScale(shares[i]);
    box->transform().localPosition = {-2.0f + 0.5f * static_cast<float>(i), 1, 6};
    lefts.push_back(RedCentre(Frame()).x);
  }
  for (std::size_t i = 1; i < lefts.size(); ++i)
    EXPECT_GT(lefts[i], lefts[i - 1] + 10) << "frame " << i << " shows where the square is now";

  camera->SetEnabled(false);
  const sdl_gl::ScreenImage image = Frame();
  EXPECT_EQ(RedCentre(image), glm::vec2(-1)) << "no square of an earlier frame";
  EXPECT_EQ(image.At(0, 0), glm::u8vec4(0, 0, 0, 255));
  const UiBox box = *UiLayout::ScreenRect(*panel, glm::vec2(kScreen));
  EXPECT_EQ(PanelPixels(image, box), std::make_pair(61 * 41, 0));
}

}  // namespace
}  // namespace engine::window_test
