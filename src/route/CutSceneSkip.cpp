#include "route/CutSceneSkip.h"

#include "gameplay/GameManagr_ForBus.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace {

// The engine's waits take a due time as come within this margin: summed frame steps must not
// miss an exact due time by a rounding error (a wait of 15 s ends in the frame a WaitSeconds{15}
// ends in).
constexpr double kDueMargin = 1e-6;

// A pause, complete or failed panel is up: the scene waits behind it, unskippable.
bool ModalPanelUp() {
  const GameManagr_ForBus* level = GameManagr_ForBus::Instance.get();
  if (!level) return false;
  for (const auto* panel : {&level->pausePanel, &level->levelCompletePanel, &level->levelFailPanel})
    if (const engine::Object* p = panel->get(); p && p->activeSelf()) return true;
  return false;
}

bool SkipKeyDown() {
  using engine::Input;
  using engine::Key;
  return Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Return) ||
         Input::GetKeyDown(Key::KeypadEnter) ||
         Input::GetGamepadButtonDown(engine::GamepadButton::South);
}

}  // namespace

CutSceneSkip::Scene::Scene() : id_(Instance ? Instance->Begin() : 0) {}

CutSceneSkip::Scene::~Scene() {
  if (CutSceneSkip* skip = Instance.get()) skip->End(id_);
}

bool CutSceneSkip::Scene::Over(double due) const {
  if (engine::Time::time + kDueMargin >= due) return true;
  const CutSceneSkip* skip = Instance.get();
  return skip && skip->Skipped(id_);
}

void CutSceneSkip::Awake() {
  Instance = this;
  button->SetActive(false);
}

int CutSceneSkip::Begin() {
  playing_ = ++lastScene_;
  skipped_ = false;
  beganFrame_ = engine::Time::frameCount;
  const engine::EventSystem* es = engine::EventSystem::current();
  focusBefore_ = es ? es->currentSelectedGameObject() : nullptr;
  ShowButton();
  return playing_;
}

void CutSceneSkip::End(int scene) {
  if (scene == 0 || scene != playing_) return;
  playing_ = 0;
  skipped_ = false;
  ShowButton();
}

void CutSceneSkip::Skip() {
  if (playing_ == 0 || ModalPanelUp()) return;
  skipped_ = true;
  ShowButton();
}

void CutSceneSkip::Update() {
  if (playing_ != 0 && !skipped_ && !panelWasUp_ && engine::Time::frameCount > beganFrame_ &&
      SkipKeyDown())
    Skip();
  ShowButton();
  panelWasUp_ = ModalPanelUp();
}

void CutSceneSkip::ShowButton() {
  // Also called when a scene's sequence is destroyed with the scene, whose button may be gone.
  engine::Object* b = button.get();
  if (!b) return;
  const bool show = playing_ != 0 && !skipped_ && !ModalPanelUp();
  if (b->activeSelf() == show) return;
  b->SetActive(show);
  engine::EventSystem* es = engine::EventSystem::current();
  if (!show && es && es->currentSelectedGameObject() == b)
    es->SetSelectedGameObject(focusBefore_.get());
}

void CutSceneSkip::Describe(engine::TypeInfo<CutSceneSkip>& t) {
  t.field("button", &CutSceneSkip::button);
  t.op("Skip", &CutSceneSkip::Skip);
}

BUSGAME_REGISTER(CutSceneSkip)
