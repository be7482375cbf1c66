#pragma once
// What the frame's opaque boxes hide, worked out before anything is drawn: the screen in cells,
// each holding the farthest distance (clip w) of the nearest box face turned to the eye that
// covers the whole cell. A mesh whose bounds lie wholly farther than every cell they reach shows
// no pixel, so it need not be drawn: the software renderer pays for each block of pixels it
// rasterises and depth-tests, hidden or not. Conservative throughout: a cell counts as covered
// only where a face covers all of it (the part of the face between the near and far planes, as
// the renderer clips it), and a mesh is hidden only when it lies farther by a margin.
#include <vector>

#include <glm/glm.hpp>

namespace engine::sdl_gl {

class OcclusionGrid {
 public:
  static constexpr int kColumns = 64, kRows = 36;

  // A new frame seen through viewProjection (GL clip space) from eye: nothing hides anything.
  void Begin(const glm::mat4& viewProjection, glm::vec3 eye);
  // The box model * [boundsMin, boundsMax] drawn opaque with its outward faces (a box mesh whose
  // triangles are those faces, drawn with back faces culled).
  void AddBox(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax);
  // True when no point of the box model * [boundsMin, boundsMax] can show past the boxes added.
  bool Hidden(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax) const;

 private:
  // The face with corner origin and edges u, v (a parallelogram) in clip space.
  void AddFace(const glm::vec4& origin, const glm::vec4& u, const glm::vec4& v);

  glm::mat4 viewProjection_{1};
  glm::vec3 eye_{0};
  bool any_ = false;        // some cell is covered
  std::vector<float> far_;  // per cell, row by row from the bottom; infinite where uncovered
  // AddFace's: the face clipped, on the screen, and which cell corners lie inside it.
  std::vector<glm::vec4> polygon_, clipped_;
  std::vector<glm::vec2> points_;
  std::vector<unsigned char> inside_;
};

}  // namespace engine::sdl_gl
