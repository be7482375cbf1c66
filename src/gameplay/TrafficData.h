#pragma once
// A marker that traffic objects of the scene carry; it holds nothing and does nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

class TrafficData : public engine::Behaviour {
 public:
  static void Describe(engine::TypeInfo<TrafficData>& t);
};
