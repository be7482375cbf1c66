#pragma once
// An alighting passenger: walks out of the bus to the street and stands; one frame after it
// arrives it completes the level and switches itself off.
#include "route/PassengerWalker.h"

class PassengerDrop : public PassengerWalker {
 public:
  static void Describe(engine::TypeInfo<PassengerDrop>& t);

 protected:
  const char* ArrivalState() const override { return "Idle"; }
  engine::Sequence DisableCutScene() override;
};
