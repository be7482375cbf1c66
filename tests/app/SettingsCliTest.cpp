// The settings across two runs of the real game on one save: the first run (headless) taps them
// in the menu's settings panel through its input replay, the second (offscreen) opens the panel
// and shows them as the first left them.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/RunProgram.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempContentDir.h"

namespace {

// Pointer taps in canvas pixels (origin bottom-left) on the 1280x720 menu.
constexpr const char* kOpenSettings = "10 pointer down 0 165 510\n11 pointer up 0 165 510\n";

void WriteInputs(const std::string& path, const std::string& taps, int end) {
  std::ofstream(path) << "# busgame input recording\n" << taps << end << " end\n";
}

struct Rgb {
  int r, g, b;
};

bool Near(const unsigned char* p, Rgb c) {
  return std::abs(p[0] - c.r) < 40 && std::abs(p[1] - c.g) < 40 && std::abs(p[2] - c.b) < 40;
}

TEST(SettingsAcrossRuns, TheNextRunShowsAndKeepsWhatTheLastOneSet) {
  testing_support::TempContentDir data;
  engine::KeyValueStore::OpenFile(data.path() + "/save.sqlite3")->SetString("name", "Pat");

  // Run 1: SETTINGS, then sound OFF and the music slider tapped at its middle.
  const std::string first = data.path() + "/first.inputs";
  WriteInputs(first,
              std::string(kOpenSettings) +
                  "90 pointer down 0 655 508\n91 pointer up 0 655 508\n"
                  "110 pointer down 0 870 450\n111 pointer up 0 870 450\n",
              140);
  const auto run1 =
      app_test::RunBusgame({"--headless", "--data-dir", data.path(), "--replay", first});
  ASSERT_EQ(run1.exitCode, 0) << run1.output;
  {
    const auto save = engine::KeyValueStore::OpenFile(data.path() + "/save.sqlite3");
    EXPECT_EQ(save->GetInt("sound"), 0);
    EXPECT_NEAR(save->GetInt("musicVolume"), 500, 20);
  }

  // Run 2: the panel as the player sees it.
  const std::string second = data.path() + "/second.inputs";
  const std::string png = data.path() + "/settings.png";
  WriteInputs(second, kOpenSettings, 120);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the offscreen renderer's modules leak a little
  const auto run2 = app_test::RunBusgame(
      {"--screenshot", png, "--frames", "110", "--data-dir", data.path(), "--replay", second});
  ASSERT_EQ(run2.exitCode, 0) << run2.output;
  int w = 0, h = 0, n = 0;
  unsigned char* image = stbi_load(png.c_str(), &w, &h, &n, 4);
  ASSERT_NE(image, nullptr);
  auto at = [&](int x, int y) { return image + (static_cast<std::size_t>(y) * w + x) * 4; };
  const Rgb gold{241, 196, 15}, green{46, 204, 113}, track{27, 38, 49};
  // y from the top. The sound row's bars: under OFF, not under ON.
  EXPECT_TRUE(Near(at(655, 232), gold)) << "sound OFF is marked";
  EXPECT_FALSE(Near(at(535, 232), gold)) << "sound ON is not";
  EXPECT_TRUE(Near(at(535, 290), gold)) << "music ON is marked";
  // The music slider filled to the middle (740 to 1000 wide): green before it, the track after.
  EXPECT_TRUE(Near(at(800, 270), green));
  EXPECT_TRUE(Near(at(960, 270), track));
  stbi_image_free(image);
}

}  // namespace
