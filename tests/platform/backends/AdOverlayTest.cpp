// Ads and consent on screen: banners at their anchors, the full-screen ad over everything with
// its close control, and the consent dialog's two answers, by pointer and by key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/consent/ConsentForm.h"
#include "platform/adsdk/consent/ConsentInformation.h"
#include "platform/adsdk/consent/ConsentService.h"
#include "platform/backends/WindowFixture.h"
#include "platform/backends/sdl_gl/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace engine::window_test {
namespace {

using ads::AdFormat;
using ads::AdNetwork;
using ads::AdPosition;
using ads::AdSize;
using sdl_gl::AdOverlay;
using sdl_gl::ScreenImage;

// The ASSERT returns only from this helper, so a failed push marks the test as failed but the
// caller carries on. SDL copies the event into its queue, and nothing reacts to it until the test
// runs a frame.
void Push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Takes a point in screen pixels with y counted up from the bottom, as UiBox has it. Press and
// release are both queued before a frame runs, so the window gets them together.
void Click(glm::vec2 p) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    // SDL counts mouse rows down from the top, hence the flip: a p.y of 30 becomes row kScreen.y -
    // 31, and a p.y of 0 the last row, kScreen.y - 1.
    e.button.y = kScreen.y - 1 - static_cast<int>(p.y);
    Push(e);
  }
}

// Only the key symbol is filled in; modifiers, scancode and repeat stay zero, so code that looked
// at the scancode would not see this key.
void Tap(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Push(e);
  }
}

class Ads : public WindowTest {
 protected:
  Ads() {
    // The latency has to outlast one frame and end within ten: BannerAnchor expects no banner in
    // the first frame after LoadAd and a visible one ten frames later.
    network.settings().banner.loadLatency = 0.1;
    network.settings().interstitial.loadLatency = 0.1;
    network.settings().interstitial.openSeconds = 30;
  }
  // The pixel box of a banner as the network places it: from the top-left corner.
  static UiBox Placed(const AdNetwork::BannerInfo& b) {
    // BannerInfo counts y down to the banner's top edge, while UiBox counts up. A banner with y 0
    // and height 50 gets the box from kScreen.y - 50 to kScreen.y.
    const float top = static_cast<float>(kScreen.y - b.y);
    return {{static_cast<float>(b.x), top - static_cast<float>(b.height)},
            {static_cast<float>(b.x + b.width), top}};
  }
  // A game button under the overlays, to see whether clicks get through.
  Button& GameButton() {
    // The button's anchors span the whole canvas with no size added, so a click that gets past an
    // overlay at any point lands on it and is counted.
    Object& canvas = world.Create("Canvas");
    canvas.AddComponent<Canvas>();
    Object& o = world.Create("Play", &canvas);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    // Tests compare pixels with this grey: 0.3 when the game shows again after an ad, 0.12 when it
    // is dimmed behind the consent dialog. Change them together.
    o.AddComponent<Image>().color = {0.3f, 0.3f, 0.3f, 1};
    Button& b = o.AddComponent<Button>();
    b.onClick.AddListener([this] { ++gameClicks; });
    return b;
  }

  AdNetwork& network = AdNetwork::Get();
  // Stays 0 when no button exists as well, so a test that expects 0 has to call GameButton first
  // for the check to mean something.
  int gameClicks = 0;
};

struct BannerCase {
  AdPosition position;
  AdSize size;
};

// GoogleTest finds this by argument lookup and prints the position's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const BannerCase& c, std::ostream* os) {
  *os << ads::ToString(c.position);
}

class BannerAnchor : public Ads, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerAnchor, ShowsAtItsAnchorAndSizeLabelledAsATestAd) {
  const BannerCase& c = GetParam();
  ads::BannerView view(ads::TestUnitId(AdFormat::Banner), c.size, c.position);
  view.LoadAd({});
  // One frame right after the load shows that the banner waits for its latency instead of
  // appearing at once.
  ScreenImage image = Frame();
  ASSERT_FALSE(view.IsVisible());
  image = Frames(10);
  ASSERT_TRUE(view.IsVisible());
  const AdNetwork::BannerInfo info = network.Banners().front();
  EXPECT_EQ(info.label, "Test Ad");
  const UiBox box = Placed(info);
  // The box's max is the edge past the last pixel, so hi steps back by one to be a pixel inside: a
  // box from 10 to 330 gives lo 10 and hi 329.
  const glm::ivec2 lo(box.min), hi(glm::ivec2(box.max) - 1);
  // Inside its border, at both ends; the screen outside it is the black background.
  EXPECT_TRUE(ColorNear(image.At(lo.x + 4, lo.y + 4), AdOverlay::kBannerColor));
  EXPECT_TRUE(ColorNear(image.At(hi.x - 4, hi.y - 4), AdOverlay::kBannerColor));
  int ink = 0, outside = 0;
  for (int y = 0; y < kScreen.y; ++y)
    for (int x = 0; x < kScreen.x; ++x) {
      const glm::u8vec4 p = image.At(x, y);
      // Tests the pixel's centre, so a pixel whose corner lies exactly on the box's edge is
      // counted on one side only.
      const bool in = box.Contains({x + 0.5f, y + 0.5f});
      // Counts pixels dark in both red and blue, under 80 of 255. The test needs more than 30 of
      // them, so a few stray dark pixels do not pass for a label.
      if (in && p.r < 80 && p.b < 80) ++ink;  // label text
      // The OR is zero only when red, green and blue are all zero; alpha is ignored. A single lit
      // pixel outside the box fails the test.
      if (!in && (p.r | p.g | p.b) != 0) ++outside;
    }
  EXPECT_GT(ink, 30) << "the label";
  EXPECT_EQ(outside, 0);
  view.Hide();
  image = Frame();
  EXPECT_TRUE(ColorNear(image.At(lo.x + 4, lo.y + 4), {0, 0, 0, 1})) << "hidden";
}

INSTANTIATE_TEST_SUITE_P(Positions, BannerAnchor,
                         ::testing::Values(BannerCase{AdPosition::Top, AdSize::Banner},
                                           BannerCase{AdPosition::Bottom, AdSize::Banner},
                                           BannerCase{AdPosition::TopLeft, AdSize::Banner},
                                           BannerCase{AdPosition::BottomRight, AdSize::Banner},
                                           BannerCase{AdPosition::Center, AdSize::MediumRectangle}),
                         [](const auto& info) { return ads::ToString(info.param.position); });

TEST_F(Ads, AClickOnABannerIsItsClickNotTheGames) {
  GameButton();
  ads::BannerView view(ads::TestUnitId(AdFormat::Banner), AdSize::Banner, AdPosition::Bottom);
  int clicked = 0;
  view.OnAdClicked = [&] { ++clicked; };
  view.LoadAd({});
  Frames(10);
  Click(Placed(network.Banners().front()).center());
  Frames(2);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(gameClicks, 0);
}

// Shows an interstitial and runs frames until it is on screen.
std::shared_ptr<ads::InterstitialAd> ShowInterstitial(Ads& test,
                                                      std::function<ScreenImage()> frame) {
  // Stays null if the load has not finished within 20 frames. Show is then skipped and null is
  // returned, so callers assert on the result or on ShowingAd before going on.
  std::shared_ptr<ads::InterstitialAd> ad;
  ads::InterstitialAd::Load(
      ads::TestUnitId(AdFormat::Interstitial), {},
      [&](std::shared_ptr<ads::InterstitialAd> loaded, auto) { ad = loaded; });
  for (int i = 0; i < 20 && !ad; ++i) frame();
  if (ad) ad->Show();
  for (int i = 0; i < 5; ++i) frame();
  (void)test;
  return ad;
}

TEST_F(Ads, AFullScreenAdCoversEverythingUntilItsCloseControl) {
  GameButton();
  auto ad = ShowInterstitial(*this, [this] { return Frame(); });
  ASSERT_TRUE(ad);
  int closed = 0;
  ad->OnAdFullScreenContentClosed = [&] { ++closed; };
  ASSERT_TRUE(network.ShowingAd());
  ScreenImage image = Frame();
  EXPECT_TRUE(ColorNear(image.At(10, 10), AdOverlay::kFullScreenColor));
  EXPECT_TRUE(ColorNear(image.At(kScreen.x - 200, 40), AdOverlay::kFullScreenColor));

  // The button fills the screen, so this point lies over it too. The ad must both swallow the
  // click and stay open.
  Click({30, 30});  // on the ad, not its close control: the game behind gets nothing
  Frames(2);
  EXPECT_EQ(gameClicks, 0);
  EXPECT_TRUE(network.ShowingAd());

  // The position comes from AdOverlay's own layout for this screen size, so the test follows the
  // control if it is moved.
  Click(AdOverlay::CloseButton(kScreen).center());
  image = Frames(3);
  EXPECT_FALSE(network.ShowingAd());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(gameClicks, 0);
  EXPECT_TRUE(ColorNear(image.At(10, 10), {0.3f, 0.3f, 0.3f, 1})) << "the game shows again";
}

TEST_F(Ads, EscapeClosesTheFullScreenAdToo) {
  auto ad = ShowInterstitial(*this, [this] { return Frame(); });
  ASSERT_TRUE(network.ShowingAd());
  // No close handler is set here, so the network's own state is what shows that the key closed the
  // ad.
  Tap(SDLK_ESCAPE);
  Frames(3);
  EXPECT_FALSE(network.ShowingAd());
}

// The consent dialog waits for the player and answers with the button (or key) chosen.
struct ConsentCase {
  const char* name;
  bool byKey;
  SDL_Keycode key;  // when byKey
  // The answer the service must hold afterwards. In the pointer cases it also picks which of the
  // two buttons is clicked.
  bool consent;
};

void PrintTo(const ConsentCase& c, std::ostream* os) {
  *os << c.name;
}

class ConsentDialog : public Ads, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentDialog, AnswersWithTheChosenButton) {
  const ConsentCase& c = GetParam();
  GameButton();
  auto& service = consent::ConsentService::Get();
  service.settings().required = true;
  service.settings().updateLatency = 0.05;
  service.settings().form = ads::SandboxSettings::Consent::FormAnswer::Dialog;
  // Empty until the form's callback runs, then true if it closed without an error and false
  // otherwise. Comparing with true at the end therefore fails on a callback that never came as
  // well as on an error.
  std::optional<bool> done;
  consent::ConsentInformation::Update({}, [&](auto error) {
    // This ASSERT leaves only the lambda. The form is then never loaded, and the FormShowing check
    // below ends the test.
    ASSERT_FALSE(error);
    consent::ConsentForm::LoadAndShowConsentFormIfRequired([&](auto e) { done = !e; });
  });
  ScreenImage image = Frames(10);
  ASSERT_TRUE(service.FormShowing());
  const UiBox yes = AdOverlay::ConsentButton(kScreen, true);
  // Three pixels in from the corner, to read the button's fill and not its label. Consent has the
  // focus when the dialog opens, which the Return case relies on.
  EXPECT_TRUE(ColorNear(image.At(static_cast<int>(yes.min.x) + 3, static_cast<int>(yes.min.y) + 3),
                        {0.35f, 0.60f, 1.0f, 1}))
      << "the focused answer";
  // The game's grey of 0.3 at 40 % brightness is 0.12; the point is near the top edge, outside the
  // dialog.
  EXPECT_TRUE(ColorNear(image.At(kScreen.x / 2, kScreen.y - 5), {0.12f, 0.12f, 0.12f, 1}))
      << "the game dimmed behind";
  Click({5, 5});  // outside the dialog: nothing
  if (c.byKey)
    Tap(c.key);
  else
    Click(AdOverlay::ConsentButton(kScreen, c.consent).center());
  Frames(3);
  EXPECT_FALSE(service.FormShowing());
  EXPECT_EQ(service.userConsent(), c.consent);
  EXPECT_EQ(done, true);
  EXPECT_EQ(gameClicks, 0);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. Pointer cases pass 0 as the key, which is not read.
INSTANTIATE_TEST_SUITE_P(Answers, ConsentDialog,
                         ::testing::Values(ConsentCase{"ConsentButton", false, 0, true},
                                           ConsentCase{"DoNotConsentButton", false, 0, false},
                                           ConsentCase{"KeyY", true, SDLK_y, true},
                                           ConsentCase{"KeyN", true, SDLK_n, false},
                                           ConsentCase{"Return", true, SDLK_RETURN, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, ArrowsMoveTheDialogsChoice) {
  auto& service = consent::ConsentService::Get();
  service.settings().required = true;
  service.settings().updateLatency = 0.05;
  service.settings().form = ads::SandboxSettings::Consent::FormAnswer::Dialog;
  consent::ConsentInformation::Update(
      {}, [&](auto) { consent::ConsentForm::LoadAndShowConsentFormIfRequired([](auto) {}); });
  Frames(10);
  ASSERT_TRUE(service.FormShowing());
  // Right moves the focus from consent to the other answer and Return confirms it. Both wait in
  // the queue together, so they must be handled in order: Return taken first would give consent.
  Tap(SDLK_RIGHT);
  Tap(SDLK_RETURN);
  Frames(3);
  EXPECT_EQ(service.userConsent(), false);
}

}  // namespace
}  // namespace engine::window_test
