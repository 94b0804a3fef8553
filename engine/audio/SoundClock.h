#pragma once
// Play positions kept from the game clock instead of a mixer: what the silent
// device stands on when nobody listens to its output. A source ends after its
// clip's length at its pitch, a loop wraps, and a paused source is simply not
// advanced. A stream is a queue of buffer lengths drained the way the mixer
// drains a real queue, so a playlist opens its next song at the same moment.
//
// Positions step as the mixer's do, in whole output frames and a resampling
// step of 1/4096 of a source frame, so a sound ends in the same output frame
// as it would when mixed.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace engine {

// Source frames (in 1/4096 of a frame) that one output frame moves on.
std::int64_t ResampleStep(int sourceRate, int outputRate, float pitch);

class SourceClock {
 public:
  void Start(long frames, int rate, float pitch, bool loop, int outputRate);
  void Advance(long outputFrames);
  bool ended() const { return ended_; }
  double seconds() const;  // into the clip (wrapped for a loop)

 private:
  std::int64_t length_ = 0;  // in 1/4096 frames
  std::int64_t step_ = 4096;
  std::int64_t position_ = 0;
  int rate_ = 1;
  bool loop_ = false;
  bool ended_ = false;
};

class StreamClock {
 public:
  enum class State { Initial, Playing, Paused, Stopped };

  explicit StreamClock(int outputRate = 44100) : outputRate_(outputRate) {}
  void Queue(long frames, int rate);
  // Buffers fully played (all of them once the queue ran dry), as the mixer counts them.
  int processed() const;
  int queued() const { return int(buffers_.size()); }
  void UnqueueOne();  // the oldest processed buffer
  void Clear();
  // From the first unplayed buffer (the start of the queue after a stop), or on from a pause.
  void Play();
  void Pause();
  State state() const { return state_; }
  // Plays `outputFrames`; a queue that runs dry stops, as a mixer's source would.
  void Advance(long outputFrames);

 private:
  struct Buffer {
    long frames;
    int rate;
  };
  std::deque<Buffer> buffers_;
  std::size_t current_ = 0;    // the buffer playing; those before it are processed
  std::int64_t position_ = 0;  // into buffers_[current_], in 1/4096 frames
  int outputRate_;
  State state_ = State::Initial;
};

}  // namespace engine
