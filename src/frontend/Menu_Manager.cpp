/*
 * Runs the main menu: its panels, showroom, bus shop, mode and level choice, and sound levels.
 * Scene controls call the operations registered in Describe, mostly with a string saying which
 * choice was made, and each operation shows and hides panels directly. carNumber, mode and levelNo
 * carry the choices from one operation to the next, while coins, purchases and settings go through
 * the key-value store. Awake must load the volumes before Start applies them. Fades, pop-ups and
 * the coin display run as sequences beside the operations and wait in game time.
 */
#include "frontend/Menu_Manager.h"

#include <array>
#include <string>

#include "ads/AdsController.h"
#include "gameplay/PlayerSettings.h"
#include "gameplay/SavedProgress.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineError.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/MobileControls.h"

namespace {

engine::KeyValueStore& Store() {
  return engine::Engine::Current().store();
}

AdsController& Ads() {
  // Awake already calls this, so AdsController::Instance must be set before the menu wakes.
  return *AdsController::Instance;
}

void Show(const engine::Ref<engine::Object>& o) {
  o->SetActive(true);
}

void Hide(const engine::Ref<engine::Object>& o) {
  o->SetActive(false);
}

// The showroom's three buses, by carNumber - 1.
struct Bus {
  // Pointers to members, so the constant table can name the fields without a menu object;
  // SelectCar applies them to this.
  engine::Ref<engine::Object> Menu_Manager::*model;
  engine::Ref<engine::Object> Menu_Manager::*paintButtons;
  const char* priceText;  // the price tag's text while not owned
  int price;
  const char* key;  // purchase key (1 = owned); bus 1 has none and is always owned
};

// Rows are in carNumber order. The price appears twice in a row, as the text shown and as the
// number charged, so change both together.
constexpr int kBusCount = 3;
const std::array<Bus, kBusCount> kBuses{{
    {&Menu_Manager::car1, &Menu_Manager::Bus_1_TextureButtons, "", 0, nullptr},
    {&Menu_Manager::car2, &Menu_Manager::Bus_2_TextureButtons, "10000$", 10000,
     SavedProgress::Bus_1},
    {&Menu_Manager::car3, &Menu_Manager::Bus_3_TextureButtons, "20000$", 20000,
     SavedProgress::Truck2},
}};

bool IsBus(int n) {
  return n >= 1 && n <= 3;
}

// Shows entry `shown` of a group, then hides every other entry of it.
template <class Entry>
void ShowOnly(int count, int shown, Entry entry) {
  // This runs whatever count is, so shown must be a valid index into the group even when count
  // comes from an array set in the scene.
  Show(entry(shown));
  for (int k = 0; k < count; ++k)
    if (k != shown) Hide(entry(k));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and first frame.

void Menu_Manager::Awake() {
  Instance = this;
  ShowCoins();
  // Only reads the levels; Start hands them to the music source and the listener.
  musicVolume = PlayerSettings::Music(Store(), musicVolume);
  AudioVolume = PlayerSettings::Sound(Store());
  PlayerSettings::ApplyGraphics(Store());
  // Bus 1's paint goes back to paint 1 with every visit; the other buses keep theirs.
  engine::MaterialLibrary::Get(BusMaterial[0]).mainTexture = Buses_Tex[0];
  engine::MaterialLibrary::Get(ChairesMat[0]).mainTexture = Chaires_tex[0];
  // The menu's own view; the showroom uses another offset, set when play is chosen.
  SetCamera(0, 0, 0);
  // Clears the banners first so that banner 0 is the one left up on the main menu.
  Ads().HideAllBanners_Main();
  Ads().ShowBannerAd_Main(0);
}

void Menu_Manager::Start() {
  engine::Application::targetFrameRate = 0;
  // Both levels are applied before the music plays, so it starts at the loaded volume.
  ApplyMusicVolume();
  ApplyAudioVolume();
  Music->Play();
  // The fades, pop-ups and coin refresh wait in game time, so a scale left at zero would keep them
  // from finishing.
  engine::Time::timeScale = 1.0f;
  carNumber = 1;
  levelNo = 1;
  i = 0;
  StartSequence(ApnaUpdate());
}

// The coins text follows the store about once a second (game time) for the menu's life.
engine::Sequence Menu_Manager::ApnaUpdate() {
  // Buy changes the stored coins without touching this text, so the new total appears on the next
  // pass, up to about a second later.
  for (;;) {
    ShowCoins();
    co_await engine::WaitSeconds{1};
  }
}

void Menu_Manager::ShowCoins() {
  TotalCoins->text = "  " + std::to_string(Store().GetInt(SavedProgress::coins));
}

// ---------------------------------------------------------------------------------------------
// Black-screen fades. A later fade never cancels an earlier one: each switches the overlay off
// 1 s after it started.

engine::Sequence Menu_Manager::BlaceScreen_Forward() {
  return BlackScreen("Menu_BlackScreen", false);
}

engine::Sequence Menu_Manager::SettingBlaceScreen_Forward() {
  return BlackScreen("Menu_BlackScreen", true);
}

engine::Sequence Menu_Manager::BlaceScreen_Reverse() {
  return BlackScreen("Menu_BlackScreen_Reverse", false);
}

engine::Sequence Menu_Manager::ExitBlaceScreen_Reverse() {
  return BlackScreen("Menu_BlackScreen_Reverse", true);
}

// The state name is taken by value because the sequence outlives the call that made it; a
// reference to the caller's temporary string would not last.
engine::Sequence Menu_Manager::BlackScreen(std::string state, bool bannerAfter) {
  Show(BlackScreenPanel);
  // The animator sits on the overlay's first child, and the overlay is made active before its
  // animation is played.
  BlackScreenPanel->GetChild(0).RequireComponent<engine::Animator>().Play(state);
  co_await engine::WaitSeconds{1};
  Hide(BlackScreenPanel);
  // Banner 2 waits until the overlay is gone. Settings and exit ask for it, and their way back to
  // the main menu hides it again.
  if (bannerAfter) Ads().ShowBannerAd_Main(2);
}

// ---------------------------------------------------------------------------------------------
// Navigation. Each action keeps its own order of tap, panels, camera, fade and ad call.

void Menu_Manager::MainMenuSelection(const std::string& value) {
  // Values are matched exactly, case included, and an unknown one does nothing, not even the tap
  // sound.
  if (value == "play") {
    Tap();
    Hide(mainMenuPanel);
    Show(CarSelecitonPanel);
    // Moves the view to the showroom. It stays there through the mode and level panels, until
    // backfromtruck sets it to zero.
    SetCamera(-3.11f, -0.02f, -0.1f);
    StartSequence(BlaceScreen_Forward());
    // Brings models, paint buttons, cards and price into line with carNumber, which keeps its
    // value between visits, so the bus last looked at comes up again.
    SelectCar();
  } else if (value == "setting") {
    Tap();
    Hide(mainMenuPanel);
    Show(settingPanel);
    StartSequence(SettingBlaceScreen_Forward());
  } else if (value == "backfromsetting") {
    Tap();
    Show(mainMenuPanel);
    Hide(settingPanel);
    StartSequence(BlaceScreen_Reverse());
    Ads().HideBannerAd_Main(2);
  } else if (value == "backfrommodeselection") {
    // Choosing a bus did not move the camera, so it is still at the showroom and only the panels
    // need to change.
    Tap();
    Show(CarSelecitonPanel);
    Hide(ModeSelectionPanel);
    StartSequence(BlaceScreen_Reverse());
  } else if (value == "backfromlevel") {
    Tap();
    StartSequence(BlaceScreen_Reverse());
    Show(ModeSelectionPanel);
    // Hides all three level panels instead of working out which one the mode had opened.
    Hide(LevelPanel[0]);
    Hide(LevelPanel[1]);
    Hide(LevelPanel[2]);
    Hide(levelSelectionPanel);
  } else if (value == "exit") {
    StartSequence(ExitBlaceScreen_Reverse());
    Tap();
    Hide(mainMenuPanel);
    Show(exitPanel);
  } else if (value == "rateus") {
    Tap();
    engine::Application::OpenURL(RateUsUrl);
  } else if (value == "more") {
    Tap();
    engine::Application::OpenURL(MoreGamesUrl);
  } else if (value == "policy") {
    Tap();
    engine::Application::OpenURL(PrivacyPolicyUrl);
  } else if (value == "Steering") {
    Tap();
    // The choice is stored (1 for the wheel, 0 for the arrows) and also put into the live control
    // mode, so it holds at once.
    Store().SetInt(SavedProgress::control, 1);
    engine::Log::Info("Steering");
    engine::MobileControls::mode = engine::MobileControls::Mode::SteeringWheel;
  } else if (value == "Arrows") {
    Tap();
    Store().SetInt(SavedProgress::control, 0);
    engine::Log::Info("Arrows");
    engine::MobileControls::mode = engine::MobileControls::Mode::Buttons;
  }
}

void Menu_Manager::Modeselection(const std::string& value) {
  int chosen = 0;
  if (value == "Outdoor") chosen = 1;
  if (value == "Indoor") chosen = 2;
  if (value == "Extradoor") chosen = 3;
  // An unknown name leaves the earlier mode in place and does not bring up the play button.
  if (chosen == 0) return;
  mode = chosen;
  Tap();
  Show(Play_Button);
}

void Menu_Manager::Mode_PlayButton() {
  Show(levelSelectionPanel);
  Hide(ModeSelectionPanel);
  // Mode 2 shows LevelPanel[1]. A mode outside 1 to 3 shows no level panel, which keeps the index
  // in range.
  if (mode >= 1 && mode <= 3) Show(LevelPanel[mode - 1]);
  Ads().ShowInterstitialAd_Loading_Main();
}

void Menu_Manager::LevelsSelection(const std::string& value) {
  static const std::array<const char*, 6> kLevels{"Level1", "Level2", "Level3",
                                                  "Level4", "Level5", "Level6"};
  for (int n = 0; n < static_cast<int>(kLevels.size()); ++n) {
    // "Level4" matches at n = 3 and sets levelNo to 4. The choice only brings up the play button;
    // Level_PlayButton does the starting.
    if (value == kLevels[n]) {
      levelNo = n + 1;
      Tap();
      Show(Lvl_Play);
      return;
    }
  }
}

void Menu_Manager::Level_PlayButton() {
  Show(loadingPanel);  // its loading screen starts the gameplay scene
  Hide(levelSelectionPanel);
}

void Menu_Manager::ExitSelection(const std::string& value) {
  if (value == "yes") {
    Tap();
    engine::Application::Quit();
  } else if (value == "no") {
    Tap();
    StartSequence(BlaceScreen_Forward());
    Hide(exitPanel);
    Show(mainMenuPanel);
    // Takes down the banner that the exit panel's fade put up.
    Ads().HideBannerAd_Main(2);
  }
}

void Menu_Manager::Truck_GameAd() {
  engine::Application::OpenURL(TruckGameUrl);
}

void Menu_Manager::Construction_GameAd() {
  engine::Application::OpenURL(ConstructionGameUrl);
}

// ---------------------------------------------------------------------------------------------
// Sound and music levels.

void Menu_Manager::updatevolume(float volume) {
  musicVolume = volume;
  // The flag follows the slider: 0.3 is stored as on at 0.3, and 0 is stored as off.
  PlayerSettings::SetMusic(Store(), volume > 0, volume);
  ApplyMusicVolume();
}

void Menu_Manager::updateAudioListner(float volume) {
  AudioVolume = volume;
  // The same rule as for music: a level of zero counts as off.
  PlayerSettings::SetSound(Store(), volume > 0, volume);
  ApplyAudioVolume();
}

void Menu_Manager::SoundON() {
  // Turning sound on goes to full level, not back to the level before it was turned off.
  AudioVolume = 1.0f;
  PlayerSettings::SetSound(Store(), true, AudioVolume);
  ApplyAudioVolume();
}

void Menu_Manager::SoundOFF() {
  AudioVolume = 0.0f;
  PlayerSettings::SetSoundOff(Store());
  ApplyAudioVolume();
}

void Menu_Manager::MusicON() {
  // Music comes back at 0.1, well below the full level that SoundON uses.
  musicVolume = 0.1f;
  PlayerSettings::SetMusic(Store(), true, musicVolume);
  ApplyMusicVolume();
}

void Menu_Manager::MusicOFF() {
  musicVolume = 0.0f;
  PlayerSettings::SetMusicOff(Store());
  ApplyMusicVolume();
}

void Menu_Manager::ApplyMusicVolume() {
  // Sets the level of the one music source, while the sound level below goes to the listener's
  // static volume.
  Music->volume = musicVolume;
}

void Menu_Manager::ApplyAudioVolume() {
  engine::AudioListener::volume = AudioVolume;
}

// ---------------------------------------------------------------------------------------------
// Showroom and shop.

void Menu_Manager::SelectCar() {
  Tap();
  // Outside 1 to 3 there is no table row, so the showroom stays as it was.
  if (!IsBus(carNumber)) return;
  const int shown = carNumber - 1;
  const Bus& bus = kBuses[shown];
  // The lambdas return auto& so that ShowOnly works on the menu's own references and not on
  // copies.
  ShowOnly(
      kBusCount, shown, [&](int b) -> auto& { return this->*kBuses[b].paintButtons; });
  (this->*bus.model)->transform().SetPosition(Pos___->transform().position());
  // The chosen model has just been moved to the display spot, so it is in place when it is
  // switched on.
  ShowOnly(
      kBusCount, shown, [&](int b) -> auto& { return this->*kBuses[b].model; });
  // The number of cards comes from the scene, not from kBusCount, so any extra cards are hidden
  // too. There must be a card for each bus.
  ShowOnly(
      Specification.size(), shown, [&](int card) -> auto& { return Specification[card]; });
  // Bus 1 has no key, and testing that first keeps a null key from reaching the store. For the
  // others only a stored 1 means owned.
  ShowOwned(!bus.key || Store().GetInt(bus.key) == 1);
}

// The price tag or the select button, for an owned or a buyable bus.
void Menu_Manager::ShowOwned(bool owned) {
  if (owned) {
    CarCoins->text = "";
    PriceTag().SetActive(false);
    Show(SelectButton);
    Show(SelectText);
    Hide(BuyButton);
    Hide(BuyText);
  } else {
    // Reads the row for carNumber, so the caller must have checked its range, as SelectCar does.
    CarCoins->text = kBuses[carNumber - 1].priceText;
    PriceTag().SetActive(true);
    Show(BuyButton);
    Show(BuyText);
    Hide(SelectButton);
    Hide(SelectText);
  }
}

engine::Object& Menu_Manager::PriceTag() const {
  engine::Object* tag = CarCoins->gameObject().parent();
  // The tag is found through the price text's parent rather than a field of its own, so moving
  // that text in the scene changes which object is hidden.
  if (!tag) throw engine::EngineError("Menu_Manager.CarCoins has no parent object (the price tag)");
  return *tag;
}

void Menu_Manager::CarNumberIncrease() {
  Tap();
  if (carNumber >= 1 && carNumber <= 3) {
    Show(left);
    ++carNumber;
  }
  // Wraps past the last bus: from 3 the step gives 4, which becomes 1. The wrap must come before
  // SelectCar, which ignores a 4.
  if (carNumber == 4) carNumber = 1;
  SelectCar();
}

void Menu_Manager::CarNumberDecrease() {
  Tap();
  if (carNumber >= 1 && carNumber <= 4) {
    Show(right);
    --carNumber;
  }
  // Wraps the other way: from 1 the step gives 0, which becomes 3.
  if (carNumber == 0) carNumber = 3;
  SelectCar();
}

void Menu_Manager::truckSelection(const std::string& value) {
  if (value == "select") {
    Store().SetInt(SavedProgress::SelectedTruck, i);
    Tap();
    StartSequence(BlaceScreen_Forward());
    Hide(CarSelecitonPanel);
    Show(ModeSelectionPanel);
  } else if (value == "backfromtruck") {
    Tap();
    StartSequence(BlaceScreen_Reverse());
    Hide(CarSelecitonPanel);
    Show(mainMenuPanel);
    // Leaving the showroom for the main menu undoes the offset that play set.
    SetCamera(0, 0, 0);
  }
}

void Menu_Manager::Texture1_Button() {
  Paint(1);
}

void Menu_Manager::Texture2_Button() {
  Paint(2);
}

void Menu_Manager::Texture3_Button() {
  Paint(3);
}

void Menu_Manager::Texture4_Button() {
  Paint(4);
}

// The paint goes onto the shared material, so every model using it changes at once. Bus 1 also
// gets the matching seat paint. Paints are not stored.
void Menu_Manager::Paint(int k) {
  // k runs from 1 to 4, and Buses_Tex holds four paints per bus in a row: 0 to 3 for bus 1, 4 to 7
  // for bus 2, 8 to 11 for bus 3. Paint 1 on bus 2 is therefore entry 4, and paint 4 on bus 3 is
  // entry 11.
  if (carNumber == 1) {
    engine::MaterialLibrary::Get(BusMaterial[0]).mainTexture = Buses_Tex[k - 1];
    engine::MaterialLibrary::Get(ChairesMat[0]).mainTexture = Chaires_tex[k - 1];
  }
  if (carNumber == 2) engine::MaterialLibrary::Get(BusMaterial[1]).mainTexture = Buses_Tex[k + 3];
  if (carNumber == 3) engine::MaterialLibrary::Get(BusMaterial[2]).mainTexture = Buses_Tex[k + 7];
}

void Menu_Manager::BuyMethod() {
  // Passes the table row, which is carNumber - 1. Bus 1 is always owned, so it has no purchase.
  if (carNumber == 2) Buy(1);
  if (carNumber == 3) Buy(2);
}

void Menu_Manager::Buy(int bus) {
  const Bus& b = kBuses[bus];
  const int coins = Store().GetInt(SavedProgress::coins);
  // The exact price is enough: 10000 coins buy bus 2 and leave 0, while 9999 only bring up the
  // pop-up and change nothing.
  if (coins < b.price) {
    StartSequence(NotEnoughLoad());
    return;
  }
  CarCoins->text = "";
  // PriceTag throws when the scene has no tag object. Calling it ahead of the payment means such a
  // failure takes no coins.
  PriceTag().SetActive(false);
  // The payment and the bus key in one batch: a crash leaves both or neither, and a missing
  // button further down cannot take the coins without handing over the bus.
  Store().Batch([&] {
    Store().SetInt(SavedProgress::coins, coins - b.price);
    Store().SetInt(b.key, 1);
  });
  // The same buttons that ShowOwned picks for an owned bus, so a later SelectCar, reading the
  // stored key, agrees with what is on screen.
  Show(SelectButton);
  Show(SelectText);
  Hide(BuyButton);
  Hide(BuyText);
  StartSequence(successLoad());
}

engine::Sequence Menu_Manager::successLoad() {
  return PopUp(PopUpSuccess);
}

engine::Sequence Menu_Manager::NotEnoughLoad() {
  return PopUp(PopUpEnough);
}

// Each pop-up hides 2 s after it was shown, whatever later taps did.
engine::Sequence Menu_Manager::PopUp(engine::Ref<engine::Object> popUp) {
  // popUp is a by-value parameter, so the sequence holds its own reference across the wait.
  Show(popUp);
  co_await engine::WaitSeconds{2};
  Hide(popUp);
}

// ---------------------------------------------------------------------------------------------

void Menu_Manager::Tap() {
  BtnTapSound->Play();
}

void Menu_Manager::SetCamera(float x, float y, float z) {
  // Moves the first child of myCam in local space, so myCam itself stays put and the offsets are
  // relative to it.
  myCam->GetChild(0).transform().localPosition = {x, y, z};
}

// Registers fields and operations under text names. The names are separate from the C++ members,
// so renaming a member does not rename what the scene's bindings refer to; keep the odd spellings
// in step on both sides.
void Menu_Manager::Describe(engine::TypeInfo<Menu_Manager>& t) {
  t.field("mainMenuPanel", &Menu_Manager::mainMenuPanel);
  t.field("loadingPanel", &Menu_Manager::loadingPanel);
  t.field("levelSelectionPanel", &Menu_Manager::levelSelectionPanel);
  t.field("CarSelecitonPanel", &Menu_Manager::CarSelecitonPanel);
  t.field("settingPanel", &Menu_Manager::settingPanel);
  t.field("exitPanel", &Menu_Manager::exitPanel);
  t.field("ModeSelectionPanel", &Menu_Manager::ModeSelectionPanel);
  t.field("Play_Button", &Menu_Manager::Play_Button);
  t.field("Lvl_Play", &Menu_Manager::Lvl_Play);
  t.field("Profile_Panel", &Menu_Manager::Profile_Panel);
  t.field("Music", &Menu_Manager::Music);
  t.field("BtnTapSound", &Menu_Manager::BtnTapSound);
  t.field("car1", &Menu_Manager::car1);
  t.field("car2", &Menu_Manager::car2);
  t.field("car3", &Menu_Manager::car3);
  t.field("left", &Menu_Manager::left);
  t.field("right", &Menu_Manager::right);
  t.field("Specification", &Menu_Manager::Specification);
  t.field("SelectButton", &Menu_Manager::SelectButton);
  t.field("BuyButton", &Menu_Manager::BuyButton);
  t.field("PopUpEnough", &Menu_Manager::PopUpEnough);
  t.field("PopUpSuccess", &Menu_Manager::PopUpSuccess);
  t.field("CarCoins", &Menu_Manager::CarCoins);
  t.field("TotalCoins", &Menu_Manager::TotalCoins);
  t.field("myCam", &Menu_Manager::myCam);
  t.field("Pos___", &Menu_Manager::Pos___);
  t.field("LevelPanel", &Menu_Manager::LevelPanel);
  t.field("BusMaterial", &Menu_Manager::BusMaterial);
  t.field("ChairesMat", &Menu_Manager::ChairesMat);
  t.field("Buses_Tex", &Menu_Manager::Buses_Tex);
  t.field("Chaires_tex", &Menu_Manager::Chaires_tex);
  t.field("Bus_1_TextureButtons", &Menu_Manager::Bus_1_TextureButtons);
  t.field("Bus_2_TextureButtons", &Menu_Manager::Bus_2_TextureButtons);
  t.field("Bus_3_TextureButtons", &Menu_Manager::Bus_3_TextureButtons);
  t.field("BlackScreenPanel", &Menu_Manager::BlackScreenPanel);
  t.field("BuyText", &Menu_Manager::BuyText);
  t.field("SelectText", &Menu_Manager::SelectText);
  t.field("RateUsUrl", &Menu_Manager::RateUsUrl);
  t.field("MoreGamesUrl", &Menu_Manager::MoreGamesUrl);
  t.field("PrivacyPolicyUrl", &Menu_Manager::PrivacyPolicyUrl);
  t.field("TruckGameUrl", &Menu_Manager::TruckGameUrl);
  t.field("ConstructionGameUrl", &Menu_Manager::ConstructionGameUrl);

  // Only what is listed here is registered as an operation; a new button action needs its own
  // line. The methods take a string, a slider's float or nothing.
  t.op("MainMenuSelection", &Menu_Manager::MainMenuSelection);
  t.op("Modeselection", &Menu_Manager::Modeselection);
  t.op("Mode_PlayButton", &Menu_Manager::Mode_PlayButton);
  t.op("LevelsSelection", &Menu_Manager::LevelsSelection);
  t.op("Level_PlayButton", &Menu_Manager::Level_PlayButton);
  t.op("ExitSelection", &Menu_Manager::ExitSelection);
  t.op("updatevolume", &Menu_Manager::updatevolume);
  t.op("updateAudioListner", &Menu_Manager::updateAudioListner);
  t.op("SoundON", &Menu_Manager::SoundON);
  t.op("SoundOFF", &Menu_Manager::SoundOFF);
  t.op("MusicON", &Menu_Manager::MusicON);
  t.op("MusicOFF", &Menu_Manager::MusicOFF);
  t.op("Truck_GameAd", &Menu_Manager::Truck_GameAd);
  t.op("Construction_GameAd", &Menu_Manager::Construction_GameAd);
  t.op("SelectCar", &Menu_Manager::SelectCar);
  t.op("CarNumberIncrease", &Menu_Manager::CarNumberIncrease);
  t.op("CarNumberDecrease", &Menu_Manager::CarNumberDecrease);
  t.op("truckSelection", &Menu_Manager::truckSelection);
  t.op("Texture1_Button", &Menu_Manager::Texture1_Button);
  t.op("Texture2_Button", &Menu_Manager::Texture2_Button);
  t.op("Texture3_Button", &Menu_Manager::Texture3_Button);
  t.op("Texture4_Button", &Menu_Manager::Texture4_Button);
  t.op("BuyMethod", &Menu_Manager::BuyMethod);
}

BUSGAME_REGISTER(Menu_Manager)
