/*
 * Loads a file's bytes unchanged into the caller's string, sizing it first and then filling it in
 * one read.
 */
#include "platform/scene_io/TextFile.h"

#include <filesystem>
#include <fstream>

namespace engine::scene_io {

TextFileStatus ReadTextFile(const std::string& path, std::string& text) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return TextFileStatus::Missing;
  // Opening at the end lets tellg give the size, hence the seek back before reading.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return TextFileStatus::Unreadable;
  const std::streamoff size = in.tellg();
  if (size < 0) return TextFileStatus::Unreadable;
  text.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(text.data(), size);
  // A short read, as when the file shrank after sizing, sets failbit; text is already overwritten
  // then.
  return in ? TextFileStatus::Read : TextFileStatus::Unreadable;
}

}  // namespace engine::scene_io
