/*
 * Makes the placeholder's handler reference and flag known to the type registry.
 */
#include "ads/AltMediation.h"

void AltMediation::Describe(engine::TypeInfo<AltMediation>& t) {
  t.field("remoteConfigHandler", &AltMediation::remoteConfigHandler);
  t.field("altSDK", &AltMediation::altSDK);
}

BUSGAME_REGISTER(AltMediation)
