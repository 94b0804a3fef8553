#pragma once
// Reads sound files into 16-bit PCM: Ogg Vorbis (libvorbisfile) and WAV
// (8/16/24/32-bit integer or 32-bit float PCM). The format is told by the
// file's first bytes, not by its name. Music streams through Read; effects
// are decoded whole with DecodeFile.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDecoder {
 public:
  virtual ~AudioDecoder() = default;

  // Opens a file; on failure returns nullptr and sets `error` to a message
  // that names the file and what is wrong with it.
  static std::unique_ptr<AudioDecoder> Open(const std::string& path, std::string& error);

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  const std::string& path() const { return path_; }

  // Reads up to maxFrames frames of interleaved samples. Returns the frames
  // read: 0 at the end of the file; -1 on a damaged stream (error() says why).
  virtual long Read(std::int16_t* out, long maxFrames) = 0;
  // Moves on up to maxFrames frames without decoding them (nobody hears
  // them); returns the frames passed, 0 at the end of the file.
  virtual long Skip(long maxFrames) = 0;
  virtual bool Rewind() = 0;
  const std::string& error() const { return error_; }

 protected:
  int channels_ = 0;
  int sampleRate_ = 0;
  std::string path_;
  std::string error_;
};

struct DecodedSound {
  std::vector<std::int16_t> samples;  // interleaved
  int channels = 0;
  int sampleRate = 0;
  long frames() const { return channels ? long(samples.size()) / channels : 0; }
  double seconds() const { return sampleRate ? double(frames()) / sampleRate : 0.0; }
};

// The whole file, or false with `error` set.
bool DecodeFile(const std::string& path, DecodedSound& out, std::string& error);

// The file's length without decoding it, or false with `error` set.
bool MeasureFile(const std::string& path, long& frames, int& sampleRate, std::string& error);

// Averages the channels into one (3D sounds must be mono to be placed).
void DownmixToMono(DecodedSound& sound);

}  // namespace engine
