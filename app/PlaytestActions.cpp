#include "app/PlaytestActions.h"

#include "engine/core/Engine.h"

namespace velorin::app {
namespace {

template <typename T>
void Append(std::vector<T>& to, std::vector<T> more) {
  for (T& t : more) to.push_back(std::move(t));
}

}  // namespace

const std::vector<PlaytestActionSpec>& PlaytestActionSpecs() {
  static const std::vector<PlaytestActionSpec> kSpecs = [] {
    std::vector<PlaytestActionSpec> all;
    Append(all, PlayerPlaytestActions());
    Append(all, LookPlaytestActions());
    return all;
  }();
  return kSpecs;
}

const std::vector<PlaytestExpectationSpec>& PlaytestExpectationSpecs() {
  static const std::vector<PlaytestExpectationSpec> kSpecs = [] {
    std::vector<PlaytestExpectationSpec> all;
    Append(all, PlayerPlaytestExpectations());
    Append(all, LookPlaytestExpectations());
    return all;
  }();
  return kSpecs;
}

engine::GameObject* FindPlaytestObject(engine::Engine& engine, const std::string& name) {
  engine::GameObject* found = nullptr;
  for (const auto& o : engine.objects())
    if (o->name() == name && !o->destroying()) {
      if (o->activeInHierarchy()) return o.get();
      found = o.get();
    }
  return found;
}

const PlaytestActionSpec* FindPlaytestAction(const std::string& verb) {
  for (const PlaytestActionSpec& s : PlaytestActionSpecs())
    if (verb == s.verb) return &s;
  return nullptr;
}

const PlaytestExpectationSpec* FindPlaytestExpectation(const std::string& what) {
  for (const PlaytestExpectationSpec& s : PlaytestExpectationSpecs())
    if (what == s.what) return &s;
  return nullptr;
}

}  // namespace velorin::app
