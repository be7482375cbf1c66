#include "platform/anim/AnimClip.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFloat.h"
#include "platform/core/QuotedText.h"

namespace engine {
namespace {

using nlohmann::json;

struct PropertyName {
  const char* name;
  AnimProperty property;
  int size;  // numbers in a value
};

constexpr PropertyName kProperties[] = {
    {"localPosition", AnimProperty::LocalPosition, 3},
    {"localRotation", AnimProperty::LocalRotation, 3},
    {"localScale", AnimProperty::LocalScale, 3},
    {"alpha", AnimProperty::Alpha, 1},
    {"color", AnimProperty::Color, 4},
};

const PropertyName& FindProperty(const std::string& name) {
  for (const PropertyName& p : kProperties)
    if (name == p.name) return p;
  throw std::runtime_error("unknown property " + QuotedText(name) +
                           " (localPosition, localRotation, localScale, alpha, color)");
}

glm::vec4 ParseValue(const json& j, int size) {
  glm::vec4 v(0.0f);
  if (size == 1) {
    v.x = JsonFloat(j, "a key value");
    return v;
  }
  if (!j.is_array() || static_cast<int>(j.size()) != size)
    throw std::runtime_error("a key value must be " + std::to_string(size) + " numbers");
  for (int i = 0; i < size; ++i) v[i] = JsonFloat(j[static_cast<std::size_t>(i)], "a key value");
  return v;
}

AnimTrack ParseTrack(const json& j) {
  AnimTrack track;
  track.path = j.value("path", std::string());
  const PropertyName& p = FindProperty(j.at("property").get<std::string>());
  track.property = p.property;
  for (const json& key : j.at("keys")) {
    if (!key.is_array() || key.size() != 2) throw std::runtime_error("a key is [time, value]");
    track.keys.push_back({JsonFloat(key[0], "a key time"), ParseValue(key[1], p.size)});
  }
  if (track.keys.empty()) throw std::runtime_error("a track needs at least one key");
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
  return track;
}

}  // namespace

std::vector<AnimClip> AnimClip::ParseList(const std::string& text) {
  std::vector<AnimClip> clips;
  if (text.empty()) return clips;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    throw std::runtime_error("not JSON: " + MessageText(e.what()));
  }
  if (!doc.is_array()) throw std::runtime_error("states must be an array of states");
  for (const json& s : doc) {
    AnimClip clip;
    try {
      clip.name = s.at("name").get<std::string>();
      clip.loop = s.value("loop", false);
      for (const json& t : s.value("tracks", json::array())) clip.tracks.push_back(ParseTrack(t));
      float last = 0;
      for (const AnimTrack& t : clip.tracks) last = std::max(last, t.lastTime());
      clip.duration = s.contains("duration") ? JsonFloat(s.at("duration"), "duration") : last;
    } catch (const std::exception& e) {
      throw std::runtime_error("state " + QuotedText(clip.name) + ": " + MessageText(e.what()));
    }
    clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace engine
