/*
 * Turns sound files into interleaved 16-bit samples with two decoders hidden in this source: one
 * walks WAV chunks by hand, the other wraps libvorbisfile. AudioDecoder::Open chooses by the first
 * four bytes, and callers then loop on Read or Skip, which move one shared position forward until
 * they return 0 or less. DecodeFile and MeasureFile are such loops. Both look at error() once more
 * after the loop, because a stream damaged midway first hands over the good frames and may then
 * simply end.
 */
#include "engine/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

std::uint32_t ReadU32(const unsigned char* p) {
  // Little-endian: the bytes 44 AC 00 00 (hex) give 44100. The top byte is widened to unsigned
  // before its shift, since 128 or more shifted by 24 would not fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t ReadU16(const unsigned char* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}

// Reads samples straight from the data chunk. consumed_ counts bytes from dataStart_ and stays at
// or below dataBytes_, so the unsigned subtraction in Read and Skip cannot wrap.
class WavDecoder final : public AudioDecoder {
 public:
  // Walks the chunks until the data chunk and leaves the stream at its first sample. The format is
  // judged after the walk, so fmt has to come before data.
  bool Open(const std::string& path, std::string& error) {
    path_ = path;
    in_.open(path, std::ios::binary);
    if (!in_) return Fail(error, "cannot be opened");
    unsigned char header[12];
    // Bytes 4 to 7 hold the RIFF size, which is not looked at; the real file end is measured at
    // the data chunk instead.
    if (!in_.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
      return Fail(error, "is not a RIFF/WAVE file");
    bool haveFormat = false;
    while (true) {
      unsigned char chunk[8];
      if (!in_.read(reinterpret_cast<char*>(chunk), 8))
        return Fail(error, haveFormat ? "has no data chunk" : "has no fmt chunk");
      const std::uint32_t size = ReadU32(chunk + 4);
      if (std::memcmp(chunk, "fmt ", 4) == 0) {
        // The fields read below reach up to byte 15, so 16 is the least that will do, and 256 is
        // what the array holds.
        if (size < 16 || size > 256) return Fail(error, "has a fmt chunk of a wrong size");
        std::array<unsigned char, 256> f{};
        if (!in_.read(reinterpret_cast<char*>(f.data()), size)) return Fail(error, "is cut short in its fmt chunk");
        // RIFF chunks start at even offsets. The pad byte after an odd chunk is not counted in its
        // size, and leaving it would misread the next chunk's header.
        if (size & 1) in_.ignore(1);
        format_ = ReadU16(&f[0]);
        channels_ = ReadU16(&f[2]);
        sampleRate_ = int(ReadU32(&f[4]));
        bits_ = ReadU16(&f[14]);
        if (format_ == 0xFFFE && size >= 26) format_ = ReadU16(&f[24]);  // extensible: the sub-format's code
        haveFormat = true;
      } else if (std::memcmp(chunk, "data", 4) == 0) {
        if (!haveFormat) return Fail(error, "has its data chunk before the fmt chunk");
        dataStart_ = in_.tellg();
        // A data chunk longer than the file: what is there is played.
        in_.seekg(0, std::ios::end);
        const auto fileEnd = in_.tellg();
        in_.seekg(dataStart_);
        dataBytes_ = std::min<std::uint64_t>(size, std::uint64_t(fileEnd - dataStart_));
        break;
      } else {
        // A chunk of another kind is passed over together with its pad byte: a size of 5 moves 6
        // bytes.
        in_.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        if (!in_) return Fail(error, "is cut short in a chunk");
      }
    }
    const bool intPcm = format_ == 1 && (bits_ == 8 || bits_ == 16 || bits_ == 24 || bits_ == 32);
    const bool floatPcm = format_ == 3 && bits_ == 32;
    if (!intPcm && !floatPcm)
      return Fail(error, "uses an unsupported encoding (format " + std::to_string(format_) + ", " +
                             std::to_string(bits_) + " bits); only PCM and 32-bit float are read");
    if (channels_ < 1 || channels_ > 2)
      return Fail(error, "has " + std::to_string(channels_) + " channels; 1 or 2 are read");
    if (sampleRate_ < 4000 || sampleRate_ > 192000) return Fail(error, "has an implausible sample rate");
    // 24-bit stereo gives 2 * 3 = 6. The checks above rule out a result of 0, which matters
    // because Read and Skip divide by it.
    frameBytes_ = channels_ * (bits_ / 8);
    return true;
  }

  long Read(std::int16_t* out, long maxFrames) override {
    // Counts whole frames only; a few stray bytes at the end of the chunk are never played.
    const std::uint64_t left = (dataBytes_ - consumed_) / frameBytes_;
    const long frames = long(std::min<std::uint64_t>(left, std::uint64_t(maxFrames)));
    if (frames <= 0) return 0;
    buffer_.resize(std::size_t(frames) * frameBytes_);
    in_.read(reinterpret_cast<char*>(buffer_.data()), std::streamsize(buffer_.size()));
    const long got = long(in_.gcount()) / frameBytes_;
    consumed_ += std::uint64_t(got) * frameBytes_;
    // Marking everything as consumed makes the next Read return 0, an ordinary end rather than an
    // error.
    if (got < frames) consumed_ = dataBytes_;  // a data chunk longer than the file: play what is there
    const int bytes = bits_ / 8;
    for (long i = 0; i < got * channels_; ++i) {
      const unsigned char* p = buffer_.data() + i * bytes;
      int v = 0;
      if (format_ == 3) {
        float f;
        std::memcpy(&f, p, 4);
        // Clamped first, since a float sample beyond 1 would overflow 16 bits. 1.0 becomes 32767
        // and -1.0 becomes -32767.
        v = int(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
      } else if (bits_ == 8) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        v = (int(p[0]) - 128) * 256;
      } else if (bits_ == 16) {
        v = std::int16_t(ReadU16(p));
      } else {
        v = std::int16_t(ReadU16(p + bytes - 2));  // the top 16 bits of 24/32-bit samples
      }
      out[i] = std::int16_t(v);
    }
    return got;
  }

  long Skip(long maxFrames) override {
    const std::uint64_t left = (dataBytes_ - consumed_) / frameBytes_;
    const long frames = long(std::min<std::uint64_t>(left, std::uint64_t(std::max(0L, maxFrames))));
    consumed_ += std::uint64_t(frames) * frameBytes_;
    // Seeks to an absolute place worked out from consumed_, so stream and counter agree again
    // after each skip.
    in_.seekg(std::streamoff(dataStart_) + std::streamoff(consumed_));
    return frames;
  }

  bool Rewind() override {
    // Reading to the end leaves failure flags set, and seekg does nothing while they are.
    in_.clear();
    in_.seekg(dataStart_);
    consumed_ = 0;
    return bool(in_);
  }

 private:
  bool Fail(std::string& error, const std::string& what) {
    error = path_ + " " + what;
    return false;
  }

  std::ifstream in_;
  int format_ = 0;
  int bits_ = 0;
  int frameBytes_ = 1;
  std::streampos dataStart_{};
  std::uint64_t dataBytes_ = 0;
  std::uint64_t consumed_ = 0;
  std::vector<unsigned char> buffer_;
};

// Skipping is lazy on seekable files: Skip only moves position_ and sets seekPending_, and the
// next Read does the seek.
class VorbisDecoder final : public AudioDecoder {
 public:
  ~VorbisDecoder() override {
    // open_ is set as soon as ov_fopen succeeds, so a file refused later in Open, for its channel
    // count say, is released here too.
    if (open_) ov_clear(&file_);
  }

  bool Open(const std::string& path, std::string& error) {
    path_ = path;
    const int r = ov_fopen(path.c_str(), &file_);
    if (r != 0) {
      error = path + (r == OV_ENOTVORBIS ? " holds no Vorbis audio" : " is not a readable Ogg Vorbis file");
      return false;
    }
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (!info) {
      error = path + " has no Vorbis header";
      return false;
    }
    channels_ = info->channels;
    sampleRate_ = int(info->rate);
    if (channels_ < 1 || channels_ > 2) {
      error = path + " has " + std::to_string(channels_) + " channels; 1 or 2 are read";
      return false;
    }
    if (ov_seekable(&file_)) total_ = ov_pcm_total(&file_, -1);
    // ov_pcm_total reports failure as a negative code; all of these become -1, the mark that sends
    // Skip down its decoding path.
    if (total_ < 0) total_ = -1;
    return true;
  }

  long Read(std::int16_t* out, long maxFrames) override {
    // Seeking this late lets several skips cost one seek, and a file that is only measured costs
    // none.
    if (seekPending_) {
      seekPending_ = false;
      if (ov_pcm_seek(&file_, position_) != 0) {
        error_ = path_ + " cannot be read on from frame " + std::to_string(position_);
        return -1;
      }
    }
    const long frames = ReadFrames(out, maxFrames);
    if (frames > 0) position_ += frames;
    return frames;
  }

  long Skip(long maxFrames) override {
    if (total_ < 0) {  // not seekable: decode and drop
      std::vector<std::int16_t> drop(std::size_t(std::min(maxFrames, 4096L)) * std::size_t(channels_));
      long passed = 0;
      while (passed < maxFrames) {
        const long got = Read(drop.data(), std::min(maxFrames - passed, 4096L));
        if (got <= 0) break;
        passed += got;
      }
      return passed;
    }
    // Never passes the end: with 100000 frames in total and position_ at 90000, asking for 48000
    // moves 10000.
    const long frames = long(std::min<ogg_int64_t>(std::max(0L, maxFrames), total_ - position_));
    if (frames <= 0) return 0;
    position_ += frames;
    seekPending_ = true;
    return frames;
  }

  bool Rewind() override {
    position_ = 0;
    seekPending_ = false;
    return ov_raw_seek(&file_, 0) == 0;
  }

 private:
  // Loops because ov_read may return far less than asked for. A short result therefore means the
  // end or a fault, not just a small packet.
  long ReadFrames(std::int16_t* out, long maxFrames) {
    long frames = 0;
    while (frames < maxFrames) {
      int section = 0;
      // ov_read counts bytes, so 4096 stereo frames ask for 4096 * 2 * 2 = 16384.
      const int want = int(std::min<long>(maxFrames - frames, 4096)) * channels_ * 2;
      // The trailing arguments ask for little-endian, 2-byte, signed samples.
      const long got = ov_read(&file_, reinterpret_cast<char*>(out + frames * channels_), want, 0, 2, 1, &section);
      if (got == 0) break;
      if (got == OV_HOLE) continue;  // a gap in the stream; Vorbis resyncs on its own
      if (got < 0) {
        error_ = path_ + " is damaged (Vorbis error " + std::to_string(got) + ")";
        // Good frames before the fault are still delivered, with error_ already set; -1 is
        // returned only when there are none.
        return frames > 0 ? frames : -1;
      }
      const vorbis_info* info = ov_info(&file_, section);
      // Chained Ogg streams may change format between links. Going on would give samples at the
      // wrong speed, or split wrongly into channels.
      if (info && (info->channels != channels_ || int(info->rate) != sampleRate_)) {
        error_ = path_ + " changes its channel count or rate midway";
        return frames > 0 ? frames : -1;
      }
      frames += got / (2 * channels_);
    }
    return frames;
  }

  OggVorbis_File file_{};
  bool open_ = false;
  ogg_int64_t total_ = -1;  // frames; -1 when the stream cannot tell without decoding
  ogg_int64_t position_ = 0;
  bool seekPending_ = false;
};

}  // namespace

// The probe stream only reads the magic bytes and is closed again; the chosen decoder opens the
// path afresh.
std::unique_ptr<AudioDecoder> AudioDecoder::Open(const std::string& path, std::string& error) {
  std::ifstream probe(path, std::ios::binary);
  if (!probe) {
    error = path + " cannot be opened (missing or unreadable)";
    return nullptr;
  }
  char magic[4] = {};
  probe.read(magic, 4);
  if (probe.gcount() < 4) {
    error = path + " is too short to be a sound file";
    return nullptr;
  }
  probe.close();
  if (std::memcmp(magic, "OggS", 4) == 0) {
    auto d = std::make_unique<VorbisDecoder>();
    if (!d->Open(path, error)) return nullptr;
    return d;
  }
  if (std::memcmp(magic, "RIFF", 4) == 0) {
    auto d = std::make_unique<WavDecoder>();
    if (!d->Open(path, error)) return nullptr;
    return d;
  }
  error = path + " is neither Ogg Vorbis nor WAV";
  return nullptr;
}

bool DecodeFile(const std::string& path, DecodedSound& out, std::string& error) {
  auto decoder = AudioDecoder::Open(path, error);
  if (!decoder) return false;
  // Cleared only once the file has opened, so a failure to open leaves the caller's sound as it
  // was. A later failure leaves the part decoded so far.
  out = {};
  out.channels = decoder->channels();
  out.sampleRate = decoder->sampleRate();
  constexpr long kChunk = 8192;
  std::vector<std::int16_t> chunk(std::size_t(kChunk) * out.channels);
  while (true) {
    const long got = decoder->Read(chunk.data(), kChunk);
    if (got < 0) {
      error = decoder->error();
      return false;
    }
    if (got == 0) break;
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * out.channels);
  }
  // A 0 from Read is not proof of a good end: damage may have cut the previous chunk short and set
  // the error.
  if (!decoder->error().empty()) {
    error = decoder->error();
    return false;
  }
  if (out.samples.empty()) {
    error = path + " holds no samples";
    return false;
  }
  return true;
}

bool MeasureFile(const std::string& path, long& frames, int& sampleRate, std::string& error) {
  auto decoder = AudioDecoder::Open(path, error);
  if (!decoder) return false;
  sampleRate = decoder->sampleRate();
  frames = 0;
  // The step is so large that a seekable file is normally passed in one call, and the second
  // returns 0. A Vorbis stream that cannot seek is decoded in full.
  while (const long got = decoder->Skip(1L << 30)) {
    if (got < 0) break;
    frames += got;
  }
  if (!decoder->error().empty()) {
    error = decoder->error();
    return false;
  }
  if (frames == 0) {
    error = path + " holds no samples";
    return false;
  }
  return true;
}

void DownmixToMono(DecodedSound& sound) {
  if (sound.channels <= 1) return;
  const long frames = sound.frames();
  std::vector<std::int16_t> mono(std::size_t(frames), 0);
  for (long f = 0; f < frames; ++f) {
    // Summed in int because two loud samples exceed 16 bits: 30000 and 30000 make 60000, averaged
    // to 30000.
    int sum = 0;
    for (int c = 0; c < sound.channels; ++c) sum += sound.samples[std::size_t(f * sound.channels + c)];
    mono[std::size_t(f)] = std::int16_t(sum / sound.channels);
  }
  sound.samples = std::move(mono);
  sound.channels = 1;
}

}  // namespace engine
