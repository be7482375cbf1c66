#include "gameplay/SavedProgress.h"

#include <climits>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

void SavedProgress::UnlockLevel(engine::KeyValueStore& store, int mode, int levelNo) {
  const char* key = nullptr;
  if (mode == 1) key = levels;
  if (mode == 2) key = levels1;
  if (mode == 3) key = levels2;
  if (!key) return;
  engine::Log::Info("Mode " + std::to_string(mode));

  const int v = store.GetInt(key);
  if (!(v < levelNo + 1 && v <= 4)) return;
  // One batch: a crash leaves both the payment and the progress, or neither.
  store.Batch([&] {
    // A balance edited near the top of the range saturates instead of overflowing.
    const int balance = store.GetInt(coins);
    store.SetInt(coins,
                 balance > INT_MAX - CompletionReward ? INT_MAX : balance + CompletionReward);
    store.SetInt(key, levelNo + 1);
  });
}
