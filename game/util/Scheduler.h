#pragma once
// The interface kit's scheduler: a singleton that runs for-each routines
// spacing a task over the elements of a list in time.

#include <functional>
#include <vector>

#include "game/util/SingletonBehaviour.h"
#include "game/util/UniqueCoroutine.h"

namespace velorin {

class Scheduler : public SingletonBehaviour<Scheduler> {
 public:
  static constexpr const char* kTypeName = "Scheduler";

  // Applies task to each element, `interval` seconds apart (the first at
  // once), then calls finished.
  template <typename T>
  engine::RoutineHandle ForEach(std::vector<T> list, std::function<void(const T&)> task, float interval,
                                std::function<void()> finished) {
    std::vector<float> gaps(list.size(), interval);
    if (!gaps.empty()) gaps[0] = 0;
    return StartCoroutine("ForEach", Run<T>(std::move(list), std::move(task), std::move(gaps), std::move(finished)));
  }

  // As above, with the gap before element i shaped by customStagger(i / (n-1))
  // and scaled so the gaps average averageInterval.
  template <typename T>
  engine::RoutineHandle ForEach(std::vector<T> list, std::function<void(const T&)> task,
                                const std::function<float(float)>& customStagger, float averageInterval,
                                std::function<void()> finished) {
    std::vector<float> gaps = StaggerGaps(list.size(), customStagger, averageInterval);
    return StartCoroutine("ForEach", Run<T>(std::move(list), std::move(task), std::move(gaps), std::move(finished)));
  }

  static std::vector<float> StaggerGaps(std::size_t count, const std::function<float(float)>& curve,
                                        float averageInterval);

 private:
  template <typename T>
  static engine::Routine Run(std::vector<T> list, std::function<void(const T&)> task, std::vector<float> gaps,
                             std::function<void()> finished) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (gaps[i] > 0) co_await engine::WaitSeconds{gaps[i]};
      if (task) task(list[i]);
    }
    if (finished) finished();
  }
};

namespace SchedulerExtensions {

// The holder stops what it held and holds the given running routine.
void ReplaceOrStartScheduledAction(UniqueCoroutine& holder, const engine::RoutineHandle& running);

template <typename T>
engine::RoutineHandle DelayedForEach(std::vector<T> list, std::function<void(const T&)> task, float interval,
                                     std::function<void()> finished) {
  return Scheduler::instance()->ForEach<T>(std::move(list), std::move(task), interval, std::move(finished));
}

template <typename T>
engine::RoutineHandle DelayedForEach(std::vector<T> list, std::function<void(const T&)> task,
                                     const std::function<float(float)>& customStagger, float averageInterval,
                                     std::function<void()> finished) {
  return Scheduler::instance()->ForEach<T>(std::move(list), std::move(task), customStagger, averageInterval,
                                           std::move(finished));
}

}  // namespace SchedulerExtensions
}  // namespace velorin
