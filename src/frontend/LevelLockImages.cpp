/*
 * Opens the level entries already reached in each of three modes. Start reads one stored number
 * per mode and passes it through that mode's unlock method to Open, which does the work on that
 * mode's three arrays.
 */
#include "frontend/LevelLockImages.h"

#include <algorithm>

#include "gameplay/SavedProgress.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"

void LevelLockImages::Start() {
  const engine::KeyValueStore& store = engine::Engine::Current().store();
  unlock(store.GetInt(SavedProgress::levels));
  unlock1(store.GetInt(SavedProgress::levels1));
  unlock2(store.GetInt(SavedProgress::levels2));
}

void LevelLockImages::unlock(int a) {
  Open(a, LevelBtns, DoneImage, LockImage);
}

void LevelLockImages::unlock1(int b) {
  Open(b, LevelBtns1, DoneImage1, LockImage1);
}

void LevelLockImages::unlock2(int c) {
  Open(c, LevelBtns2, DoneImage2, LockImage2);
}

void LevelLockImages::Open(int stored, Objects& buttons, Objects& done, Objects& locks) {
  // A stored 4 gives a count of 3 and opens entries 0, 1 and 2; a stored 0 or 1 opens nothing. The
  // limit is the longest array, so a short one does not hold back the others.
  const long count = std::min<long>(static_cast<long>(stored) - 1,
                                    std::max({buttons.size(), done.size(), locks.size()}));
  for (long i = 0; i < count; ++i) {
    if (i < buttons.size()) buttons[i]->RequireComponent<engine::Button>().interactable = true;
    if (i < done.size()) done[i]->SetActive(true);
    if (i < locks.size()) locks[i]->SetActive(false);
  }
}

void LevelLockImages::Describe(engine::TypeInfo<LevelLockImages>& t) {
  t.field("LockImage", &LevelLockImages::LockImage);
  t.field("LevelBtns", &LevelLockImages::LevelBtns);
  t.field("DoneImage", &LevelLockImages::DoneImage);
  t.field("LockImage1", &LevelLockImages::LockImage1);
  t.field("LevelBtns1", &LevelLockImages::LevelBtns1);
  t.field("DoneImage1", &LevelLockImages::DoneImage1);
  t.field("LockImage2", &LevelLockImages::LockImage2);
  t.field("LevelBtns2", &LevelLockImages::LevelBtns2);
  t.field("DoneImage2", &LevelLockImages::DoneImage2);
}

BUSGAME_REGISTER(LevelLockImages)
