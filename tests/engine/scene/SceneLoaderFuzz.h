#pragma once
// One fuzz input for the scene loader, as a scene and as a template. Used by
// the bounded fuzz test and by the libFuzzer binary (tests/fuzz).
//
// Beyond not crashing, an input that loads must save to a text that loads
// again to the same text.

#include <string>
#include <string_view>

#include "SceneFixture.h"

namespace engine::testing {

// Empty when the input held up; else what went wrong.
inline std::string FuzzSceneLoaderOnce(const TypeRegistry& types, std::string_view input) {
  const std::string text(input);
  SceneLoader loader(types);
  for (DocumentKind kind : {DocumentKind::Scene, DocumentKind::Template}) {
    CheckResult check = loader.Check("fuzz.json", text, kind);
    if (!check.ok()) {
      for (const Fault& f : check.faults)
        if (f.file != "fuzz.json" || f.path.empty() || f.message.empty()) return "a fault without file, path or text";
      continue;
    }
    Engine engine;
    FaultList faults("fuzz.json");
    auto doc = ParseJson(text, faults);
    if (!doc) return "checked, but does not parse";
    LoadResult loaded = loader.Load(engine, "fuzz.json", *doc, kind, nullptr, nullptr);
    if (!loaded.ok) return "checked, but did not load: " + loaded.faults.front().ToString();
    SceneWriter writer(types);
    auto save = [&](const LoadResult& r) {
      if (kind == DocumentKind::Scene) return writer.WriteScene(r.roots, "fuzz.json", &r.ids).text;
      return r.roots.empty() ? std::string() : writer.WriteTemplate(r.roots[0], "fuzz.json", &r.ids).text;
    };
    const std::string saved = save(loaded);
    FaultList again("saved.json");
    auto savedDoc = ParseJson(saved, again);
    if (!savedDoc) return "the saved text is not JSON";
    LoadResult reloaded = loader.Load(engine, "saved.json", *savedDoc, kind, nullptr, nullptr);
    if (!reloaded.ok) return "the saved text does not load: " + reloaded.faults.front().ToString() + "\n" + saved;
    if (save(reloaded) != saved) return "saving the reloaded objects gives another text:\n" + saved;
    engine.Step(1 / 60.0f);
  }
  return {};
}

// The fixture's layers and tags, for a run without the fixture.
inline void SetUpFuzzWorld(TypeRegistry& types) {
  Layers::Reset();
  Tags::Reset();
  Layers::SetName(8, "Interactable");
  Layers::SetName(11, "Player");
  Tags::Add("Rod");
  RegisterTestTypes(types);
}

}  // namespace engine::testing
