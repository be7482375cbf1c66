#pragma once
// A save holding a player's progress, for the tests of files that can't be read or written.
#include <algorithm>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace engine {

constexpr int kSavedCoins = 8000;
constexpr int kSavedLevels = 5;

inline void WriteSavedProgress(const std::string& path) {
  auto store = KeyValueStore::OpenFile(path);
  store->Batch([&] {
    store->SetInt("coins", kSavedCoins);
    store->SetInt("levels", kSavedLevels);
    store->SetInt("control", 1);
    store->SetString("name", "Ann");
  });
}

// A level completion as the store sees it: coins + 1500 and progress + 1, each computed from what
// the store shows, in one batch.
inline void CompleteALevel(KeyValueStore& store) {
  store.Batch([&] {
    store.SetInt("coins", store.GetInt("coins") + 1500);
    store.SetInt("levels", std::max(store.GetInt("levels"), 1) + 1);
  });
}

// The file's contents as a fresh store reads them (after the store under test has closed).
struct OnDisk {
  int coins, levels;
  std::string name;
  static OnDisk Read(const std::string& path) {
    auto store = KeyValueStore::OpenFile(path);
    return {store->GetInt("coins"), store->GetInt("levels"), store->GetString("name")};
  }
};

}  // namespace engine
