/*
 * Defines the standard banner sizes and works out adaptive ones once the screen is known.
 */
#include "platform/adsdk/AdSize.h"

#include <algorithm>

namespace engine::ads {

const AdSize AdSize::Banner{320, 50};
const AdSize AdSize::MediumRectangle{300, 250};
const AdSize AdSize::IABBanner{468, 60};
const AdSize AdSize::Leaderboard{728, 90};

AdSize AdSize::AnchoredAdaptive(int width) {
  // Any negative width means full width; height 0 marks the size as not yet placed.
  return AdSize(width < 0 ? FullWidth : width, 0, Type::AnchoredAdaptive);
}

AdSize AdSize::OnScreen(int screenWidth, int screenHeight) const {
  if (type_ == Type::Standard) return *this;
  const int w = width_ == FullWidth ? screenWidth : std::min(width_, screenWidth);
  // The outer max keeps the clamp's bounds in order on low screens. At 1280 x 720, 15% is 108, so
  // the limit is 90 and a full-width height of 200 becomes 90.
  const int tallest = std::max(50, std::min(90, screenHeight * 15 / 100));
  const int h = std::clamp(w * 50 / 320, 50, tallest);
  return AdSize(w, h, Type::AnchoredAdaptive);
}

}  // namespace engine::ads
