#pragma once
// The application: saved progress, the log, the engine with its systems, the content, and the
// frame loop: in a window (engine::sdl_gl::WindowLoop) when a display is there (DISPLAY or
// WAYLAND_DISPLAY) and --headless is not given (the autopilot then plays at real speed, a demo to
// watch), or offscreen for --screenshot (with --autopilot: frame N of its run); otherwise
// headless, a fixed step as fast as the machine goes. Both end when the game quits; an autopilot
// run's exit code says whether it did its job.
//
// --record writes every player input of the run (InputRecorder); --replay feeds a recording's
// inputs before each frame (InputReplay) and, without --frames or --seconds, ends the run at
// the recording's last frame.
#include <memory>
#include <string>

#include "app/CommandLine.h"

class Autopilot;
class SteppedPilot;

namespace engine {
class Engine;
class InputRecorder;
class InputReplay;
class KeyValueStore;
}  // namespace engine

class AdsWatch;

class GameApp {
 public:
  explicit GameApp(CommandLine options);
  ~GameApp();

  // Returns the process exit code.
  int Run();

  static constexpr double kHeadlessStep = 1.0 / 60.0;
  // Game time a headless run lasts when nothing else ends it.
  static constexpr double kDefaultHeadlessSeconds = 20.0;

  // The content folder: --content, else $BUSGAME_CONTENT, else the source tree's, else ./content.
  static std::string FindContentDir(const std::string& given);
  // A desktop to open a window on.
  static bool HasDisplay();

 private:
  bool Setup(std::string& error);
  // The autopilot plays the level of --mode and --level (default: mode 1, level 1), started
  // directly.
  bool PilotsOneLevel() const;
  int RunHeadless();
  // The sandbox ad network, consent and analytics services: settings from --ads-config (and
  // --seed), and the analytics event log in the data dir.
  bool SetupAdServices(const std::string& dataDir, std::string& error);
  // `busgame analytics`: the event log's report on stdout.
  int RunAnalyticsReport();
  // In a window (or offscreen for --screenshot) rather than headless.
  bool Windowed() const;
  int RunWindowed();
  // The command line, for recordings' headers.
  std::string About() const;
  // Before each frame: the replay's inputs that are due.
  void BeforeFrame();
  // Frames the run lasts: --frames, else the replay's end (-1: no limit).
  long FrameLimit() const;

  CommandLine options_;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  int fileSink_ = 0, stderrSink_ = 0;
  Autopilot* autopilot_ = nullptr;        // owned by the engine; set with --autopilot
  AdsWatch* adsWatch_ = nullptr;          // owned by the engine; with the autopilot
  SteppedPilot* steppedPilot_ = nullptr;  // owned by the engine; the autopilot in a window
  std::unique_ptr<engine::InputRecorder> recorder_;
  std::unique_ptr<engine::InputReplay> replay_;
};
