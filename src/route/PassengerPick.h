#pragma once
// A boarding passenger: walks from the stop into the bus and sits down; 5 s after it sits it
// hands driving back to the player. Each boarding walker of a group runs its own hand-back, so
// the later ones apply the same settings again.
#include "route/PassengerWalker.h"

class PassengerPick : public PassengerWalker {
 public:
  static void Describe(engine::TypeInfo<PassengerPick>& t);

 protected:
  const char* ArrivalState() const override { return "Sit"; }
  // The hand-back: after 2 s the time scale returns to 1; after 3 s more the bus is freed, the
  // seated group rides with it, the controls, driving camera, engine and music come back.
  engine::Sequence DisableCutScene() override;
};
