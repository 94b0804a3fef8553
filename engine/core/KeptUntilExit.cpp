#include "engine/core/KeptUntilExit.h"

#include <mutex>
#include <vector>

namespace engine {

void KeepUntilExit(std::shared_ptr<const void> data) {
  static std::mutex lock;
  // Never destroyed: destroying it at exit would free the data after all.
  static auto* kept = new std::vector<std::shared_ptr<const void>>();
  const std::lock_guard<std::mutex> guard(lock);
  kept->push_back(std::move(data));
}

}  // namespace engine
