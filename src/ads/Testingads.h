#pragma once
// Buttons of a test panel that forward to the advertising facade.
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class Testingads : public engine::Behaviour {
 public:
  void ShowBanner(int index);
  void HideBanner(int index);
  void DestroyBanner(int index);
  void ShowInterStitial();
  void ShowRewarded();
  // The reward of ShowRewarded: writes "REWARDED" to the log, in every mode.
  void REWARD();

  static void Describe(engine::TypeInfo<Testingads>& t);
};
