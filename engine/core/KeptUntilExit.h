#pragma once
// Data that only holds memory, handed over as the process is about to end:
// the exit returns it all at once, where freeing it node by node (parsed
// files, models) was a measurable part of a short run. It stays reachable
// from here, so a leak checker does not count it.

#include <memory>

namespace engine {

void KeepUntilExit(std::shared_ptr<const void> data);

}  // namespace engine
