#pragma once
// The game's sound clips: every WAV file of the content's audio folder, read at start-up into
// mono float samples at the file's own rate. A clip's name is its file stem ("horn" for
// horn.wav); the file name ("horn.wav") names it too. Each clip's length is registered with
// AudioClips, so AudioSource playback ends when the sound does. Unreadable files are one
// warning line each and are left out.
#include <map>
#include <string>
#include <vector>

namespace engine::sdl_gl {

struct Clip {
  std::vector<float> samples;  // mono, -1..1
  int rate = 22050;            // samples per second
  double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

class ClipBank {
 public:
  explicit ClipBank(const std::string& audioDir);

  // Empty for an unknown name.
  const Clip* Find(const std::string& name) const;
  std::size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, Clip> clips_;             // by stem
  std::map<std::string, std::string> fileNames_;  // file name -> stem
};

}  // namespace engine::sdl_gl
