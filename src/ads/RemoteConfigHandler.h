#pragma once
// Placeholder for remote configuration, which this build does not include: it holds an empty
// table of remote values and does nothing.
#include <any>
#include <map>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class RemoteConfigHandler : public engine::Behaviour {
 public:
  std::map<std::string, std::any> defaults;  // remote values by key; empty

  static void Describe(engine::TypeInfo<RemoteConfigHandler>& t);
};
