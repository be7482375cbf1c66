#pragma once
// What the ad sandbox and the consent service put on screen, over the game's UI:
// - banners (AdNetwork::Banners) at their anchors and sizes, labelled "Test Ad"; a click on one
//   is the banner's click;
// - the full-screen ad on show (AdNetwork::ShowingAd) over everything, labelled "Test Ad" with
//   its format and the seconds until it closes by itself, and a close control at the top
//   right (CloseShowingAd; Escape, Return or Backspace do the same); a click elsewhere on it is
//   its click;
// - the consent dialog while a form waits (ConsentService::FormShowing) with two buttons,
//   "Consent" and "Do not consent" (AnswerConsentForm): by pointer, by Y / N, or by moving
//   between them with Left / Right and choosing with Return or Space.
// While the full-screen ad or the dialog shows, it takes every pointer press and key press
// (the game behind it gets none); releases always reach the game so nothing stays held.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/FontAtlas.h"
#include "platform/backends/sdl_gl/QuadBatch.h"
#include "platform/input/Key.h"
#include "platform/ui/UiBox.h"

namespace engine::sdl_gl {

class AdOverlay {
 public:
  // Colours a test can look for.
  static constexpr glm::vec4 kBannerColor{0.98f, 0.86f, 0.35f, 1.0f};
  static constexpr glm::vec4 kFullScreenColor{0.10f, 0.12f, 0.18f, 1.0f};
  static constexpr glm::vec4 kDialogColor{0.95f, 0.95f, 0.97f, 1.0f};

  explicit AdOverlay(FontAtlas& font) : font_(font) {}

  void Draw(QuadBatch& batch, glm::ivec2 screen);
  // A press at a point (pixels, y up); true when the overlay took it.
  bool PointerDown(glm::vec2 point, glm::ivec2 screen);
  void PointerMoved(glm::vec2 point) { pointer_ = point; }
  // A key going down; true when the overlay took it.
  bool KeyDown(Key key);
  // The full-screen ad or the consent dialog covers the game.
  bool Modal() const;

  // Where the parts are on a screen of this size (pixels, y up).
  static UiBox CloseButton(glm::ivec2 screen);
  static UiBox ConsentButton(glm::ivec2 screen, bool consent);

 private:
  void DrawBanners(QuadBatch& batch, glm::ivec2 screen);
  void DrawFullScreen(QuadBatch& batch, glm::ivec2 screen);
  void DrawConsent(QuadBatch& batch, glm::ivec2 screen);
  void Button(QuadBatch& batch, const UiBox& box, const char* label, bool highlighted, float scale);
  void Label(QuadBatch& batch, const char* text, float pixels, const UiBox& box,
             const char* alignment, const glm::vec4& color);

  FontAtlas& font_;
  glm::vec2 pointer_{-1};
  bool consentFocus_ = true;  // which dialog button Return chooses
  bool dialogShown_ = false;  // a dialog was drawn last frame (a new one starts on Consent)
};

}  // namespace engine::sdl_gl
