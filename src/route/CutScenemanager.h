#pragma once
// The opening cut scene of a level: takes the screen from the driver, shows the cut-scene
// objects (its own children, by position) in turn with 2 s black-screen cuts, then gives the
// screen back with the objective panel. Mode 3 level 2 instead ends on the boarding camera at a
// stop, with the controls held.
//
// Screen time until the objective panel (game seconds): modes 1 and 2 every level 15 + 2;
// mode 3: level 1 8+2+10+2, level 2 20+2, level 3 8+2, level 4 16+2, level 5 8+2+10+2.
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

class CutScenemanager : public engine::Behaviour {
 public:
  // The level setup activates the chosen level's cut scenes in a call scheduled for the first
  // frame, after every start-up, so Start comes one frame later: the screen is taken here, at
  // the activation, and the first frame draws neither the objective panel nor the driving view.
  // A sequencer active before the level flow has started takes the screen at Start only.
  void Awake() override;
  void Start() override;

  static void Describe(engine::TypeInfo<CutScenemanager>& t);

 private:
  engine::Sequence CutScenes();
};
