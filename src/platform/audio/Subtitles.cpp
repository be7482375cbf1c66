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
  const AudioSource* latest = nullptr;
  if (on()) {
    for (const AudioSource* s : AudioSource::All()) {
      if (!s->isPlaying() || !s->isActiveAndEnabled() || !lines_.count(s->clip)) continue;
      if (!latest || s->time() < latest->time()) latest = s;
    }
  }
  const std::string shown = latest ? lines_.at(latest->clip) : std::string();
  if (text->text != shown) text->text = shown;
  const bool shownNow = latest != nullptr;
  if (box->activeSelf() != shownNow) box->SetActive(shownNow);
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
