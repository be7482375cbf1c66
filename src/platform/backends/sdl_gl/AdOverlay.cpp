/*
 * Draws ads and the consent dialog from what the current engine's AdNetwork and ConsentService
 * report, and turns presses and keys into calls on them. Each draw and each press asks them again
 * and works out the boxes with the same functions, so the area that reacts is the area drawn. The
 * dialog ranks above the full-screen ad, and that above the banners: Draw paints from the lowest
 * up, while the input methods test from the highest down. The overlay's own state is the pointer
 * for hover, the focused dialog button and whether the dialog was showing.
 */
#include "platform/backends/sdl_gl/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/consent/ConsentService.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine::sdl_gl {
namespace {

using ads::AdNetwork;
using consent::ConsentService;

// Callers must handle null, which is the answer while there is no current engine. Looking it up at
// each use means the overlay holds no pointer into an engine that may be replaced.
AdNetwork* Network() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<AdNetwork>() : nullptr;
}

ConsentService* Consent() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<ConsentService>() : nullptr;
}

bool ConsentShowing() {
  const ConsentService* c = Consent();
  return c && c->FormShowing();
}

// Overlay sizes follow the screen against a 1280 x 720 design.
float ScaleFor(glm::ivec2 screen) {
  // The smaller ratio decides, so the layout fits both ways: 2560 x 1080 gives min(2, 1.5) = 1.5.
  // Below 640 x 360 the scale stays at 0.5.
  return std::clamp(
      std::min(static_cast<float>(screen.x) / 1280.0f, static_cast<float>(screen.y) / 720.0f), 0.5f,
      3.0f);
}

UiBox Box(glm::vec2 center, glm::vec2 size) {
  return {center - size * 0.5f, center + size * 0.5f};
}

// The network places banners from the top-left corner.
UiBox BannerBox(const AdNetwork::BannerInfo& b, glm::ivec2 screen) {
  // b.y counts down from the top while UiBox counts up, so the lower edge is screen height - y -
  // height: on a screen 720 high, a banner 50 high at y 0 spans 670 to 720.
  const glm::vec2 min(static_cast<float>(b.x), static_cast<float>(screen.y - b.y - b.height));
  return {min, min + glm::vec2(static_cast<float>(b.width), static_cast<float>(b.height))};
}

UiBox DialogBox(glm::ivec2 screen) {
  const float s = ScaleFor(screen);
  return Box(glm::vec2(screen) * 0.5f, glm::vec2(600, 280) * s);
}

constexpr glm::vec4 kInk{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 kButton{0.20f, 0.45f, 0.85f, 1.0f};
constexpr glm::vec4 kButtonHighlight{0.35f, 0.60f, 1.0f, 1.0f};

}  // namespace

bool AdOverlay::Modal() const {
  if (ConsentShowing()) return true;
  const AdNetwork* n = Network();
  return n && n->ShowingAd().has_value();
}

UiBox AdOverlay::CloseButton(glm::ivec2 screen) {
  const float s = ScaleFor(screen);
  const glm::vec2 size = glm::vec2(150, 54) * s;
  // At 1280 x 720 the button spans x 1106 to 1256 and y 642 to 696.
  const glm::vec2 topRight = glm::vec2(screen) - glm::vec2(24) * s;
  return {topRight - size, topRight};
}

UiBox AdOverlay::ConsentButton(glm::ivec2 screen, bool consent) {
  const float s = ScaleFor(screen);
  const UiBox dialog = DialogBox(screen);
  const glm::vec2 size = glm::vec2(240, 60) * s;
  const float y = dialog.min.y + 30 * s + size.y * 0.5f;
  // Consent lies left of the middle and refusal right, each half a button plus 15 away, which
  // leaves a gap of 30. At 1280 x 720 the centres are x 505 and 775, both at y 280.
  const float x = dialog.center().x + (consent ? -1.0f : 1.0f) * (size.x * 0.5f + 15 * s);
  return Box({x, y}, size);
}

void AdOverlay::Label(QuadBatch& batch, const char* text, float pixels, const UiBox& box,
                      const char* alignment, const glm::vec4& color) {
  batch.Glyphs(font_.Layout(text, pixels, box, alignment), font_.texture(), color);
}

void AdOverlay::Button(QuadBatch& batch, const UiBox& box, const char* label, bool highlighted,
                       float scale) {
  const bool hover = box.Contains(pointer_);
  if (highlighted) {  // the keyboard's choice wears a frame
    const float f = std::max(2.0f, 3 * scale);
    // Drawn before the button and larger than it, so only a rim stays visible, at least 2 pixels
    // wide on small screens.
    batch.Rect({box.min - f, box.max + f}, kInk);
  }
  batch.Rect(box, highlighted || hover ? kButtonHighlight : kButton);
  Label(batch, label, 24 * scale, box, "MiddleCenter", {1, 1, 1, 1});
}

void AdOverlay::Draw(QuadBatch& batch, glm::ivec2 screen) {
  DrawBanners(batch, screen);
  DrawFullScreen(batch, screen);
  DrawConsent(batch, screen);
}

void AdOverlay::DrawBanners(QuadBatch& batch, glm::ivec2 screen) {
  const AdNetwork* network = Network();
  if (!network) return;
  const float s = ScaleFor(screen);
  for (const AdNetwork::BannerInfo& b : network->Banners()) {
    if (!b.visible) continue;
    const UiBox box = BannerBox(b, screen);
    const float border = std::max(1.0f, 2 * s);
    batch.Rect(box, {0.45f, 0.35f, 0.05f, 1.0f});
    // Laid inside the darker box, whose uncovered rim of at least 1 pixel becomes the border.
    batch.Rect({box.min + border, box.max - border}, kBannerColor);
    const std::string label =
        b.label + "  " + std::to_string(b.width) + " x " + std::to_string(b.height);
    // Banners are sized in screen pixels: the label goes with the banner's height.
    const float pixels = std::min(30.0f, static_cast<float>(b.height) * 0.4f);
    Label(batch, label.c_str(), pixels, box, "MiddleCenter", kInk);
  }
}

void AdOverlay::DrawFullScreen(QuadBatch& batch, glm::ivec2 screen) {
  const AdNetwork* network = Network();
  const auto ad = network ? network->ShowingAd() : std::nullopt;
  if (!ad) return;
  const float s = ScaleFor(screen);
  const UiBox all{{0, 0}, glm::vec2(screen)};
  batch.Rect(all, kFullScreenColor);
  const glm::vec2 c = all.center();
  Label(batch, ad->label.c_str(), 96 * s,
        Box(c + glm::vec2(0, 60) * s, glm::vec2(screen.x, 130 * s)), "MiddleCenter", {1, 1, 1, 1});
  const std::string format = std::string(ads::ToString(ad->format)) + "  ·  " + ad->unitId;
  Label(batch, format.c_str(), 26 * s, Box(c - glm::vec2(0, 30) * s, glm::vec2(screen.x, 40 * s)),
        "MiddleCenter", {0.75f, 0.8f, 0.9f, 1});
  // Measured on the real-time clock, so the time scale doesn't hold the countdown. The display
  // rounds up: 4.2 s left reads 5, and 0 appears only once the time is up.
  const double left = std::max(0.0, ad->closesAt - Time::realtimeSinceStartup);
  const std::string closes =
      "closes in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
  Label(batch, closes.c_str(), 22 * s, Box(c - glm::vec2(0, 80) * s, glm::vec2(screen.x, 36 * s)),
        "MiddleCenter", {0.6f, 0.65f, 0.75f, 1});
  Button(batch, CloseButton(screen), "\xC3\x97  Close", false, s);
}

void AdOverlay::DrawConsent(QuadBatch& batch, glm::ivec2 screen) {
  const bool showing = ConsentShowing();
  // Focus is reset only on the first frame of a dialog; later frames keep what the arrow keys
  // chose.
  if (showing && !dialogShown_) consentFocus_ = true;
  // Must come before the early return: a frame without a dialog has to clear the flag, else the
  // next form would open with the old focus.
  dialogShown_ = showing;
  if (!showing) return;
  const float s = ScaleFor(screen);
  batch.Rect({{0, 0}, glm::vec2(screen)}, {0, 0, 0, 0.6f});
  const UiBox dialog = DialogBox(screen);
  batch.Rect(dialog, kDialogColor);
  // The lower edge is 110 design pixels up, which clears the buttons: they end at 30 + 60 = 90.
  const UiBox text{dialog.min + glm::vec2(30, 110) * s, dialog.max - glm::vec2(30, 24) * s};
  Label(batch, "Your choice about ads", 30 * s, text, "UpperCenter", kInk);
  Label(batch,
        "This game shows test ads. May the ad service use your data to choose the ads you see?",
        21 * s, {text.min, text.max - glm::vec2(0, 50) * s}, "UpperCenter", kInk);
  Button(batch, ConsentButton(screen, true), "Consent", consentFocus_, s);
  Button(batch, ConsentButton(screen, false), "Do not consent", !consentFocus_, s);
}

bool AdOverlay::PointerDown(glm::vec2 point, glm::ivec2 screen) {
  // Stored even when the overlay doesn't take the press, so hover is right without a move event
  // before it.
  pointer_ = point;
  if (ConsentService* c = Consent(); c && c->FormShowing()) {
    if (ConsentButton(screen, true).Contains(point)) c->AnswerConsentForm(true);
    if (ConsentButton(screen, false).Contains(point)) c->AnswerConsentForm(false);
    // Taken even when it misses both buttons: the dialog stays, and neither an ad beneath nor the
    // game gets the press.
    return true;
  }
  AdNetwork* network = Network();
  if (!network) return false;
  if (network->ShowingAd()) {
    if (CloseButton(screen).Contains(point))
      network->CloseShowingAd();
    else
      network->ClickShowingAd();
    return true;
  }
  for (const AdNetwork::BannerInfo& b : network->Banners()) {
    if (!b.visible) continue;
    const UiBox box = BannerBox(b, screen);
    if (box.Contains(point)) {
      network->ClickBanner(b.id);
      // Leaves at the first hit, so one press clicks at most one banner.
      return true;
    }
  }
  return false;
}

bool AdOverlay::KeyDown(Key key) {
  if (ConsentService* c = Consent(); c && c->FormShowing()) {
    // The arrows match the layout, Consent being the left button; they only move the focus and
    // don't answer.
    if (key == Key::LeftArrow) consentFocus_ = true;
    if (key == Key::RightArrow) consentFocus_ = false;
    if (key == Key::Y) c->AnswerConsentForm(true);
    if (key == Key::N) c->AnswerConsentForm(false);
    if (key == Key::Return || key == Key::KeypadEnter || key == Key::Space)
      c->AnswerConsentForm(consentFocus_);
    // Unlisted keys are taken too. Escape neither closes the dialog nor reaches an ad under it, so
    // the form stays until it is answered.
    return true;
  }
  AdNetwork* network = Network();
  if (network && network->ShowingAd()) {
    if (key == Key::Escape || key == Key::Return || key == Key::KeypadEnter ||
        key == Key::Backspace)
      network->CloseShowingAd();
    // Other keys, Space among them, are swallowed without closing the ad.
    return true;
  }
  return false;
}

}  // namespace engine::sdl_gl
