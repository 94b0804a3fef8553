#pragma once
// A wheeled vehicle on Bullet's raycast vehicle: each wheel is a ray with a
// spring, and the chassis is the Rigidbody on the same object (which it
// needs; without one it logs a warning and does nothing).
//
// Speeds are in km/h. The defaults make a kart of about 150 kg reach its top
// speed of 25 km/h in about three seconds of full throttle.
//
// Move takes the four inputs of a car: steering -1..1 (positive turns
// right), throttle 0..1, foot brake -1..0 and hand brake 0..1. Values out of
// range are clamped, so one signed axis can feed both throttle and foot
// brake: forward drives, backward brakes and, once stopped, reverses.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;
namespace physics_detail {
struct VehicleSlot;
struct WorldImpl;
}  // namespace physics_detail

class VehicleController : public Component {
 public:
  struct Wheel {
    Vec3 position{0};  // the suspension's top, in the object's local space
    float radius = 0.2f;
    bool steer = false;
    bool drive = true;
    bool handBrake = false;
    Handle<Transform> visual;  // optional model placed and spun like the wheel
  };

  VehicleController();
  ~VehicleController() override;
  const char* typeName() const override { return "VehicleController"; }

  std::vector<Wheel> wheels;           // four kart wheels by default, front pair steering
  float suspensionRestLength = 0.15f;  // m
  float suspensionStiffness = 60.0f;   // spring force per kg of chassis per metre
  float suspensionCompression = 4.4f;  // damping while compressing
  float suspensionRelaxation = 6.0f;   // damping while extending
  float maxSuspensionTravel = 0.12f;   // m
  float frictionSlip = 2.5f;           // grip of the tyres
  float rollInfluence = 0.1f;          // 0 keeps the chassis from rolling over in turns
  float maxSteerAngle = 25.0f;         // degrees
  float motorForce = 420.0f;           // N, shared by the driving wheels
  float reverseForce = 250.0f;         // N
  float brakeForce = 1800.0f;          // N, shared by all wheels
  float handBrakeForce = 2400.0f;      // N, shared by the hand-braked wheels
  float rollingResistance = 40.0f;     // N that slow a coasting vehicle
  float topSpeed = 25.0f;              // km/h
  float reverseTopSpeed = 8.0f;        // km/h

  void Move(float steering, float throttle, float footBrake, float handBrake);
  // Speed over the ground (horizontal) in km/h, whatever the direction.
  float currentSpeed() const;
  // Speed along the vehicle's forward axis in km/h (negative in reverse).
  float forwardSpeed() const;
  bool WheelOnGround(int index) const;
  bool active() const;  // the vehicle exists in the world now

  void OnEnable() override;
  void OnDisable() override;

  // The Bullet side of the vehicle; only the physics module uses it.
  physics_detail::VehicleSlot& slot() const { return *slot_; }

 private:
  friend struct physics_detail::WorldImpl;
  std::unique_ptr<physics_detail::VehicleSlot> slot_;
  float steering_ = 0, throttle_ = 0, footBrake_ = 0, handBrake_ = 0;
};

}  // namespace engine
