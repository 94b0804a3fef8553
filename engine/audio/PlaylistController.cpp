/*
 * Streams a playlist by cycling a fixed set of buffers through a queue: Refill takes back what has
 * played, fills it with the next piece of the current song and opens the following song when one
 * runs out. The constructor picks an OpenAL source or a StreamClock as the queue, and the small
 * source helpers at the end hide which one it is. StartPlaylist chooses the order and does the
 * first Refill; after that Refill has to be called again before the queue runs dry, with Step
 * driving fades and AdvanceClock moving the clocked queue.
 */
#include "engine/audio/PlaylistController.h"

#include <algorithm>
#include <numeric>

#include "engine/audio/AudioManager.h"
#include "engine/audio/OpenAlLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kLog = "Audio";
// About a second of music queued ahead at 44.1 kHz.
constexpr int kBufferCount = 6;
// Six buffers of 8192 frames are 49152 frames, about 1.1 seconds at 44.1 kHz.
constexpr long kBufferFrames = 8192;

}  // namespace

PlaylistController::PlaylistController(AudioManager& owner, std::string name) : owner_(owner), name_(std::move(name)) {
  // Without a device neither a source nor a clock is set, so live() stays false and the queue
  // methods return early.
  if (!owner_.hasDevice()) return;
  if (owner_.keepsClockOnly()) {
    clocked_ = true;
    clock_ = StreamClock(owner_.sampleRate());
    allBuffers_.assign(kBufferCount, 0);  // places in the queue; no sound data behind them
    freeBuffers_ = allBuffers_;
    return;
  }
  owner_.device_.MakeCurrent();
  // Reading the error clears an older one, so the check below sees only the result of
  // alGenSources.
  Al().alGetError();
  Al().alGenSources(1, &source_);
  if (Al().alGetError() != AL_NO_ERROR) {
    Log::Error(kLog, "playlist controller '" + name_ + "' got no OpenAL source; it stays silent");
    source_ = 0;
    return;
  }
  const ALfloat origin[3] = {0, 0, 0};
  // A source fixed at the listener's own position with no roll-off sounds the same wherever the
  // listener moves.
  Al().alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  Al().alSourcefv(source_, AL_POSITION, origin);
  Al().alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
  allBuffers_.resize(kBufferCount);
  Al().alGenBuffers(kBufferCount, allBuffers_.data());
  freeBuffers_ = allBuffers_;
  ApplyGain();
}

PlaylistController::~PlaylistController() {
  if (!source_) return;
  owner_.device_.MakeCurrent();
  Al().alSourceStop(source_);
  // Buffers still attached to a source cannot be deleted, so the source lets go of them first.
  Al().alSourcei(source_, AL_BUFFER, 0);
  Al().alDeleteSources(1, &source_);
  Al().alDeleteBuffers(ALsizei(allBuffers_.size()), allBuffers_.data());
}

const std::string& PlaylistController::playlistName() const {
  static const std::string kNone;
  return playlist_ ? playlist_->name : kNone;
}

bool PlaylistController::StartPlaylist(const std::string& name, bool fromFirstSong) {
  // The lookup comes before Stop, so an unknown name leaves the current playlist running. The
  // pointer leads into the library's own list and is good only while that list is unchanged.
  const Playlist* p = owner_.library_.FindPlaylist(name);
  if (!p) {
    owner_.WarnOnce("playlist:" + name, "playlist '" + name + "' is not defined in " + owner_.library_.sourcePath());
    return false;
  }
  Stop();
  playlist_ = p;
  paused_ = false;
  DrawOrder();
  orderPos_ = 0;
  if (fromFirstSong) {
    // Moves song 0 to the front and keeps the rest of a shuffled order: {2, 0, 1} becomes {0, 2,
    // 1}. An unshuffled order already begins with 0.
    auto first = std::find(order_.begin(), order_.end(), 0);
    std::iter_swap(order_.begin(), first);
  } else if (!p->shuffle) {
    // Only the starting place is random here. With four songs and a start at 2, a looping playlist
    // goes 2, 3, then 0, 1, 2, 3. A shuffled order is random already and starts at its front.
    orderPos_ = owner_.engine_.random(RandomStream::Audio).Range(0, int(order_.size()));
  }
  if (!OpenSong(order_[std::size_t(orderPos_)])) {
    // Try the rest in order; a playlist of only broken songs stops.
    decoder_.reset();
    for (std::size_t tries = 1; tries < order_.size() && !decoder_; ++tries) {
      orderPos_ = (orderPos_ + 1) % int(order_.size());
      OpenSong(order_[std::size_t(orderPos_)]);
    }
    if (!decoder_) {
      Log::Error(kLog, "playlist '" + name + "' has no song that can be played");
      Stop();
      return false;
    }
  }
  owner_.device_.MakeCurrent();
  // The new playlist brings its own volume, so the gain is set before Refill starts the sound.
  ApplyGain();
  Refill();
  return true;
}

// Leaves the volume, a running fade and the paused flag as they are; StartPlaylist clears that
// flag itself.
void PlaylistController::Stop() {
  ClearQueue();
  playlist_ = nullptr;
  decoder_.reset();
  songIndex_ = -1;
  draining_ = false;
}

void PlaylistController::Pause() {
  paused_ = true;
  ApplyPause();
}

void PlaylistController::Resume() {
  paused_ = false;
  ApplyPause();
}

void PlaylistController::SetVolume(float volume) {
  // A fade left running would overwrite the new volume at the next Step.
  fade_.Cancel();
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain();
}

void PlaylistController::FadeToVolume(float target, float seconds, std::function<void()> onComplete) {
  target = std::clamp(target, 0.0f, 1.0f);
  if (seconds <= 0) {
    SetVolume(target);
    if (onComplete) onComplete();
    return;
  }
  fade_.Start(volume_, target, seconds, std::move(onComplete));
}

void PlaylistController::Step(float unscaledDt) {
  if (paused_ || owner_.musicHeld()) return;
  if (auto done = fade_.Step(unscaledDt, volume_)) {
    // The final gain is set before the callback, and nothing follows it here, so a callback may
    // start another fade or playlist.
    ApplyGain();
    done();
  } else if (fade_.active) {
    ApplyGain();
  }
}

void PlaylistController::ApplyGain() {
  if (!source_) return;
  owner_.device_.MakeCurrent();
  // For example, a volume of 0.5, a playlist volume of 0.8 and a master volume of 1 give a gain of
  // 0.4.
  const float own = playlist_ ? playlist_->volume : 1.0f;
  Al().alSourcef(source_, AL_GAIN, volume_ * own * owner_.playlistMasterVolume_);
}

void PlaylistController::ApplyPause() {
  if (!live()) return;
  const StreamClock::State state = SourceState();
  const bool held = paused_ || owner_.musicHeld();
  if (held && state == StreamClock::State::Playing) PauseSource();
  if (!held && state == StreamClock::State::Paused) PlaySource();
  if (!held) Refill();  // starts it if it was never started
}

void PlaylistController::DrawOrder() {
  order_.resize(playlist_->songs.size());
  std::iota(order_.begin(), order_.end(), 0);
  if (!playlist_->shuffle) return;
  Random& random = owner_.engine_.random(RandomStream::Audio);
  // Fisher-Yates shuffle: each place from the last down to 1 swaps with a random place at or below
  // it.
  for (int i = int(order_.size()) - 1; i > 0; --i)
    std::swap(order_[std::size_t(i)], order_[std::size_t(random.Range(0, i + 1))]);
}

bool PlaylistController::OpenSong(int index) {
  // The index is set even when opening fails; a null decoder_ is what tells callers to move on.
  songIndex_ = index;
  std::string error;
  decoder_ = AudioDecoder::Open(playlist_->songs[std::size_t(index)], error);
  if (!decoder_) {
    owner_.WarnOnce("song:" + playlist_->songs[std::size_t(index)], error + " (playlist '" + playlist_->name + "')");
    return false;
  }
  return true;
}

void PlaylistController::ClearQueue() {
  if (!live()) return;
  // All buffers count as free again because the stop and detach below empty the whole queue. The
  // stop must come first, as a playing source refuses a change of AL_BUFFER.
  freeBuffers_ = allBuffers_;
  if (clocked_) {
    clock_.Clear();
    return;
  }
  owner_.device_.MakeCurrent();
  Al().alSourceStop(source_);
  Al().alSourcei(source_, AL_BUFFER, 0);
}

// Needs an open decoder and, for a real source, a current context and a sized scratch_. On false
// the buffer was not queued and still belongs to the caller.
bool PlaylistController::QueueBuffer(ALuint buffer) {
  const int channels = decoder_->channels();
  const long got = clocked_ ? decoder_->Skip(kBufferFrames) : decoder_->Read(scratch_.data(), kBufferFrames);
  if (got <= 0) {
    if (got < 0) owner_.WarnOnce("song:" + decoder_->path(), decoder_->error());
    return false;
  }
  const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  if (clocked_) {
    clock_.Queue(got, decoder_->sampleRate());
  } else {
    // The size is in bytes: 8192 stereo frames are 8192 × 2 × 2 = 32768.
    Al().alBufferData(buffer, format, scratch_.data(), ALsizei(got * channels * sizeof(std::int16_t)),
                      decoder_->sampleRate());
    Al().alSourceQueueBuffers(source_, 1, &buffer);
  }
  queuedFormat_ = format;
  queuedRate_ = decoder_->sampleRate();
  return true;
}

void PlaylistController::Refill() {
  if (!playlist_ || !live()) return;
  if (!clocked_) owner_.device_.MakeCurrent();
  // Played buffers leave first, so the count below covers only unplayed ones and a restarted
  // source does not repeat old sound.
  for (int processed = ProcessedBuffers(); processed > 0; --processed) freeBuffers_.push_back(UnqueueBuffer());
  int queued = QueuedBuffers();
  if (!clocked_) scratch_.resize(std::size_t(kBufferFrames) * 2);

  int failures = 0;  // songs in a row that gave nothing: a round of them ends the playlist
  while (!freeBuffers_.empty() && !draining_) {
    if (!decoder_) {
      // With three songs, the fourth opening in a row without any data gives up. Draining instead
      // of stopping lets buffers already queued play out.
      if (++failures > int(order_.size())) {
        Log::Error(kLog, "playlist '" + playlist_->name + "' has no song that can be played");
        draining_ = true;
        break;
      }
      const int next = orderPos_ + 1;
      if (next >= int(order_.size())) {
        if (!playlist_->loop) {
          draining_ = true;
          break;
        }
        DrawOrder();
        orderPos_ = 0;
      } else {
        orderPos_ = next;
      }
      if (!OpenSong(order_[std::size_t(orderPos_)])) decoder_.reset();
      continue;
    }
    // A song in another format waits until the queue has played out.
    const ALenum format = decoder_->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // OpenAL wants one format per queue. The decoder stays open, and a later Refill queues the
    // song once the count has fallen to 0.
    if (queued > 0 && (format != queuedFormat_ || decoder_->sampleRate() != queuedRate_)) break;
    // The buffer is popped only after it was queued, so the end of a song does not lose one.
    if (!QueueBuffer(freeBuffers_.back())) {
      decoder_.reset();  // the song ended (or broke): the next one
      continue;
    }
    failures = 0;
    freeBuffers_.pop_back();
    ++queued;
  }

  if (draining_ && queued == 0) {
    Stop();
    return;
  }
  const StreamClock::State state = SourceState();
  const bool held = paused_ || owner_.musicHeld();
  // Not started yet, or ran dry after a long frame: (re)start.
  if (!held && queued > 0 && state != StreamClock::State::Playing && state != StreamClock::State::Paused) PlaySource();
}

void PlaylistController::AdvanceClock(long outputFrames) {
  if (clocked_) clock_.Advance(outputFrames);
}

StreamClock::State PlaylistController::SourceState() const {
  if (clocked_) return clock_.state();
  owner_.device_.MakeCurrent();
  ALint state = AL_INITIAL;
  Al().alGetSourcei(source_, AL_SOURCE_STATE, &state);
  switch (state) {
    case AL_PLAYING: return StreamClock::State::Playing;
    case AL_PAUSED: return StreamClock::State::Paused;
    case AL_STOPPED: return StreamClock::State::Stopped;
    default: return StreamClock::State::Initial;
  }
}

void PlaylistController::PlaySource() {
  if (clocked_) {
    clock_.Play();
    return;
  }
  owner_.device_.MakeCurrent();
  Al().alSourcePlay(source_);
}

void PlaylistController::PauseSource() {
  if (clocked_) {
    clock_.Pause();
    return;
  }
  owner_.device_.MakeCurrent();
  Al().alSourcePause(source_);
}

int PlaylistController::ProcessedBuffers() const {
  if (clocked_) return clock_.processed();
  ALint processed = 0;
  Al().alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  return processed;
}

// Call only while ProcessedBuffers() is above 0. On the clock the returned 0 merely stands for a
// free place.
ALuint PlaylistController::UnqueueBuffer() {
  ALuint b = 0;
  if (clocked_)
    clock_.UnqueueOne();
  else
    Al().alSourceUnqueueBuffers(source_, 1, &b);
  return b;
}

int PlaylistController::QueuedBuffers() const {
  if (clocked_) return clock_.queued();
  ALint queued = 0;
  Al().alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

}  // namespace engine
