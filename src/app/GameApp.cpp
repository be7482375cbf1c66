#include "app/GameApp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/app/Application.h"
#include "platform/backends/sdl_gl/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/scene_io/SceneFileLoader.h"
#include "platform/store/KeyValueStore.h"

#ifndef BUSGAME_DEFAULT_CONTENT_DIR
#define BUSGAME_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}

}  // namespace

GameApp::GameApp(CommandLine options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  engine_.reset();  // behaviours may still write to the store and the log
  store_.reset();
  if (fileSink_) engine::Log::RemoveSink(fileSink_);
  if (stderrSink_) engine::Log::RemoveSink(stderrSink_);
}

std::string GameApp::FindContentDir(const std::string& given) {
  namespace fs = std::filesystem;
  if (!given.empty()) return given;
  if (const char* env = std::getenv("BUSGAME_CONTENT"); env && *env) return env;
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
  engine_ = std::make_unique<engine::Engine>();
  engine_->SetStore(store_.get());
  engine_->SetContentDir(content);
  auto loader = std::make_unique<engine::SceneFileLoader>(content);
  std::string first = options_.scene;
  if (first.empty()) {
    auto order = loader->BuildOrder();
    if (order.empty()) {
      error = content + "/scenes/build.json lists no scene";
      return false;
    }
    first = order.front();
  }
  engine_->SetSceneFactory(std::move(loader));
  engine::SystemRegistry::InstallAll(*engine_);
  try {
    engine_->LoadSceneNow(first);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

int GameApp::Run() {
  std::string error;
  if (!Setup(error)) {
    std::fprintf(stderr, "busgame: %s\n", error.c_str());
    return 1;
  }
  if (!options_.screenshot.empty()) {
    // Offscreen rendering needs no desktop: Mesa draws through EGL without one.
    if (!HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return RunWindowed();
  }
  if (!options_.headless && HasDisplay()) return RunWindowed();
  return RunHeadless();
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
  o.frames = options_.frames;
  o.seconds = options_.seconds;
  return engine::sdl_gl::WindowLoop(o).Run(*engine_);
}

int GameApp::RunHeadless() {
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  double seconds = options_.seconds;
  if (options_.frames < 0 && seconds < 0) seconds = kDefaultHeadlessSeconds;
  for (long frame = 0; !g_stop; ++frame) {
    if (options_.frames >= 0 && frame >= options_.frames) break;
    if (seconds >= 0 && engine::Time::time >= seconds - 1e-9) break;
    engine_->Frame(kHeadlessStep);
    if (engine::Application::quitRequested()) break;
  }
  return 0;
}
