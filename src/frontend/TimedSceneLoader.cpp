/*
 * Runs one sequence from Start that begins a background load, fills the bar frame by frame and
 * then releases the scene switch.
 */
#include "frontend/TimedSceneLoader.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"

TimedSceneLoader::TimedSceneLoader(std::string sceneName, float defaultLoadingTime)
    : loadingTime(defaultLoadingTime), sceneName_(std::move(sceneName)) {}

void TimedSceneLoader::Start() {
  StartSequence(LoadGamePlayScene());
}

engine::Sequence TimedSceneLoader::LoadGamePlayScene() {
  float elapsed = 0.0f;
  std::shared_ptr<engine::AsyncLoad> load = engine::SceneManager::LoadSceneAsync(sceneName_);
  // Set before the first wait, so a load that finishes early is still held.
  load->allowSceneActivation = false;
  // One pass inside Start, then one pass in every following frame.
  while (elapsed < loadingTime) {
    elapsed += static_cast<float>(engine::Time::deltaTime);
    // With loadingTime 2 and frames of 0.75 s the bar shows 0.375, 0.75, then 1 (clamped from
    // 1.125).
    progressBar->SetValue(std::clamp(elapsed / loadingTime, 0.0f, 1.0f));
    co_await engine::NextFrame{};
  }
  // Also fills the bar when loadingTime is 0 or less and the loop never runs.
  progressBar->SetValue(1.0f);
  load->allowSceneActivation = true;
}
