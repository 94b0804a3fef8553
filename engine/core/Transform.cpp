/*
 * Computes world poses from chains of local ones and keeps parent and child lists in step. No
 * world value is stored: reads climb through parent_ each time, and the world setters convert to
 * local values first. Pose changes end in Touch, which advances the counters that tell others
 * something moved. SetParent also carries the scene and the active state to the subtree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace engine {

// Only unlinks both sides. SetParent calls Touch once the new pose is set.
void Transform::Detach() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // IsChildOf is true for the object itself, so this refuses self-parenting too. A cycle would
  // make every walk up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    LogError("cannot parent '" + gameObject()->name() + "' under its own child '" + parent->gameObject()->name() + "'");
    return;
  }
  // The world pose is read before Detach, because afterwards it would be computed without the old
  // parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  Detach();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (keepWorld) {
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
    localRotation_ = parent ? glm::normalize(glm::inverse(parent->rotation()) * wr) : wr;
    // Dividing by the parent's scale undoes it: world scale 4 under a parent of 2 gives local 2.
    // An axis where the parent has 0 cannot be divided, so the world scale is kept as the local
    // one.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  Touch();
  // The subtree joins the parent's scene and follows its active state.
  GameObject* g = gameObject();
  // An object that becomes a root stays in the scene it was in.
  int scene = parent ? parent->gameObject()->sceneHandle_ : g->sceneHandle_;
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()->sceneHandle_ = scene;
    for (Transform* c : t->children_) stack.push_back(c);
  }
  g->RefreshActive(parent ? parent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[std::size_t(index)];
}

// Each pass takes one part of the path and steps down to the first child of that name, so "a/b"
// finds a, then b below it. A part without a match ends the search with null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  const auto before = std::find(s.begin(), s.end(), this) - s.begin();
  // The index counts places in the list without this object: moving A to 2 in A, B, C gives B, C,
  // A. Values outside the range are clamped to the first or last place.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, int(s.size()));
  s.insert(s.begin() + index, this);
  // Drawing and pointer order follow the sibling order.
  if (interface_ && before != index) ++interfaceEpoch_;
}

void Transform::SetAsLastSibling() {
  // Relies on the clamp in SetSiblingIndex to land at the end.
  SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Normalising keeps rounding errors from building up over repeated turns.
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Touch();
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Scales are multiplied axis by axis without regard to rotation. Under a parent of (2, 1, 1), a
// child of scale 1 turned 90 degrees about z still reports (2, 1, 1), although its own y axis is
// the stretched one.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(const Quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

// The order does not matter, since each conversion depends only on the parent.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 d = worldPoint - position();
  // A target at the object's own position gives no direction, so the rotation stays. The limit is
  // on the squared length, which makes it a distance of 1e-6.
  if (glm::length2(d) < 1e-12f) return;
  SetRotation(math::LookRotation(d, worldUp));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  // A local delta is turned but not scaled, so a length of 1 moves one world unit whatever the
  // scale.
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  Quat r = math::Euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

// Scales, rotates, then moves, and passes the result up the chain. With scale 2 and position 3 on
// an axis and no rotation, local 1 becomes 5.
Vec3 Transform::TransformPoint(const Vec3& local) const {
  Vec3 p = localRotation_ * (local * localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost parent first: 5 becomes (5 - 3) / 2 = 1. An axis
// with scale 0 has no inverse and yields 0.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = glm::inverse(localRotation_) * (p - localPosition_);
  return Vec3(localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
              localScale_.z != 0 ? p.z / localScale_.z : 0);
}

// Leaves out the position, so it suits offsets rather than points.
Vec3 Transform::TransformVector(const Vec3& local) const {
  Vec3 v = localRotation_ * (local * localScale_);
  return parent_ ? parent_->TransformVector(v) : v;
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

// Summing over the chain lets a parent's move show in its children without Touch visiting them:
// versions 3, 1 and 0 give 4, and a move of the parent makes it 5.
unsigned Transform::changeCount() const {
  unsigned v = 0;
  for (const Transform* t = this; t; t = t->parent_) v += t->version_;
  return v;
}

}  // namespace engine
