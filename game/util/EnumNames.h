#pragma once
// Lookups in a table of enumeration members and their names, for the
// ToString/Parse pairs of the game's enumerations.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace velorin {

template <typename E, std::size_t N>
using EnumNameTable = std::array<std::pair<E, std::string_view>, N>;

// The member's name; "" for a value the table does not hold.
template <typename E, std::size_t N>
std::string_view NameOf(const EnumNameTable<E, N>& table, E v) {
  for (auto& [value, name] : table)
    if (value == v) return name;
  return {};
}

template <typename E, std::size_t N>
std::optional<E> ValueOf(const EnumNameTable<E, N>& table, std::string_view n) {
  for (auto& [value, name] : table)
    if (name == n) return value;
  return std::nullopt;
}

}  // namespace velorin
