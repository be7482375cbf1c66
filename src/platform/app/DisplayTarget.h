#pragma once
// DisplayTarget: what DisplayApplier puts the player's display settings on. The window
// (WindowBackend) is one; a test's recorder stands in for it headless.
namespace engine {

class DisplayTarget {
 public:
  // Whether it is fullscreen now (its own keys may have switched it).
  virtual bool fullscreen() const = 0;
  virtual void SetFullscreen(bool on) = 0;
  virtual void SetVsync(bool on) = 0;
  // A share of the resolution for the 3D view, or 0 for the automatic choice.
  virtual void SetRenderScale(float setting) = 0;

 protected:
  ~DisplayTarget() = default;
};

}  // namespace engine
