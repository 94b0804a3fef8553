#include "engine/ui/TheoraDecoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine::ui {

struct TheoraDecoder::State {
  std::ifstream file;
  ogg_sync_state sync{};
  ogg_stream_state stream{};
  th_info info{};
  th_comment comment{};
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  bool streamOpen = false;
  bool haveFrame = false;
  bool pending = false;  // read, not yet converted
  // Frames read but not decoded, from the last key frame on.
  struct HeldPacket {
    std::vector<unsigned char> bytes;
    ogg_int64_t granulepos, packetno;
  };
  std::vector<HeldPacket> held;

  State() {
    ogg_sync_init(&sync);
    th_info_init(&info);
    th_comment_init(&comment);
  }
  ~State() {
    if (decoder) th_decode_free(decoder);
    if (setup) th_setup_free(setup);
    if (streamOpen) ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_sync_clear(&sync);
  }
};

TheoraDecoder::TheoraDecoder() = default;
TheoraDecoder::~TheoraDecoder() = default;

bool TheoraDecoder::isOpen() const {
  return s_ && s_->decoder;
}
void TheoraDecoder::Close() {
  s_.reset();
}
int TheoraDecoder::width() const {
  return isOpen() ? int(s_->info.pic_width) : 0;
}
int TheoraDecoder::height() const {
  return isOpen() ? int(s_->info.pic_height) : 0;
}
double TheoraDecoder::frameRate() const {
  if (!isOpen() || s_->info.fps_denominator == 0) return 0;
  return double(s_->info.fps_numerator) / double(s_->info.fps_denominator);
}

bool TheoraDecoder::ReadPage(void* pagePtr) {
  auto* page = static_cast<ogg_page*>(pagePtr);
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
  int headers = 0;
  bool sawOgg = false;
  ogg_page page;
  ogg_packet packet;
  while (headers < 3) {
    if (!ReadPage(&page)) {
      error = path + (!sawOgg          ? ": not an Ogg file"
                      : s_->streamOpen ? ": ends inside the video headers"
                                       : ": holds no Theora video stream");
      s_.reset();
      return false;
    }
    sawOgg = true;
    if (ogg_page_bos(&page)) {
      if (s_->streamOpen) continue;  // another stream starting (sound): not ours
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&page));
      ogg_stream_pagein(&test, &page);
      if (ogg_stream_packetpeek(&test, &packet) == 1 &&
          th_decode_headerin(&s_->info, &s_->comment, &s_->setup, &packet) > 0) {
        ogg_stream_packetout(&test, &packet);
        std::memcpy(&s_->stream, &test, sizeof(test));
        s_->streamOpen = true;
        headers = 1;
      } else {
        ogg_stream_clear(&test);
      }
      continue;
    }
    if (!s_->streamOpen || ogg_page_serialno(&page) != s_->stream.serialno) continue;
    ogg_stream_pagein(&s_->stream, &page);
    while (headers < 3) {
      int got = ogg_stream_packetpeek(&s_->stream, &packet);
      if (got != 1) break;
      int r = th_decode_headerin(&s_->info, &s_->comment, &s_->setup, &packet);
      if (r < 0 || (r == 0 && headers < 3)) {
        error = path + ": the video headers are damaged";
        s_.reset();
        return false;
      }
      ogg_stream_packetout(&s_->stream, &packet);
      ++headers;
    }
  }
  s_->decoder = th_decode_alloc(&s_->info, s_->setup);
  if (!s_->decoder || s_->info.pic_width == 0 || s_->info.pic_height == 0) {
    error = path + ": the video headers describe no picture";
    s_.reset();
    return false;
  }
  return true;
}

bool TheoraDecoder::conversionPending() const {
  return s_ && s_->pending;
}

bool TheoraDecoder::ConvertPending(engine::Image& out, std::string& error) {
  if (!conversionPending()) return true;
  if (!DecodeHeld(error)) return false;
  Convert(out);
  s_->pending = false;
  return true;
}

bool TheoraDecoder::DecodeHeld(std::string& error) {
  auto held = std::move(s_->held);
  s_->held.clear();
  for (auto& h : held) {
    ogg_packet packet{h.bytes.data(), long(h.bytes.size()), 0, 0, h.granulepos, h.packetno};
    ogg_int64_t granule = 0;
    const int r = th_decode_packetin(s_->decoder, &packet, &granule);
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
        if (th_packet_iskeyframe(&packet) == 1) s_->held.clear();
        s_->held.push_back({{packet.packet, packet.packet + packet.bytes}, packet.granulepos, packet.packetno});
        if (!duplicate || !s_->haveFrame) s_->pending = true;
        s_->haveFrame = true;
        if (duplicate) out.Touch();
        return Result::Frame;
      }
      if (!DecodeHeld(error)) return Result::Error;
      ogg_int64_t granule = 0;
      int r = th_decode_packetin(s_->decoder, &packet, &granule);
      if (r == 0 || r == TH_DUPFRAME) {
        if (r == 0 || !s_->haveFrame) s_->pending = true;
        ConvertPending(out, error);
        s_->haveFrame = true;
        if (r == TH_DUPFRAME) out.Touch();
        return Result::Frame;
      }
      error = path_ + ": the video data is damaged";
      return Result::Error;
    }
    if (!ReadPage(&page)) return Result::End;
    if (ogg_page_serialno(&page) == s_->stream.serialno) ogg_stream_pagein(&s_->stream, &page);
  }
}

void TheoraDecoder::Convert(engine::Image& out) {
  th_ycbcr_buffer planes;
  th_decode_ycbcr_out(s_->decoder, planes);
  const th_info& info = s_->info;
  const int w = int(info.pic_width), h = int(info.pic_height);
  if (out.width != w || out.height != h) {
    out.width = w;
    out.height = h;
    out.pixels.assign(std::size_t(w) * std::size_t(h) * 4, 255);
  }
  const int xdec = info.pixel_fmt == TH_PF_444 ? 0 : 1;
  const int ydec = info.pixel_fmt == TH_PF_420 ? 1 : 0;
  const int px = int(info.pic_x), py = int(info.pic_y);
  // BT.601 with video levels, in 16.16 fixed point.
  for (int y = 0; y < h; ++y) {
    const unsigned char* yrow = planes[0].data + std::ptrdiff_t(y + py) * planes[0].stride;
    const unsigned char* urow = planes[1].data + std::ptrdiff_t((y + py) >> ydec) * planes[1].stride;
    const unsigned char* vrow = planes[2].data + std::ptrdiff_t((y + py) >> ydec) * planes[2].stride;
    std::uint8_t* dst = out.at(0, y);
    for (int x = 0; x < w; ++x) {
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
