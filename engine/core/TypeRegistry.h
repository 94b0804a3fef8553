#pragma once
// The component registry: every authored type declares its fields once, and
// the scene loader and writer fill and save them by name.
//
//   class Mover : public engine::Component {
//    public:
//     float speed = 2.0f;
//     engine::Handle<engine::Transform> target;
//     static void Reflect(engine::TypeBuilder<Mover>& t) {
//       t.Field("speed", &Mover::speed, 2.0f)  // the default is checked against a new Mover
//           .Field("target", &Mover::target);
//     }
//   };
//   void RegisterMyModuleTypes(engine::TypeRegistry& types) {
//     types.RegisterComponent<Mover>("Mover");
//   }
//
// A field's kind follows from its C++ type:
//   bool, int, float, std::string, TermKey, a registered enum (by member
//   name), Vec2, Vec3, Quat, Color, a curve (AnimationCurve, CurveData: any
//   type with keys() and SetKeys(std::vector<Keyframe>)), LayerMask (std::uint32_t, by layer names), TemplateRef,
//   std::vector<X> and std::array<X, N> of any of these, a registered record
//   (a plain struct with its own Reflect), and references within the same
//   file: Handle<GameObject>, Handle<Transform>, Handle<AnyComponent>.
// A derived class lists its base's fields with t.Base<BaseClass>().
//
// The registry lives in core so that every module can register without
// depending on the loader. It holds only descriptions; it has no game state.

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/CurveData.h"
#include "engine/core/Handle.h"
#include "engine/core/Keyframe.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TermKey.h"

namespace engine {

enum class ValueKind {
  Bool,
  Int,
  Float,
  String,
  TermKey,
  Enum,
  Vec2,
  Vec3,
  Quat,
  Color,
  Curve,
  LayerMask,
  Template,
  List,
  Record,
  ObjectRef,
  TransformRef,
  ComponentRef,
};

const char* ValueKindName(ValueKind kind);

// How to reach, change and compare a value of one C++ type without knowing
// the type. One per C++ type, made on first use (see ValueTypeOf).
struct ValueType {
  ValueType(ValueKind k, std::type_index t) : kind(k), type(t) {}

  ValueKind kind;
  std::type_index type;
  // Every kind but List and Record (those compare element by element).
  bool (*equals)(const void* a, const void* b) = nullptr;
  // Enum: the value as an integer.
  std::int64_t (*getEnum)(const void* value) = nullptr;
  void (*setEnum)(void* value, std::int64_t v) = nullptr;
  // Curve: the keys of the value.
  const std::vector<Keyframe>& (*getKeys)(const void* value) = nullptr;
  void (*setKeys)(void* value, std::vector<Keyframe> keys) = nullptr;
  // List: a std::vector (resizable) or a std::array (fixedCount elements).
  const ValueType* element = nullptr;
  bool fixedSize = false;
  std::size_t fixedCount = 0;
  std::size_t (*count)(const void* list) = nullptr;
  void (*resize)(void* list, std::size_t n) = nullptr;  // vectors only
  void* (*at)(void* list, std::size_t i) = nullptr;
  // References: the handle's target. setRef takes a target of the right type
  // (an object, a transform or a component) or nullptr.
  Tracked* (*getRef)(const void* handle) = nullptr;
  void (*setRef)(void* handle, Tracked* target) = nullptr;
  // ComponentRef: whether a component can be the target.
  bool (*accepts)(const Component* c) = nullptr;
};

template <class T>
const ValueType& ValueTypeOf();

// One authored field of a component or record.
struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // From the owner (see TypeInfo::Owner) to the member.
  std::function<void*(void*)> address;
  // The default the registration declared, a value of the member's type; or null.
  std::shared_ptr<const void> declaredDefault;

  void* In(void* owner) const { return address(owner); }
};

// A registered component or record type.
struct TypeInfo {
  enum class Category { Component, Record };

  TypeInfo(Category c, std::string n, std::type_index t) : category(c), name(std::move(n)), type(t) {}

  Category category;
  std::string name;
  std::type_index type;
  std::vector<FieldInfo> fields;
  // Components only: makes a new, detached instance.
  std::function<std::unique_ptr<Component>()> create;
  // A new instance, to tell which values differ from the defaults.
  std::shared_ptr<void> prototypeHolder;
  void* prototype = nullptr;  // as an owner

  const FieldInfo* FindField(std::string_view fieldName) const;
  std::string FieldNames() const;  // "a, b, c" for messages
  // The owner pointer fields take: the component as a Component*, or the record itself.
  static void* Owner(Component* c) { return static_cast<void*>(c); }
  static void* Owner(void* record) { return record; }
};

struct EnumInfo {
  EnumInfo(std::string n, std::type_index t) : name(std::move(n)), type(t) {}

  std::string name;
  std::type_index type;
  std::vector<std::pair<std::string, std::int64_t>> members;

  const std::string* NameOf(std::int64_t value) const;
  bool ValueOf(std::string_view memberName, std::int64_t& out) const;
  std::string MemberNames() const;  // "A, B, C" for messages
};

// Collects the fields of T while its Reflect runs.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(std::vector<FieldInfo>& fields, std::function<T*(void*)> fromOwner)
      : fields_(&fields), fromOwner_(std::move(fromOwner)) {}

  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
    static_assert(!std::is_function_v<M>, "a member function cannot be a field");
    FieldInfo f;
    f.name = std::move(name);
    f.type = &ValueTypeOf<M>();
    f.address = [from = fromOwner_, member](void* owner) -> void* {
      C* c = from(owner);
      return &(c->*member);
    };
    fields_->push_back(std::move(f));
    return *this;
  }

  // The same, with the default a new instance must hold (checked at registration).
  template <class M, class C, class D>
  TypeBuilder& Field(std::string name, M C::*member, D&& defaultValue) {
    Field(std::move(name), member);
    fields_->back().declaredDefault = std::make_shared<const M>(M(std::forward<D>(defaultValue)));
    return *this;
  }

  // Lists the fields of a base class (its own static Reflect) first.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
    TypeBuilder<B> base(*fields_, [from = fromOwner_](void* owner) -> B* { return from(owner); });
    B::Reflect(base);
    return *this;
  }

 private:
  std::vector<FieldInfo>* fields_;
  std::function<T*(void*)> fromOwner_;
};

// For a registration of a type without fields: RegisterComponent<T>("T", engine::NoFields).
inline constexpr auto NoFields = [](auto&) {};

// A type authored as a float curve: it hands out and takes its keys.
template <class T>
concept KeyframeCurve = requires(T& curve, const T& constCurve, std::vector<Keyframe> keys) {
  { constCurve.keys() } -> std::convertible_to<const std::vector<Keyframe>&>;
  curve.SetKeys(std::move(keys));
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& b) {
  T::Reflect(b);
};

class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // A component type, made by the loader by its name. Its fields come from
  // T::Reflect(TypeBuilder<T>&), or from the given function.
  template <class T>
  void RegisterComponent(std::string name) {
    static_assert(Reflectable<T>, "give the component a static Reflect(engine::TypeBuilder<T>&), or pass its fields");
    RegisterComponent<T>(std::move(name), [](TypeBuilder<T>& b) { T::Reflect(b); });
  }
  template <class T, class F>
  void RegisterComponent(std::string name, F&& reflect) {
    static_assert(std::is_base_of_v<Component, T>, "a component type derives from engine::Component");
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "the loader must be able to make a T with T()");
    auto info = std::make_unique<TypeInfo>(TypeInfo::Category::Component, std::move(name), typeid(T));
    TypeBuilder<T> b(info->fields, [](void* owner) { return static_cast<T*>(static_cast<Component*>(owner)); });
    reflect(b);
    info->create = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
    Component* proto = new T();
    info->prototypeHolder = std::shared_ptr<void>(proto, [](void* p) { delete static_cast<Component*>(p); });
    info->prototype = TypeInfo::Owner(proto);
    AddComponentType(std::move(info));
  }

  // A plain struct used as a field (alone or in lists), with its own fields.
  template <class T>
  void RegisterRecord(std::string name) {
    static_assert(Reflectable<T>, "give the record a static Reflect(engine::TypeBuilder<T>&), or pass its fields");
    RegisterRecord<T>(std::move(name), [](TypeBuilder<T>& b) { T::Reflect(b); });
  }
  template <class T, class F>
  void RegisterRecord(std::string name, F&& reflect) {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "a record must be default-constructible and copyable");
    auto info = std::make_unique<TypeInfo>(TypeInfo::Category::Record, std::move(name), typeid(T));
    TypeBuilder<T> b(info->fields, [](void* owner) { return static_cast<T*>(owner); });
    reflect(b);
    T* proto = new T();
    info->prototypeHolder = std::shared_ptr<void>(proto, [](void* p) { delete static_cast<T*>(p); });
    info->prototype = TypeInfo::Owner(static_cast<void*>(proto));
    AddRecordType(std::move(info));
  }

  // An enumeration, authored by member name.
  template <class E>
  void RegisterEnum(std::string name, std::initializer_list<std::pair<std::string_view, E>> members) {
    static_assert(std::is_enum_v<E>);
    auto info = std::make_unique<EnumInfo>(std::move(name), typeid(E));
    for (auto& [n, v] : members) info->members.emplace_back(std::string(n), std::int64_t(v));
    AddEnum(std::move(info));
  }

  const TypeInfo* FindComponent(std::string_view name) const;
  const TypeInfo* FindComponent(std::type_index type) const;
  const TypeInfo* FindRecord(std::type_index type) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  // The registered type of a live component (its exact class), or nullptr.
  const TypeInfo* TypeOf(const Component& c) const { return FindComponent(std::type_index(typeid(c))); }
  const std::vector<std::unique_ptr<TypeInfo>>& componentTypes() const { return components_; }
  std::vector<std::string> ComponentNames() const;

  // "Mover", "list of Vec3", "reference to a Collider": for messages.
  std::string Describe(const ValueType& type) const;
  // The registered name of a type, else its C++ name.
  std::string DisplayName(std::type_index type) const;

  // Whether two values of one type are equal (lists and records field by field).
  bool Equal(const ValueType& type, const void* a, const void* b) const;

  // Faults in the registrations: duplicate names, declared defaults that a
  // new instance does not hold, enums and records that a field uses but that
  // were never registered. Empty when everything is in order.
  std::vector<std::string> Problems() const;

 private:
  void AddComponentType(std::unique_ptr<TypeInfo> info);
  void AddRecordType(std::unique_ptr<TypeInfo> info);
  void AddEnum(std::unique_ptr<EnumInfo> info);
  void CheckFields(const TypeInfo& info);
  void Problem(std::string text);
  void CheckUsedTypes(const ValueType& type, const std::string& where, std::vector<std::string>& out) const;

  std::vector<std::unique_ptr<TypeInfo>> components_;
  std::vector<std::unique_ptr<TypeInfo>> records_;
  std::vector<std::unique_ptr<EnumInfo>> enums_;
  std::map<std::string, TypeInfo*, std::less<>> componentsByName_;
  std::unordered_map<std::type_index, TypeInfo*> componentsByType_;
  std::unordered_map<std::type_index, TypeInfo*> recordsByType_;
  std::unordered_map<std::type_index, EnumInfo*> enumsByType_;
  std::vector<std::string> problems_;
};

// ---------------------------------------------------------------------------
// How each C++ type maps to a kind.

namespace detail {
template <class>
struct HandleTraits : std::false_type {};
template <class T>
struct HandleTraits<Handle<T>> : std::true_type {
  using Target = T;
};
template <class>
struct VectorTraits : std::false_type {};
template <class T, class A>
struct VectorTraits<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class>
struct ArrayTraits : std::false_type {};
template <class T, std::size_t N>
struct ArrayTraits<std::array<T, N>> : std::true_type {
  using Element = T;
  static constexpr std::size_t kCount = N;
};
template <class>
inline constexpr bool kUnsupported = false;

inline bool SameKeys(const std::vector<Keyframe>& a, const std::vector<Keyframe>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].time != b[i].time || a[i].value != b[i].value || a[i].inTangent != b[i].inTangent ||
        a[i].outTangent != b[i].outTangent)
      return false;
  return true;
}

template <class T>
bool EqualValues(const void* a, const void* b) {
  return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}

template <class T>
ValueType PlainValueType(ValueKind kind) {
  ValueType v(kind, typeid(T));
  v.equals = &EqualValues<T>;
  return v;
}

template <class T>
ValueType MakeValueType() {
  if constexpr (std::is_same_v<T, bool>) {
    return PlainValueType<T>(ValueKind::Bool);
  } else if constexpr (std::is_same_v<T, int>) {
    return PlainValueType<T>(ValueKind::Int);
  } else if constexpr (std::is_same_v<T, float>) {
    return PlainValueType<T>(ValueKind::Float);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return PlainValueType<T>(ValueKind::String);
  } else if constexpr (std::is_same_v<T, TermKey>) {
    return PlainValueType<T>(ValueKind::TermKey);
  } else if constexpr (std::is_same_v<T, LayerMask>) {
    return PlainValueType<T>(ValueKind::LayerMask);
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return PlainValueType<T>(ValueKind::Vec2);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return PlainValueType<T>(ValueKind::Vec3);
  } else if constexpr (std::is_same_v<T, Quat>) {
    return PlainValueType<T>(ValueKind::Quat);
  } else if constexpr (std::is_same_v<T, Color>) {
    return PlainValueType<T>(ValueKind::Color);
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    return PlainValueType<T>(ValueKind::Template);
  } else if constexpr (KeyframeCurve<T>) {
    ValueType v(ValueKind::Curve, typeid(T));
    v.getKeys = [](const void* p) -> const std::vector<Keyframe>& { return static_cast<const T*>(p)->keys(); };
    v.setKeys = [](void* p, std::vector<Keyframe> keys) { static_cast<T*>(p)->SetKeys(std::move(keys)); };
    v.equals = [](const void* a, const void* b) {
      return SameKeys(static_cast<const T*>(a)->keys(), static_cast<const T*>(b)->keys());
    };
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    ValueType v = PlainValueType<T>(ValueKind::Enum);
    v.getEnum = [](const void* p) { return std::int64_t(*static_cast<const T*>(p)); };
    v.setEnum = [](void* p, std::int64_t x) { *static_cast<T*>(p) = T(x); };
    return v;
  } else if constexpr (HandleTraits<T>::value) {
    using U = typename HandleTraits<T>::Target;
    static_assert(std::is_same_v<U, GameObject> || std::is_base_of_v<Component, U>,
                  "a reference targets a GameObject, a Transform or a component");
    ValueKind kind = std::is_same_v<U, GameObject>  ? ValueKind::ObjectRef
                     : std::is_same_v<U, Transform> ? ValueKind::TransformRef
                                                    : ValueKind::ComponentRef;
    ValueType v(kind, typeid(U));
    v.getRef = [](const void* p) -> Tracked* { return static_cast<const T*>(p)->get(); };
    v.setRef = [](void* p, Tracked* t) { *static_cast<T*>(p) = T(dynamic_cast<U*>(t)); };
    v.equals = [](const void* a, const void* b) {
      return static_cast<const T*>(a)->get() == static_cast<const T*>(b)->get();
    };
    if constexpr (std::is_base_of_v<Component, U>)
      v.accepts = [](const Component* c) { return dynamic_cast<const U*>(c) != nullptr; };
    return v;
  } else if constexpr (VectorTraits<T>::value) {
    using E = typename VectorTraits<T>::Element;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> cannot be authored; use std::vector<int>");
    ValueType v(ValueKind::List, typeid(T));
    v.element = &ValueTypeOf<E>();
    v.count = [](const void* p) { return static_cast<const T*>(p)->size(); };
    v.resize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
    v.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    return v;
  } else if constexpr (ArrayTraits<T>::value) {
    using E = typename ArrayTraits<T>::Element;
    ValueType v(ValueKind::List, typeid(T));
    v.element = &ValueTypeOf<E>();
    v.fixedSize = true;
    v.fixedCount = ArrayTraits<T>::kCount;
    v.count = [](const void*) { return ArrayTraits<T>::kCount; };
    v.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    return v;
  } else if constexpr (std::is_class_v<T>) {
    static_assert(std::is_default_constructible_v<T>, "a record field must be default-constructible");
    return ValueType(ValueKind::Record, typeid(T));
  } else {
    static_assert(kUnsupported<T>,
                  "this member type cannot be authored: use bool, int, float, std::string, an enum, "
                  "Vec2/Vec3/Quat, Color, a curve, TermKey, LayerMask, TemplateRef, a Handle, a list or a record");
  }
}
}  // namespace detail

template <class T>
const ValueType& ValueTypeOf() {
  static const ValueType type = detail::MakeValueType<T>();
  return type;
}

}  // namespace engine
