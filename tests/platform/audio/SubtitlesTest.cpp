// Subtitles show the words of the voice line that plays, from the words file beside the clips,
// and nothing once the player has turned them off.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Subtitles.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using engine::AudioSource;
using engine::Subtitles;

struct Voices {
  testing_support::TempContentDir content;
  testing_support::World w;
  AudioSource* seatbelt = nullptr;
  AudioSource* horn = nullptr;
  Subtitles* subs = nullptr;
  engine::Object* box = nullptr;
  engine::Text* line = nullptr;
  engine::Text* label = nullptr;

  explicit Voices(const char* words = R"({"format": 1, "lines": {
      "seatbelt": "Please fasten your seatbelts.", "welcome": "Welcome aboard!"}})") {
    if (words) content.Write("audio/subtitles.json", words);
    w.engine().SetContentDir(content.path());
    seatbelt = &w.Spawn<AudioSource>("Seatbelt");
    seatbelt->clip = "seatbelt";
    horn = &w.Spawn<AudioSource>("Horn");
    horn->clip = "horn";
    auto& holder = w.Create("Subtitles");
    box = &w.Create("Box", &holder);
    line = &w.Add<engine::Text>(w.Create("Line", box));
    label = &w.Add<engine::Text>(w.Create("Toggle"));
    subs = &w.Add<Subtitles>(holder);
    subs->text = *line;
    subs->box = *box;
    subs->toggleLabel = *label;
  }
};

TEST(Subtitles, ShowTheWordsOfTheVoiceLineWhileItPlays) {
  Voices v;
  v.w.Frames(1);
  EXPECT_FALSE(v.box->activeSelf());
  v.horn->Play();  // a clip without words
  v.w.Frames(1);
  EXPECT_FALSE(v.box->activeSelf());
  v.seatbelt->Play();
  v.w.Frames(1);
  EXPECT_TRUE(v.box->activeSelf());
  EXPECT_EQ(v.line->text, "Please fasten your seatbelts.");
  EXPECT_EQ(v.label->text, "SUBTITLES ON");
  v.seatbelt->Stop();
  v.w.Frames(1);
  EXPECT_FALSE(v.box->activeSelf());
  EXPECT_EQ(v.line->text, "");
}

// The words follow what the sources play: a clip changed while it plays, and sources destroyed
// and made, which moves the others among the sources.
TEST(Subtitles, TheWordsFollowAClipChangedWhileItPlaysAndSourcesThatComeAndGo) {
  Voices v;
  v.w.Frames(1);
  v.horn->Play();
  v.seatbelt->Play();
  v.w.Frames(1);
  EXPECT_EQ(v.line->text, "Please fasten your seatbelts.");
  v.seatbelt->clip = "welcome";
  v.w.Frames(1);
  EXPECT_EQ(v.line->text, "Welcome aboard!");
  v.seatbelt->clip = "horn";
  v.w.Frames(1);
  EXPECT_FALSE(v.box->activeSelf());

  engine::Destroy(*v.seatbelt);
  v.w.Frames(1);
  v.horn->clip = "seatbelt";  // the horn's source, playing, now stands where another stood
  v.w.Frames(1);
  EXPECT_EQ(v.line->text, "Please fasten your seatbelts.");
  auto& late = v.w.Spawn<AudioSource>("Late");
  late.clip = "welcome";
  late.Play();
  v.w.Frames(1);
  EXPECT_EQ(v.line->text, "Welcome aboard!");  // the line started last
  late.clip = "horn";
  v.w.Frames(1);
  EXPECT_EQ(v.line->text, "Please fasten your seatbelts.");
}

TEST(Subtitles, TheSwitchTurnsThemOffAndIsSaved) {
  Voices v;
  v.w.Frames(1);
  v.subs->Toggle();
  EXPECT_EQ(v.w.store().GetInt(Subtitles::kSettingKey), 0);
  EXPECT_EQ(v.label->text, "SUBTITLES OFF");
  v.seatbelt->Play();
  v.w.Frames(1);
  EXPECT_FALSE(v.box->activeSelf());
  v.subs->Toggle();
  v.w.Frames(1);
  EXPECT_TRUE(v.box->activeSelf());
  EXPECT_EQ(v.w.store().GetInt(Subtitles::kSettingKey), 1);
}

TEST(Subtitles, AMissingOrBrokenWordsFileWarnsOnceAndShowsNothing) {
  for (const char* words : {static_cast<const char*>(nullptr), "{ not json"}) {
    Voices v(words);
    v.w.Frames(1);
    v.seatbelt->Play();
    v.w.Frames(2);
    EXPECT_FALSE(v.box->activeSelf());
    EXPECT_EQ(v.w.log().Count("subtitles: "), 1);
  }
}

// The game's own words file names only clips that exist.
TEST(Subtitles, TheGamesWordsBelongToItsClips) {
  testing_support::World w;
  w.engine().SetContentDir(BUSGAME_SOURCE_DIR "/content");
  auto& holder = w.Create("Subtitles");
  auto& box = w.Create("Box", &holder);
  auto& subs = w.Add<Subtitles>(holder);
  subs.text = w.Add<engine::Text>(w.Create("Line", &box));
  subs.box = box;
  w.Frames(1);
  for (const char* clip : {"bus_arrived", "asking_services", "comfortable", "seatbelt",
                           "welcome_passenger", "drop", "pilot_message", "start_engine"})
    EXPECT_FALSE(subs.WordsOf(clip).empty()) << clip;
}

}  // namespace
