#pragma once
// The size of a banner view, in screen pixels (the desktop has one pixel per density-independent
// point). Adaptive sizes know only their width until a view places them on the screen.
namespace engine::ads {

class AdSize {
 public:
  enum class Type { Standard, AnchoredAdaptive };

  // Width value of an adaptive size that spans the whole screen.
  static constexpr int FullWidth = -1;

  static const AdSize Banner;           // 320 x 50
  static const AdSize MediumRectangle;  // 300 x 250
  static const AdSize IABBanner;        // 468 x 60 (full banner)
  static const AdSize Leaderboard;      // 728 x 90

  // Anchored adaptive size for the screen's current orientation: the given width (or FullWidth)
  // and a height the network picks from it when the view is placed.
  static AdSize AnchoredAdaptive(int width);

  constexpr AdSize(int width, int height, Type type = Type::Standard)
      : width_(width), height_(height), type_(type) {}

  int width() const { return width_; }    // FullWidth for a full-width adaptive size
  int height() const { return height_; }  // 0 for an adaptive size not yet placed
  Type type() const { return type_; }

  // The concrete size on a screen: adaptive widths are capped at the screen width and get
  // width * 50 / 320, kept between 50 and the lesser of 90 and 15% of the screen height.
  AdSize OnScreen(int screenWidth, int screenHeight) const;

  bool operator==(const AdSize&) const = default;

 private:
  int width_;
  int height_;
  Type type_;
};

}  // namespace engine::ads
