/*
 * Moves the camera in one of two modes, orbiting until the first key or right click and flying
 * from then on. The orbit is computed from the clock alone, while flight adds to the current
 * position and keeps its angles in yaw_ and pitch_. Those start from the transform's angles at the
 * switch, so the view carries on from the orbit.
 */
#include "app/YardCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace velorin::app {

void YardCamera::Update() {
  engine::Input* input = engine::Input::Of(engine());
  engine::Transform* t = transform();
  if (!flying_ && input && (input->anyKeyDown() || input->GetMouseButtonDown(engine::kMouseRight))) {
    flying_ = true;
    engine::Vec3 e = t->eulerAngles();
    yaw_ = e.y;
    // Brings the angle into a signed range, so 350 becomes -10 and fits the clamp below.
    pitch_ = engine::math::DeltaAngle(0, e.x);
  }
  const float dt = engine::Time::deltaTime();
  if (!flying_) {
    // With a period of 80, 20 seconds make a quarter turn: a is pi/2, on the centre's +x side.
    float a = float(engine().clock().time) / orbitPeriod * 2 * engine::kPi;
    t->SetPosition(orbitCenter + engine::Vec3(std::sin(a) * orbitRadius, orbitHeight, -std::cos(a) * orbitRadius));
    t->LookAt(orbitCenter + engine::Vec3(0, 1.5f, 0));
    return;
  }
  bool looking = input->GetMouseButton(engine::kMouseRight);
  input->SetCursorLocked(looking);
  if (looking) {
    yaw_ += input->GetAxis("Mouse X") * lookSpeed;
    pitch_ = engine::math::Clamp(pitch_ - input->GetAxis("Mouse Y") * lookSpeed, -88, 88);
  }
  t->SetEulerAngles({pitch_, yaw_, 0});
  float up = (input->GetKey("e") ? 1.0f : 0.0f) - (input->GetKey("q") ? 1.0f : 0.0f);
  float speed = flySpeed * (input->GetKey("left shift") ? 3.0f : 1.0f);
  engine::Vec3 move =
      t->forward() * input->GetAxis("Vertical") + t->right() * input->GetAxis("Horizontal") + engine::Vec3(0, up, 0);
  t->SetPosition(t->position() + move * speed * dt);
}

}  // namespace velorin::app
