// The player profile: which panel the menu starts with, storing the name and the save button.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "frontend/NameTransfer.h"
#include "platform/ui/InputField.h"

namespace menu_test {
namespace {

// Extends the menu world with the profile's controls and follows a name from the input field to
// the next start of the menu. Type changes the field alone; StorName puts the name into the store
// and TheName. On a fresh profile the save button appears in the frame after name, age and
// character have all been given. A new load of the scene clears those flags, but the stored name
// remains and decides which panel comes first.
struct ProfileWorld : MenuWorld {
  // Looked up at each use, because Reopen loads the scene again and a kept reference could belong
  // to the previous one.
  NameTransfer& profile() { return *NameTransfer::Instance; }
  void Type(const std::string& name) {
    At("/Canvas/Profile/NameInput").GetComponent<engine::InputField>()->SetText(name);
  }
  // Both panels are checked, so a menu showing both or neither satisfies neither this helper nor
  // MainMenuFirst.
  bool ProfileFirst() { return Shown("/Canvas/Profile_Panel") && !Shown("/Canvas/mainMenuPanel"); }
  bool MainMenuFirst() { return Shown("/Canvas/mainMenuPanel") && !Shown("/Canvas/Profile_Panel"); }
  void Reopen() {
    LoadScene("Menu_Manager");
    Frames(1);
  }
};

TEST(Profile, FreshInstallWithAnEmptyPresetShowsTheProfilePanel) {
  ProfileWorld w;
  w.Open();
  EXPECT_TRUE(w.ProfileFirst());
  EXPECT_FALSE(w.Shown("/Canvas/Profile/Save_Button")) << "as the scene has it";

  w.Type("Ana");
  w.profile().StorName();
  w.profile().Age_();
  w.Frames(1);
  EXPECT_FALSE(w.Shown("/Canvas/Profile/Save_Button")) << "the character choice is missing";
  EXPECT_EQ(w.Text("/Canvas/Profile/NameDisplay"), "Ana") << "the shown name follows at once";
  w.profile().character_();
  w.Frames(1);
  EXPECT_TRUE(w.Shown("/Canvas/Profile/Save_Button"));
  EXPECT_EQ(w.store().GetString("name"), "Ana");
  EXPECT_EQ(w.profile().TheName, "Ana");
}

// Each start of the menu compares the stored name with the preset again.
TEST(Profile, TheStoredNameDecidesTheNextStart) {
  ProfileWorld w;
  w.store().SetString("name", "Ana");
  w.Open();
  EXPECT_TRUE(w.MainMenuFirst());
  EXPECT_TRUE(w.Shown("/Canvas/Profile/Save_Button"));

  w.Type("");
  w.profile().StorName();
  EXPECT_TRUE(w.store().HasKey("name"));
  EXPECT_EQ(w.store().GetString("name"), "");
  w.Reopen();
  EXPECT_TRUE(w.ProfileFirst()) << "an empty name equals the empty preset";
  EXPECT_FALSE(w.profile().Name) << "the flags start false at every visit";
}

TEST(Profile, ResetNamePutsTheStoredNameBackIntoTheField) {
  ProfileWorld w;
  w.store().SetString("name", "Ana");
  w.Open();
  // "Bob" is typed without StorName, so the store still holds "Ana" for ResetName to bring back.
  w.Type("Bob");
  w.profile().ResetName();
  EXPECT_EQ(w.At("/Canvas/Profile/NameInput").GetComponent<engine::InputField>()->text, "Ana");
  EXPECT_EQ(w.store().GetString("name"), "Ana");
}

}  // namespace
}  // namespace menu_test
