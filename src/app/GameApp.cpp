#include "app/GameApp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/AdsWatch.h"
#include "app/Autopilot.h"
#include "app/ChaosRun.h"
#include "app/PilotRun.h"
#include "app/SteppedPilot.h"
#include "platform/adsdk/SandboxSettings.h"
#include "platform/adsdk/consent/ConsentService.h"
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/app/Application.h"
#include "platform/backends/sdl_gl/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "platform/store/KeyValueStore.h"

#ifndef BUSGAME_DEFAULT_CONTENT_DIR
#define BUSGAME_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

// The consent answer remembered across runs, in the data dir.
constexpr const char* kConsentFileName = "consent.json";

volatile std::sig_atomic_t g_stop = 0;  // the signal that asked the run to stop
void OnSignal(int signal) {
  g_stop = signal;
}

}  // namespace

GameApp::GameApp(CommandLine options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  recorder_.reset();  // its end line counts the frames the engine ran
  engine_.reset();    // behaviours may still write to the store and the log
  store_.reset();
  if (fileSink_) engine::Log::RemoveSink(fileSink_);
  if (stderrSink_) engine::Log::RemoveSink(stderrSink_);
}

std::string GameApp::FindContentDir(const std::string& given) {
  namespace fs = std::filesystem;
  if (!given.empty()) return given;
  if (const char* env = std::getenv("BUSGAME_CONTENT"); env && *env) return env;
  // An installed or unpacked tree: PREFIX/bin/busgame finds PREFIX/share/busgame, wherever the
  // tree was put.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = exe.parent_path().parent_path() / "share" / "busgame";
    if (fs::is_regular_file(installed / "scenes" / "build.json", ec)) return installed.string();
  }
  if (fs::is_directory(BUSGAME_DEFAULT_CONTENT_DIR)) return BUSGAME_DEFAULT_CONTENT_DIR;
  return "content";
}

bool GameApp::Setup(std::string& error) {
  namespace fs = std::filesystem;
  stderrSink_ = engine::Log::AddSink(engine::Log::StderrSink());
  const std::string dataDir = engine::KeyValueStore::DataDir(options_.dataDir);
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (auto sink = engine::Log::FileSink(dataDir + "/busgame.log")) {
    fileSink_ = engine::Log::AddSink(std::move(sink));
  }
  store_ = engine::KeyValueStore::OpenFile(engine::KeyValueStore::DefaultPath(options_.dataDir));

  const std::string content = FindContentDir(options_.contentDir);
  if (!fs::is_directory(content)) {
    error = "the content folder '" + content + "' does not exist (use --content DIR)";
    return false;
  }
  try {
    if (!options_.replay.empty())
      replay_ =
          std::make_unique<engine::InputReplay>(engine::InputReplay::LoadFile(options_.replay));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  engine_ = std::make_unique<engine::Engine>();
  engine_->random().Seed(options_.seed);
  // Headless frames run as fast as the machine goes: a scene parsed on a worker thread would
  // arrive after however many frames the machine managed meanwhile, so a run would not repeat
  // (and a simulated minute can pass before a big scene is parsed). Headless runs parse inside
  // the asynchronous load's call; the switch still waits for its activation.
  engine_->SetInlineAsyncParsing(!Windowed());
  engine_->SetStore(store_.get());
  engine_->SetContentDir(content);
  auto loader = std::make_unique<engine::SceneFileLoader>(content);
  std::string first = options_.scene;
  // --mode and --level start that level directly, as the menu would leave the selection.
  if (PilotsOneLevel() || (options_.mode != 0 && options_.scene.empty())) {
    PilotRun::SelectLevel(options_.mode ? options_.mode : 1, options_.level ? options_.level : 1,
                          options_.bus ? options_.bus : 1);
    first = PilotRun::kGameScene;
  }
  if (first.empty()) {
    std::vector<std::string> order;
    try {
      order = loader->BuildOrder();
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    if (order.empty()) {
      error = content + "/scenes/build.json lists no scene";
      return false;
    }
    first = order.front();
  }
  engine_->SetSceneFactory(std::move(loader));
  engine::SystemRegistry::InstallAll(*engine_);
  if (!SetupAdServices(dataDir, error)) return false;
  try {
    engine_->LoadSceneNow(first);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // The autopilot on one level in a window (a demo, or a screenshot of its run): the window's
  // loop steps the level pilot.
  if (PilotsOneLevel() && Windowed())
    steppedPilot_ =
        static_cast<SteppedPilot*>(&engine_->OwnSystem(std::make_unique<SteppedPilot>(*engine_)));
  else if (!PilotsOneLevel())
    autopilot_ = InstallAutopilot(*engine_, options_);
  if (!options_.record.empty()) {
    try {
      recorder_ = std::make_unique<engine::InputRecorder>(options_.record, About());
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  }
  if (autopilot_)
    adsWatch_ = static_cast<AdsWatch*>(&engine_->OwnSystem(std::make_unique<AdsWatch>(*engine_)));
  return true;
}

bool GameApp::SetupAdServices(const std::string& dataDir, std::string& error) {
  if (!options_.adsConfig.empty() || options_.seedGiven) {
    engine::ads::SandboxSettings settings;
    if (!options_.adsConfig.empty()) {
      try {
        settings = engine::ads::SandboxSettings::LoadFile(options_.adsConfig);
      } catch (const std::exception& e) {
        error = e.what();
        return false;
      }
    }
    if (options_.seedGiven) settings.seed = options_.seed;
    settings.ApplyTo(*engine_);
  }
  if (auto* consent = engine_->GetSystem<engine::consent::ConsentService>()) {
    if (options_.resetConsent) consent->settings().reset = true;
    consent->SetMemoryPath(dataDir + "/" + kConsentFileName);
  }
  if (auto* analytics = engine_->GetSystem<engine::analytics::AnalyticsService>())
    analytics->SetLogPath(dataDir + "/" + engine::analytics::AnalyticsService::kLogFileName);
  return true;
}

// A missing log is an error (exit 1): there is nothing to report until the game has run.
int GameApp::RunAnalyticsReport() {
  const std::string path = engine::KeyValueStore::DataDir(options_.dataDir) + "/" +
                           engine::analytics::AnalyticsService::kLogFileName;
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "busgame: no analytics event log at %s yet (the game writes it)\n",
                 path.c_str());
    return 1;
  }
  try {
    using By = engine::analytics::AnalyticsReport::By;
    const By by = options_.by == "day" ? By::Day : By::Session;
    std::fputs(engine::analytics::AnalyticsReport::FromFile(path).Render(by).c_str(), stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "busgame: %s\n", e.what());
    return 1;
  }
  return 0;
}

int GameApp::Run() {
  if (options_.command == "analytics") return RunAnalyticsReport();
  std::string error;
  if (!Setup(error)) {
    std::fprintf(stderr, "busgame: %s\n", error.c_str());
    return 1;
  }
  if (options_.chaos) {
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    return ChaosRun::Play(*engine_, kHeadlessStep,
                          {.seed = options_.seed,
                           .campaign = options_.campaign,
                           .seconds = options_.seconds,
                           .dataDir = engine::KeyValueStore::DataDir(options_.dataDir),
                           .about = About()},
                          [] { return static_cast<int>(g_stop); });
  }
  if (PilotsOneLevel() && !Windowed()) {
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    return PilotRun::PlayLevel(*engine_, kHeadlessStep, [] { return g_stop != 0; });
  }
  if (Windowed()) {
    // Offscreen rendering needs no desktop: Mesa draws through EGL without one.
    if (!options_.screenshot.empty() && !HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return RunWindowed();
  }
  return RunHeadless();
}

std::string GameApp::About() const {
  std::string about = "busgame";
  for (const std::string& a : options_.args) about += " " + a;
  return about;
}

bool GameApp::Windowed() const {
  if (!options_.screenshot.empty()) return true;
  if (options_.chaos) return false;
  return !options_.headless && HasDisplay();
}

// The autopilot plays one level, started directly: asked for with --autopilot (without
// --campaign or --scene), or when there is no display to open a window on (make run there) and
// no recording is replayed or screenshot taken.
bool GameApp::PilotsOneLevel() const {
  if (options_.campaign || !options_.scene.empty() || replay_ || options_.chaos) return false;
  if (options_.autopilot) return true;
  return !options_.headless && options_.screenshot.empty() && !HasDisplay();
}

bool GameApp::HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

int GameApp::RunWindowed() {
  engine::sdl_gl::WindowLoopOptions o;
  o.contentDir = engine_->contentDir();
  o.dataDir = engine::KeyValueStore::DataDir(options_.dataDir);
  o.screenshot = options_.screenshot;
  o.renderScale = static_cast<float>(options_.renderScale) / 100.0f;
  o.frames = FrameLimit();
  o.seconds = options_.seconds;
  o.beforeFrame = [this] { BeforeFrame(); };
  const int code = engine::sdl_gl::WindowLoop(o).Run(*engine_);
  if (code != 0) return code;
  if (steppedPilot_) return steppedPilot_->exitCode();
  return autopilot_ && autopilot_->finished() ? autopilot_->exitCode() : 0;
}

void GameApp::BeforeFrame() {
  if (replay_) replay_->FeedDue(engine::Time::frameCount);
}

long GameApp::FrameLimit() const {
  if (options_.frames >= 0 || options_.seconds >= 0 || !replay_) return options_.frames;
  return static_cast<long>(replay_->endFrame());
}

int GameApp::RunHeadless() {
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  double seconds = options_.seconds;
  const long frames = FrameLimit();
  // The autopilot ends its own run.
  if (frames < 0 && seconds < 0 && !autopilot_) seconds = kDefaultHeadlessSeconds;
  for (long frame = 0; !g_stop && !engine::Application::quitRequested(); ++frame) {
    if (frames >= 0 && frame >= frames) break;
    if (seconds >= 0 && engine::Time::time >= seconds - 1e-9) break;
    BeforeFrame();
    engine_->Frame(kHeadlessStep);
  }
  if (!autopilot_) return 0;
  // Ads that froze the game or left their cover up fail the run, whatever the pilot saw.
  engine::Log::Info(adsWatch_->Summary());
  return adsWatch_->Healthy() ? autopilot_->exitCode() : 1;
}
