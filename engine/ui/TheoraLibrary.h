#pragma once
// The Theora decoder library, loaded the first time a picture is decoded.
// Debian's libtheoradec pulls in cairo, X11 and xcb (a dozen libraries),
// and a headless run that draws nothing never decodes a picture, so the
// program does not link it.

#include <theora/theoradec.h>

#include <string>

namespace engine::ui {

struct TheoraLibrary {
  decltype(&th_info_init) infoInit = nullptr;
  decltype(&th_info_clear) infoClear = nullptr;
  decltype(&th_comment_init) commentInit = nullptr;
  decltype(&th_comment_clear) commentClear = nullptr;
  decltype(&th_decode_headerin) headerIn = nullptr;
  decltype(&th_decode_alloc) decodeAlloc = nullptr;
  decltype(&th_decode_free) decodeFree = nullptr;
  decltype(&th_setup_free) setupFree = nullptr;
  decltype(&th_decode_packetin) packetIn = nullptr;
  decltype(&th_decode_ycbcr_out) ycbcrOut = nullptr;

  // The library, loaded once; null with `error` saying why when it cannot be.
  static const TheoraLibrary* Get(std::string& error);
};

}  // namespace engine::ui
