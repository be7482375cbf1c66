// The UI over the 3D view, drawn from the scene's UI rects: panels, sprites, texts, fills,
// pressed tints, fades and canvas order, checked on the drawn pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/backends/WindowFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace engine::window_test {
namespace {

using sdl_gl::ScreenImage;

// Canvas units are 1280 x 720 on the 640 x 360 screen: one unit is half a pixel.
class UiDraw : public WindowTest {
 protected:
  // The sort order goes into the object's name, so canvases of different orders stay apart: the
  // fixture's own is "Canvas0", and MakeCanvas(5) adds "Canvas5".
  Object& MakeCanvas(int sortOrder = 0) {
    Object& o = world.Create("Canvas" + std::to_string(sortOrder));
    o.AddComponent<Canvas>().sortOrder = sortOrder;
    return o;
  }
  // With both anchors at one point, size is the rect's own size in canvas units. Where the anchors
  // differ along an axis, it is added to the span between them, so a negative value insets the
  // rect.
  Object& Rect(Object& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
               glm::vec2 size, glm::vec2 pos = {0, 0}, glm::vec2 pivot = {0.5f, 0.5f}) {
    Object& o = world.Create(name, &parent);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.sizeDelta = size;
    r.anchoredPosition = pos;
    r.pivot = pivot;
    return o;
  }
  // Uses one anchor point for both corners, so the panel has a fixed size. Returning the Image
  // lets a test change its look between frames.
  Image& Panel(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
               glm::vec4 color, glm::vec2 pos = {0, 0}) {
    Image& image = Rect(parent, name, anchor, anchor, size, pos).AddComponent<Image>();
    image.color = color;
    return image;
  }
  // The layout's result is dereferenced unchecked, so pass only objects that have a screen rect,
  // such as those Rect and Panel make.
  UiBox Box(const Object& o) { return *UiLayout::ScreenRect(o, glm::vec2(kScreen)); }

  // Every pixel of the image inside (or outside) the box that passes pred.
  template <class Pred>
  static int Count(const ScreenImage& image, const UiBox& box, bool inside, Pred pred) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        // Tests the pixel's centre, so a pixel on an edge falls clearly on one side: a box from x
        // 20 to 220 holds columns 20 to 219, whose centres run from 20.5 to 219.5.
        const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        if (box.Contains(p) == inside && pred(image.At(x, y))) ++n;
      }
    return n;
  }

  // Built anew with each test's world, before the test body runs.
  Object& canvas = MakeCanvas();
};

// A panel's rect shows its colour to its edges and not a pixel beyond, wherever it is anchored.
struct PanelCase {
  // Also becomes the test's name suffix, so it must be unique within the suite and made of letters
  // and digits.
  const char* name;
  glm::vec2 anchorMin, anchorMax, size, pos, pivot;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages, not the
// struct's raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class PanelRect : public UiDraw, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelRect, ShowsItsColourExactlyInItsRect) {
  const PanelCase& c = GetParam();
  const glm::vec4 color{0.9f, 0.5f, 0.1f, 1};
  Object& panel = Rect(canvas, "Panel", c.anchorMin, c.anchorMax, c.size, c.pos, c.pivot);
  panel.AddComponent<Image>().color = color;
  const ScreenImage image = Frame();
  const UiBox box = Box(panel);
  // The box's max is exclusive, so the last pixel inside is one less: a box from 20 to 220 gives
  // 20 and 219.
  const glm::ivec2 lo(box.min), hi(glm::ivec2(box.max) - 1);
  for (glm::ivec2 p : {lo, hi, glm::ivec2(lo.x, hi.y), glm::ivec2(hi.x, lo.y)})
    EXPECT_TRUE(ColorNear(image.At(p.x, p.y), color)) << "corner " << p.x << "," << p.y;
  // Any red counts as a spill, which works because the panel's colour has red and the empty frame
  // is expected to have none.
  EXPECT_EQ(Count(image, box, false, [](glm::u8vec4 px) { return px.r > 0; }), 0);
}

// BottomBar stretches across the canvas, so its width of -100 leaves 1180 of 1280 units, or 590
// pixels; RightColumn does the same with its height.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PanelRect,
    ::testing::Values(PanelCase{"TopLeft", {0, 1}, {0, 1}, {400, 200}, {40, -40}, {0, 1}},
                      PanelCase{
                          "Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100}, {0, 0}, {0.5f, 0.5f}},
                      PanelCase{"BottomBar", {0, 0}, {1, 0}, {-100, 120}, {0, 0}, {0.5f, 0}},
                      PanelCase{"RightColumn", {1, 0}, {1, 1}, {200, -200}, {-20, 0}, {1, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Text draws inside its rect, on the side its alignment names.
struct AlignCase {
  const char* alignment;
  // A flag left false checks nothing: MiddleLeft tests only the left side, as its text crosses the
  // middle line between top and bottom.
  bool left, right, top, bottom;  // halves of the rect the text must stay in
};

void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << c.alignment;
}

class TextAlign : public UiDraw, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlign, DrawsInsideItsRectOnItsSide) {
  const AlignCase& c = GetParam();
  Object& label = Rect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 400});
  Text& text = label.AddComponent<Text>();
  text.text = "Level 3";
  text.fontSize = 60;
  text.color = {1, 1, 1, 1};
  text.alignment = c.alignment;
  const ScreenImage image = Frame();
  const UiBox box = Box(label);
  auto bright = [](glm::u8vec4 p) { return p.r > 128; };
  // Proves that text was drawn at all; without it, a blank picture would pass all the zero counts
  // below.
  EXPECT_GT(Count(image, box, true, bright), 200);
  EXPECT_EQ(Count(image, box, false, bright), 0);
  const glm::vec2 mid = box.center();
  // Rows count upwards, so the half that starts at box.min.y is the lower one.
  auto ink = [&](UiBox half) { return Count(image, half, true, bright); };
  if (c.left) {
    EXPECT_EQ(ink({{mid.x, box.min.y}, box.max}), 0) << "right half";
  }
  if (c.right) {
    EXPECT_EQ(ink({box.min, {mid.x, box.max.y}}), 0) << "left half";
  }
  if (c.top) {
    EXPECT_EQ(ink({box.min, {box.max.x, mid.y}}), 0) << "lower half";
  }
  if (c.bottom) {
    EXPECT_EQ(ink({{box.min.x, mid.y}, box.max}), 0) << "upper half";
  }
}

// "Sideways" names no alignment; its flags expect such text to be placed as UpperLeft.
INSTANTIATE_TEST_SUITE_P(Alignments, TextAlign,
                         ::testing::Values(AlignCase{"UpperLeft", true, false, true, false},
                                           AlignCase{"UpperRight", false, true, true, false},
                                           AlignCase{"MiddleLeft", true, false, false, false},
                                           AlignCase{"LowerCenter", false, false, false, true},
                                           AlignCase{"LowerRight", false, true, false, true},
                                           AlignCase{"Sideways", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.alignment); });

TEST_F(UiDraw, LongTextWrapsWithinItsRectsWidth) {
  Object& label = Rect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 300});
  Text& text = label.AddComponent<Text>();
  text.text = "Drive the passengers to the last stop before the time runs out";
  text.fontSize = 48;  // 24 pixels
  text.color = {1, 1, 1, 1};
  const ScreenImage image = Frame();
  auto bright = [](glm::u8vec4 p) { return p.r > 128; };
  EXPECT_EQ(Count(image, Box(label), false, bright), 0);
  // Three lines: ink from the first line's top to the third line's foot.
  int top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (bright(image.At(x, y))) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Only the distance between the outermost inked rows matters, so the direction in which rows
  // count makes no difference.
  EXPECT_GT(bottom - top, 2 * 24);
}

TEST_F(UiDraw, TextScalesWithTheCanvasAndItsObjects) {
  Object& label = Rect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 300});
  Text& text = label.AddComponent<Text>();
  text.text = "Coins";
  text.fontSize = 40;
  text.color = {1, 1, 1, 1};
  // Centred text stays in view when doubling makes the 500-pixel-wide rect wider than the screen.
  text.alignment = "MiddleCenter";
  auto bright = [](glm::u8vec4 p) { return p.r > 128; };
  const int normal = Count(Frame(), Box(label), true, bright);
  label.transform().localScale = {2, 2, 1};  // twice the size: four times the ink
  const int doubled = Count(Frame(), Box(label), true, bright);
  // The margin accepts ratios from 3.4 to 4.6, since the pixels on glyph edges that pass the
  // threshold do not scale exactly.
  EXPECT_NEAR(static_cast<double>(doubled) / normal, 4.0, 0.6);
}

TEST_F(UiDraw, ImagesShowTheirSpriteFillAndFade) {
  const UiBox all{{0, 0}, glm::vec2(kScreen)};
  // Creation order is drawing order within a canvas here: the bar must cover the white, and the
  // fade must cover both.
  Image& white = Panel(canvas, "White", {0.5f, 0.5f}, {1280, 720}, {1, 1, 1, 1});
  Image& bar = Panel(canvas, "Bar", {0.5f, 0.5f}, {800, 100}, {1, 1, 1, 1});
  bar.sprite = "green.png";
  bar.fillAmount = 0.25f;
  Image& black = Panel(canvas, "Fade", {0.5f, 0.5f}, {1280, 720}, {0, 0, 0, 0});
  ScreenImage image = Frame();
  const UiBox box = Box(bar.gameObject());
  // The bar spans x 120 to 520, and a quarter fill ends at 220. The samples at 125 and 225 lie
  // just inside the fill and just past it, where the white shows through.
  EXPECT_TRUE(ColorNear(image.At(static_cast<int>(box.min.x) + 5, 180), ToColor(kTextureColor)));
  EXPECT_TRUE(
      ColorNear(image.At(static_cast<int>(box.min.x + box.size().x * 0.25f) + 5, 180), white.color))
      << "past the fill";
  for (float alpha : {0.5f, 1.0f}) {
    black.SetAlpha(alpha);
    image = Frame();
    // Black at alpha 0.5 over white leaves 0.5 grey, and at 1 leaves black.
    EXPECT_TRUE(ColorNear(image.At(10, 10), glm::vec4(glm::vec3(1 - alpha), 1))) << alpha;
  }
  // Relies on the loop ending at alpha 1: the fade must now hide the bar as well as the white.
  EXPECT_EQ(Count(image, all, true, [](glm::u8vec4 p) { return p.r > 0; }), 0);
}

TEST_F(UiDraw, AHeldButtonShowsItsPressedTint) {
  Image& image = Panel(canvas, "Throttle", {0.5f, 0.5f}, {300, 300}, {0.2f, 0.8f, 0.4f, 1});
  Button& button = image.gameObject().AddComponent<Button>();
  const glm::vec2 center(kScreen / 2);
  EXPECT_TRUE(ColorNear(Frame().At(320, 180), image.color));
  // Fed before the frame that should show it: Frame runs the engine step and then draws, so the
  // tint is expected in the very next picture.
  Input::FeedPointer(center, 0, true);
  EXPECT_TRUE(ColorNear(Frame().At(320, 180), image.color * button.pressedColor));
  Input::FeedPointer(center, 0, false);
  EXPECT_TRUE(ColorNear(Frame().At(320, 180), image.color)) << "released";
}

TEST_F(UiDraw, HigherCanvasesDrawOnTop) {
  Object& top = MakeCanvas(5);
  Panel(top, "Dialog", {0.5f, 0.5f}, {200, 200}, {0, 0, 1, 1});
  // Made after the dialog and larger than it, so drawing panels in creation order alone would
  // leave red at the centre.
  Panel(canvas, "Menu", {0.5f, 0.5f}, {600, 600}, {1, 0, 0, 1});
  EXPECT_TRUE(ColorNear(Frame().At(320, 180), {0, 0, 1, 1}));
  // Switching off the canvas object must take its dialog away too, uncovering the menu.
  top.SetActive(false);
  EXPECT_TRUE(ColorNear(Frame().At(320, 180), {1, 0, 0, 1}));
}

}  // namespace
}  // namespace engine::window_test
