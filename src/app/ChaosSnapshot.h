#pragma once
// ChaosSnapshot: what the chaos player's invariant checks read after each frame, taken from the
// scene by ChaosObserver (or written by hand in a test fixture).
#include <array>
#include <string>
#include <vector>

struct ChaosSnapshot {
  double time = 0;      // game time
  double realTime = 0;  // real time since start-up
  float timeScale = 1;

  // The level. levelStart counts the level flow controllers seen (a new one: a level started).
  bool inLevel = false;
  int levelStart = 0;
  int mode = 0, level = 0;  // the selection state: the level being played
  bool levelEnded = false;  // its complete or failed panel has shown
  bool cutScene = false;    // an opening or mid-route cut scene shows
  // The player can move the level on now: the bus can be driven, or a control that starts the
  // next step (objective OK, engine, door, Resume, a result panel's Next, Restart, Menu) takes
  // taps.
  bool canMoveOn = false;
  std::string stepControls;  // the tappable next-step controls, for the report
  // What the player faces, for a "never stuck" report: the panels and controls that show, the
  // driving state and the bus's state and pose.
  std::string situation;
  // The bus can be driven: controls shown, input on, engine running, not kinematic, on its wheels.
  bool driving = false;

  // Inputs. heldWithoutControl names an input the game holds (throttle, brake, left, right)
  // while the player does not hold its control, or the control is not shown ("" none).
  std::string heldWithoutControl;
  bool pedalHeld = false;  // the player holds the throttle or the brake
  float speed = 0;         // m/s, the bus's speed (either way)
  bool onSlope = false;    // the bus stands on a slope (it may roll)

  std::vector<std::string> modals;  // the pause, complete and failed panels shown
  bool blackScreen = false;         // the full-screen black image shows
  double adCountdownSeconds = 0;    // real seconds the advertising countdown lasts
  bool rewardedAd = false;          // a rewarded ad covers the game

  // The save.
  int coins = 0;
  std::array<int, 3> progress{};  // levels, levels1, levels2
  bool busBought = false;         // a bus key was set in this frame

  std::vector<std::string> errors;  // "error: " lines logged during the frame
};
