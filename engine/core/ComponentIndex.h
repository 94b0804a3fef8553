#pragma once
// Components by type, kept as they are added and destroyed, so a lookup by
// type each frame reads a short list instead of testing every component with
// a dynamic_cast. A type's list is made on its first lookup (one scan) and
// holds its components, derived ones included, in creation order.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
 public:
  struct Entry {
    Component* component;
    void* cast;  // the component as the looked-up type (a cross-cast may move it)
  };

  template <typename T>
  const std::vector<Entry>& Of(const std::vector<Component*>& all) {
    return ListFor(
               typeid(T), [](Component* c) -> void* { return dynamic_cast<T*>(c); }, all)
        .entries;
  }

  void Add(Component* c);
  // Drops the components marked destroyed, or the one given.
  void EraseDestroyed();
  void Erase(const Component* c);
  void Clear();

 private:
  using Cast = void* (*)(Component*);
  struct List {
    Cast cast;
    std::vector<Entry> entries;
  };
  List& ListFor(std::type_index type, Cast cast, const std::vector<Component*>& all);

  std::unordered_map<std::type_index, std::unique_ptr<List>> lists_;
  // Which lists a component of each concrete type belongs in; dropped when a
  // list is added.
  std::unordered_map<std::type_index, std::vector<List*>> listsOfConcrete_;
};

}  // namespace engine
