#pragma once
// The greybox yard's camera: circles the yard on its own, and once a key or
// the mouse is used, flies with the keyboard axes (W A S D or the arrows,
// Q and E down and up) and looks around with the mouse while the right
// button is held.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velorin::app {

class YardCamera final : public engine::Component {
 public:
  const char* typeName() const override { return "YardCamera"; }

  engine::Vec3 orbitCenter{0, 0, 0};
  float orbitRadius = 26.0f;
  float orbitHeight = 7.0f;
  float orbitPeriod = 80.0f;  // seconds a turn
  float flySpeed = 6.0f;
  float lookSpeed = 3.5f;  // degrees per unit of mouse axis

  void Update() override;

 private:
  bool flying_ = false;
  float yaw_ = 0, pitch_ = 0;
};

}  // namespace velorin::app
