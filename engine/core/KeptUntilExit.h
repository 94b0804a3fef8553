#pragma once
// Data that only holds memory, handed over as the process is about to end:
// the exit returns it all at once, where freeing it node by node (parsed
// files, models) was a measurable part of a short run. It stays reachable
// from here, so a leak checker does not count it.

#include <memory>
#include <utility>

namespace engine {

void KeepUntilExit(std::shared_ptr<const void> data);

// Moves a whole container into the keeping and leaves `data` empty.
template <class Container>
void KeepUntilExit(Container& data) {
  KeepUntilExit(std::make_shared<const Container>(std::move(data)));
  data.clear();
}

}  // namespace engine
