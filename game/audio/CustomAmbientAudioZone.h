#pragma once
// An extra volume of an ambient area, on a child object of the area; the
// area fills in `main` when the scene starts.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class CustomAmbientAudio;

class CustomAmbientAudioZone : public engine::Component {
 public:
  engine::Handle<CustomAmbientAudio> main;

  // A collider with this tag entered or left this zone's volume.
  void OnZoneEnter(const std::string& tag);
  void OnZoneExit(const std::string& tag);

  const char* typeName() const override { return "CustomAmbientAudioZone"; }
  static void Reflect(engine::TypeBuilder<CustomAmbientAudioZone>&) {}
};

}  // namespace velorin
