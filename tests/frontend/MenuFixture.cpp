/*
 * Drives the menu scene for tests and logs what happens in it. Probes and the recording facade
 * push their events into the one process-wide Journal, which polls for taps and camera moves
 * whenever it records or is taken. MenuWorld's constructor clears the state that outlives a world;
 * a test then fills the store, opens the scene, calls operations by name and reads the journal.
 */
#include "MenuFixture.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace menu_test {

Journal& Journal::Get() {
  static Journal j;
  return j;
}

void Journal::NoticeTapAndCamera() {
  Menu_Manager* menu = Menu_Manager::Instance.get();
  if (!menu) return;
  if (engine::AudioSource* tap = menu->BtnTapSound.get(); tap && tap->playSerial() != tapSerial_) {
    // Each Play is one tap, even two in one step.
    for (; tapSerial_ < tap->playSerial(); ++tapSerial_) events_.push_back("tap");
  }
  // Compares positions only between polls, so several moves since the last one give a single
  // "camera", and it lands after the taps found in the same poll.
  if (engine::Object* rig = menu->myCam.get(); rig && rig->childCount() > 0) {
    const glm::vec3 now = rig->GetChild(0).transform().localPosition;
    if (now != camera_) events_.push_back("camera");
    camera_ = now;
  }
}

void Journal::Record(const std::string& event) {
  // Polling first puts taps and camera moves that preceded this event ahead of it in the list.
  NoticeTapAndCamera();
  events_.push_back(event);
}

std::vector<std::string> Journal::Take() {
  NoticeTapAndCamera();
  std::vector<std::string> out;
  out.swap(events_);
  return out;
}

void Journal::Reset() {
  events_.clear();
  tapSerial_ = 0;
  // The origin is the baseline, so a menu whose camera starts elsewhere yields a "camera" at the
  // first poll.
  camera_ = glm::vec3(0.0f);
}

void PanelProbe::OnEnable() {
  Journal::Get().Record("show " + gameObject().name());
}

void PanelProbe::OnDisable() {
  Journal::Get().Record("hide " + gameObject().name());
}

void RecordingAds::ShowBannerAd_Main(int index) {
  // Recorded before forwarding, so panels the base call shows or hides are listed after the ad
  // call that caused them.
  Journal::Get().Record("ad ShowBannerAd_Main(" + std::to_string(index) + ")");
  AdsController::ShowBannerAd_Main(index);
}

void RecordingAds::HideBannerAd_Main(int index) {
  Journal::Get().Record("ad HideBannerAd_Main(" + std::to_string(index) + ")");
  AdsController::HideBannerAd_Main(index);
}

void RecordingAds::HideAllBanners_Main() {
  Journal::Get().Record("ad HideAllBanners_Main()");
  AdsController::HideAllBanners_Main();
}

void RecordingAds::ShowInterstitialAd_Loading_Main() {
  Journal::Get().Record("ad ShowInterstitialAd_Loading_Main()");
  AdsController::ShowInterstitialAd_Loading_Main();
}

void RecordingAds::Describe(engine::TypeInfo<RecordingAds>& t) {
  // Each field sits inside a nested struct, so it is reached by two member pointers: first the
  // struct, then its member.
  t.field("_LoadingAdStuff._Timer_Panel", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_Timer_Panel);
  t.field("_LoadingAdStuff._BackGround", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_BackGround);
  t.field("_LoadingAdStuff._CountdownDisplay", &AdsController::_LoadingAdStuff,
          &_loadingAdStuff::_CountdownDisplay);
}

void SelectionProbe::Awake() {
  seen = {true, Menu_Manager::mode, Menu_Manager::levelNo, Menu_Manager::carNumber};
}

BUSGAME_REGISTER(PanelProbe)
BUSGAME_REGISTER(RecordingAds)
BUSGAME_REGISTER(SelectionProbe)

MenuWorld::MenuWorld(double frameStep) : World(frameStep) {
  UseContent(BUSGAME_SOURCE_DIR "/tests/frontend/fixtures");
  // These are statics and would carry one test's selection into the next.
  Menu_Manager::mode = Menu_Manager::levelNo = Menu_Manager::carNumber = Menu_Manager::i = 0;
  SelectionProbe::seen = {};
  Journal::Get().Reset();
}

void MenuWorld::Open() {
  LoadScene("Menu_Manager");
  Frames(1);
}

void MenuWorld::OpenAsReturningPlayer() {
  // The name must be stored before the scene loads, since the menu picks its first panel from it.
  store().SetString("name", "Ana");
  Open();
  // Discards what opening produced, so a test's first Take holds only its own actions.
  Journal::Get().Take();
}

engine::Object& MenuWorld::At(const std::string& path) {
  engine::Object* o = engine().FindPath(path);
  if (!o) throw std::runtime_error("fixture has no " + path);
  return *o;
}

std::string MenuWorld::Text(const std::string& path) {
  return At(path).RequireComponent<engine::Text>().text;
}

glm::vec3 MenuWorld::Camera() {
  return At("/CamRig/Cam").transform().localPosition;
}

std::string MenuWorld::FadeState() {
  return At("/Canvas/BlackScreenPanel/Fade").RequireComponent<engine::Animator>().GetCurrentState();
}

void MenuWorld::Call(const std::string& op) {
  CallOp(op, engine::OpArg{});
}

void MenuWorld::Call(const std::string& op, const std::string& arg) {
  CallOp(op, engine::OpArg{arg});
}

void MenuWorld::Call(const std::string& op, float arg) {
  CallOp(op, engine::OpArg{arg});
}

// Looks the operation up by name in the type registry and runs it on the live menu, so a scene
// with a Menu_Manager must be open. An unknown name throws here, outside Guard, and so fails the
// test directly.
void MenuWorld::CallOp(const std::string& op, const engine::OpArg& arg) {
  const engine::OpInfo* info = engine::TypeRegistry::Find("Menu_Manager")->FindOp(op);
  if (!info) throw std::runtime_error("Menu_Manager has no operation " + op);
  engine::Engine::Guard("Menu_Manager." + op, [&] { info->call(menu(), arg); });
}

}  // namespace menu_test
