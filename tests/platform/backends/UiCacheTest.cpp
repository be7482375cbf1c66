// The UI cache through the window's frame loop: a UI that keeps its look is drawn into the cache
// once and copied from it after that; a change shows in the very frame it is made, the cache is
// drawn again once the new look holds, and nothing else draws it again (the 3D view changing
// behind the UI, a needle turning every frame above a panel); the copied picture is the one that
// drawing every quad gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "platform/backends/WindowFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace engine::window_test {
namespace {

using sdl_gl::ScreenImage;

// The largest difference of one colour channel between two pictures of the same size.
int MaxDifference(const ScreenImage& a, const ScreenImage& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    most = std::max(most, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
  return most;
}

// What a test can change.
struct Parts {
  Image *panel, *sprite, *bar, *badge;
  Text* label;
};

// A menu-like canvas over a grey 3D view: a translucent panel, a sprite, a bar, a label and a
// badge, each something a test can change.
class UiCache : public WindowTest {
 protected:
  UiCache() {
    camera.clearFlags = "SolidColor";
    camera.backgroundColor = {0.4f, 0.45f, 0.5f, 1};
    canvas.AddComponent<Canvas>();
    p.panel = &Add<Image>("Panel", canvas, {0, 0}, {1000, 600});
    p.panel->color = {0.05f, 0.1f, 0.2f, 0.8f};
    p.sprite = &Add<Image>("Sprite", p.panel->gameObject(), {-300, 150}, {200, 120});
    p.sprite->sprite = "green.png";
    p.bar = &Add<Image>("Bar", p.panel->gameObject(), {0, -150}, {600, 60});
    p.bar->color = {0.9f, 0.6f, 0.1f, 1};
    p.bar->fillAmount = 0.75f;
    p.label = &Add<Text>("Label", p.panel->gameObject(), {100, 100}, {600, 120});
    p.label->text = "Level 3";
    p.label->fontSize = 60;
    p.label->color = {1, 1, 1, 1};
    p.badge = &Add<Image>("Badge", canvas, {500, 280}, {100, 100});
    p.badge->color = {0.8f, 0.1f, 0.1f, 0.6f};
    // The window outlives each test's world, and its cache may still hold this very UI from an
    // earlier test: a look no test uses is cached first, so every test starts from a cache that
    // does not fit its first frame.
    const glm::vec4 color = p.panel->color;
    p.panel->color = {1, 0, 1, 1};
    for (int i = 0; i < 5; ++i) Frame();
    p.panel->color = color;
  }

  template <class T>
  T& Add(const std::string& name, Object& parent, glm::vec2 position, glm::vec2 size) {
    Object& o = world.Create(name, &parent);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.sizeDelta = size;
    r.anchoredPosition = position;
    return o.AddComponent<T>();
  }

  const sdl_gl::FrameStats& stats() const { return window.stats(); }
  bool AllFromCache() const {
    return stats().uiQuads > 0 && stats().uiQuadsFromCache == stats().uiQuads;
  }

  // Frames until the whole UI comes from the cache (a few); the last picture.
  ScreenImage Settle() {
    for (int i = 0; i < 5; ++i) {
      ScreenImage image = Frame();
      if (AllFromCache()) return image;
    }
    ADD_FAILURE() << "the UI never came from the cache";
    return Frame();
  }

  // Frames in which the cache is drawn again, over n frames.
  int RedrawsOver(int n) {
    int redraws = 0;
    for (int i = 0; i < n; ++i) {
      Frame();
      redraws += stats().uiCacheRedrawn;
    }
    return redraws;
  }

  Camera& camera = world.Spawn<Camera>("Camera");
  Object& canvas = world.Create("Canvas");
  Parts p{};
};

TEST_F(UiCache, AnUnchangedUiIsDrawnOnceAndThenCopied) {
  const ScreenImage direct = Frame();  // no frame before it to compare with: every quad drawn
  EXPECT_EQ(stats().uiQuadsFromCache, 0u);
  const ScreenImage cached = Settle();
  EXPECT_EQ(RedrawsOver(30), 0);
  EXPECT_TRUE(AllFromCache());
  // Translucent panels, a sprite and text blended once into the cache and copied over the view
  // look as drawn straight over it, to a rounding step.
  EXPECT_LE(MaxDifference(direct, cached), 2);
}

TEST_F(UiCache, TheViewBehindTheUiChangesWithoutRedrawingIt) {
  Settle();
  for (int i = 0; i < 10; ++i) {
    camera.backgroundColor = {0.1f * static_cast<float>(i % 5), 0.3f, 0.6f, 1};
    const ScreenImage image = Frame();
    EXPECT_FALSE(stats().uiCacheRedrawn) << "frame " << i;
    EXPECT_TRUE(AllFromCache()) << "frame " << i;
    // The new background shows beside the panel, and through it (blended with its 80 %).
    EXPECT_TRUE(ColorNear(image.At(5, 5), camera.backgroundColor)) << "frame " << i;
    const glm::vec4 through =
        p.panel->color * p.panel->color.a + camera.backgroundColor * (1 - p.panel->color.a);
    EXPECT_TRUE(ColorNear(image.At(100, 100), through)) << "frame " << i;
  }
}

// Each change to what the UI shows: it is on screen in the frame it is made, the cache is drawn
// again within a few frames, and then the UI is copied from the cache without further redraws,
// showing what the frame of the change showed.
struct ChangeCase {
  const char* name;
  std::function<void(Parts&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class UiCacheChange : public UiCache, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(UiCacheChange, ShowsAtOnceAndIsCachedOnceItHolds) {
  const ScreenImage before = Settle();
  GetParam().change(p);
  const ScreenImage changed = Frame();
  EXPECT_LT(stats().uiQuadsFromCache, stats().uiQuads) << "the old look was copied";
  EXPECT_GT(MaxDifference(before, changed), 40) << "the change did not show";
  EXPECT_GE(RedrawsOver(4), 1);
  EXPECT_EQ(RedrawsOver(20), 0);
  const ScreenImage after = Frame();
  EXPECT_TRUE(AllFromCache() || stats().uiQuads == 0);
  EXPECT_LE(MaxDifference(changed, after), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiCacheChange,
    ::testing::Values(
        ChangeCase{"Text", [](Parts& t) { t.label->text = "Level 4"; }},
        ChangeCase{"FontSize", [](Parts& t) { t.label->fontSize = 40; }},
        ChangeCase{"TextColour",
                   [](Parts& t) {
                     t.label->color = {1, 0.8f, 0, 1};
                   }},
        ChangeCase{"Sprite", [](Parts& t) { t.sprite->sprite = ""; }},
        ChangeCase{"PanelColour",
                   [](Parts& t) {
                     t.panel->color = {0.6f, 0.1f, 0.1f, 0.8f};
                   }},
        ChangeCase{"Fill", [](Parts& t) { t.bar->fillAmount = 0.25f; }},
        ChangeCase{"Moved",
                   [](Parts& t) {
                     t.badge->gameObject().GetComponent<UiRect>()->anchoredPosition = {-500, 0};
                   }},
        ChangeCase{"Hidden", [](Parts& t) { t.panel->gameObject().SetActive(false); }},
        ChangeCase{"Disabled", [](Parts& t) { t.badge->SetEnabled(false); }},
        ChangeCase{"Faded", [](Parts& t) { t.panel->SetAlpha(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiCache, ANeedleTurningEveryFrameKeepsWhatLiesBelowItCached) {
  Image& needle = Add<Image>("Needle", canvas, {0, 0}, {300, 20});
  needle.sprite = "green.png";
  Text& onTop = Add<Text>("Speed", canvas, {0, -200}, {400, 100});
  onTop.text = "42 km/h";
  onTop.fontSize = 50;
  // Once it has turned for a few frames, the cache holds what lies below it.
  for (int i = 0; i < 25; ++i) {
    needle.rotation = 10.0f * static_cast<float>(i);
    if (i < 5) {
      Frame();
      continue;
    }
    const ScreenImage image = Frame();
    EXPECT_FALSE(stats().uiCacheRedrawn) << "frame " << i;
    // The panel, its parts and the badge come from the cache; the needle and the text above it
    // are drawn.
    EXPECT_GT(stats().uiQuadsFromCache, 0u) << "frame " << i;
    EXPECT_LT(stats().uiQuadsFromCache, stats().uiQuads) << "frame " << i;
    // The needle's far end (turned 10 degrees a frame about the centre) shows its texture.
    const float a = glm::radians(needle.rotation);
    const glm::ivec2 tip =
        kScreen / 2 + glm::ivec2(glm::round(glm::vec2(std::cos(a), std::sin(a)) * 60.0f));
    EXPECT_TRUE(ColorNear(image.At(tip.x, tip.y), ToColor(kTextureColor))) << "frame " << i;
  }
}

TEST_F(UiCache, ANewWindowSizeRedrawsTheCache) {
  Settle();
  SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
  for (const glm::ivec2 size : {glm::ivec2(480, 270), kScreen}) {
    SDL_SetWindowSize(sdlWindow, size.x, size.y);
    const ScreenImage image = Frame();
    ASSERT_EQ(window.size(), size);
    EXPECT_EQ(stats().uiQuadsFromCache, 0u) << "the old size's picture was copied";
    EXPECT_GE(RedrawsOver(4), 1);
    EXPECT_TRUE(AllFromCache());
    EXPECT_LE(MaxDifference(image, Frame()), 2);
  }
}

}  // namespace
}  // namespace engine::window_test
