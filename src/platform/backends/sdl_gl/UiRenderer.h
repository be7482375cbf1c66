#pragma once
// Draws the scene's UI over the 3D view: every root canvas in order (UiLayout), each element
// at its laid-out screen rect with its tinted colour: images (sprite or plain rect, fill amount,
// preserved aspect, rotation), polylines and texts (in their font, size scaled with the canvas and
// the objects' scale, aligned and wrapped in their rect), and the outline round the focused
// control. Alpha fades come from the colours.
#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/FontLibrary.h"
#include "platform/backends/sdl_gl/QuadBatch.h"
#include "platform/backends/sdl_gl/TextureCache.h"

namespace engine {
class Image;
class Text;
class UiPolyline;
struct UiElement;
}  // namespace engine

namespace engine::sdl_gl {

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, FontLibrary& fonts) : textures_(textures), fonts_(fonts) {}

  void Draw(QuadBatch& batch, glm::ivec2 screen);

 private:
  void DrawImage(QuadBatch& batch, const Image& image, const UiElement& element);
  void DrawText(QuadBatch& batch, const Text& text, const UiElement& element, float canvasScale);
  void DrawPolyline(QuadBatch& batch, const UiPolyline& line, const UiElement& element,
                    float canvasScale);

  TextureCache& textures_;
  FontLibrary& fonts_;
};

}  // namespace engine::sdl_gl
