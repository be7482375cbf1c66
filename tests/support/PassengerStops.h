#pragma once
// The passenger side of a route scene: animators on the boarding and alighting cameras ("FrontCam",
// "Drop_Cam Ani"), and for every mode and level (k = 0 to 14) a boarding group (inactive), its
// standing passengers (active) and its drop point (inactive), filled into the bus controller's
// arrays.
//
// Group k stands at `pickup` + (6, 0, 0); its figure i at (0, 0, i) within it boards along one
// waypoint at `pickup` + (2, 0, 0) to seat i on the bus, and alights along the drop point's
// waypoints `drop` + (2, 0, 0), `drop` + (6, 0, i) to a standing spot at `drop` + (7, 0, i).
// Every figure carries an enabled PassengerPick, a disabled PassengerDrop and an Animator with
// "Walk", "Sit" and "Idle".
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "support/RouteScene.h"

class PassengerPick;
class PassengerDrop;

namespace testing_support {

class PassengerStops {
 public:
  explicit PassengerStops(RouteScene& scene, int figuresPerGroup = 8, glm::vec3 pickup = {},
                          glm::vec3 drop = {});

  // A figure at `start` under `group`: boarding along `boardPath` to `seat`, alighting along
  // `dropPath` to `spot`, both at `speed`.
  engine::Object& AddFigure(engine::Object& group, glm::vec3 start,
                            const std::vector<glm::vec3>& boardPath, engine::Object& seat,
                            const std::vector<glm::vec3>& dropPath, glm::vec3 spot,
                            float speed = 2.0f);
  // A seat on the bus (its child), at `local` in the bus's space.
  engine::Object& AddSeat(glm::vec3 local);

  PassengerPick& pick(int k, int i) const;
  PassengerDrop& drop(int k, int i) const;
  engine::Animator& pose(int k, int i) const;

  RouteScene& scene;
  std::vector<engine::Object*> groups, dummies, dropPoints;
  engine::Animator* boardingCamera = nullptr;
  engine::Animator* alightingCamera = nullptr;

 private:
  engine::Object& Make(const std::string& name, engine::Object* parent, glm::vec3 at,
                       bool active = true);
  int made_ = 0;
};

}  // namespace testing_support
