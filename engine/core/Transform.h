#pragma once
// Position, rotation and scale with a parent. Every game object has exactly
// one, as its first component. World values are computed from the chain of
// parents on demand.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
 public:
  const char* typeName() const override { return "Transform"; }

  Transform* parent() const { return parent_; }
  // keepWorld: keep the world pose (true) or keep the local values (false).
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& childName) const;  // direct child, or a "a/b/c" path
  Transform* root();
  bool IsChildOf(const Transform* other) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * math::Forward(); }
  Vec3 right() const { return rotation() * math::Right(); }
  Vec3 up() const { return rotation() * math::Up(); }
  void SetForward(const Vec3& f) { SetRotation(math::LookRotation(f)); }

  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::Up());
  void LookAt(const Transform& target, const Vec3& worldUp = math::Up()) { LookAt(target.position(), worldUp); }
  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
  Vec3 TransformVector(const Vec3& local) const;

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  // Bumped whenever this transform or one of its parents moves, so that
  // physics and rendering can tell a moved object without comparing poses.
  unsigned changeCount() const;
  // Bumped whenever any transform anywhere changes, so physics queries can
  // tell in O(1) that nothing moved since they last synchronised.
  static unsigned changeEpoch() { return epoch_; }
  // Marks the transform as part of the interface: its changes (poses,
  // parent, sibling order) then also bump interfaceEpoch(), which the
  // interface reads instead of changeEpoch() so moving world objects do not
  // count.
  void MarkInterface() { interface_ = true; }
  static unsigned interfaceEpoch() { return interfaceEpoch_; }

 private:
  friend class GameObject;
  friend class Engine;
  void Detach();
  void Touch() {
    ++version_;
    ++epoch_;
    if (interface_) ++interfaceEpoch_;
  }

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  unsigned version_ = 0;
  bool interface_ = false;
  inline static unsigned epoch_ = 0;
  inline static unsigned interfaceEpoch_ = 0;
};

}  // namespace engine
