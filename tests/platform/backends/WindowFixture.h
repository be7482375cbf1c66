#pragma once
// The window backend's tests: one hidden 640 x 360 window for the whole test program (the
// backend owns SDL), drawing offscreen through Mesa, and a content folder made for it (a
// texture, a sound clip). Each test brings its own World; Frame() runs one frame of the real
// window loop (events, engine frame, drawing) and reads the picture back.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/ScreenImage.h"
#include "platform/backends/sdl_gl/WindowBackend.h"
#include "platform/core/Object.h"
#include "support/World.h"

namespace engine::window_test {

inline constexpr glm::ivec2 kScreen{640, 360};
// The fixture texture's one colour, and the fixture clip's tone.
inline constexpr glm::u8vec4 kTextureColor{40, 200, 120, 255};
inline constexpr double kClipSeconds = 0.25;
inline constexpr float kClipAmplitude = 0.5f;

class WindowEnvironment : public ::testing::Environment {
 public:
  // Opened on first use.
  static sdl_gl::WindowBackend& Window();
  // Closes it, for a test that runs its own window loop.
  static void Release();
  static const std::string& ContentDir();
  void SetUp() override;
  void TearDown() override;
};

class WindowTest : public ::testing::Test {
 protected:
  // Events, one engine frame, drawing; the picture.
  sdl_gl::ScreenImage Frame();
  // Like Frame, n times; the last picture.
  sdl_gl::ScreenImage Frames(int n);

  testing_support::World world;
  sdl_gl::WindowBackend& window = WindowEnvironment::Window();
};

// Pixel colours within a rounding tolerance.
::testing::AssertionResult ColorNear(glm::u8vec4 actual, glm::vec4 expected, int tolerance = 3);
glm::vec4 ToColor(glm::u8vec4 pixel);

}  // namespace engine::window_test
