#pragma once
// Handles: references to objects and components that read as empty once the
// target is destroyed. Every engine object owns a shared life token; a handle
// keeps only a weak reference to it, so nothing dangles across frames.

#include <memory>
#include <type_traits>

namespace engine {

class Tracked;

// Shared between a tracked object and every handle to it.
struct LifeToken {
  Tracked* target = nullptr;  // cleared when the object is destroyed
};

// Base of everything a handle can refer to (game objects and components).
class Tracked {
 public:
  Tracked() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { token_->target = nullptr; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT: implicit on purpose, as a reference would be
    if (target) {
      token_ = static_cast<const Tracked*>(target)->lifeToken();
      ptr_ = target;
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  // The target, or nullptr once it has been destroyed.
  T* get() const {
    auto t = token_.lock();
    return (t && t->target) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool valid() const { return get() != nullptr; }
  void reset() {
    token_.reset();
    ptr_ = nullptr;
  }

  template <typename U>
  bool operator==(const Handle<U>& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  // The cast form: a handle to U when the target is a U, else empty.
  template <typename U>
  Handle<U> As() const { return Handle<U>(dynamic_cast<U*>(get())); }

 private:
  std::weak_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace engine
