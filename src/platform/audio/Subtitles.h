#pragma once
// Subtitles: the words of the voice line that is playing, shown at the bottom of the screen.
// The words live beside the clips: content/audio/subtitles.json maps a clip name to its words
// ({"format": 1, "lines": {"seatbelt": "Please fasten your seatbelts.", ...}}), read at start-up.
// Every frame it looks at the playing sources: while one plays a clip that has words, `text`
// shows them (the line started last wins) and `box` shows behind them; otherwise both hide.
//
// The player's setting is the saved integer "subtitles" (absent or 1: on, 0: off); Toggle flips
// it and `toggleLabel` reads "SUBTITLES ON" or "SUBTITLES OFF". While off nothing shows.
// A missing or broken words file logs one warning and shows nothing.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class Text;

class Subtitles : public Behaviour {
 public:
  Ref<Text> text;
  Ref<Object> box;
  Ref<Text> toggleLabel;                       // optional
  std::string words = "audio/subtitles.json";  // under the content folder

  static constexpr const char* kSettingKey = "subtitles";

  bool on() const;
  void Toggle();
  // The words of a clip, or "" when it has none.
  std::string WordsOf(const std::string& clip) const;

  void Awake() override;  // reads the words
  void Start() override;  // the switch's label says the setting
  void LateUpdate() override;

  static void Describe(TypeInfo<Subtitles>& t);

 private:
  // A playing source's clip and its words as last looked up (lines_ is read once, at Awake).
  struct Seen {
    std::string clip;
    const std::string* words = nullptr;  // none: the clip has no words
    bool looked = false;
  };
  void ShowLabel();
  const std::string* WordsFor(Seen& seen, const std::string& clip) const;
  std::map<std::string, std::string> lines_;
  std::vector<Seen> seen_;  // by the source's place in AudioSource::All()
};

}  // namespace engine
