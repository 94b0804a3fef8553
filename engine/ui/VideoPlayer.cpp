#include "engine/ui/VideoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TheoraDecoder.h"

namespace engine::ui {

VideoPlayer::VideoPlayer() : decoder_(std::make_unique<TheoraDecoder>()), texture_(std::make_shared<engine::Image>()) {}
VideoPlayer::~VideoPlayer() = default;

double VideoPlayer::frameRate() const {
  return decoder_->frameRate();
}
int VideoPlayer::width() const {
  return decoder_->width();
}
int VideoPlayer::height() const {
  return decoder_->height();
}

void VideoPlayer::Fail(const std::string& message) {
  LogWarning(message);
  failed_ = true;
  playing_ = false;
  playWhenPrepared_ = false;
  prepared_ = false;
  decoder_->Close();
  notes_.push_back({Note::Error, message});
}

bool VideoPlayer::OpenAndDecodeFirst() {
  failed_ = false;
  SpriteLibrary& assets = SpriteLibrary::Get(engine());
  std::string path = assets.Resolve(url);
  if (path.empty()) {
    Fail("\"" + url + "\": videos are read from inside the assets folder only");
    return false;
  }
  std::string error;
  if (!decoder_->Open(path, error)) {
    Fail(error);
    return false;
  }
  texture_->name = path;
  texture_->smooth = true;
  // The first picture too is converted only when this frame is drawn; Update converts it when one is.
  if (decoder_->NextFrame(*texture_, error, engine().screen().drawn) != TheoraDecoder::Result::Frame) {
    Fail(error.empty() ? path + ": the video has no frames" : error);
    return false;
  }
  frame_ = 0;
  time_ = 0;
  prepared_ = true;
  Show();
  return true;
}

void VideoPlayer::Show() {
  if (RawImage* target = targetImage.get()) target->texture = texture_;
}

void VideoPlayer::Prepare() {
  if (prepared_) return;
  if (OpenAndDecodeFirst()) notes_.push_back({Note::Prepared, {}});
}

void VideoPlayer::Play() {
  if (playing_) return;
  if (!prepared_) {
    Prepare();
    if (!prepared_) return;
  }
  playing_ = true;
  notes_.push_back({Note::Started, {}});
}

void VideoPlayer::Pause() {
  playing_ = false;
}

void VideoPlayer::Stop() {
  playing_ = false;
  prepared_ = false;
  decoder_->Close();
  time_ = 0;
  frame_ = -1;
}

void VideoPlayer::Start() {
  if (playOnAwake) Play();
}

void VideoPlayer::Update() {
  if (playing_ && prepared_) {
    const double fps = decoder_->frameRate() > 0 ? decoder_->frameRate() : 25.0;
    time_ += double(engine().clock().unscaledDeltaTime) * double(playbackSpeed);
    // Catch up frame by frame; a long hitch skips showing frames, not time.
    while (playing_ && double(frame_ + 1) / fps <= time_) {
      std::string error;
      auto r = decoder_->NextFrame(*texture_, error, /*convert=*/false);
      if (r == TheoraDecoder::Result::Frame) {
        ++frame_;
        continue;
      }
      if (r == TheoraDecoder::Result::Error) {
        Fail(error);
        break;
      }
      // The end: shown until the length of the last frame has passed.
      notes_.push_back({Note::End, {}});
      if (isLooping) {
        prepared_ = false;
        if (!OpenAndDecodeFirst()) break;
      } else {
        playing_ = false;
      }
    }
  }
  // Only the picture a drawn frame shows is decoded and converted, once.
  if (std::string error; engine().screen().drawn && !decoder_->ConvertPending(*texture_, error)) Fail(error);
  // Listeners may start, stop or destroy the player: take the notes first.
  std::vector<std::pair<Note, std::string>> notes;
  notes.swap(notes_);
  Handle<VideoPlayer> self(this);
  for (auto& [note, text] : notes) {
    if (!self) return;
    switch (note) {
      case Note::Prepared: prepareCompleted.Invoke(this); break;
      case Note::Started: started.Invoke(this); break;
      case Note::End: loopPointReached.Invoke(this); break;
      case Note::Error: errorReceived.Invoke(this, text); break;
    }
  }
}

void VideoPlayer::OnDestroy() {
  playing_ = false;
  decoder_->Close();
}

}  // namespace engine::ui
