#pragma once
// Placeholder for a second ad network, which this build does not include.
#include "ads/RemoteConfigHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class AltMediation : public engine::Behaviour {
 public:
  engine::Ref<RemoteConfigHandler> remoteConfigHandler;
  bool altSDK = false;

  static void Describe(engine::TypeInfo<AltMediation>& t);
};
