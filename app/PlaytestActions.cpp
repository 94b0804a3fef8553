/*
 * Joins the tables of the separate parts into one list of actions and one of expectations, and
 * looks up entries and game objects by name.
 */
#include "app/PlaytestActions.h"

#include "engine/core/Engine.h"

namespace velorin::app {
namespace {

// Takes the source by value, so a returned table is moved in without copying its entries.
template <typename T>
void Append(std::vector<T>& to, std::vector<T> more) {
  for (T& t : more) to.push_back(std::move(t));
}

}  // namespace

const std::vector<PlaytestActionDef>& PlaytestActionDefs() {
  // Built on the first call and never changed afterwards, so pointers handed out by
  // FindPlaytestAction stay valid.
  static const std::vector<PlaytestActionDef> kDefs = [] {
    std::vector<PlaytestActionDef> all;
    Append(all, PlayerPlaytestActions());
    Append(all, LookPlaytestActions());
    Append(all, RodPlaytestActions());
    Append(all, WorldPlaytestActions());
    Append(all, PadPlaytestActions());
    return all;
  }();
  return kDefs;
}

const std::vector<PlaytestExpectationDef>& PlaytestExpectationDefs() {
  static const std::vector<PlaytestExpectationDef> kDefs = [] {
    std::vector<PlaytestExpectationDef> all;
    Append(all, PlayerPlaytestExpectations());
    Append(all, LookPlaytestExpectations());
    Append(all, SettingsPlaytestExpectations());
    Append(all, RodPlaytestExpectations());
    Append(all, WorldPlaytestExpectations());
    Append(all, PadPlaytestExpectations());
    return all;
  }();
  return kDefs;
}

engine::GameObject* FindPlaytestObject(engine::Engine& engine, const std::string& name) {
  // The first active match wins at once. With inactive matches only, the last one in the list is
  // returned.
  engine::GameObject* found = nullptr;
  for (const auto& o : engine.objects())
    if (o->name() == name && !o->destroying()) {
      if (o->activeInHierarchy()) return o.get();
      found = o.get();
    }
  return found;
}

// If two parts define the same verb, the one appended first is found.
const PlaytestActionDef* FindPlaytestAction(const std::string& verb) {
  for (const PlaytestActionDef& s : PlaytestActionDefs())
    if (verb == s.verb) return &s;
  return nullptr;
}

const PlaytestExpectationDef* FindPlaytestExpectation(const std::string& what) {
  for (const PlaytestExpectationDef& s : PlaytestExpectationDefs())
    if (what == s.what) return &s;
  return nullptr;
}

}  // namespace velorin::app
