#include "engine/ui/TheoraLibrary.h"

#include <dlfcn.h>

namespace engine::ui {
namespace {

constexpr const char* kFile = "libtheoradec.so.1";

struct Loaded {
  TheoraLibrary lib;
  std::string error;  // empty when every function was found
};

template <typename F>
bool Find(void* handle, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out && error.empty()) error = std::string(kFile) + " has no " + name;
  return out != nullptr;
}

Loaded Load() {
  Loaded l;
  // Never closed: decoders made from it may live until the process ends.
  void* handle = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    l.error = std::string("no Theora decoder (") + (why ? why : kFile) + ")";
    return l;
  }
  TheoraLibrary& t = l.lib;
  Find(handle, "th_info_init", t.infoInit, l.error);
  Find(handle, "th_info_clear", t.infoClear, l.error);
  Find(handle, "th_comment_init", t.commentInit, l.error);
  Find(handle, "th_comment_clear", t.commentClear, l.error);
  Find(handle, "th_decode_headerin", t.headerIn, l.error);
  Find(handle, "th_decode_alloc", t.decodeAlloc, l.error);
  Find(handle, "th_decode_free", t.decodeFree, l.error);
  Find(handle, "th_setup_free", t.setupFree, l.error);
  Find(handle, "th_decode_packetin", t.packetIn, l.error);
  Find(handle, "th_decode_ycbcr_out", t.ycbcrOut, l.error);
  return l;
}

}  // namespace

const TheoraLibrary* TheoraLibrary::Get(std::string& error) {
  static const Loaded loaded = Load();
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.lib;
}

}  // namespace engine::ui
