// The game's own gameplay scene drawn by night and by day (modes 1 and 2): the night frame is
// plainly darker, as a player sees it.
#include <gtest/gtest.h>

#include <string>

#include "app/PilotRun.h"
#include "platform/backends/WindowFixture.h"

namespace engine::window_test {
namespace {

// The mean of the frame's red, green and blue, 0..1.
double MeanBrightness(const sdl_gl::ScreenImage& image) {
  double sum = 0;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4)
    sum += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
  return sum / (3.0 * 255.0 * static_cast<double>(image.rgba.size() / 4));
}

class NightLook : public WindowTest {
 protected:
  double LevelBrightness(int mode) {
    world.UseContent(std::string(BUSGAME_SOURCE_DIR) + "/content");
    PilotRun::SelectLevel(mode, 1, 1);
    world.LoadScene(PilotRun::kGameScene);
    return MeanBrightness(Frames(5));
  }
};

TEST_F(NightLook, TheNightLevelIsFarDarkerThanTheDayLevel) {
  const double day = LevelBrightness(2);
  const double night = LevelBrightness(1);
  EXPECT_GT(day, 0.2);
  EXPECT_LT(night, day * 0.5) << "night " << night << ", day " << day;
}

}  // namespace
}  // namespace engine::window_test
