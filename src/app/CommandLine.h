#pragma once
// The executable's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  std::string command;         // "" (play) or "analytics"
  std::string by = "session";  // analytics: group by "session" or "day"
  bool headless = false;
  std::string scene;  // a scene by name; empty: the game's first scene
  int mode = 0, level = 0, bus = 0;
  bool autopilot = false;
  bool campaign = false;
  long frames = -1;     // stop after this many frames (-1: no limit)
  double seconds = -1;  // stop after this much game time (-1: no limit)
  std::string dataDir;  // overrides the XDG data dir
  std::string contentDir;
  std::string adsConfig;
  std::string screenshot;
  int renderScale = 0;  // percent of the resolution the 3D view is drawn at; 0: automatic
  std::string record;   // write every player input to this file (InputRecorder)
  std::string replay;   // feed the inputs of this recording (InputReplay)
  bool chaos = false;   // the chaos player plays one level (headless)
  std::uint64_t seed = 1;
  bool seedGiven = false;
  bool resetConsent = false;  // forget the consent answer remembered in the data dir
  bool help = false;
  bool version = false;
  std::vector<std::string> args;  // as given, for the recording's header

  // Parses argv; on a bad argument returns nullopt and sets error.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
  static const char* Version();  // "busgame X.Y.Z"
};
