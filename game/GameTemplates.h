#pragma once
// Object templates the game needs. Most are named by a component field (the
// slingshot's stone, the paint gun's ball) and are checked with the file that
// holds the field; this list makes --check-assets insist on them even before
// every such component exists, and gives code that instantiates by path its names.

#include <array>

namespace velorin {

inline constexpr const char* kPiedraTemplate = "templates/Piedra.json";                // slingshot stone
inline constexpr const char* kBolaPinturaTemplate = "templates/BolaPintura.json";      // paint ball
inline constexpr const char* kManchaPinturaTemplate = "templates/ManchaPintura.json";  // paint stain
inline constexpr const char* kPlayerTemplate = "templates/Player.json";
inline constexpr const char* kRodTemplate = "templates/Rod.json";

inline constexpr std::array<const char*, 5> kGameTemplates = {kPiedraTemplate, kBolaPinturaTemplate,
                                                              kManchaPinturaTemplate, kPlayerTemplate, kRodTemplate};

}  // namespace velorin
