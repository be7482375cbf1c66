#pragma once
// The menu scene's controller. Its static fields are the selection state that carries the
// player's choices from the menu to the gameplay scene for the life of the process.
//
// It owns the menu's panels: main menu -> showroom -> mode selection -> level selection ->
// loading panel (whose loading screen starts the gameplay scene), plus the settings, the exit
// dialog, the outbound links, a 1 s black-screen fade between panels and a once-a-second
// refresh of the coins text. Buttons call the operations below; those serving several buttons
// take an action string compared exactly ("play", "Level1"); any other string does nothing.
//
// Every step of an action runs in the same frame, in the action's own order of tap sound,
// panels, camera, fade and advertising call (see the .cpp): panels carry behaviours that start
// when shown (the loading screen) and the fades and ads follow the panels they belong to.
//
// The music and effects levels and switches set by the settings reach the menu music and the
// global listener at once and are kept in the save (PlayerSettings), which the menu reads when it
// is created and the gameplay scene at each level start; the saved graphics choices go to the
// display settings at the same moment.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class Menu_Manager : public engine::Behaviour {
 public:
  using Objects = engine::SceneArray<engine::Ref<engine::Object>>;
  using Names = engine::SceneArray<std::string>;

  // Selection state: process-wide, never stored, 0 at process start.
  static inline int mode = 0;       // 1 "Outdoor", 2 "Indoor", 3 "Extradoor"; 0 until chosen
  static inline int levelNo = 0;    // 1-based level of the mode
  static inline int carNumber = 0;  // 1 to 3
  static inline int i = 0;          // always 0; stored under "SelectedTruck"
  static inline engine::Ref<Menu_Manager> Instance;

  // Scene data, in declaration order.
  engine::Ref<engine::Object> mainMenuPanel;
  engine::Ref<engine::Object> loadingPanel;  // carries the loading screen
  engine::Ref<engine::Object> levelSelectionPanel;
  engine::Ref<engine::Object> CarSelecitonPanel;  // the showroom
  engine::Ref<engine::Object> settingPanel;
  engine::Ref<engine::Object> exitPanel;
  engine::Ref<engine::Object> ModeSelectionPanel;
  engine::Ref<engine::Object> Play_Button;  // mode selection's play, shown once a mode is picked
  engine::Ref<engine::Object> Lvl_Play;     // level selection's play, shown once a level is picked
  engine::Ref<engine::Object> Profile_Panel;
  engine::Ref<engine::AudioSource> Music;
  engine::Ref<engine::AudioSource> BtnTapSound;
  engine::Ref<engine::Object> car1, car2, car3;  // the showroom's bus models
  engine::Ref<engine::Object> left, right;       // showroom arrows
  Objects Specification;                         // one card per bus; entry 3 is hidden too
  engine::Ref<engine::Object> SelectButton, BuyButton;
  engine::Ref<engine::Object> PopUpEnough, PopUpSuccess;
  engine::Ref<engine::Text> CarCoins;  // price of the shown bus; its parent is the price tag
  engine::Ref<engine::Text> TotalCoins;
  engine::Ref<engine::Object> myCam;   // camera rig; its first child is moved per panel
  engine::Ref<engine::Object> Pos___;  // where the shown bus stands
  Objects LevelPanel;                  // level panels of modes 1, 2, 3
  Names BusMaterial;                   // body materials of buses 1-3 (material names)
  Names ChairesMat;                    // seat materials; only entry 0 (bus 1) is used
  Names Buses_Tex;                     // 12 body paints, 4 per bus (texture files)
  Names Chaires_tex;                   // 4 seat paints of bus 1
  engine::Ref<engine::Object> Bus_1_TextureButtons, Bus_2_TextureButtons, Bus_3_TextureButtons;
  // Full-screen black overlay; its first child's animator has "Menu_BlackScreen" (forward) and
  // "Menu_BlackScreen_Reverse" (back).
  engine::Ref<engine::Object> BlackScreenPanel;
  engine::Ref<engine::Object> BuyText, SelectText;

  // Outbound links, opened in the system's browser or store application.
  std::string RateUsUrl = "https://busgame.example/store/bus-driver";
  std::string MoreGamesUrl = "https://busgame.example/store/developer";
  std::string PrivacyPolicyUrl = "https://busgame.example/privacy-policy";
  std::string TruckGameUrl = "https://busgame.example/store/cargo-truck";
  std::string ConstructionGameUrl = "https://busgame.example/store/train-track-construction";

  // Navigation and settings.
  void MainMenuSelection(const std::string& value);
  void Modeselection(const std::string& value);
  void Mode_PlayButton();
  void LevelsSelection(const std::string& value);
  void Level_PlayButton();
  void ExitSelection(const std::string& value);
  void updatevolume(float volume);
  void updateAudioListner(float volume);
  void SoundON();
  void SoundOFF();
  void MusicON();
  void MusicOFF();
  void Truck_GameAd();
  void Construction_GameAd();

  // Showroom and shop.
  void SelectCar();
  void CarNumberIncrease();
  void CarNumberDecrease();
  void truckSelection(const std::string& value);
  void Texture1_Button();
  void Texture2_Button();
  void Texture3_Button();
  void Texture4_Button();
  void BuyMethod();

  void Awake() override;
  void Start() override;

  static void Describe(engine::TypeInfo<Menu_Manager>& t);

 private:
  engine::Sequence ApnaUpdate();
  engine::Sequence BlaceScreen_Forward();
  engine::Sequence SettingBlaceScreen_Forward();
  engine::Sequence BlaceScreen_Reverse();
  engine::Sequence ExitBlaceScreen_Reverse();
  // The fade: overlay on, `state` played from its start, 1 s of game time, overlay off, and
  // banner 2 shown when bannerAfter.
  engine::Sequence BlackScreen(std::string state, bool bannerAfter);
  engine::Sequence successLoad();
  engine::Sequence NotEnoughLoad();
  engine::Sequence PopUp(engine::Ref<engine::Object> popUp);

  void Tap();
  void ShowCoins();
  void SetCamera(float x, float y, float z);
  // The menu's levels reach what they control: music to Music, effects to the listener.
  void ApplyMusicVolume();
  void ApplyAudioVolume();
  // Paint `k` (1-4) of the shown bus.
  void Paint(int k);
  // Buys bus 2 or 3 (index 1 or 2 of the bus table).
  void Buy(int bus);
  void ShowOwned(bool owned);
  // The price tag: the parent of the CarCoins text.
  engine::Object& PriceTag() const;

  float musicVolume = 0.1f;  // music level; the saved one once created
  float AudioVolume = 1.0f;  // effects level; the saved one once created
};
