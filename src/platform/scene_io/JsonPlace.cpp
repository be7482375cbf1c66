/*
 * Keeps the path as a stack of printable parts that Push and PushIndex grow, and joins them only
 * when a message or Path is asked for.
 */
#include "platform/scene_io/JsonPlace.h"

#include "platform/core/QuotedText.h"

namespace engine::scene_io {

void JsonPlace::Push(std::string_view key) {
  parts_.push_back(MessageText(key, kQuotedTextLimit));
}

void JsonPlace::PushIndex(std::size_t index) {
  parts_.push_back("[" + std::to_string(index) + "]");
}

std::string JsonPlace::Path() const {
  std::string path;
  for (const std::string& p : parts_) {
    // Indexes attach without a dot: "a", "[2]", "b" become "a[2].b".
    if (!path.empty() && !p.starts_with("[")) path += ".";
    path += p;
  }
  return path;
}

std::string JsonPlace::Describe(const std::string& reason) const {
  const std::string path = Path();
  return (file_.empty() ? "" : file_ + ": ") + (path.empty() ? "" : path + ": ") + reason;
}

}  // namespace engine::scene_io
