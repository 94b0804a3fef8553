/*
 * Keeps one list of components per looked-up type. ListFor fills a list by scanning all components
 * on the first request; from then on Add and the erase methods keep it current.
 */
#include "engine/core/ComponentIndex.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

ComponentIndex::List& ComponentIndex::ListFor(std::type_index type, Cast cast, const std::vector<Component*>& all) {
  auto [it, added] = lists_.try_emplace(type);
  if (added) {
    it->second = std::make_unique<List>();
    it->second->cast = cast;
    for (Component* c : all)
      if (void* t = cast(c)) it->second->entries.push_back({c, t});
    // The cached answers were worked out without the new list, so Add must build them again.
    listsOfConcrete_.clear();
  }
  return *it->second;
}

void ComponentIndex::Add(Component* c) {
  if (lists_.empty()) return;
  // Casts are tried against every list only for the first component of a concrete type; later ones
  // reuse the result.
  auto [it, added] = listsOfConcrete_.try_emplace(typeid(*c));
  if (added)
    for (auto& [type, list] : lists_)
      if (list->cast(c)) it->second.push_back(list.get());
  for (List* list : it->second) list->entries.push_back({c, list->cast(c)});
}

// Reads each component's flag, so it must run before the marked components are freed.
void ComponentIndex::EraseDestroyed() {
  for (auto& [type, list] : lists_)
    std::erase_if(list->entries, [](const Entry& e) { return e.component->destroyed_; });
}

void ComponentIndex::Erase(const Component* c) {
  for (auto& [type, list] : lists_) std::erase_if(list->entries, [c](const Entry& e) { return e.component == c; });
}

void ComponentIndex::Clear() {
  for (auto& [type, list] : lists_) list->entries.clear();
}

}  // namespace engine
