/*
 * Fills a table of Theora decoder functions from a shared library opened at run time, so callers
 * go through pointers instead of linked symbols. Get runs the load on its first call and answers
 * later calls from the same stored result.
 */
#include "engine/ui/TheoraLibrary.h"

#include "engine/core/DynamicLibrary.h"

namespace engine::ui {
namespace {

constexpr const char* kFile = "libtheoradec.so.1";

using Loaded = LoadedLibrary<TheoraLibrary>;

Loaded Load() {
  Loaded l;
  // Never closed: decoders made from it may live until the process ends.
  void* handle = OpenLibrary(kFile, "Theora decoder", l.error);
  if (!handle) return l;
  TheoraLibrary& t = l.functions;
  FindFunction(handle, kFile, "th_info_init", t.infoInit, l.error);
  FindFunction(handle, kFile, "th_info_clear", t.infoClear, l.error);
  FindFunction(handle, kFile, "th_comment_init", t.commentInit, l.error);
  FindFunction(handle, kFile, "th_comment_clear", t.commentClear, l.error);
  FindFunction(handle, kFile, "th_decode_headerin", t.headerIn, l.error);
  FindFunction(handle, kFile, "th_decode_alloc", t.decodeAlloc, l.error);
  FindFunction(handle, kFile, "th_decode_free", t.decodeFree, l.error);
  FindFunction(handle, kFile, "th_setup_free", t.setupFree, l.error);
  FindFunction(handle, kFile, "th_decode_packetin", t.packetIn, l.error);
  FindFunction(handle, kFile, "th_decode_ycbcr_out", t.ycbcrOut, l.error);
  return l;
}

}  // namespace

const TheoraLibrary* TheoraLibrary::Get(std::string& error) {
  // A function-local static is initialised once, even when threads race here, so a failed load is
  // also kept and not tried again.
  static const Loaded loaded = Load();
  return loaded.Get(error);
}

}  // namespace engine::ui
