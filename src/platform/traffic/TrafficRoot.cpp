#include "platform/traffic/TrafficRoot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/LiveList.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/CarController.h"

namespace engine {
namespace {

constexpr float kArriveEpsilon = 1e-4f;  // metres: float steps land a hair short of a waypoint
constexpr float kSampleStep = 1.0f;      // m between the points looked at along the path
constexpr float kSideMargin = 0.3f;      // m of air beside a car passing something
constexpr float kLookMargin = 4.0f;      // m looked ahead beyond the braking distance
constexpr float kSameCrossing = 12.0f;   // m: crossings of two lanes this close are one
constexpr float kPushMargin = 0.2f;      // m kept between a body and a car it pushes

bool Drivable(const Object* lane) {
  return lane && lane->childCount() >= 2;
}

// The rotation that turns +Z toward `dir` keeping +X level, as Transform::LookAt with the up hint
// +Y gives: a turn about the vertical toward dir on the ground, then a tilt about the turned +X
// to dir's slope, each from its half angle's cosine and sine (no matrix, no trigonometry).
// Nothing for a dir too steep to have a heading on the ground.
bool Heading(glm::vec3 dir, glm::quat& out) {
  const float ground = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  if (!(ground > 1e-6f)) return false;
  const float c = dir.z / ground, s = dir.x / ground;  // the turn's cosine and sine
  // Proportional to the half angle's (cosine, sine); the pair that keeps its precision.
  glm::vec2 turn = c >= 0 ? glm::vec2(1 + c, s) : glm::vec2(s, 1 - c) * (s < 0 ? -1.0f : 1.0f);
  turn /= std::sqrt(glm::dot(turn, turn));
  glm::vec2 tilt(std::sqrt(ground * ground + dir.y * dir.y) + ground, -dir.y);
  tilt /= std::sqrt(glm::dot(tilt, tilt));
  out = glm::quat(turn.x * tilt.x, turn.x * tilt.y, turn.y * tilt.x, -turn.y * tilt.y);
  return true;
}

// Turns an object standing at `at` toward `target` (unless it stands on it).
void Face(Transform& t, const glm::vec3& at, const glm::vec3& target) {
  const glm::vec3 dir = target - at;
  if (glm::length(dir) <= 1e-4f) return;
  glm::quat heading;
  if (Heading(dir, heading)) {
    t.SetRotation(heading);
  } else {
    t.LookAt(target);
  }
}

glm::vec2 Ground(const glm::vec3& v) {
  return {v.x, v.z};
}

float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Whether segments ab and cd cross; if so, the fractions along each.
bool Intersect(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float& t, float& u) {
  const glm::vec2 r = b - a, q = d - c;
  const float den = Cross(r, q);
  if (std::abs(den) < 1e-9f) return false;
  t = Cross(c - a, q) / den;
  u = Cross(c - a, r) / den;
  return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

bool Inside(const TrafficRoot::Footprint& f, glm::vec2 p, float margin) {
  const glm::vec2 d = p - f.centre;
  return std::abs(glm::dot(d, f.forward)) <= f.halfLength + margin &&
         std::abs(glm::dot(d, f.right)) <= f.halfWidth + margin;
}

// Half the extent of a footprint along a unit axis.
float Extent(const TrafficRoot::Footprint& f, glm::vec2 axis) {
  return f.halfLength * std::abs(glm::dot(f.forward, axis)) +
         f.halfWidth * std::abs(glm::dot(f.right, axis));
}

// The signed distance from a to b along a loop of the given length, in (-length/2, length/2].
float Ahead(float from, float to, float length) {
  float d = to - from;
  if (std::abs(d) >= length) d = std::fmod(d, length);  // fmod leaves a smaller one as it is
  if (d < 0) d += length;
  if (d > 0.5f * length) d -= length;
  return d;
}

}  // namespace

TrafficRoot::TrafficRoot() {
  LiveList<TrafficRoot>::Add(this);
}
TrafficRoot::~TrafficRoot() {
  LiveList<TrafficRoot>::Remove(this);
}

TrafficRoot::Footprint TrafficRoot::FootprintOf(const Object& object) {
  const Transform::Pose& w = object.transform().world();
  Footprint f;
  glm::vec3 centre(0.0f);
  if (const auto* box = object.GetComponent<BoxCollider>()) {
    f.halfLength = 0.5f * std::abs(box->size.z * w.scale.z);
    f.halfWidth = 0.5f * std::abs(box->size.x * w.scale.x);
    centre = box->center * w.scale;
  }
  f.centre = Ground(w.position + w.rotation * centre);
  glm::vec2 forward = Ground(w.rotation * glm::vec3(0, 0, 1));
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec2(0, 1);
  f.forward = forward;
  f.right = {forward.y, -forward.x};  // +X for a heading of +Z
  return f;
}

glm::vec2 TrafficRoot::PushOut(const Footprint& a, const Footprint& b) {
  const glm::vec2 between = b.centre - a.centre;
  // Each footprint lies within its half length plus half width of its centre: further apart
  // than the two together, they cannot overlap (the axes below would say so too, at more cost).
  const float reach = a.halfLength + a.halfWidth + b.halfLength + b.halfWidth;
  if (glm::dot(between, between) > reach * reach) return glm::vec2(0.0f);
  float least = std::numeric_limits<float>::max();
  glm::vec2 push(0.0f);
  for (const glm::vec2 axis : {a.forward, a.right, b.forward, b.right}) {
    const float distance = glm::dot(between, axis);
    const float overlap = Extent(a, axis) + Extent(b, axis) - std::abs(distance);
    if (overlap <= 0) return glm::vec2(0.0f);
    if (overlap < least) {
      least = overlap;
      push = axis * (distance < 0 ? -overlap : overlap);
    }
  }
  return push;
}

const TrafficRoot::Footprint& TrafficRoot::PrintOf(Driver& d) {
  const Transform& t = d.car->transform();
  if (d.printStamp == 0 || d.printStamp != t.changeStamp()) {
    d.print = FootprintOf(*d.car);
    d.printStamp = t.changeStamp();  // FootprintOf read the pose: any later change restamps it
  }
  return d.print;
}

void TrafficRoot::Start() {
  drivers_.clear();
  lanes_.clear();
  holders_.clear();
  if (lanes.empty()) return;
  for (int k = 0; k < lanes.size(); ++k) {
    Lane lane;
    lane.object = lanes.items()[static_cast<std::size_t>(k)];
    if (Object* o = lane.object.get(); Drivable(o)) {
      for (Object* w : o->children()) {
        const glm::vec2 p = Ground(w->transform().position());
        lane.s.push_back(
            lane.points.empty() ? 0.0f : lane.s.back() + glm::distance(lane.points.back(), p));
        lane.points.push_back(p);
      }
      lane.length = lane.s.back() + glm::distance(lane.points.back(), lane.points.front());
    }
    lanes_.push_back(std::move(lane));
  }
  FindCrossings();

  const int laneCount = lanes.size();
  for (int i = 0; i < cars.size(); ++i) {
    Object* car = cars.items()[static_cast<std::size_t>(i)].get();
    Object* lane = lanes.items()[static_cast<std::size_t>(i % laneCount)].get();
    if (!car || !Drivable(lane)) continue;
    // Which of the lane's cars this is, and how many the lane has, to spread them out.
    const int onLane = i / laneCount;
    const int perLane = (cars.size() - 1 - i % laneCount) / laneCount + 1;
    const int waypoints = lane->childCount();
    const int start = onLane * waypoints / perLane;
    const int target = (start + 1) % waypoints;
    drivers_.push_back({car, i % laneCount, target, speed});
    Place(drivers_.back(), lane->GetChild(start).transform().position(),
          lane->GetChild(target).transform().position());
  }
}

// Every pair of segments of two lanes that cross; crossings of one pair of lanes that lie close
// together (a lane's turn crossing another's across one junction) count as one.
void TrafficRoot::FindCrossings() {
  int next = 0;
  for (std::size_t a = 0; a < lanes_.size(); ++a) {
    for (std::size_t b = a + 1; b < lanes_.size(); ++b) {
      Lane& la = lanes_[a];
      Lane& lb = lanes_[b];
      const std::size_t na = la.points.size(), nb = lb.points.size();
      if (na < 2 || nb < 2) continue;
      struct Hit {
        float sa, sb;
      };
      std::vector<Hit> hits;
      for (std::size_t i = 0; i < na; ++i) {
        const glm::vec2 p = la.points[i], q = la.points[(i + 1) % na];
        const glm::vec2 lo = glm::min(p, q), hi = glm::max(p, q);
        const float segA = glm::distance(p, q);
        for (std::size_t j = 0; j < nb; ++j) {
          const glm::vec2 r = lb.points[j], w = lb.points[(j + 1) % nb];
          if (std::max(r.x, w.x) < lo.x || std::min(r.x, w.x) > hi.x || std::max(r.y, w.y) < lo.y ||
              std::min(r.y, w.y) > hi.y)
            continue;
          float t, u;
          if (Intersect(p, q, r, w, t, u))
            hits.push_back({la.s[i] + t * segA, lb.s[j] + u * glm::distance(r, w)});
        }
      }
      std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.sa < y.sa; });
      for (std::size_t h = 0; h < hits.size(); ++h) {
        const bool same = h > 0 &&
                          std::abs(Ahead(hits[h - 1].sa, hits[h].sa, la.length)) < kSameCrossing &&
                          std::abs(Ahead(hits[h - 1].sb, hits[h].sb, lb.length)) < kSameCrossing;
        if (same) continue;  // the first of a close group stands for it
        la.crossings.push_back({hits[h].sa, next});
        lb.crossings.push_back({hits[h].sb, next});
        ++next;
      }
    }
  }
  holders_.assign(static_cast<std::size_t>(next), -1);
}

float TrafficRoot::ArcOf(const Driver& d) const {
  const Lane& lane = lanes_[static_cast<std::size_t>(d.lane)];
  const glm::vec2 at = Ground(d.car->transform().position());
  const std::size_t t = static_cast<std::size_t>(d.target) % lane.points.size();
  float s = lane.s[t] - glm::distance(at, lane.points[t]);
  if (s < 0) s += lane.length;
  return s;
}

float TrafficRoot::ClearAhead(std::size_t self, float range, const std::vector<Footprint>& cars,
                              const std::vector<Footprint>& bodies) {
  const Driver& d = drivers_[self];
  const Lane& lane = lanes_[static_cast<std::size_t>(d.lane)];
  const Footprint& me = cars[self];
  const float reach = me.halfWidth + kSideMargin;
  const float end = range + me.halfLength + gap;
  // Every point looked at lies within `end` of the car's centre, so only the footprints that
  // come that near can be in the way (the others are left out before the walk).
  near_.clear();
  auto consider = [&](const Footprint& f) {
    const float within = end + f.halfLength + f.halfWidth + 2.0f * reach + 1.0f;  // > its corner
    const glm::vec2 apart = f.centre - me.centre;
    if (glm::dot(apart, apart) <= within * within) near_.push_back(&f);
  };
  for (std::size_t k = 0; k < cars.size(); ++k)
    if (k != self) consider(cars[k]);
  for (const Footprint& body : bodies) consider(body);
  if (near_.empty()) return range;
  auto blocked = [&](glm::vec2 p) {
    for (const Footprint* f : near_)
      if (Inside(*f, p, reach)) return true;
    return false;
  };
  // Walk the path from the car's centre: to its target waypoint, then on round the lane. The
  // points looked at start at its front bumper.
  glm::vec2 from = me.centre;
  std::size_t next = static_cast<std::size_t>(d.target) % lane.points.size();
  float walked = 0;
  float sample = me.halfLength;
  for (std::size_t guard = 0; guard <= lane.points.size() && sample <= end; ++guard) {
    const glm::vec2 to = lane.points[next];
    const float length = glm::distance(from, to);
    while (sample <= end && sample <= walked + length) {
      const float f = length > 1e-6f ? (sample - walked) / length : 0.0f;
      if (blocked(glm::mix(from, to, f))) return std::max(0.0f, sample - me.halfLength - gap);
      sample += kSampleStep;
    }
    walked += length;
    from = to;
    next = (next + 1) % lane.points.size();
  }
  return range;
}

// Takes the crossings ahead that it can take and lowers `clear` to the stop line of the first
// one it must wait for; lets go of the ones it is through. halfLength: the car's footprint's.
float TrafficRoot::LimitAtCrossings(std::size_t self, float clear, float range, float halfLength) {
  const Driver& d = drivers_[self];
  const Lane& lane = lanes_[static_cast<std::size_t>(d.lane)];
  const float s = ArcOf(d);
  const float hold = halfLength + stopLine;  // the centre's distance from a crossing it waits at
  float limit = clear;
  for (const Crossing& c : lane.crossings) {
    int& holder = holders_[static_cast<std::size_t>(c.id)];
    const float ahead = Ahead(s, c.s, lane.length);
    const bool mine = holder == static_cast<int>(self);
    if (mine) {
      if (ahead < -hold || ahead > range + hold) holder = -1;  // through it, or pushed away
      continue;
    }
    if (ahead < -hold || ahead > range + hold) continue;
    const float stopAt = ahead - hold;
    if (stopAt < 0) continue;  // already past the stop line: it goes on through
    const bool wayBeyond = clear >= ahead + 2.0f * halfLength + gap;
    if (holder < 0 && wayBeyond) {
      holder = static_cast<int>(self);
      continue;
    }
    limit = std::min(limit, stopAt);
  }
  return limit;
}

void TrafficRoot::Place(Driver& d, const glm::vec3& at, const glm::vec3& target) {
  Transform& t = d.car->transform();
  const bool onTheWay =
      d.placedStamp != 0 && d.placedStamp == t.changeStamp() && d.facing == target;
  t.SetPosition(at);
  if (!onTheWay) Face(t, at, target);
  d.facing = target;
  d.placedStamp = t.changeStamp();
}

void TrafficRoot::Move(Driver& d, float distance) {
  const Transform& t = d.car->transform();
  const Object* lane = lanes_[static_cast<std::size_t>(d.lane)].object.get();
  const int waypoints = lane->childCount();
  d.target %= waypoints;
  // Distance left over at a waypoint carries on toward the next one, so speed stays even.
  float remaining = distance;
  for (int guard = 0; remaining > 0 && guard < waypoints; ++guard) {
    const glm::vec3 pos = t.position();
    const glm::vec3 goal = lane->GetChild(d.target).transform().position();
    const float left = glm::length(goal - pos);
    if (left > remaining + kArriveEpsilon) {
      // Back on its way after a push: it heads for the waypoint again.
      Place(d, pos + (goal - pos) * (remaining / left), goal);
      break;
    }
    remaining -= left;
    d.target = (d.target + 1) % waypoints;
    Place(d, goal, lane->GetChild(d.target).transform().position());
  }
}

void TrafficRoot::FixedUpdate() {
  const float dt = static_cast<float>(Time::fixedDeltaTime);
  // What is on the road this step: the cars (by driver) and the bodies of the car controllers.
  std::vector<Footprint>& carPrints = carPrints_;
  carPrints.clear();
  for (Driver& d : drivers_)
    carPrints.push_back(d.car && Drivable(lanes_[static_cast<std::size_t>(d.lane)].object.get())
                            ? PrintOf(d)
                            : Footprint{{1e9f, 1e9f}});
  std::vector<Footprint>& bodies = bodies_;
  bodies.clear();
  for (const CarController* c : LiveList<CarController>::All())
    if (&c->engine() == &engine() && c->isActiveAndEnabled())
      bodies.push_back(FootprintOf(c->gameObject()));
  for (int& holder : holders_)
    if (holder >= 0 && !drivers_[static_cast<std::size_t>(holder)].car) holder = -1;

  for (std::size_t i = 0; i < drivers_.size(); ++i) {
    Driver& d = drivers_[i];
    if (!d.car || !Drivable(lanes_[static_cast<std::size_t>(d.lane)].object.get())) continue;
    const float range = d.speed * d.speed / (2.0f * deceleration) + kLookMargin;
    float clear = ClearAhead(i, range, carPrints, bodies);
    clear = LimitAtCrossings(i, clear, range, carPrints[i].halfLength);
    const float most = std::min(speed, std::sqrt(2.0f * deceleration * clear));
    d.speed = std::min(d.speed + acceleration * dt, most);
    Move(d, d.speed * dt);

    // Run into by a body: out of its way, and stopped. It is moved off before the body meets
    // its collider, which would stop the body like a wall.
    Footprint me = PrintOf(d);
    for (Footprint body : bodies) {
      body.halfLength += kPushMargin;
      body.halfWidth += kPushMargin;
      const glm::vec2 push = PushOut(body, me);
      if (push == glm::vec2(0.0f)) continue;
      Transform& t = d.car->transform();
      t.SetPosition(t.position() + glm::vec3(push.x, 0, push.y) * 1.01f);
      me = PrintOf(d);
      d.speed = 0;
    }
    carPrints[i] = me;
  }
}

void TrafficRoot::DrivingPrints(std::vector<Footprint>& out) {
  out.clear();
  for (Driver& d : drivers_)
    if (d.car) out.push_back(PrintOf(d));
}

std::vector<Object*> TrafficRoot::drivingCars() const {
  std::vector<Object*> out;
  for (const Driver& d : drivers_)
    if (d.car) out.push_back(d.car.get());
  return out;
}

float TrafficRoot::SpeedOf(const Object& car) const {
  for (const Driver& d : drivers_)
    if (d.car.get() == &car) return d.speed;
  return 0.0f;
}

void TrafficRoot::Describe(TypeInfo<TrafficRoot>& t) {
  t.field("lanes", &TrafficRoot::lanes);
  t.field("cars", &TrafficRoot::cars);
  t.field("speed", &TrafficRoot::speed);
  t.field("acceleration", &TrafficRoot::acceleration);
  t.field("deceleration", &TrafficRoot::deceleration);
  t.field("gap", &TrafficRoot::gap);
  t.field("stopLine", &TrafficRoot::stopLine);
}

BUSGAME_REGISTER(TrafficRoot)

}  // namespace engine
