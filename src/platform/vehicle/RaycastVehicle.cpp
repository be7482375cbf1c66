#include "platform/vehicle/RaycastVehicle.h"

namespace engine {
namespace {

constexpr btScalar kSideFactor = 1;
constexpr btScalar kForwardFactor = 0.5f;
constexpr btScalar kContactDamping = 0.2f;  // of the sideways velocity, as Bullet's bilateral

// What a wheel stands on is Bullet's fixed body: no mass, no inertia, no velocity, at the origin.
// Its terms in Bullet's sums below are exact zeros (x + 0 and x - 0 are x for the nonzero sums and
// velocities they meet), so only the chassis's terms are worked out, in Bullet's order.

// Bullet's impulse that stops the chassis's sideways velocity at `pos` along `normal`
// (resolveSingleBilateral against the fixed body).
btScalar SideImpulse(const btRigidBody& chassis, const btVector3& pos, const btVector3& normal) {
  if (normal.length2() > btScalar(1.1)) return 0;
  const btVector3 rel = pos - chassis.getCenterOfMassPosition();
  const btVector3 vel = chassis.getVelocityInLocalPoint(rel);
  // Bullet's jacobian entry (btJacobianEntry) of the chassis.
  const btVector3 aJ =
      chassis.getCenterOfMassTransform().getBasis().transpose() * rel.cross(normal);
  const btVector3 minvJt = chassis.getInvInertiaDiagLocal() * aJ;
  const btScalar jacDiagABInv = btScalar(1.) / (chassis.getInvMass() + minvJt.dot(aJ));
  return -kContactDamping * normal.dot(vel) * jacDiagABInv;
}

// Bullet's rolling friction of a wheel (btWheelContactPoint and calcRollingFriction against the
// fixed body): the impulse that stops the wheel's rolling, shared by the wheels on the ground and
// held within `maxImpulse`.
btScalar RollingFriction(const btRigidBody& chassis, const btVector3& pos,
                         const btVector3& direction, btScalar maxImpulse, int wheelsOnGround) {
  const btScalar relaxation = 1.f;
  const btScalar jacDiagABInv = relaxation / chassis.computeImpulseDenominator(pos, direction);
  const btVector3 vel = chassis.getVelocityInLocalPoint(pos - chassis.getCenterOfMassPosition());
  const btScalar vrel = direction.dot(vel);
  btScalar j = -vrel * jacDiagABInv / btScalar(wheelsOnGround);
  btSetMin(j, maxImpulse);
  btSetMax(j, -maxImpulse);
  return j;
}

// Bullet's updateWheelTransformsWS: the wheel's ray where the chassis is now.
void Place(btWheelInfo& wheel, const btTransform& chassis) {
  btWheelInfo::RaycastInfo& info = wheel.m_raycastInfo;
  info.m_isInContact = false;
  info.m_hardPointWS = chassis(wheel.m_chassisConnectionPointCS);
  info.m_wheelDirectionWS = chassis.getBasis() * wheel.m_wheelDirectionCS;
  info.m_wheelAxleWS = chassis.getBasis() * wheel.m_wheelAxleCS;
}

}  // namespace

RaycastVehicle::RaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis,
                               btVehicleRaycaster* raycaster)
    : btRaycastVehicle(tuning, chassis, raycaster), raycaster_(raycaster) {}

void RaycastVehicle::updateVehicle(btScalar step) {
  btRigidBody& chassis = *getRigidBody();
  // Every wheel is placed before the first ray is cast (the raycaster reads all four rays).
  for (int i = 0; i < getNumWheels(); ++i)
    Place(m_wheelInfo[i], chassis.getCenterOfMassTransform());
  // Bullet's fixed body is what a wheel stands on: the ground, which nothing moves.
  btRigidBody& ground = getFixedBody();
  for (int i = 0; i < getNumWheels(); ++i) CastRay(m_wheelInfo[i], ground);

  updateSuspension(step);

  for (int i = 0; i < getNumWheels(); ++i) {
    btWheelInfo& wheel = m_wheelInfo[i];
    btScalar suspensionForce = wheel.m_wheelsSuspensionForce;
    if (suspensionForce > wheel.m_maxSuspensionForce) suspensionForce = wheel.m_maxSuspensionForce;
    const btVector3 impulse = wheel.m_raycastInfo.m_contactNormalWS * suspensionForce * step;
    const btVector3 relpos =
        wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
    chassis.applyImpulse(impulse, relpos);
  }

  updateFriction(step);

  for (int i = 0; i < getNumWheels(); ++i) {
    btWheelInfo& wheel = m_wheelInfo[i];
    const btVector3 relpos = wheel.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition();
    const btVector3 vel = chassis.getVelocityInLocalPoint(relpos);
    if (wheel.m_raycastInfo.m_isInContact) {
      const btTransform& chassisWorldTransform = getChassisWorldTransform();
      btVector3 fwd(chassisWorldTransform.getBasis()[0][getForwardAxis()],
                    chassisWorldTransform.getBasis()[1][getForwardAxis()],
                    chassisWorldTransform.getBasis()[2][getForwardAxis()]);
      const btScalar proj = fwd.dot(wheel.m_raycastInfo.m_contactNormalWS);
      fwd -= wheel.m_raycastInfo.m_contactNormalWS * proj;
      const btScalar proj2 = fwd.dot(vel);
      wheel.m_deltaRotation = (proj2 * step) / (wheel.m_wheelsRadius);
      wheel.m_rotation += wheel.m_deltaRotation;
    } else {
      wheel.m_rotation += wheel.m_deltaRotation;
    }
    wheel.m_deltaRotation *= btScalar(0.99);  // damping of rotation when not in contact
  }
}

// Bullet's rayCast without placing the wheel again (updateVehicle placed it).
void RaycastVehicle::CastRay(btWheelInfo& wheel, btRigidBody& ground) {
  btWheelInfo::RaycastInfo& info = wheel.m_raycastInfo;
  const btScalar raylen = wheel.getSuspensionRestLength() + wheel.m_wheelsRadius;
  const btVector3 rayvector = info.m_wheelDirectionWS * (raylen);
  const btVector3& source = info.m_hardPointWS;
  info.m_contactPointWS = source + rayvector;
  const btVector3& target = info.m_contactPointWS;
  btVehicleRaycaster::btVehicleRaycasterResult rayResults;
  void* object = raycaster_->castRay(source, target, rayResults);
  info.m_groundObject = nullptr;
  if (!object) {
    // The wheel hangs at rest.
    info.m_suspensionLength = wheel.getSuspensionRestLength();
    wheel.m_suspensionRelativeVelocity = btScalar(0.0);
    info.m_contactNormalWS = -info.m_wheelDirectionWS;
    wheel.m_clippedInvContactDotSuspension = btScalar(1.0);
    return;
  }
  const btScalar param = rayResults.m_distFraction;
  info.m_contactNormalWS = rayResults.m_hitNormalInWorld;
  info.m_isInContact = true;
  info.m_groundObject = &ground;
  const btScalar hitDistance = param * raylen;
  info.m_suspensionLength = hitDistance - wheel.m_wheelsRadius;
  // Held within the suspension's travel.
  const btScalar minSuspensionLength =
      wheel.getSuspensionRestLength() - wheel.m_maxSuspensionTravelCm * btScalar(0.01);
  const btScalar maxSuspensionLength =
      wheel.getSuspensionRestLength() + wheel.m_maxSuspensionTravelCm * btScalar(0.01);
  if (info.m_suspensionLength < minSuspensionLength) info.m_suspensionLength = minSuspensionLength;
  if (info.m_suspensionLength > maxSuspensionLength) info.m_suspensionLength = maxSuspensionLength;
  info.m_contactPointWS = rayResults.m_hitPointInWorld;
  const btScalar denominator = info.m_contactNormalWS.dot(info.m_wheelDirectionWS);
  const btRigidBody& chassis = *getRigidBody();
  const btVector3 relpos = info.m_contactPointWS - chassis.getCenterOfMassPosition();
  const btVector3 chassisVelocityAtContact = chassis.getVelocityInLocalPoint(relpos);
  const btScalar projVel = info.m_contactNormalWS.dot(chassisVelocityAtContact);
  if (denominator >= btScalar(-0.1)) {
    wheel.m_suspensionRelativeVelocity = btScalar(0.0);
    wheel.m_clippedInvContactDotSuspension = btScalar(1.0) / btScalar(0.1);
  } else {
    const btScalar inv = btScalar(-1.) / denominator;
    wheel.m_suspensionRelativeVelocity = projVel * inv;
    wheel.m_clippedInvContactDotSuspension = inv;
  }
}

// Bullet's updateWheelTransform: the wheel turned about its axle by its rotation and steered
// about its up axis; the axis asked for is the transform's right column.
btVector3 RaycastVehicle::Axle(const btWheelInfo& wheel) const {
  const btVector3 up = -wheel.m_raycastInfo.m_wheelDirectionWS;
  const btVector3& right = wheel.m_raycastInfo.m_wheelAxleWS;
  btVector3 fwd = up.cross(right);
  fwd = fwd.normalize();
  const btScalar steering = wheel.m_steering;
  const btQuaternion steeringOrn(up, steering);
  const btMatrix3x3 steeringMat(steeringOrn);
  const btQuaternion rotatingOrn(right, -wheel.m_rotation);
  const btMatrix3x3 rotatingMat(rotatingOrn);
  const btMatrix3x3 basis2(right[0], fwd[0], up[0], right[1], fwd[1], up[1], right[2], fwd[2],
                           up[2]);
  const btMatrix3x3 basis = steeringMat * rotatingMat * basis2;
  return {basis[0][getRightAxis()], basis[1][getRightAxis()], basis[2][getRightAxis()]};
}

// Bullet's updateFriction, term for term; the ground is the fixed body, which an impulse does
// not move (Bullet's push on it does nothing), so none is applied to it.
void RaycastVehicle::updateFriction(btScalar timeStep) {
  const int numWheel = getNumWheels();
  if (!numWheel) return;
  forward_.resize(numWheel);
  axle_.resize(numWheel);
  forwardImpulse_.resize(numWheel);
  sideImpulse_.resize(numWheel);
  btRigidBody& chassis = *getRigidBody();

  int numWheelsOnGround = 0;
  for (int i = 0; i < numWheel; ++i) {
    if (m_wheelInfo[i].m_raycastInfo.m_groundObject) ++numWheelsOnGround;
    sideImpulse_[i] = btScalar(0.);
    forwardImpulse_[i] = btScalar(0.);
  }

  for (int i = 0; i < numWheel; ++i) {
    const btWheelInfo& wheel = m_wheelInfo[i];
    if (!wheel.m_raycastInfo.m_groundObject) continue;
    const btVector3& surfNormalWS = wheel.m_raycastInfo.m_contactNormalWS;
    axle_[i] = Axle(wheel);
    const btScalar proj = axle_[i].dot(surfNormalWS);
    axle_[i] -= surfNormalWS * proj;
    axle_[i] = axle_[i].normalize();
    forward_[i] = surfNormalWS.cross(axle_[i]);
    forward_[i].normalize();
    sideImpulse_[i] = SideImpulse(chassis, wheel.m_raycastInfo.m_contactPointWS, axle_[i]);
  }

  bool sliding = false;
  for (int i = 0; i < numWheel; ++i) {
    btWheelInfo& wheel = m_wheelInfo[i];
    const bool onGround = wheel.m_raycastInfo.m_groundObject;
    btScalar rollingFriction = 0.f;
    if (onGround) {
      if (wheel.m_engineForce != 0.f) {
        rollingFriction = wheel.m_engineForce * timeStep;
      } else {
        const btScalar maxImpulse = wheel.m_brake ? wheel.m_brake : btScalar(0.f);
        rollingFriction = RollingFriction(chassis, wheel.m_raycastInfo.m_contactPointWS,
                                          forward_[i], maxImpulse, numWheelsOnGround);
      }
    }
    forwardImpulse_[i] = btScalar(0.);
    wheel.m_skidInfo = btScalar(1.);
    if (!onGround) continue;
    const btScalar maximp = wheel.m_wheelsSuspensionForce * timeStep * wheel.m_frictionSlip;
    const btScalar maximpSide = maximp;
    const btScalar maximpSquared = maximp * maximpSide;
    forwardImpulse_[i] = rollingFriction;
    const btScalar x = (forwardImpulse_[i]) * kForwardFactor;
    const btScalar y = (sideImpulse_[i]) * kSideFactor;
    const btScalar impulseSquared = (x * x + y * y);
    if (impulseSquared > maximpSquared) {
      sliding = true;
      const btScalar factor = maximp / btSqrt(impulseSquared);
      wheel.m_skidInfo *= factor;
    }
  }

  if (sliding)
    for (int i = 0; i < numWheel; ++i)
      if (sideImpulse_[i] != btScalar(0.) && m_wheelInfo[i].m_skidInfo < btScalar(1.)) {
        forwardImpulse_[i] *= m_wheelInfo[i].m_skidInfo;
        sideImpulse_[i] *= m_wheelInfo[i].m_skidInfo;
      }

  for (int i = 0; i < numWheel; ++i) {
    const btWheelInfo& wheel = m_wheelInfo[i];
    btVector3 relPos = wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
    if (forwardImpulse_[i] != btScalar(0.))
      chassis.applyImpulse(forward_[i] * (forwardImpulse_[i]), relPos);
    if (sideImpulse_[i] != btScalar(0.)) {
      const btVector3 sideImp = axle_[i] * sideImpulse_[i];
      const btVector3 chassisUp =
          chassis.getCenterOfMassTransform().getBasis().getColumn(getUpAxis());
      relPos -= chassisUp * (chassisUp.dot(relPos) * (1.f - wheel.m_rollInfluence));
      chassis.applyImpulse(sideImp, relPos);
    }
  }
}

}  // namespace engine
