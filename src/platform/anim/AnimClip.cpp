/*
 * Turns the JSON text of an animator's states into clips. ParseList walks the array and hands each
 * state to ReadClip, which hands each track to ReadTrack; one JsonReader is passed down through
 * all of them. The nested At and AtIndex calls follow the descent, so a failure can be placed in
 * the text.
 */
#include "platform/anim/AnimClip.h"

#include <algorithm>

#include "platform/core/QuotedText.h"
#include "platform/scene_io/JsonDoc.h"
#include "platform/scene_io/JsonPlace.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/JsonValue.h"

namespace engine {
namespace {

using scene_io::JsonReader;
using scene_io::JsonValue;

struct PropertyName {
  const char* name;
  AnimProperty property;
  int size;  // numbers in a value
};

// The size decides how many numbers each key's value must have, so it has to agree with how the
// property is applied.
constexpr PropertyName kProperties[] = {
    {"localPosition", AnimProperty::LocalPosition, 3},
    {"localRotation", AnimProperty::LocalRotation, 3},
    {"localScale", AnimProperty::LocalScale, 3},
    {"alpha", AnimProperty::Alpha, 1},
    {"color", AnimProperty::Color, 4},
};

const PropertyName& FindProperty(JsonReader& read, std::string_view name) {
  for (const PropertyName& p : kProperties)
    if (name == p.name) return p;
  read.Fail("unknown property " + QuotedText(name) +
            " (localPosition, localRotation, localScale, alpha, color)");
}

// Widens a value to four components, with zeros for the unused ones: an alpha of 0.5 becomes (0.5,
// 0, 0, 0).
glm::vec4 ReadValue(JsonReader& read, JsonValue j, int size) {
  switch (size) {
    case 1:
      return glm::vec4(read.Float(j), 0.0f, 0.0f, 0.0f);
    case 3:
      return glm::vec4(read.Vec<3>(j), 0.0f);
    default:
      return read.Vec<4>(j);
  }
}

AnimTrack ReadTrack(JsonReader& read, JsonValue j) {
  JsonValue path, property, keys;
  read.Members(j, {{"path", &path}, {"property", &property}, {"keys", &keys}}, "a track");
  AnimTrack track;
  if (path.valid()) track.path = read.At("path", [&] { return read.String(path); });
  if (!property.valid()) read.Fail("missing: a track names its property");
  // Read before the keys, since p.size tells how to read their values.
  const PropertyName& p =
      read.At("property", [&] { return FindProperty(read, read.String(property)); });
  track.property = p.property;
  read.At("keys", [&] {
    read.Array(keys, "an array of keys [[time, value], ...]");
    std::size_t i = 0;
    for (JsonValue key : keys) {
      read.AtIndex(i++, [&] {
        if (!key.is_array() || key.size() != 2)
          read.Fail("a key is [time, value], got " + key.Dump());
        const JsonValue time = *key.begin(), value = *++key.begin();
        track.keys.push_back({read.AtIndex(0, [&] { return read.Float(time); }),
                              read.AtIndex(1, [&] { return ReadValue(read, value, p.size); })});
      });
    }
    if (track.keys.empty()) read.Fail("a track needs at least one key");
  });
  // Evaluation needs keys in time order, while the text may list them in any. Keys with equal
  // times stay in written order, which makes a jump possible: with keys at 0, 1, 1 and 2, the
  // value runs towards the first key at 1 and continues from the second.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
  return track;
}

AnimClip ReadClip(JsonReader& read, JsonValue j) {
  JsonValue name, loop, duration, tracks;
  read.Members(j, {{"name", &name}, {"loop", &loop}, {"duration", &duration}, {"tracks", &tracks}},
               "a state");
  AnimClip clip;
  if (!name.valid()) read.Fail("missing: every state needs a name");
  clip.name = read.At("name", [&] { return read.String(name); });
  if (loop.valid()) clip.loop = read.At("loop", [&] { return read.Bool(loop); });
  if (tracks.valid()) {
    read.At("tracks", [&] {
      read.Array(tracks, "an array of tracks");
      std::size_t i = 0;
      for (JsonValue t : tracks)
        clip.tracks.push_back(read.AtIndex(i++, [&] { return ReadTrack(read, t); }));
    });
  }
  // The default duration is the latest key over all tracks: tracks ending at 0.5 and 1 give 1, no
  // tracks give 0. A written duration wins, even when shorter than the keys.
  float last = 0;
  for (const AnimTrack& t : clip.tracks) last = std::max(last, t.lastTime());
  clip.duration =
      duration.valid() ? read.At("duration", [&] { return read.Float(duration); }) : last;
  return clip;
}

}  // namespace

// Empty text gives no clips and is not parsed as JSON. Clips keep the order of the text, and
// repeated names are not rejected.
std::vector<AnimClip> AnimClip::ParseList(const std::string& text, const std::string& fileLabel) {
  std::vector<AnimClip> clips;
  if (text.empty()) return clips;
  const scene_io::JsonDoc doc = scene_io::JsonDoc::Parse(text, fileLabel);
  scene_io::JsonPlace at(fileLabel);
  JsonReader read(at);
  read.Array(doc.root(), "an array of states");
  std::size_t i = 0;
  for (JsonValue s : doc.root())
    clips.push_back(read.AtIndex(i++, [&] { return ReadClip(read, s); }));
  return clips;
}

}  // namespace engine
