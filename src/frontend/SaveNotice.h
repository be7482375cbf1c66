#pragma once
// A small line on screen while progress can't be saved: its object's Text shows the save store's
// status ("Saves not written: the save file '...' is read-only"), and is empty while saves work.
// It follows the status every frame, so a disk that fills or frees up during play shows at once.
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class SaveNotice : public engine::Behaviour {
 public:
  void Update() override;

  static void Describe(engine::TypeInfo<SaveNotice>& t);
};
