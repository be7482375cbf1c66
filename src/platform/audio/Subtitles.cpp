/*
 * Loads a table from clip to words once in Awake; late in each frame it picks the playing source
 * that started last among those with words and shows its line. The text and the box are written
 * only when they differ from what is wanted. Each place in the source list caches its last look-up
 * as a pointer into the table, so the table must not change once LateUpdate has run. Toggle writes
 * the setting to the store, and LateUpdate reads it from there.
 */
#include "platform/audio/Subtitles.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace engine {

void Subtitles::Awake() {
  const std::string path = engine().contentDir() + "/" + words;
  const BoundedRead file = BoundedRead::File(path, BoundedRead::kContentLimit);
  if (!file.ok()) {
    Log::Warning("subtitles: " + path + " cannot be read (" + file.why +
                 "): voice lines show no words");
  } else {
    try {
      const auto doc = nlohmann::json::parse(file.text);
      for (const auto& [clip, line] : doc.at("lines").items())
        lines_[clip] = line.get<std::string>();
    } catch (const nlohmann::json::exception& e) {
      // A bad entry can throw after earlier ones were stored; dropping those keeps the table all
      // or nothing.
      lines_.clear();
      Log::Warning("subtitles: " + path + " is not a words file (" + e.what() +
                   "): voice lines show no words");
    }
  }
}

void Subtitles::Start() {
  ShowLabel();
}

bool Subtitles::on() const {
  KeyValueStore& s = engine().store();
  return !s.HasKey(kSettingKey) || s.GetInt(kSettingKey) != 0;
}

void Subtitles::Toggle() {
  engine().store().SetInt(kSettingKey, on() ? 0 : 1);
  ShowLabel();
}

void Subtitles::ShowLabel() {
  if (Text* label = toggleLabel.get()) label->text = on() ? "SUBTITLES ON" : "SUBTITLES OFF";
}

std::string Subtitles::WordsOf(const std::string& clip) const {
  const auto it = lines_.find(clip);
  return it == lines_.end() ? std::string() : it->second;
}

void Subtitles::LateUpdate() {
  static const std::string kNoWords;
  const std::vector<AudioSource*>& sources = AudioSource::All();
  // Places only get added. When the list shifts, a place may pass to another source; WordsFor
  // compares the clip name, so an old entry isn't used for a different clip.
  if (seen_.size() < sources.size()) seen_.resize(sources.size());
  const AudioSource* latest = nullptr;
  const std::string* latestWords = &kNoWords;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const AudioSource* s = sources[i];
    if (!s->isPlaying() || !s->isActiveAndEnabled()) continue;
    const std::string* words = WordsFor(seen_[i], s->clip);
    if (!words) continue;
    if (!latest || s->time() < latest->time()) {
      latest = s;
      latestWords = words;
    }
  }
  // The setting is read only when there are words to show.
  if (latest && !on()) {
    latest = nullptr;
    latestWords = &kNoWords;
  }
  if (text->text != *latestWords) text->text = *latestWords;
  const bool shownNow = latest != nullptr;
  if (box->activeSelf() != shownNow) box->SetActive(shownNow);
}

const std::string* Subtitles::WordsFor(Seen& seen, const std::string& clip) const {
  if (!seen.looked || seen.clip != clip) {
    const auto it = lines_.find(clip);
    seen.clip = clip;
    // A null is cached too, so a clip without words costs one look-up instead of one per frame.
    // Map elements don't move, so the address holds while lines_ is unaltered.
    seen.words = it == lines_.end() ? nullptr : &it->second;
    seen.looked = true;
  }
  return seen.words;
}

void Subtitles::Describe(TypeInfo<Subtitles>& t) {
  t.field("text", &Subtitles::text);
  t.field("box", &Subtitles::box);
  t.field("toggleLabel", &Subtitles::toggleLabel);
  t.field("words", &Subtitles::words);
  t.op("Toggle", &Subtitles::Toggle);
}

BUSGAME_REGISTER(Subtitles)

}  // namespace engine
