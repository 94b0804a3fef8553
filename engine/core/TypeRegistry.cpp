/*
 * Holds the descriptions of component, record and enum types and finds them by C++ type,
 * components also by name. The Add methods move each description into an owning vector, and maps
 * keep raw pointers to it. A component name or a type already taken is refused, while trouble
 * inside the fields or enum members is reported and the type still registered. Problems adds the
 * checks that need the whole registry, so call it once registration is done.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <set>

#include "engine/core/Log.h"

namespace engine {

// Without a default case, the compiler can warn when a new kind has no name here.
const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "string";
    case ValueKind::TermKey: return "term key";
    case ValueKind::Enum: return "enum";
    case ValueKind::Vec2: return "Vec2";
    case ValueKind::Vec3: return "Vec3";
    case ValueKind::Quat: return "rotation";
    case ValueKind::Color: return "colour";
    case ValueKind::Curve: return "curve";
    case ValueKind::LayerMask: return "layer mask";
    case ValueKind::Template: return "template";
    case ValueKind::List: return "list";
    case ValueKind::Record: return "record";
    case ValueKind::ObjectRef: return "object reference";
    case ValueKind::TransformRef: return "transform reference";
    case ValueKind::ComponentRef: return "component reference";
  }
  return "?";
}

// The pointer refers to the element inside fields and lasts only as long as that does. If a name
// was declared twice, the first one is found.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

std::string TypeInfo::FieldNames() const {
  std::string out;
  for (const FieldInfo& f : fields) out += (out.empty() ? "" : ", ") + f.name;
  return out.empty() ? "none" : out;
}

// Members may share a value; the first one listed gives the name.
const std::string* EnumInfo::NameOf(std::int64_t value) const {
  for (auto& [n, v] : members)
    if (v == value) return &n;
  return nullptr;
}

// On a miss, out keeps what it held before.
bool EnumInfo::ValueOf(std::string_view memberName, std::int64_t& out) const {
  for (auto& [n, v] : members)
    if (n == memberName) {
      out = v;
      return true;
    }
  return false;
}

std::string EnumInfo::MemberNames() const {
  std::string out;
  for (auto& m : members) out += (out.empty() ? "" : ", ") + m.first;
  return out;
}

// Logged at once and also kept, so that Problems can return it later.
void TypeRegistry::Problem(std::string text) {
  Log::Error("TypeRegistry", text);
  problems_.push_back(std::move(text));
}

void TypeRegistry::CheckFields(const TypeInfo& info) {
  std::set<std::string> seen;
  for (const FieldInfo& f : info.fields) {
    if (f.name.empty()) Problem(info.name + " has a field without a name");
    if (!seen.insert(f.name).second) Problem(info.name + " declares the field '" + f.name + "' twice");
    // Compares the prototype's field with the declared default, so the two cannot drift apart
    // unnoticed. Fields without a declared default are skipped. Equal looks records up, so a
    // record type must be registered before a type that declares a default of it.
    if (f.declaredDefault && !Equal(*f.type, f.In(info.prototype), f.declaredDefault.get()))
      Problem(info.name + "." + f.name + ": the declared default is not what a new " + info.name + " holds");
  }
}

void TypeRegistry::AddComponentType(std::unique_ptr<TypeInfo> info) {
  // Each early return drops info and leaves the registry as it was, apart from the recorded
  // problem.
  if (info->name.empty()) return Problem("a component type was registered without a name");
  if (componentsByName_.count(info->name)) return Problem("the component name '" + info->name + "' is taken");
  if (componentsByType_.count(info->type))
    return Problem("the class of '" + info->name + "' is already registered as '" +
                   componentsByType_.at(info->type)->name + "'");
  CheckFields(*info);
  // Taken before the move, which leaves info null. The object itself stays where it is when
  // components_ grows, so the pointers in the maps remain valid.
  TypeInfo* raw = info.get();
  components_.push_back(std::move(info));
  componentsByName_[raw->name] = raw;
  componentsByType_[raw->type] = raw;
}

void TypeRegistry::AddRecordType(std::unique_ptr<TypeInfo> info) {
  if (recordsByType_.count(info->type)) return Problem("the record '" + info->name + "' is registered twice");
  CheckFields(*info);
  TypeInfo* raw = info.get();
  records_.push_back(std::move(info));
  recordsByType_[raw->type] = raw;
}

void TypeRegistry::AddEnum(std::unique_ptr<EnumInfo> info) {
  if (enumsByType_.count(info->type)) return Problem("the enum '" + info->name + "' is registered twice");
  // Bad member names are reported one by one but do not stop the registration.
  std::set<std::string> names;
  for (auto& m : info->members)
    if (m.first.empty() || !names.insert(m.first).second)
      Problem("the enum '" + info->name + "' has an empty or repeated member name '" + m.first + "'");
  EnumInfo* raw = info.get();
  enums_.push_back(std::move(info));
  enumsByType_[raw->type] = raw;
}

const TypeInfo* TypeRegistry::FindComponent(std::string_view name) const {
  auto it = componentsByName_.find(name);
  return it == componentsByName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindComponent(std::type_index type) const {
  auto it = componentsByType_.find(type);
  return it == componentsByType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindRecord(std::type_index type) const {
  auto it = recordsByType_.find(type);
  return it == recordsByType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enumsByType_.find(type);
  return it == enumsByType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
  std::vector<std::string> out;
  for (auto& [n, _] : componentsByName_) out.push_back(n);
  return out;
}

// Prefers the registered name and falls back to the readable C++ name, so messages can also name
// types that were never registered.
std::string TypeRegistry::DisplayName(std::type_index type) const {
  if (auto* c = FindComponent(type)) return c->name;
  if (auto* r = FindRecord(type)) return r->name;
  if (auto* e = FindEnum(type)) return e->name;
  int status = 0;
  // The result is allocated with malloc, or null on failure. It is copied into out before the
  // free, and free accepts null.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return out;
}

// Works inwards through nested lists: a list of fixed arrays of three floats reads "list of array
// of 3 float".
std::string TypeRegistry::Describe(const ValueType& type) const {
  switch (type.kind) {
    case ValueKind::Enum: return "enum " + DisplayName(type.type);
    case ValueKind::Record: return "record " + DisplayName(type.type);
    case ValueKind::List:
      return (type.fixedSize ? "array of " + std::to_string(type.fixedCount) + " " : std::string("list of ")) +
             Describe(*type.element);
    case ValueKind::ComponentRef: return "reference to a " + DisplayName(type.type);
    default: return ValueKindName(type.kind);
  }
}

// Lists match when their counts and all elements do, records when each registered field does, and
// other kinds through their own equals function. An unregistered record or a kind without equals
// counts as different, even when compared with itself.
bool TypeRegistry::Equal(const ValueType& type, const void* a, const void* b) const {
  if (type.kind == ValueKind::List) {
    std::size_t n = type.count(a);
    if (n != type.count(b)) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (!Equal(*type.element, type.at(const_cast<void*>(a), i), type.at(const_cast<void*>(b), i))) return false;
    return true;
  }
  if (type.kind == ValueKind::Record) {
    const TypeInfo* r = FindRecord(type.type);
    if (!r) return false;
    for (const FieldInfo& f : r->fields)
      if (!Equal(*f.type, f.In(const_cast<void*>(a)), f.In(const_cast<void*>(b)))) return false;
    return true;
  }
  return type.equals && type.equals(a, b);
}

void TypeRegistry::CheckUsedTypes(const ValueType& type, const std::string& where,
                                  std::vector<std::string>& out) const {
  // Looks through any depth of lists to the element type. It does not go into a record's fields,
  // because Problems visits the registered records itself.
  if (type.kind == ValueKind::List) return CheckUsedTypes(*type.element, where, out);
  if (type.kind == ValueKind::Enum && !FindEnum(type.type))
    out.push_back(where + ": the enum " + DisplayName(type.type) + " is not registered");
  if (type.kind == ValueKind::Record && !FindRecord(type.type))
    out.push_back(where + ": the record " + DisplayName(type.type) + " is not registered");
}

// Missing enums and records are looked for on each call rather than at registration, so a field
// may use a type that is registered later. The findings go into a copy, so repeated calls do not
// pile them up in problems_.
std::vector<std::string> TypeRegistry::Problems() const {
  std::vector<std::string> out = problems_;
  for (auto* list : {&components_, &records_})
    for (auto& t : *list)
      for (const FieldInfo& f : t->fields) CheckUsedTypes(*f.type, t->name + "." + f.name, out);
  return out;
}

}  // namespace engine
