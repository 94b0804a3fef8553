/*
 * Plays sound groups as voices, each joining a source, a volume, a fade and a clock, and runs the
 * playlists beside them. Play picks a clip, loads it once into clips_ and takes a source;
 * LateUpdate then moves fades, positions and playlists on, mixes the frame and gives the sources
 * of ended voices back to freeSources_. With an unmixed device (clockOnly_) the same path runs
 * without OpenAL, and the clocks tell when sounds end. OpenAL acts on the current context, so
 * entry points such as Play and LateUpdate first make this device's context current.
 */
#include "engine/audio/AudioManager.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/OpenAlLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr const char* kLog = "Audio";
// Mixing in pieces lets the playlists refill their stream between pieces,
// however long the frame was.
constexpr int kRenderChunk = 1024;

// Our axes are left-handed (+Z forward); OpenAL's are right-handed (-Z forward).
void ToAL(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

AudioManager* AudioManager::instance = nullptr;

AudioManager::AudioManager(Engine& engine, AudioOptions options) : engine_(engine), options_(std::move(options)) {
  if (instance) Log::Warning(kLog, "a second audio manager replaces the first");
  instance = this;
  std::string warning, error;
  // A headless engine is silent whatever the options say.
  const bool silent = options_.silent || engine_.options().headless;
  if (!device_.Open(options_.deviceName, silent, options_.mixSilently, options_.sampleRate, warning, error)) {
    Log::Error(kLog, error);
  } else {
    clockOnly_ = device_.unmixed();
    // Volume falls in a straight line between the two distances of a group: with 2 and 10, a
    // listener 6 away hears half. Nearer than 2 it is full, and beyond 10 it stays at nothing. In
    // the clock-only case OpenAL must not be called at all.
    if (!clockOnly_) Al().alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    const char* how = !device_.loopback() ? "playing on the output device"
                      : clockOnly_        ? "keeping the sound clock in memory, unmixed,"
                                          : "mixing in memory";
    // One line: why the wanted output is missing, then what is done instead.
    const std::string line = Str(how, " at ", device_.sampleRate(), " Hz");
    if (warning.empty())
      Log::Info(kLog, line);
    else
      Log::Warning(kLog, Str(warning, "; ", line));
  }
  // One controller exists from the start, which gives playlistController an index 0 to fall back
  // on.
  controllers_.push_back(std::make_unique<PlaylistController>(*this, "Playlist"));
  if (!options_.libraryPath.empty()) LoadLibrary(options_.libraryPath);
}

AudioManager::~AudioManager() {
  device_.MakeCurrent();
  // Stopping comes first: it puts every source into freeSources_, so the loop below finds them
  // all, and detaches the buffers, which OpenAL would otherwise refuse to delete.
  StopEverything();
  controllers_.clear();
  if (feedsMixer()) {
    for (ALuint s : freeSources_) Al().alDeleteSources(1, &s);
    for (auto& [path, clip] : clips_)
      if (clip.buffer) Al().alDeleteBuffers(1, &clip.buffer);
  }
  freeSources_.clear();
  clips_.clear();
  device_.Close();
  // An older manager that goes away later must not clear the entry of the one that replaced it.
  if (instance == this) instance = nullptr;
}

bool AudioManager::LoadLibrary(const std::string& path) {
  device_.MakeCurrent();
  // Voices point at groups inside library_ and use buffers from clips_, so none may outlive either
  // of them.
  StopEverything();
  if (device_.open())
    for (auto& [key, clip] : clips_)
      if (clip.buffer) Al().alDeleteBuffers(1, &clip.buffer);
  clips_.clear();
  // Forgotten so that the new library can warn again about the same names.
  warned_.clear();
  std::vector<std::string> errors;
  library_ = SoundLibrary::Load(path, errors);
  for (const auto& e : errors) Log::Error(kLog, e);
  // The library's volumes take over; whatever SetBusVolume set before is lost.
  busVolumes_.clear();
  for (const auto& bus : library_.buses()) busVolumes_[bus.name] = bus.volume;
  Log::Info(kLog, Str(path, ": ", library_.groups().size(), " sound groups, ", library_.buses().size(), " buses, ",
                      library_.playlists().size(), " playlists"));
  // False means that something was wrong, not that nothing was loaded: what Load returned is in
  // use either way.
  return errors.empty();
}

void AudioManager::WarnOnce(const std::string& key, const std::string& message) {
  // insert reports true only for a key not seen before, so a fault repeated every frame gives one
  // line in the log.
  if (warned_.insert(key).second) Log::Warning(kLog, message);
}

// ---------------------------------------------------------------- playing

SoundHandle AudioManager::PlaySound2D(const std::string& group, float volumeFactor) {
  return Play(group, SoundPlacement::Flat, Vec3(0), nullptr, volumeFactor);
}

SoundHandle AudioManager::PlaySound3DAtPoint(const std::string& group, const Vec3& point, float volumeFactor) {
  return Play(group, SoundPlacement::AtPoint, point, nullptr, volumeFactor);
}

SoundHandle AudioManager::PlaySound3DAtTransform(const std::string& group, Handle<Transform> transform,
                                                 float volumeFactor) {
  const Transform* t = transform.get();
  // A dead transform gives a zero point here, which is never heard because Play turns the request
  // down.
  return Play(group, SoundPlacement::AtTransform, t ? t->position() : Vec3(0), transform, volumeFactor);
}

SoundHandle AudioManager::Play(const std::string& name, SoundPlacement placement, const Vec3& point,
                               Handle<Transform> follow, float volumeFactor) {
  SoundRequest request{name, placement, point, volumeFactor, false};
  // Every way out of Play passes through here, so playRequested also hears of requests that
  // failed, with played false and an empty handle.
  auto finish = [&](SoundHandle h) {
    request.played = bool(h);
    request.handle = h;
    playRequested.Invoke(request);
    return h;
  };
  if (!device_.open()) return finish({});
  const SoundGroup* group = library_.FindGroup(name);
  if (!group) {
    WarnOnce("group:" + name, "sound group '" + name + "' is not defined in " +
                                  (library_.sourcePath().empty() ? "the sound library" : library_.sourcePath()));
    return finish({});
  }
  if (placement == SoundPlacement::AtTransform && !follow) {
    Log::Warning(kLog, "sound group '" + name + "' was played at a transform that no longer exists");
    return finish({});
  }
  const auto& clips = group->ClipsFor(language_);
  // A single clip draws no random number and so leaves the Audio stream where it was.
  const int pick = clips.size() > 1 ? engine_.random(RandomStream::Audio).Range(0, int(clips.size())) : 0;
  // Spatial groups ask for a mono clip because OpenAL does not place stereo buffers in space.
  const Clip* clip = GetClip(clips[std::size_t(pick)], group->spatial);
  if (!clip) return finish({});

  device_.MakeCurrent();
  // Taken after the clip is known to be good: getting a source may stop another voice, and a
  // broken file should not cost one.
  const ALuint source = AcquireSource();
  if (!source) return finish({});

  Voice v;
  v.id = nextId_++;
  // An id of 0 belongs to the empty handle, so the counter steps over it when it wraps around.
  if (nextId_ == 0) nextId_ = 1;
  v.source = source;
  v.group = group;
  // A group that is not spatial plays flat even when a point or transform was given. attached
  // below keeps the request as made, so stopping a transform's sounds still finds such a voice.
  v.placement = group->spatial ? placement : SoundPlacement::Flat;
  v.point = point;
  v.follow = follow;
  v.attached = placement == SoundPlacement::AtTransform;
  // A negative factor counts as 0, while one above 1 is let through. A group at 0.8 with a factor
  // of 0.5 starts at 0.4.
  v.volume = group->volume * std::max(0.0f, volumeFactor);

  const float pitch =
      group->pitchVariation > 0
          ? 1.0f + engine_.random(RandomStream::Audio).Range(-group->pitchVariation, group->pitchVariation)
          : 1.0f;
  // The clock gets the same pitch as the source, since a higher pitch makes the sound end sooner.
  // A variation of 0.1 gives pitches from 0.9 to 1.1.
  v.clock.Start(clip->frames, clip->rate, pitch, group->loop, device_.sampleRate());
  if (feedsMixer()) {
    Al().alSourcei(source, AL_BUFFER, ALint(clip->buffer));
    Al().alSourcei(source, AL_LOOPING, group->loop ? AL_TRUE : AL_FALSE);
    Al().alSourcef(source, AL_PITCH, pitch);
    if (v.placement == SoundPlacement::Flat) {
      // A position relative to the listener at the origin, with no rolloff, keeps a flat sound
      // centred and at one volume wherever the listener goes. Sources are reused, so both branches
      // set these values anew.
      const ALfloat origin[3] = {0, 0, 0};
      Al().alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      Al().alSourcefv(source, AL_POSITION, origin);
      Al().alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    } else {
      Al().alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
      Al().alSourcef(source, AL_REFERENCE_DISTANCE, group->minDistance);
      Al().alSourcef(source, AL_MAX_DISTANCE, group->maxDistance);
      Al().alSourcef(source, AL_ROLLOFF_FACTOR, 1);
    }
  }
  // Position and gain are set before ApplyPauseState starts the source; otherwise the first
  // samples could sound at the place and volume of its previous user.
  ApplyPosition(v);
  ApplyGain(v);
  voices_.push_back(std::move(v));
  ApplyPauseState(voices_.back());
  return finish(SoundHandle{voices_.back().id});
}

const AudioManager::Clip* AudioManager::GetClip(const std::string& path, bool mono) {
  // One file can serve both flat and spatial groups, so its mono version is kept under a key of
  // its own.
  const std::string key = mono ? path + "#mono" : path;
  auto it = clips_.find(key);
  if (it == clips_.end()) {
    Clip clip;
    DecodedSound sound;
    std::string error;
    if (clockOnly_) {
      // Only its length is needed: the clip is never mixed.
      if (!MeasureFile(path, clip.frames, clip.rate, error)) {
        Log::Error(kLog, error + " (a clip of " + library_.sourcePath() + ")");
        clip.failed = true;
      }
    } else if (!DecodeFile(path, sound, error)) {
      Log::Error(kLog, error + " (a clip of " + library_.sourcePath() + ")");
      clip.failed = true;
    } else {
      if (mono) DownmixToMono(sound);
      clip.frames = sound.frames();
      clip.rate = sound.sampleRate;
      device_.MakeCurrent();
      // Clears an error left over from earlier calls, so that the check below speaks only for this
      // buffer.
      Al().alGetError();
      Al().alGenBuffers(1, &clip.buffer);
      Al().alBufferData(clip.buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                        ALsizei(sound.samples.size() * sizeof(std::int16_t)), sound.sampleRate);
      if (Al().alGetError() != AL_NO_ERROR) {
        Log::Error(kLog, path + " could not be handed to OpenAL");
        Al().alDeleteBuffers(1, &clip.buffer);
        clip = Clip{0, 0, 0, true};
      }
    }
    // Failed clips are stored too: a bad file is read and logged once, and later requests get null
    // straight from the cache.
    it = clips_.emplace(key, clip).first;
  }
  return it->second.failed ? nullptr : &it->second;
}

ALuint AudioManager::AcquireSource() {
  // New sources are made only when no used one is free and the limit is not reached. Sources are
  // not deleted in between, so sourceCount_ only grows.
  if (freeSources_.empty() && sourceCount_ < options_.maxVoices) {
    if (clockOnly_) return ALuint(++sourceCount_);  // a place among the voices; no OpenAL source behind it
    Al().alGetError();
    ALuint s = 0;
    Al().alGenSources(1, &s);
    if (Al().alGetError() == AL_NO_ERROR && s) {
      ++sourceCount_;
      return s;
    }
    options_.maxVoices = sourceCount_;  // the library's own limit; stay below it from now on
  }
  if (freeSources_.empty() && !voices_.empty()) {
    // The oldest one-shot gives way; loops (ambience, engines) only when nothing else plays.
    auto oneShot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.group->loop; });
    // New voices are added at the end and removal keeps the order, so the first match is the
    // oldest. When all of them loop, the oldest loop goes. Its source lands in freeSources_, where
    // the lines below pick it up.
    StopVoiceAt(oneShot != voices_.end() ? std::size_t(oneShot - voices_.begin()) : 0);
  }
  // Reached with nothing free only when there was no voice to stop, for instance with a limit of
  // 0; Play then reports failure.
  if (freeSources_.empty()) return 0;
  const ALuint s = freeSources_.back();
  freeSources_.pop_back();
  return s;
}

// ---------------------------------------------------------------- stopping

void AudioManager::StopVoiceAt(std::size_t index) {
  // This reference, like any other to this voice or a later one, is invalid once erase has run.
  Voice& v = voices_[index];
  if (feedsMixer()) {
    Al().alSourceStop(v.source);
    // Detaches the buffer, since OpenAL will not delete one that a source still holds.
    Al().alSourcei(v.source, AL_BUFFER, 0);
  }
  freeSources_.push_back(v.source);
  voices_.erase(voices_.begin() + std::ptrdiff_t(index));
}

void AudioManager::StopWhere(const std::function<bool(const Voice&)>& match) {
  device_.MakeCurrent();
  // Runs backwards because StopVoiceAt erases: the voices that move down have already been looked
  // at.
  for (std::size_t i = voices_.size(); i-- > 0;)
    if (match(voices_[i])) StopVoiceAt(i);
}

void AudioManager::StopSound(SoundHandle sound) {
  StopWhere([&](const Voice& v) { return v.id == sound.id; });
}

void AudioManager::StopAllOfSound(const std::string& group) {
  StopWhere([&](const Voice& v) { return v.group->name == group; });
}

void AudioManager::StopBus(const std::string& bus) {
  if (!library_.FindBus(bus)) WarnOnce("bus:" + bus, "bus '" + bus + "' is not defined in " + library_.sourcePath());
  // An empty name stops nothing; without that test it would match every group that has no bus.
  StopWhere([&](const Voice& v) { return !bus.empty() && v.group->bus == bus; });
}

void AudioManager::StopAllSoundsOfTransform(const Transform* transform) {
  if (!transform) return;
  StopWhere([&](const Voice& v) {
    const Transform* t = v.follow.get();
    // IsChildOf lets a call on a parent also stop sounds that follow objects further down. A voice
    // whose transform is gone is not matched.
    return v.attached && t && t->IsChildOf(transform);
  });
}

void AudioManager::StopAllSounds() {
  StopWhere([](const Voice&) { return true; });
}

void AudioManager::StopEverything() {
  StopAllSounds();
  for (auto& c : controllers_) c->Stop();
}

// ---------------------------------------------------------------- pausing

void AudioManager::ApplyPauseState(Voice& v) {
  if (!device_.open()) return;
  if (clockOnly_) {
    // started is never taken back; AdvanceClocks tests for a pause on its own.
    if (!Paused(v)) v.started = true;
    return;
  }
  ALint state = AL_INITIAL;
  Al().alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  if (Paused(v)) {
    if (state == AL_PLAYING) Al().alSourcePause(v.source);
  } else if (!v.started || state == AL_PAUSED) {
    // Only a new or paused source is started. Playing one that is already running would restart
    // it, and playing one that has stopped would bring an ended sound back before ReapFinished
    // removes it.
    Al().alSourcePlay(v.source);
    v.started = true;
  }
}

void AudioManager::PauseAllSounds() {
  device_.MakeCurrent();
  soundsPaused_ = true;
  for (Voice& v : voices_) {
    // The mark sits on each voice present now, next to the flag for the manager as a whole.
    v.pausedByPauseAll = true;
    ApplyPauseState(v);
  }
}

void AudioManager::ResumeAllSounds() {
  device_.MakeCurrent();
  soundsPaused_ = false;
  for (Voice& v : voices_) {
    v.pausedByPauseAll = false;
    ApplyPauseState(v);
  }
}

void AudioManager::SetListenerPaused(bool paused) {
  if (listenerPaused_ == paused) return;
  device_.MakeCurrent();
  listenerPaused_ = paused;
  for (Voice& v : voices_) ApplyPauseState(v);
  for (auto& c : controllers_) c->ApplyPause();
}

void AudioManager::OnApplicationPause(bool paused) {
  if (applicationPaused_ == paused) return;
  device_.MakeCurrent();
  applicationPaused_ = paused;
  for (Voice& v : voices_) ApplyPauseState(v);
  for (auto& c : controllers_) c->ApplyPause();
  // Only a real device has an output to halt as a whole; the loopback device moves only when
  // RenderFrame asks it to.
  if (!device_.loopback()) paused ? device_.Pause() : device_.Resume();
}

void AudioManager::PauseAllPlaylists() {
  for (auto& c : controllers_) c->Pause();
}

void AudioManager::ResumeAllPlaylists() {
  for (auto& c : controllers_) c->Resume();
}

// ---------------------------------------------------------------- queries and volumes

AudioManager::Voice* AudioManager::FindVoice(SoundHandle sound) {
  // The pointer found is good only until a voice is added or removed.
  for (Voice& v : voices_)
    if (v.id == sound.id) return &v;
  return nullptr;
}

const AudioManager::Voice* AudioManager::FindVoice(SoundHandle sound) const {
  for (const Voice& v : voices_)
    if (v.id == sound.id) return &v;
  return nullptr;
}

bool AudioManager::IsPlaying(SoundHandle sound) const {
  return sound && FindVoice(sound);
}

double AudioManager::SoundTime(SoundHandle sound) const {
  const Voice* v = FindVoice(sound);
  if (!v) return 0;
  // Without a mixer the voice's own clock answers; otherwise OpenAL is asked how far into the
  // buffer the source is. A sound that has ended gives 0.
  if (!feedsMixer()) return v->clock.seconds();
  device_.MakeCurrent();
  ALfloat seconds = 0;
  Al().alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

bool AudioManager::IsSoundGroupPlaying(const std::string& group) const {
  return PlayingCount(group) > 0;
}

int AudioManager::PlayingCount(const std::string& group) const {
  return int(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.group->name == group; }));
}

float AudioManager::SoundVolume(SoundHandle sound) const {
  const Voice* v = FindVoice(sound);
  // The voice's own volume, before the bus and master volumes are applied.
  return v ? v->volume : 0.0f;
}

bool AudioManager::SoundPosition(SoundHandle sound, Vec3& out) const {
  const Voice* v = FindVoice(sound);
  if (!v || v->placement == SoundPlacement::Flat) return false;
  // When the transform is gone, the last place ApplyPosition stored in point is given instead.
  const Transform* t = v->placement == SoundPlacement::AtTransform ? v->follow.get() : nullptr;
  out = t ? t->position() : v->point;
  return true;
}

void AudioManager::SetSoundVolume(SoundHandle sound, float volume) {
  if (Voice* v = FindVoice(sound)) {
    // A fade still running would overwrite the new volume at the next LateUpdate. Its completion
    // callback is not called from here.
    v->fade.Cancel();
    v->volume = std::max(0.0f, volume);
    device_.MakeCurrent();
    ApplyGain(*v);
  }
}

void AudioManager::FadeSound(SoundHandle sound, float target, float seconds, std::function<void()> onComplete) {
  Voice* v = FindVoice(sound);
  // For a sound that has already ended onComplete is not called, so callers cannot rely on it for
  // clearing up.
  if (!v) return;
  target = std::max(0.0f, target);
  // A fade without length takes effect at once and calls back before returning. A longer one calls
  // back from LateUpdate.
  if (seconds <= 0) {
    SetSoundVolume(sound, target);
    if (onComplete) onComplete();
    return;
  }
  // Starts from the present volume, so replacing a fade halfway makes no jump.
  v->fade.Start(v->volume, target, seconds, std::move(onComplete));
}

float AudioManager::GroupVolume(const std::string& group) const {
  const SoundGroup* g = library_.FindGroup(group);
  return g ? g->volume : 0.0f;
}

void AudioManager::SetMasterVolume(float volume) {
  masterVolume_ = math::Clamp01(volume);
  device_.MakeCurrent();
  for (const Voice& v : voices_) ApplyGain(v);
}

void AudioManager::SetBusVolume(const std::string& bus, float volume) {
  if (!library_.FindBus(bus)) WarnOnce("bus:" + bus, "bus '" + bus + "' is not defined in " + library_.sourcePath());
  // The volume is stored even for an undefined bus; the warning is all that differs.
  busVolumes_[bus] = math::Clamp01(volume);
  device_.MakeCurrent();
  for (const Voice& v : voices_) ApplyGain(v);
}

float AudioManager::BusVolume(const std::string& bus) const {
  auto it = busVolumes_.find(bus);
  return it == busVolumes_.end() ? 1.0f : it->second;
}

void AudioManager::SetPlaylistMasterVolume(float volume) {
  playlistMasterVolume_ = math::Clamp01(volume);
  device_.MakeCurrent();
  for (auto& c : controllers_) c->ApplyGain();
}

void AudioManager::ApplyGain(const Voice& v) const {
  if (!feedsMixer()) return;
  // The three volumes multiply: 0.8 for the voice, 0.5 for its bus and 0.5 for the master give a
  // gain of 0.2. A group without a bus counts as 1.
  Al().alSourcef(v.source, AL_GAIN, v.volume * (v.group->bus.empty() ? 1.0f : BusVolume(v.group->bus)) * masterVolume_);
}

void AudioManager::ApplyPosition(Voice& v) {
  if (v.placement == SoundPlacement::Flat || !device_.open()) return;
  // The place is copied into point on each call, so a sound whose transform disappears stays where
  // it last was. This also happens without a mixer, because SoundPosition may answer from point.
  if (v.placement == SoundPlacement::AtTransform)
    if (const Transform* t = v.follow.get()) v.point = t->position();
  if (clockOnly_) return;
  ALfloat p[3];
  ToAL(v.point, p);
  Al().alSourcefv(v.source, AL_POSITION, p);
}

// ---------------------------------------------------------------- listener and playlists

void AudioManager::SetListener(Handle<Transform> transform) {
  listener_ = transform;
  device_.MakeCurrent();
  UpdateListener();
}

Transform* AudioManager::listener() const {
  return listener_.get();
}

void AudioManager::UpdateListener() {
  const Transform* t = listener_.get();
  // With the listener gone, OpenAL keeps the last position and direction it was given.
  if (!t || !feedsMixer()) return;
  ALfloat position[3];
  ToAL(t->position(), position);
  // OpenAL takes the direction as six numbers, forward first and then up.
  ALfloat orientation[6];
  ToAL(t->forward(), orientation);
  ToAL(t->up(), orientation + 3);
  Al().alListenerfv(AL_POSITION, position);
  Al().alListenerfv(AL_ORIENTATION, orientation);
}

PlaylistController& AudioManager::playlistController(int index) {
  if (index < 0 || index >= int(controllers_.size())) {
    WarnOnce("controller:" + std::to_string(index),
             Str("there is no playlist controller ", index, "; the first one answers"));
    index = 0;
  }
  return *controllers_[std::size_t(index)];
}

PlaylistController& AudioManager::AddPlaylistController(const std::string& name) {
  device_.MakeCurrent();
  // Controllers are held by pointer, so references handed out earlier stay good when the vector
  // grows.
  controllers_.push_back(std::make_unique<PlaylistController>(*this, name));
  return *controllers_.back();
}

// ---------------------------------------------------------------- the frame

void AudioManager::LateUpdate() {
  // Play refuses everything without a device, so there are no voices to look after; the playlists
  // are still stepped.
  if (!device_.open()) {
    for (auto& c : controllers_) c->Step(engine_.clock().unscaledDeltaTime);
    return;
  }
  device_.MakeCurrent();
  // Sound runs on unscaled time, so slowing or stopping game time does not hold up fades or
  // mixing.
  const float dt = engine_.clock().unscaledDeltaTime;
  std::vector<std::function<void()>> finishedFades;
  for (Voice& v : voices_) {
    // A paused voice's fade waits with it and goes on from the same volume.
    if (!Paused(v))
      if (auto done = v.fade.Step(dt, v.volume)) finishedFades.push_back(std::move(done));
    ApplyPosition(v);
    ApplyGain(v);
  }
  UpdateListener();
  for (auto& c : controllers_) c->Step(dt);
  // Comes after the changes above, so this frame's mix uses the new gains and positions, and
  // before the reaping, so sounds that end within the frame are removed in it.
  RenderFrame(dt);
  ReapFinished();
  // Run last because a callback may start or stop sounds, which would change voices_ while the
  // loop above walks it.
  for (auto& done : finishedFades) done();
}

void AudioManager::RenderFrame(float unscaledDt) {
  if (!device_.loopback()) {
    for (auto& c : controllers_) c->Refill();
    return;
  }
  // The fraction of a sample frame is carried over. At 44100 Hz a step of 1/64 s is 689.0625: 689
  // are rendered and 0.0625 waits, which adds one more frame after 16 steps.
  pendingFrames_ += double(unscaledDt) * device_.sampleRate();
  int frames = int(pendingFrames_);
  pendingFrames_ -= frames;
  // The body runs once even for 0 frames, so playlists are refilled in that case too. 2500 frames
  // go in pieces of 1024, 1024 and 452.
  do {
    for (auto& c : controllers_) c->Refill();
    const int n = std::min(frames, kRenderChunk);
    if (clockOnly_)
      AdvanceClocks(n);
    else
      device_.Render(n);
    frames -= n;
  } while (frames > 0);
}

void AudioManager::AdvanceClocks(int frames) {
  if (frames <= 0) return;
  for (Voice& v : voices_)
    if (v.started && !Paused(v)) v.clock.Advance(frames);
  for (auto& c : controllers_) c->AdvanceClock(frames);
}

void AudioManager::StartCapture() {
  if (clockOnly_) {
    WarnOnce("capture",
             "nothing is captured: this audio manager keeps the sound clock only (made without mixSilently)");
    return;
  }
  device_.StartCapture();
}

void AudioManager::ReapFinished() {
  for (std::size_t i = voices_.size(); i-- > 0;) {
    Voice& v = voices_[i];
    // The clock decides only in clock-only mode. With a mixer the source's own state replaces its
    // answer, since that tells what has really been played.
    bool ended = v.clock.ended();
    if (!clockOnly_) {
      ALint state = AL_INITIAL;
      Al().alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      ended = state == AL_STOPPED;
    }
    // A looping sound whose transform is gone would otherwise never end.
    const bool orphaned = v.attached && v.group->loop && !v.follow;
    // started keeps a voice that was paused from birth from being taken for an ended one. A
    // one-shot whose transform is gone is left to play out.
    if ((v.started && ended) || orphaned) StopVoiceAt(i);
  }
}

}  // namespace engine
