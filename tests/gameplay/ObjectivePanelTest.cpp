// The objective panel: the typed instruction and what closing the panel shows.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/TextTypeWritter.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace {

using testing_support::World;

struct TypingCase {
  const char* what;
  float interval;
  double frameStep;
  int frames;
  std::string shown;
};

class TypingStep : public testing::TestWithParam<TypingCase> {};

TEST_P(TypingStep, AddsEveryCharacterThatIsDue) {
  const TypingCase& c = GetParam();
  World w(c.frameStep);
  auto& o = w.Create("Label");
  auto& label = w.Add<engine::Text>(o);
  label.text = "scene text";
  auto& typer = w.Add<TextTypeWritter>(o);
  typer.m_characterInterval = c.interval;
  typer.m_text = " Drive safely";
  w.Frames(c.frames);
  EXPECT_EQ(label.text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Objective, TypingStep,
    testing::Values(TypingCase{"four characters in one long frame", 0.125f, 0.5, 1, " Dri"},
                    TypingCase{"leftover time carries over", 0.3f, 0.5, 2, " Dr"},
                    TypingCase{"interval 0 shows everything at once", 0.0f, 1.0 / 60, 1,
                               " Drive safely"},
                    TypingCase{"a complete text stays", 0.125f, 0.5, 10, " Drive safely"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(TypingStepUtf8, NeverShowsHalfACharacter) {
  World w(0.1);
  auto& o = w.Create("Label");
  auto& label = w.Add<engine::Text>(o);
  auto& typer = w.Add<TextTypeWritter>(o);
  typer.m_characterInterval = 0.1f;
  typer.m_text = "\xc3\xa9t\xc3\xa9";  // "été"
  w.Frames(1);
  EXPECT_EQ(label.text, "\xc3\xa9");
  w.Frames(2);
  EXPECT_EQ(label.text, "\xc3\xa9t\xc3\xa9");
}

}  // namespace
