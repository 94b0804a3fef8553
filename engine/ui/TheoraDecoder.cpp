/*
 * Reads a Theora video from an Ogg file frame by frame into an RGBA image, leaving the decoder
 * library alone until a picture is needed. Open checks the three headers and keeps their packets.
 * NextFrame then takes packets from the stream, calling ReadPage when it runs dry. Without
 * conversion it only holds packets from the last key frame on; ConvertPending, or a later
 * converting NextFrame, has DecodeHeld make the decoder and replay them. The pending flag marks a
 * picture read but not yet written to the image.
 */
#include "engine/ui/TheoraDecoder.h"

#include <ogg/ogg.h>

#include "engine/ui/TheoraLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::ui {

namespace {

// What the first of the three headers says, read here so that opening a
// video needs no decoder library: the picture's size and the frame rate.
struct Identification {
  std::uint32_t picWidth = 0, picHeight = 0;
  std::uint32_t fpsNumerator = 0, fpsDenominator = 0;
};

bool IsHeader(const ogg_packet& p, unsigned char type) {
  // The type byte and six letters make 7 bytes; testing the length first keeps memcmp inside the
  // packet.
  return p.bytes >= 7 && p.packet[0] == type && std::memcmp(p.packet + 1, "theora", 6) == 0;
}

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  // The bytes 0, 5, 0 give 5 * 256 = 1280.
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// The checks the decoder makes of this header: a version it reads, a
// picture inside a frame that is not empty, a frame rate and a known pixel
// format with its reserved bits clear.
bool ReadIdentification(const ogg_packet& p, Identification& out) {
  // 7 bytes of type and name plus 35 of fields make 42, so d[34] below is the last byte required.
  if (!IsHeader(p, 0x80) || p.bytes < 42) return false;
  const unsigned char* d = p.packet + 7;
  if (d[0] > 3 || (d[0] == 3 && d[1] > 2)) return false;
  // Frame sizes are stored in blocks of 16 pixels: 80 means 1280.
  const std::uint32_t frameWidth = BigEndian(d + 3, 2) << 4, frameHeight = BigEndian(d + 5, 2) << 4;
  out.picWidth = BigEndian(d + 7, 3);
  out.picHeight = BigEndian(d + 10, 3);
  const std::uint32_t picX = d[13], picY = d[14];
  out.fpsNumerator = BigEndian(d + 15, 4);
  out.fpsDenominator = BigEndian(d + 19, 4);
  const unsigned char last = d[34];  // quality 6 bits, key frame shift 5, pixel format 2, reserved 3
  const int pixelFormat = (last >> 3) & 3;
  // The picture sizes have 24 bits and the offsets 8, so these sums cannot overflow 32 bits.
  return frameWidth > 0 && frameHeight > 0 && out.picWidth + picX <= frameWidth &&
         out.picHeight + picY <= frameHeight && out.fpsNumerator > 0 && out.fpsDenominator > 0 &&
         pixelFormat != TH_PF_RSVD && (last & 7) == 0;
}

// As the decoder tells a key frame: a data packet (top bit clear) whose
// second bit is clear. Empty packets repeat the last frame.
bool IsKeyFrame(const ogg_packet& p) {
  return p.bytes > 0 && (p.packet[0] & 0x80) == 0 && (p.packet[0] & 0x40) == 0;
}

}  // namespace

struct TheoraDecoder::State {
  std::ifstream file;
  ogg_sync_state sync{};
  ogg_stream_state stream{};
  Identification id;
  bool streamOpen = false;
  int headerCount = 0;
  // Set by the first frame packet. Until then even a duplicate counts as a new picture.
  bool haveFrame = false;
  bool pending = false;  // read, not yet converted
  // Packets kept as they were read: the three headers until the decoder is
  // made, and the frames not decoded, from the last key frame on.
  struct HeldPacket {
    std::vector<unsigned char> bytes;
    ogg_int64_t granulepos, packetno;
    int bos = 0;
  };
  std::vector<HeldPacket> headers;
  std::vector<HeldPacket> held;
  // The decoder, made when the first picture is needed.
  const TheoraLibrary* lib = nullptr;
  th_info info{};
  th_comment comment{};
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;

  State() { ogg_sync_init(&sync); }
  ~State() {
    // The library's objects exist only once lib is set; MakeDecoder initialises info and comment
    // right after setting it, so clearing them here is matched.
    if (lib) {
      if (decoder) lib->decodeFree(decoder);
      if (setup) lib->setupFree(setup);
      lib->commentClear(&comment);
      lib->infoClear(&info);
    }
    if (streamOpen) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
  }
  // Copies the bytes, because libogg's packet points into stream memory that later pages
  // overwrite.
  static HeldPacket Keep(const ogg_packet& p) {
    return {{p.packet, p.packet + p.bytes}, p.granulepos, p.packetno, int(p.b_o_s)};
  }
};

TheoraDecoder::TheoraDecoder() = default;
// Defined here because destroying s_ needs the complete State type.
TheoraDecoder::~TheoraDecoder() = default;

bool TheoraDecoder::isOpen() const {
  // Open either reaches three headers or drops the state, so a lower count occurs only while Open
  // is running.
  return s_ && s_->headerCount == 3;
}
void TheoraDecoder::Close() {
  s_.reset();
}
int TheoraDecoder::width() const {
  return isOpen() ? int(s_->id.picWidth) : 0;
}
int TheoraDecoder::height() const {
  return isOpen() ? int(s_->id.picHeight) : 0;
}
double TheoraDecoder::frameRate() const {
  if (!isOpen()) return 0;
  return double(s_->id.fpsNumerator) / double(s_->id.fpsDenominator);
}

bool TheoraDecoder::ReadPage(void* pagePtr) {
  auto* page = static_cast<ogg_page*>(pagePtr);
  // Any result but 1 means more data is needed or bytes were skipped to find a page, so another
  // block is read. A file of 5000 bytes gives 4096, then 904, then 0, which ends the loop.
  while (ogg_sync_pageout(&s_->sync, page) != 1) {
    char* buffer = ogg_sync_buffer(&s_->sync, 4096);
    s_->file.read(buffer, 4096);
    std::streamsize got = s_->file.gcount();
    if (got <= 0) return false;
    ogg_sync_wrote(&s_->sync, long(got));
  }
  return true;
}

bool TheoraDecoder::Open(const std::string& path, std::string& error) {
  Close();
  path_ = path;
  s_ = std::make_unique<State>();
  s_->file.open(path, std::ios::binary);
  if (!s_->file) {
    error = path + ": no such file";
    s_.reset();
    return false;
  }
  bool sawOgg = false;
  ogg_page page;
  ogg_packet packet;
  auto damaged = [&] {
    error = path + ": the video headers are damaged";
    s_.reset();
    return false;
  };
  while (s_->headerCount < 3) {
    if (!ReadPage(&page)) {
      // The message depends on how far reading got: no page at all, a Theora stream cut short, or
      // only other streams.
      error = path + (!sawOgg          ? ": not an Ogg file"
                      : s_->streamOpen ? ": ends inside the video headers"
                                       : ": holds no Theora video stream");
      s_.reset();
      return false;
    }
    sawOgg = true;
    if (ogg_page_bos(&page)) {
      if (s_->streamOpen) continue;  // another stream starting (sound): not ours
      // Each stream's first page is tried on a temporary state, as the kind of stream shows only
      // in its first packet.
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&page));
      ogg_stream_pagein(&test, &page);
      // Peeking leaves the packet in the stream; it is taken out below, after the state has moved
      // to its final place.
      if (ogg_stream_packetpeek(&test, &packet) == 1 && IsHeader(packet, 0x80)) {
        // This hands the buffers over to s_->stream, so test must not be cleared on this path; the
        // other path clears it.
        std::memcpy(&s_->stream, &test, sizeof(test));
        s_->streamOpen = true;
        if (!ReadIdentification(packet, s_->id)) return damaged();
        s_->headers.push_back(State::Keep(packet));
        ogg_stream_packetout(&s_->stream, &packet);
        s_->headerCount = 1;
      } else {
        ogg_stream_clear(&test);
      }
      continue;
    }
    if (!s_->streamOpen || ogg_page_serialno(&page) != s_->stream.serialno) continue;
    ogg_stream_pagein(&s_->stream, &page);
    // One page can complete several headers. Stopping at three leaves any frame packet behind them
    // for NextFrame.
    while (s_->headerCount < 3) {
      int got = ogg_stream_packetpeek(&s_->stream, &packet);
      if (got != 1) break;
      // The comment header, then the setup header; the decoder reads them in full when it is made.
      if (!IsHeader(packet, s_->headerCount == 1 ? 0x81 : 0x82)) return damaged();
      s_->headers.push_back(State::Keep(packet));
      ogg_stream_packetout(&s_->stream, &packet);
      ++s_->headerCount;
    }
  }
  if (s_->id.picWidth == 0 || s_->id.picHeight == 0) {
    error = path + ": the video headers describe no picture";
    s_.reset();
    return false;
  }
  return true;
}

bool TheoraDecoder::MakeDecoder(std::string& error) {
  if (s_->decoder) return true;
  if (!s_->lib) {
    // On failure lib stays null, so a later call asks for the library again.
    s_->lib = TheoraLibrary::Get(error);
    if (!s_->lib) {
      error = path_ + ": " + error;
      return false;
    }
    s_->lib->infoInit(&s_->info);
    s_->lib->commentInit(&s_->comment);
  }
  for (auto& h : s_->headers) {
    // The stream-start flag is passed on because libtheora accepts the first header only from a
    // packet that carries it.
    ogg_packet p{h.bytes.data(), long(h.bytes.size()), h.bos, 0, h.granulepos, h.packetno};
    // A positive result means a header was taken; 0 would mean a frame packet where a header
    // belongs.
    if (s_->lib->headerIn(&s_->info, &s_->comment, &s_->setup, &p) <= 0) {
      error = path_ + ": the video headers are damaged";
      return false;
    }
  }
  s_->headers.clear();
  s_->decoder = s_->lib->decodeAlloc(&s_->info, s_->setup);
  if (!s_->decoder) {
    error = path_ + ": the video headers describe no picture";
    return false;
  }
  return true;
}

bool TheoraDecoder::conversionPending() const {
  return s_ && s_->pending;
}

bool TheoraDecoder::ConvertPending(engine::Image& out, std::string& error) {
  // With nothing pending this succeeds and leaves the image as it is.
  if (!conversionPending()) return true;
  if (!DecodeHeld(error)) return false;
  Convert(out);
  s_->pending = false;
  return true;
}

bool TheoraDecoder::DecodeHeld(std::string& error) {
  if (!MakeDecoder(error)) return false;
  // Taking the list out first means a failure does not leave the same packets to be replayed. They
  // go in by reading order, since frames between key frames build on the ones before.
  auto held = std::move(s_->held);
  s_->held.clear();
  for (auto& h : held) {
    ogg_packet packet{h.bytes.data(), long(h.bytes.size()), 0, 0, h.granulepos, h.packetno};
    ogg_int64_t granule = 0;
    const int r = s_->lib->packetIn(s_->decoder, &packet, &granule);
    if (r != 0 && r != TH_DUPFRAME) {
      error = path_ + ": the video data is damaged";
      return false;
    }
  }
  return true;
}

TheoraDecoder::Result TheoraDecoder::NextFrame(engine::Image& out, std::string& error, bool convert) {
  if (!isOpen()) {
    error = path_ + ": no video open";
    return Result::Error;
  }
  ogg_packet packet;
  ogg_page page;
  for (;;) {
    int got = ogg_stream_packetout(&s_->stream, &packet);
    if (got < 0) {
      error = path_ + ": the video data is damaged (a packet is missing)";
      return Result::Error;
    }
    if (got == 1) {
      const bool duplicate = packet.bytes == 0;  // the same picture again: it still takes its frame's time
      if (!convert) {
        // A key frame makes every frame held before it unneeded.
        if (IsKeyFrame(packet)) s_->held.clear();
        s_->held.push_back(State::Keep(packet));
        // A duplicate leaves pending alone, so an earlier picture not yet converted stays due.
        if (!duplicate || !s_->haveFrame) s_->pending = true;
        s_->haveFrame = true;
        if (duplicate) out.Touch();
        return Result::Frame;
      }
      // The decoder must catch up on held packets before it gets this one. With none held, this
      // still makes the decoder on first use.
      if (!DecodeHeld(error)) return Result::Error;
      ogg_int64_t granule = 0;
      int r = s_->lib->packetIn(s_->decoder, &packet, &granule);
      if (r == 0 || r == TH_DUPFRAME) {
        if (r == 0 || !s_->haveFrame) s_->pending = true;
        // The held list is empty by now, so this goes on to write out the picture just decoded. An
        // earlier picture still pending is also written here when this packet is a duplicate.
        ConvertPending(out, error);
        s_->haveFrame = true;
        if (r == TH_DUPFRAME) out.Touch();
        return Result::Frame;
      }
      error = path_ + ": the video data is damaged";
      return Result::Error;
    }
    if (!ReadPage(&page)) return Result::End;
    // Pages of other streams, such as sound, are dropped.
    if (ogg_page_serialno(&page) == s_->stream.serialno) ogg_stream_pagein(&s_->stream, &page);
  }
}

void TheoraDecoder::Convert(engine::Image& out) {
  th_ycbcr_buffer planes;
  s_->lib->ycbcrOut(s_->decoder, planes);
  const th_info& info = s_->info;
  const int w = int(info.pic_width), h = int(info.pic_height);
  // The pixel buffer is kept while the size stays the same, so playing on does not allocate for
  // each frame.
  if (out.width != w || out.height != h) {
    out.width = w;
    out.height = h;
    out.pixels.assign(std::size_t(w) * std::size_t(h) * 4, 255);
  }
  // Chroma is halved across except in 4:4:4, and halved down only in 4:2:0, where luma column 101
  // reads chroma column 50.
  const int xdec = info.pixel_fmt == TH_PF_444 ? 0 : 1;
  const int ydec = info.pixel_fmt == TH_PF_420 ? 1 : 0;
  const int px = int(info.pic_x), py = int(info.pic_y);
  // BT.601 with video levels, in 16.16 fixed point.
  for (int y = 0; y < h; ++y) {
    // The planes hold the whole coded frame, so the picture's offset is added. For chroma it is
    // added before the shift: y = 1 with py = 1 gives row 1, while shifting each alone would give
    // 0.
    const unsigned char* yrow = planes[0].data + std::ptrdiff_t(y + py) * planes[0].stride;
    const unsigned char* urow = planes[1].data + std::ptrdiff_t((y + py) >> ydec) * planes[1].stride;
    const unsigned char* vrow = planes[2].data + std::ptrdiff_t((y + py) >> ydec) * planes[2].stride;
    std::uint8_t* dst = out.at(0, y);
    for (int x = 0; x < w; ++x) {
      // Luma 126 with neutral chroma 128 gives 110 * 76309 >> 16 = 128 in all three channels. Luma
      // below 16 turns negative and 255 reaches 278, hence the clamps.
      int Y = (int(yrow[x + px]) - 16) * 76309;
      int U = int(urow[(x + px) >> xdec]) - 128;
      int V = int(vrow[(x + px) >> xdec]) - 128;
      int r = (Y + 104597 * V) >> 16;
      int g = (Y - 25675 * U - 53279 * V) >> 16;
      int b = (Y + 132201 * U) >> 16;
      dst[0] = std::uint8_t(std::clamp(r, 0, 255));
      dst[1] = std::uint8_t(std::clamp(g, 0, 255));
      dst[2] = std::uint8_t(std::clamp(b, 0, 255));
      dst[3] = 255;
      dst += 4;
    }
  }
  out.Touch();
}

}  // namespace engine::ui
