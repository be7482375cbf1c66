#pragma once
// The level-selection lock display. At its first frame it reads the stored progress of the three
// modes and, for each mode, opens the first (progress - 1) entries: the level button becomes
// pressable, its done mark shows and its lock mark hides. It never locks anything: the locked
// look is how the scene starts.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

class LevelLockImages : public engine::Behaviour {
 public:
  using Objects = engine::SceneArray<engine::Ref<engine::Object>>;

  // Mode 1 "Outdoor".
  Objects LockImage;  // hidden when opened
  Objects LevelBtns;  // objects carrying a button, made interactable when opened
  Objects DoneImage;  // shown when opened
  // Mode 2 "Indoor".
  Objects LockImage1;
  Objects LevelBtns1;
  Objects DoneImage1;
  // Mode 3 "Extradoor".
  Objects LockImage2;
  Objects LevelBtns2;
  Objects DoneImage2;

  void Start() override;

  static void Describe(engine::TypeInfo<LevelLockImages>& t);

 private:
  void unlock(int a);
  void unlock1(int b);
  void unlock2(int c);
  // Opens entries 0 to stored - 2 of one mode's arrays, in increasing order. An entry that one
  // array lacks is skipped in that array only, so a value larger than the arrays allow opens
  // every entry they have and reaches nothing beyond them.
  static void Open(int stored, Objects& buttons, Objects& done, Objects& locks);
};
