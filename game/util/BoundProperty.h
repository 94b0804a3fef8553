#pragma once
// A value with a listener list: every write calls the listeners with the
// new value, also when it did not change.

#include <string>

#include "engine/core/Signal.h"

namespace velorin {

template <typename T>
class BoundProperty : public engine::Signal<T> {
 public:
  BoundProperty() = default;
  explicit BoundProperty(T value) : PropertyValue(std::move(value)) {}

  const T& Value() const { return PropertyValue; }
  void SetValue(T value) {
    PropertyValue = std::move(value);
    this->Invoke(PropertyValue);
  }
  void SetValueWithoutCallbacks(T value) { PropertyValue = std::move(value); }
  operator T() const { return PropertyValue; }  // NOLINT: reads as its value

  T PropertyValue{};
};

using BoundBool = BoundProperty<bool>;
using BoundFloat = BoundProperty<float>;
using BoundInt = BoundProperty<int>;
using BoundString = BoundProperty<std::string>;

}  // namespace velorin
