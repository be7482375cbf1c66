// The objective panel: the typed instruction and what closing the panel shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend/Menu_Manager.h"
#include "gameplay/GameManagr_ForBus.h"
#include "gameplay/Objective.h"
#include "gameplay/TextTypeWritter.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "support/RouteScene.h"
#include "support/World.h"

namespace {

using testing_support::World;

// One run of the typewriter: interval is the seconds per character, frameStep the length of each
// frame in seconds, and shown the label text after the given number of frames.
struct TypingCase {
  const char* what;
  float interval;
  double frameStep;
  int frames;
  std::string shown;
};
void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.what;
}

class TypingStep : public testing::TestWithParam<TypingCase> {};

// The typewriter sits on the same object as the label it writes to. The label starts with other
// text, so an expected prefix also proves that the old content was replaced and not appended to.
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

// The leading space counts as a character: 0.5 s at 0.125 s each makes four due, which is " Dri".
// With 0.3 s, two frames give 1.0 s and three characters; dropping the remainder after each frame
// would give only two. Ten long frames make 40 characters due for a text of 13, so the count has
// to stop at the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Objective, TypingStep,
    testing::Values(TypingCase{"four characters in one long frame", 0.125f, 0.5, 1, " Dri"},
                    TypingCase{"leftover time carries over", 0.3f, 0.5, 2, " Dr"},
                    TypingCase{"interval 0 shows everything at once", 0.0f, 1.0 / 60, 1,
                               " Drive safely"},
                    TypingCase{"a complete text stays", 0.125f, 0.5, 10, " Drive safely"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so the
      // readable description is converted. The cast matters because isalnum is undefined for
      // negative char values.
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
  // Each é takes two bytes in UTF-8, so the string is five bytes but three characters. One due
  // character must bring both of its bytes; counting bytes would leave a broken sequence after the
  // first frame.
  typer.m_text = "\xc3\xa9t\xc3\xa9";  // "été"
  w.Frames(1);
  EXPECT_EQ(label.text, "\xc3\xa9");
  w.Frames(2);
  EXPECT_EQ(label.text, "\xc3\xa9t\xc3\xa9");
}

struct InstructionCase {
  int mode;
  int level;
  std::string typed;  // what the typewriter gets
};
void PrintTo(const InstructionCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " level " << c.level;
}

class Instruction : public testing::TestWithParam<InstructionCase> {};

// Mode and level are static fields of Menu_Manager, so they are set before the scene runs its
// first frame, in which the panel picks its instruction and hands it to the typewriter on the
// label's object.
TEST_P(Instruction, IsChosenByModeAndLevel) {
  const InstructionCase& c = GetParam();
  Menu_Manager::mode = c.mode;
  Menu_Manager::levelNo = c.level;
  World w;
  auto& panel = w.Create("ObjectivePanel");
  auto& label = w.Add<engine::Text>(w.Create("Label", &panel));
  label.text = "scene text";
  auto& typer = w.Add<TextTypeWritter>(label.gameObject());
  // A full second per character keeps the first frame from typing anything, so the text handed
  // over can be checked separately from the typing.
  typer.m_characterInterval = 1.0f;
  typer.m_text = "scene text";
  auto& objective = w.Add<Objective>(panel);
  objective.ObjectiveText = &label;
  // Seven entries give the valid indexes 0 to 6, and the number in each text shows which index was
  // used.
  for (int i = 0; i < 7; ++i) objective.Instructions.push_back("Instruction " + std::to_string(i));
  w.Frames(1);
  EXPECT_EQ(Objective::Instance.get(), &objective);
  EXPECT_EQ(typer.m_text, c.typed);
  w.RunFor(2);
  // Two seconds at one character per second give two characters, for example " I" for a chosen
  // instruction and "sc" where the text stays as the scene had it.
  EXPECT_EQ(label.text, c.typed.substr(0, 2)) << "typed from the first character";
}

// Modes 1 and 2 use entries 0 and 1, for mode 1 at both levels tried. In mode 3 the index is the
// level plus one, so level 5 reaches the last entry, 6. Level 6 has no entry, and the typewriter
// then keeps the scene's text without a leading space.
INSTANTIATE_TEST_SUITE_P(Objective, Instruction,
                         testing::Values(InstructionCase{1, 4, " Instruction 0"},
                                         InstructionCase{1, 6, " Instruction 0"},
                                         InstructionCase{2, 1, " Instruction 1"},
                                         InstructionCase{3, 1, " Instruction 2"},
                                         InstructionCase{3, 2, " Instruction 3"},
                                         InstructionCase{3, 3, " Instruction 4"},
                                         InstructionCase{3, 4, " Instruction 5"},
                                         InstructionCase{3, 5, " Instruction 6"},
                                         InstructionCase{3, 6, "scene text"}));

struct CloseCase {
  int mode;
  int level;
  bool doorButton;  // else the engine button
};
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " level " << c.level;
}

class ClosingThePanel : public testing::TestWithParam<CloseCase> {};

// Each state is first put opposite to the expected one where the check depends on it: the engine
// button off, the bus not kinematic and the level's panel on. What is seen afterwards is then the
// work of DisableObjective.
TEST_P(ClosingThePanel, HoldsTheBusAndShowsTheNextButton) {
  const CloseCase& c = GetParam();
  World w;
  testing_support::RouteScene scene(w, c.mode, c.level);
  auto& panel = w.Create("Objective");
  auto& objective = w.Add<Objective>(panel);
  auto& engineButton = w.Create("EngineButton");
  engineButton.SetActive(false);
  objective.EngineBtn = &engineButton;
  scene.Start();
  // Stops the test here if the bus is already held, since the later check for a held bus would
  // then prove nothing.
  ASSERT_FALSE(scene.body->isKinematic);
  scene.level->ObjectivePanel->SetActive(true);

  objective.DisableObjective();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(scene.body->isKinematic);
  EXPECT_FALSE(scene.level->ObjectivePanel->activeSelf());
  EXPECT_EQ(scene.level->DoorButton->activeSelf(), c.doorButton);
  EXPECT_EQ(engineButton.activeSelf(), !c.doorButton);
}

// Of these cases only mode 3 level 2 leads to the door button. Its neighbours, level 1 of the same
// mode and level 2 of mode 2, show that both values must match.
INSTANTIATE_TEST_SUITE_P(Objective, ClosingThePanel,
                         testing::Values(CloseCase{3, 2, true}, CloseCase{3, 1, false},
                                         CloseCase{2, 2, false}, CloseCase{1, 3, false}));

}  // namespace
