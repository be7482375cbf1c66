// The frame-time overlay: F3 shows it over the frame's top-left corner and F3 again hides it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "platform/backends/WindowFixture.h"
#include "platform/render/Camera.h"

namespace engine::window_test {
namespace {

class FrameOverlayKey : public WindowTest {
 protected:
  FrameOverlayKey() {
    auto& camera = world.Spawn<Camera>("Camera");
    camera.clearFlags = "SolidColor";
    camera.backgroundColor = {1, 1, 1, 1};
  }
  static void PressF3() {
    for (const bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = SDLK_F3;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
  }
  // Dark pixels of the box and green ones of its text in the top-left corner.
  static std::pair<int, int> Corner(const sdl_gl::ScreenImage& image) {
    int dark = 0, text = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const glm::u8vec4 c = image.At(x, image.height - 1 - y);  // At counts rows from the bottom
        dark += c.r < 100 && c.g < 100 ? 1 : 0;
        text += c.g > 150 && c.r + 40 < c.g ? 1 : 0;
      }
    return {dark, text};
  }
};

TEST_F(FrameOverlayKey, F3ShowsTheFiguresAndF3AgainHidesThem) {
  EXPECT_EQ(Corner(Frames(2)), std::make_pair(0, 0)) << "hidden at first";
  PressF3();
  const auto [dark, text] = Corner(Frames(2));
  EXPECT_GT(dark, 5000);
  EXPECT_GT(text, 100);
  PressF3();
  EXPECT_EQ(Corner(Frame()), std::make_pair(0, 0));
}

}  // namespace
}  // namespace engine::window_test
