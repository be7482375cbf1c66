#include "platform/backends/WindowFixture.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "support/TempContentDir.h"

namespace engine::window_test {
namespace {

std::unique_ptr<sdl_gl::WindowBackend> g_window;
// A new folder of its own for the program's run: never one an earlier run (or another user)
// left behind.
std::unique_ptr<testing_support::TempContentDir> g_dir;
std::string g_content;

// A 16-bit mono WAV of a sine tone.
void WriteTone(const std::string& path, int rate, double seconds, float amplitude) {
  const auto n = static_cast<std::uint32_t>(rate * seconds);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + n * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(n * 2);
  for (std::uint32_t i = 0; i < n; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(
        32767.0 * amplitude * std::sin(2 * 3.14159265 * 440.0 * i / rate))));
}

}  // namespace

sdl_gl::WindowBackend& WindowEnvironment::Window() {
  if (!g_window) {
    sdl_gl::WindowOptions options;
    options.hidden = true;
    options.audio = false;
    options.vsync = false;
    options.width = kScreen.x;
    options.height = kScreen.y;
    options.contentDir = g_content;
    options.screenshotDir = g_content + "/shots";
    options.renderScale = 1;  // the look of record, whatever the machine
    g_window = std::make_unique<sdl_gl::WindowBackend>(options);
  }
  return *g_window;
}

void WindowEnvironment::Release() {
  g_window.reset();
}

const std::string& WindowEnvironment::ContentDir() {
  return g_content;
}

void WindowEnvironment::SetUp() {
  namespace fs = std::filesystem;
  // No display and no sound card needed (the values CMake gives every test, should they not
  // have arrived).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  g_dir = std::make_unique<testing_support::TempContentDir>();
  g_content = g_dir->path();
  fs::create_directories(g_content + "/textures");
  fs::create_directories(g_content + "/audio");
  std::vector<std::uint8_t> texture(4 * 4 * 4);
  for (std::size_t i = 0; i < texture.size(); i += 4)
    for (int c = 0; c < 4; ++c) texture[i + static_cast<std::size_t>(c)] = kTextureColor[c];
  stbi_write_png((g_content + "/textures/green.png").c_str(), 4, 4, 4, texture.data(), 16);
  WriteTone(g_content + "/audio/tone.wav", 22050, kClipSeconds, kClipAmplitude);
}

void WindowEnvironment::TearDown() {
  g_window.reset();
  g_dir.reset();
}

[[maybe_unused]] static ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

sdl_gl::ScreenImage WindowTest::Frame() {
  window.PollEvents();
  world.Frames(1);
  window.Render();
  return window.ReadPixels();
}

sdl_gl::ScreenImage WindowTest::Frames(int n) {
  for (int i = 1; i < n; ++i) {
    window.PollEvents();
    world.Frames(1);
    window.Render();
  }
  return Frame();
}

glm::vec4 ToColor(glm::u8vec4 p) {
  return glm::vec4(p) / 255.0f;
}

::testing::AssertionResult ColorNear(glm::u8vec4 actual, glm::vec4 expected, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    const int want = static_cast<int>(std::lround(expected[c] * 255.0f));
    if (std::abs(static_cast<int>(actual[c]) - want) > tolerance)
      return ::testing::AssertionFailure()
             << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
             << ") is not near (" << std::lround(expected.r * 255) << ", "
             << std::lround(expected.g * 255) << ", " << std::lround(expected.b * 255) << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine::window_test

// Mesa's loaded driver modules leave small allocations that LeakSanitizer would report at exit;
// this test program draws through them, so it runs without leak checks (read by ASan at start).
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
