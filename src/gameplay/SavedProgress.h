#pragma once
// Saved progress: the keys of the persistent key-value store and the unlock rule. An integer key
// never written reads 0, a string key "".
namespace engine {
class KeyValueStore;
}  // namespace engine

class SavedProgress {
 public:
  static constexpr const char* coins = "coins";
  static constexpr const char* levels = "levels";    // progress of mode 1 "Outdoor"
  static constexpr const char* levels1 = "levels1";  // mode 2 "Indoor"
  static constexpr const char* levels2 = "levels2";  // mode 3 "Extradoor"
  static constexpr const char* control = "control";  // 1 steering wheel, 0 arrow buttons
  static constexpr const char* Bus_1 = "Bus_1";      // 1: second bus bought
  static constexpr const char* Truck2 = "Truck2";    // 1: third bus bought
  static constexpr const char* SelectedTruck = "SelectedTruck";
  static constexpr const char* name = "name";
  static constexpr const char* AdsRemoved = "AdsRemoved";  // 1: no banners, no interstitials

  static constexpr int CompletionReward = 1500;
  static constexpr int MaxProgress = 5;  // all five levels of a mode open

  // Whether the save has opened levelNo of mode: levels 1 to max(v, 1) are open. Modes other
  // than 1 to 3 have no progress and count as open (the unlock rule touches nothing there).
  static bool IsOpen(const engine::KeyValueStore& store, int mode, int levelNo);

  // Progress value v of a mode: 0 or 1 = only level 1 open; n + 1 = levels 1 to n done.
  // On completing levelNo of mode: when v < levelNo + 1 and v <= 4, pays 1500 coins and stores
  // levelNo + 1, both in one store batch so a crash cannot pay twice or lose the payment. It never
  // stores more than MaxProgress: a level above 4 pays and stores nothing.
  // Logs "Mode <mode>" for modes 1 to 3; any other mode touches nothing. True when it paid.
  static bool UnlockLevel(engine::KeyValueStore& store, int mode, int levelNo);
  // Adds to "coins" (a positive amount), saturating at the top of the range.
  static void AddCoins(engine::KeyValueStore& store, int amount);
};
