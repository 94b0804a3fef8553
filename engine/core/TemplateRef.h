#pragma once
// A reference to an object template (a file under the assets folder, such as
// "templates/Piedra.json"), instantiated at run time by the scene module.

#include <string>

namespace engine {

struct TemplateRef {
  std::string path;  // relative to the assets folder

  TemplateRef() = default;
  TemplateRef(std::string p) : path(std::move(p)) {}  // NOLINT: implicit, as a path literal reads naturally
  TemplateRef(const char* p) : path(p ? p : "") {}    // NOLINT

  bool empty() const { return path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

}  // namespace engine
