#pragma once
// On a panel: enabling the panel shows an interstitial behind the loading countdown and the
// dialog banner (2); disabling it hides that banner.
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class LoadAds : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(engine::TypeInfo<LoadAds>& t);
};
