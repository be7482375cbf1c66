#pragma once
// The menu scene of tests/frontend/fixtures, loaded through the real scene loader, and what a
// test watches in it.
//
// The journal lists what the player would notice, in the order it happened within a frame:
// "tap" (the tap sound started), "camera" (the camera rig's child moved), "show X" / "hide X"
// (a panel carrying a PanelProbe became visible or hidden) and "ad Call(i)" (a call the game made
// on the advertising facade). Taps and camera moves have no callback of their own; they are
// noticed at the next recorded event or at Take(), which is exact for the order of the menu's
// steps because every step of an action runs inside one call.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "frontend/Menu_Manager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"
#include "support/World.h"

namespace menu_test {

class Journal {
 public:
  static Journal& Get();
  void Record(const std::string& event);
  // Everything since the last Take, taps and camera moves included.
  std::vector<std::string> Take();
  void Reset();

 private:
  void NoticeTapAndCamera();

  std::vector<std::string> events_;
  std::uint64_t tapSerial_ = 0;
  glm::vec3 camera_{0.0f};
};

// On a panel: its showing and hiding go into the journal.
class PanelProbe : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(engine::TypeInfo<PanelProbe>&) {}
};

// The facade with its calls written into the journal; each call then does what the facade does.
class RecordingAds : public AdsController {
 public:
  void ShowBannerAd_Main(int index) override;
  void HideBannerAd_Main(int index) override;
  void HideAllBanners_Main() override;
  void ShowInterstitialAd_Loading_Main() override;
  static void Describe(engine::TypeInfo<RecordingAds>& t);
};

struct SeenSelection {
  bool created = false;
  int mode = 0, levelNo = 0, carNumber = 0;
};

// In the gameplay fixture: what the gameplay scene reads of the selection state when it starts.
class SelectionProbe : public engine::Behaviour {
 public:
  static inline SeenSelection seen;
  void Awake() override;
  static void Describe(engine::TypeInfo<SelectionProbe>&) {}
};

struct MenuWorld : testing_support::World {
  // The fixture content and a clean selection state; arrange the store, then Open.
  explicit MenuWorld(double frameStep = 1.0 / 60.0);
  // Loads the menu scene and runs its first frame.
  void Open();
  // A returning player (a name is stored, so the main menu shows), with the journal cleared.
  void OpenAsReturningPlayer();

  Menu_Manager& menu() { return *Menu_Manager::Instance; }
  engine::Object& At(const std::string& path);
  bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
  std::string Text(const std::string& path);
  glm::vec3 Camera();
  // The black screen's animation state last started ("" for none).
  std::string FadeState();
  // Calls a registered operation of the menu controller, as a button or slider does.
  void Call(const std::string& op);
  void Call(const std::string& op, const std::string& arg);
  void Call(const std::string& op, float arg);

 private:
  void CallOp(const std::string& op, const engine::OpArg& arg);
};

}  // namespace menu_test
