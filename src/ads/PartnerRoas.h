#pragma once
// Placeholder settings of a second network's revenue reporting; nothing reads them. The key is
// a secret of the game's account: it is never written to a log.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class PartnerRoas : public engine::Behaviour {
 public:
  std::string PartnerAppId;
  std::string PartnerAppKey;

  static void Describe(engine::TypeInfo<PartnerRoas>& t);
};
