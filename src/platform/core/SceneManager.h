#pragma once
// Scene loading as game code sees it. Loads take effect at the end of the current frame: every
// object of the current scene is destroyed (sequences end, OnDisable and OnDestroy run), the new
// scene is created (its Awakes run), and the next frame is its first. Objects marked with
// DontDestroyOnLoad survive.
#include <atomic>
#include <memory>
#include <string>

namespace engine {

struct Scene {
  std::string name;
  int buildIndex = -1;  // -1: not in the build order
};

// An asynchronous load: the file is read and parsed off the main thread; the switch happens at
// the end of the first frame in which parsing is done and allowSceneActivation is true.
class AsyncLoad {
 public:
  bool allowSceneActivation = true;
  float progress() const;  // 0 while parsing, 0.9 parsed and held, 1 done
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }

 private:
  friend class Engine;
  std::atomic<bool> parsed_{false};
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  static Scene GetActiveScene();
};

}  // namespace engine
