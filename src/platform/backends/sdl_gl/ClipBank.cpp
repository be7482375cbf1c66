/*
 * Loads a folder of WAV files into memory once, in the constructor, and afterwards only answers
 * lookups. ReadWav decodes one file and has SDL convert it to mono floats; the constructor
 * registers the length of each usable clip with AudioClips and stores the clip under its stem.
 * Find then resolves either spelling of a name through the two maps.
 */
#include "platform/backends/sdl_gl/ClipBank.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"

namespace engine::sdl_gl {
namespace {

// Any WAV SDL reads, as mono float samples at its own rate; false with a reason on failure.
bool ReadWav(const std::string& path, Clip& clip, std::string& error) {
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &data, &length)) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1,
                        format.freq) < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(data);
    return false;
  }
  // SDL_ConvertAudio works in place, so the buffer needs len_mult times the input's size for the
  // intermediate steps.
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(cvt.len_mult));
  std::copy_n(data, length, buffer.begin());
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return false;
  }
  // When the file is already mono float nothing is converted and len_cvt is not filled in, so the
  // input length counts.
  const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
  const auto* samples = reinterpret_cast<const float*>(buffer.data());
  clip.samples.assign(samples, samples + bytes / static_cast<int>(sizeof(float)));
  clip.rate = format.freq;
  return true;
}

}  // namespace

ClipBank::ClipBank(const std::string& audioDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(audioDir, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes registrations and warnings come in the same
  // order on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    Clip clip;
    std::string error;
    if (!ReadWav(file.string(), clip, error) || clip.samples.empty()) {
      Log::Warning("audio: cannot read " + file.string() + " (" + error + "): left out");
      continue;
    }
    const std::string stem = file.stem().string(), name = file.filename().string();
    // The length has to be taken before the move below empties the clip.
    AudioClips::Register(stem, clip.seconds());
    AudioClips::Register(name, clip.seconds());
    fileNames_[name] = stem;
    clips_[stem] = std::move(clip);
  }
}

// The pointer stays valid as long as the bank, since map entries do not move and nothing is added
// after construction.
const Clip* ClipBank::Find(const std::string& name) const {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    auto file = fileNames_.find(name);
    if (file == fileNames_.end()) return nullptr;
    it = clips_.find(file->second);
  }
  return &it->second;
}

}  // namespace engine::sdl_gl
