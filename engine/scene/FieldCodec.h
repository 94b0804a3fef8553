#pragma once
// Authored values as JSON, kind by kind (the forms are listed in
// docs/scene-format.md). Reading reports every fault it finds and leaves the
// default in place of a bad value; references are collected, not resolved,
// because their targets may come later in the file.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Fault.h"
#include "engine/scene/JsonText.h"

namespace engine {

// A reference read from a file, waiting for its target.
struct PendingRef {
  void* handle = nullptr;  // the Handle inside the component being filled
  const ValueType* type = nullptr;
  std::int64_t id = 0;
  int object = -1;    // the object whose component holds the field
  std::string where;  // "Marker.target", "Door.hinges[2]"
  // Set once the id is resolved: the target object, and the component on it
  // (-1 for the object itself or its transform).
  int targetObject = -1;
  int targetComponent = -1;
};

struct ReadContext {
  const TypeRegistry& types;
  FaultList& faults;
  std::string objectPath;
  int object = -1;
  std::vector<PendingRef>& refs;
  std::vector<std::string>& termKeys;
  std::string assetsDir;  // empty: referenced templates are not looked for on disk
};

// Fills `value`, a value of `type`, from `json`. Faults name the object path
// and `where` (the field).
void ReadValue(const ValueType& type, const Json& json, void* value, const std::string& where, ReadContext& ctx,
               int depth = 0);

struct WriteContext {
  const TypeRegistry& types;
  // The id a reference is written as; 0 writes null.
  std::function<std::int64_t(const ValueType& type, Tracked* target)> idOf;
  FaultList& warnings;
  std::string objectPath;
};

Json WriteValue(const ValueType& type, const void* value, const std::string& where, WriteContext& ctx);

// Calls `fn` with the type and target of every reference inside `value`.
void ForEachRef(const TypeRegistry& types, const ValueType& type, const void* value,
                const std::function<void(const ValueType&, Tracked*)>& fn);

// The closest of `candidates` to a misspelt `name`, or "" when none is close.
std::string ClosestName(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace engine
