/*
 * Turns a camera's transform and lens values into matrices and maps between screen pixels and
 * world points. Both mappings build the same left-handed view and projection over the same
 * viewport rectangle, so one reverses the other. The two static lookups search the engine's
 * cameras anew on each call and cache nothing.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

Camera* Camera::main() {
  if (!Engine::instance) return nullptr;
  for (Camera* c : Engine::instance->FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::Active(Engine& engine) {
  Camera* best = nullptr;
  for (Camera* c : engine.FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && (!best || c->depth >= best->depth)) best = c;
  return best;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  Vec3 eye = t->position();
  return glm::lookAtLH(eye, eye + t->forward(), t->up());
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps far beyond near, or the projection would divide by a zero depth range: near 0.1 with far
  // 0.05 gives far 0.1001.
  float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(math::Clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspectRatio, 1e-4f),
                               nearPlane, farPlane);
}

float Camera::aspect() const {
  const Screen& s = engine().screen();
  float w = float(s.width) * rect.width, h = float(s.height) * rect.height;
  return h > 0 ? w / h : 1.0f;
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
  const Screen& s = engine().screen();
  float vx = float(s.width) * rect.x, vy = float(s.height) * rect.y;
  float vw = std::max(1.0f, float(s.width) * rect.width), vh = std::max(1.0f, float(s.height) * rect.height);
  float ndcX = (pixel.x - vx) / vw * 2 - 1;
  // Pixel y grows downward and clip y upward, so the viewport's top edge gives 1 and its bottom
  // edge -1.
  float ndcY = 1 - (pixel.y - vy) / vh * 2;
  Mat4 inv = glm::inverse(projectionMatrix(vw / vh) * worldToCameraMatrix());
  // Depth -1 is the near plane in this projection, so the ray starts there and not at the eye.
  Vec4 a = inv * Vec4(ndcX, ndcY, -1, 1), b = inv * Vec4(ndcX, ndcY, 1, 1);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  return {pa, math::Normalized(pb - pa)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Screen& s = engine().screen();
  float vx = float(s.width) * rect.x, vy = float(s.height) * rect.y;
  float vw = std::max(1.0f, float(s.width) * rect.width), vh = std::max(1.0f, float(s.height) * rect.height);
  Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
  Vec4 clip = projectionMatrix(vw / vh) * view;
  // Keeps the sign of w, so points behind the camera come out mirrored; callers must test z.
  float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {vx + (clip.x / w * 0.5f + 0.5f) * vw, vy + (0.5f - clip.y / w * 0.5f) * vh, view.z};
}

}  // namespace engine
