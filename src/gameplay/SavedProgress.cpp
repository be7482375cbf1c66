#include "gameplay/SavedProgress.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

// The progress key of a mode; null outside modes 1 to 3.
const char* ProgressKey(int mode) {
  if (mode == 1) return SavedProgress::levels;
  if (mode == 2) return SavedProgress::levels1;
  if (mode == 3) return SavedProgress::levels2;
  return nullptr;
}

}  // namespace

bool SavedProgress::IsOpen(const engine::KeyValueStore& store, int mode, int levelNo) {
  const char* key = ProgressKey(mode);
  if (!key) return true;
  return levelNo >= 1 && levelNo <= std::max(store.GetInt(key), 1);
}

bool SavedProgress::UnlockLevel(engine::KeyValueStore& store, int mode, int levelNo) {
  const char* key = ProgressKey(mode);
  if (!key) return false;
  engine::Log::Info("Mode " + std::to_string(mode));

  const int v = store.GetInt(key);
  if (!(v < levelNo + 1 && v <= 4 && levelNo + 1 <= MaxProgress)) return false;
  // One batch: a crash leaves both the payment and the progress, or neither.
  store.Batch([&] {
    AddCoins(store, CompletionReward);
    store.SetInt(key, levelNo + 1);
  });
  return true;
}

// A balance edited near the top of the range saturates instead of overflowing.
void SavedProgress::AddCoins(engine::KeyValueStore& store, int amount) {
  const int balance = store.GetInt(coins);
  store.SetInt(coins, balance > INT_MAX - amount ? INT_MAX : balance + amount);
}
