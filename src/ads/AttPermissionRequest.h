#pragma once
// Placeholder for the tracking-permission request of another platform; nothing to ask here.
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class AttPermissionRequest : public engine::Behaviour {
 public:
  static void Describe(engine::TypeInfo<AttPermissionRequest>& t);
};
