/*
 * Registers the behaviour and describes its two settings by name.
 */
#include "ads/PartnerRoas.h"

void PartnerRoas::Describe(engine::TypeInfo<PartnerRoas>& t) {
  t.field("PartnerAppId", &PartnerRoas::PartnerAppId);
  t.field("PartnerAppKey", &PartnerRoas::PartnerAppKey);
}

BUSGAME_REGISTER(PartnerRoas)
