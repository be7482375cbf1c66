#pragma once
// The "Skip" control of the cut scenes. While an opening or mid-route cut scene plays, the Skip
// button shows; the button, Space, Return (or keypad Enter) and the gamepad's A end the scene at
// once. The scene's own sequence does it: each of its waits is also over once the scene is
// skipped, so the sequence runs its remaining steps in the frame of the skip and leaves exactly
// the cameras, objects, panels and controls it leaves when it is waited out, and then ends.
//
// A key counts when it goes down in a frame after the one the scene began in: a key held from
// before the scene, or pressed in the frame the bus entered the scene's volume (before the scene
// was on the screen), does not skip. Nothing skips while a modal panel (pause, level complete,
// level failed) is up; the button hides behind it, and gives back the focus if it had it. The press
// that skips reaches nothing else: the driving controls are hidden while a scene plays, and a
// hotkey button that the scene's end shows takes only a later press (its hotkey must go down while
// it shows).
//
// Lives on an always active object of the gameplay scene; without it the scenes play unskipped.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class CutSceneSkip : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> button;  // the Skip button, shown while the scene can be skipped

  // The control of the loaded gameplay scene, published when the scene creates it.
  static inline engine::Ref<CutSceneSkip> Instance;

  // One playing cut scene, held by its sequence from its first step to its end: the Skip button
  // shows while it lives (however the sequence ends: its last step, its object deactivated, an
  // engine error).
  class Scene {
   public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Whether a wait of the scene that is due at game time `due` is over: the time has come (as
    // the engine's own waits count it) or the scene was skipped. The sequence waits with
    //   for (const double due = Time::time + s; !scene.Over(due);) co_await NextFrame{};
    bool Over(double due) const;

   private:
    int id_;  // 0: the gameplay scene has no Skip control
  };

  // The button's operation: skips the playing scene, unless a modal panel is up.
  void Skip();

  void Awake() override;
  // Keys that skip, and the button shown only while it can skip.
  void Update() override;

  static void Describe(engine::TypeInfo<CutSceneSkip>& t);

 private:
  int Begin();
  void End(int scene);
  bool Skipped(int scene) const { return scene != 0 && scene == playing_ && skipped_; }
  void ShowButton();

  // The focus when the scene began: a tap on the button takes the focus, and the button gives
  // it back when it hides.
  engine::Ref<engine::Object> focusBefore_;
  int playing_ = 0;  // the scene that plays (0: none)
  int lastScene_ = 0;
  bool skipped_ = false;
  std::int64_t beganFrame_ = 0;  // keys count from the frame after this one
  // A panel was up at the end of the last frame: this frame's Return or A is the one that
  // pressed its button (and closed it), not a skip.
  bool panelWasUp_ = false;
};
