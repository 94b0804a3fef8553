#pragma once
// Plays a Theora-in-Ogg video into a picture, on unscaled time (a video
// plays on while the game is paused). Prepare() opens the file and decodes
// the first frame; Play() prepares when needed and starts. The
// notifications come in the player's next Update, never from inside the
// call that caused them:
//   prepareCompleted  - the first frame is ready
//   started           - playback began
//   loopPointReached  - the end was reached (playback stops unless isLooping)
//   errorReceived     - the file is missing or damaged (with the reason)
// targetImage, when set, shows the frames.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/RawImage.h"

namespace engine::ui {

class TheoraDecoder;

class VideoPlayer final : public Component {
 public:
  const char* typeName() const override { return "VideoPlayer"; }
  VideoPlayer();
  ~VideoPlayer() override;

  // A file in the assets folder ("video/logo.ogv"); see SpriteLibrary::root().
  std::string url;
  bool playOnAwake = false;
  bool isLooping = false;
  float playbackSpeed = 1;
  Handle<RawImage> targetImage;

  Signal<VideoPlayer*> prepareCompleted;
  Signal<VideoPlayer*> started;
  Signal<VideoPlayer*> loopPointReached;
  Signal<VideoPlayer*, const std::string&> errorReceived;

  void Prepare();
  void Play();
  void Pause();
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  long frame() const { return frame_; }
  double frameRate() const;
  int width() const;
  int height() const;
  // The picture the frames are decoded into (empty until prepared).
  const ImagePtr& texture() const { return texture_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Note { Prepared, Started, End, Error };
  bool OpenAndDecodeFirst();
  void Fail(const std::string& message);
  void Show();

  std::unique_ptr<TheoraDecoder> decoder_;
  ImagePtr texture_;
  bool prepared_ = false;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
  bool failed_ = false;
  double time_ = 0;
  long frame_ = -1;
  std::vector<std::pair<Note, std::string>> notes_;
};

}  // namespace engine::ui
