/*
 * Turns a stagger curve into the waits before list elements, and passes a running routine to its
 * holder.
 */
#include "game/util/Scheduler.h"

#include <algorithm>

namespace velorin {

std::vector<float> Scheduler::StaggerGaps(std::size_t count, const std::function<float(float)>& curve,
                                          float averageInterval) {
  std::vector<float> gaps(count, 0.0f);
  if (count < 2) return gaps;
  float sum = 0;
  for (std::size_t i = 1; i < count; ++i) {
    float t = float(i) / float(count - 1);
    gaps[i] = std::max(0.0f, curve ? curve(t) : 1.0f);
    sum += gaps[i];
  }
  // Count 3, samples 1 and 3 and an average of 0.2 give mean 2 and gaps 0, 0.1 and 0.3. If every
  // sample is 0, the gaps fall back to averageInterval.
  float mean = sum / float(count - 1);
  for (std::size_t i = 1; i < count; ++i) gaps[i] = mean > 0 ? gaps[i] / mean * averageInterval : averageInterval;
  return gaps;
}

void SchedulerExtensions::ReplaceOrStartScheduledAction(UniqueCoroutine& holder, const engine::RoutineHandle& running) {
  holder.Replace(running);
}

}  // namespace velorin
