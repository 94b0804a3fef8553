/*
 * Counts play positions in whole numbers of 1/4096 source frame, so long runs of small advances
 * add up without rounding drift. SourceClock follows one clip and StreamClock a queue of buffer
 * lengths; both move only through Advance, by a step from ResampleStep.
 */
#include "engine/audio/SoundClock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr std::int64_t kOne = 4096;
constexpr float kMaxStep = 255;  // the mixer's highest pitch

}  // namespace

std::int64_t ResampleStep(int sourceRate, int outputRate, float pitch) {
  const float step = float(sourceRate) / float(outputRate) * pitch;
  if (step > kMaxStep) return std::int64_t(kMaxStep) * kOne;
  // 22050 Hz played at 44100 Hz and pitch 1 gives 2048, half a frame. The minimum of 1 keeps
  // positions moving and the division in StreamClock::Advance valid.
  return std::max<std::int64_t>(1, std::lrintf(step * float(kOne)));
}

void SourceClock::Start(long frames, int rate, float pitch, bool loop, int outputRate) {
  length_ = std::int64_t(frames) * kOne;
  step_ = ResampleStep(rate, outputRate, pitch);
  rate_ = std::max(1, rate);
  loop_ = loop;
  position_ = 0;
  // An empty clip ends at once, which also keeps the loop's modulo from dividing by zero.
  ended_ = length_ <= 0;
}

void SourceClock::Advance(long outputFrames) {
  if (ended_ || outputFrames <= 0) return;
  position_ += std::int64_t(outputFrames) * step_;
  if (position_ < length_) return;
  if (loop_) {
    position_ %= length_;
  } else {
    position_ = length_;
    ended_ = true;
  }
}

double SourceClock::seconds() const {
  return double(position_) / double(kOne) / rate_;
}

void StreamClock::Queue(long frames, int rate) {
  if (frames <= 0 || rate <= 0) return;
  buffers_.push_back({frames, rate});
}

int StreamClock::processed() const {
  return state_ == State::Stopped ? int(buffers_.size()) : int(current_);
}

void StreamClock::UnqueueOne() {
  if (processed() == 0) return;
  buffers_.pop_front();
  // Removing the front shifts the rest down by one; after a stop current_ is already 0.
  if (state_ != State::Stopped) --current_;
}

void StreamClock::Clear() {
  buffers_.clear();
  current_ = 0;
  position_ = 0;
  state_ = State::Initial;
}

void StreamClock::Play() {
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  if (state_ == State::Playing) return;
  current_ = 0;
  position_ = 0;
  state_ = buffers_.empty() ? State::Stopped : State::Playing;
}

void StreamClock::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void StreamClock::Advance(long outputFrames) {
  if (state_ != State::Playing) return;
  std::int64_t left = outputFrames;
  while (current_ < buffers_.size() && left > 0) {
    const Buffer& b = buffers_[current_];
    const std::int64_t step = ResampleStep(b.rate, outputRate_, 1.0f);
    const std::int64_t end = std::int64_t(b.frames) * kOne;
    // Rounds up: 10 frames at step 4458 are 40960 units, so 10 output frames finish them and 44580
    // - 40960 = 3620 units carry over.
    const std::int64_t toEnd = (end - position_ + step - 1) / step;  // output frames to finish it
    if (left < toEnd) {
      position_ += left * step;
      return;
    }
    left -= toEnd;
    position_ += toEnd * step - end;  // the overshoot goes on into the next buffer
    ++current_;
  }
  if (current_ < buffers_.size()) return;
  // Ran dry: what was left of the step is lost, as on a starved source.
  state_ = State::Stopped;
  current_ = 0;
  position_ = 0;
}

}  // namespace engine
