#pragma once
// Reads the Theora video stream of an Ogg file (other streams in it are
// skipped) frame by frame into an RGBA picture. Opening reads the headers
// itself; the decoder library is loaded when the first picture is decoded.

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Image.h"

namespace engine::ui {

class TheoraDecoder {
 public:
  TheoraDecoder();
  ~TheoraDecoder();
  TheoraDecoder(const TheoraDecoder&) = delete;
  TheoraDecoder& operator=(const TheoraDecoder&) = delete;

  // Opens the file and reads the stream's headers. False, with `error`
  // naming the file and the fault, when it is missing, not Ogg, holds no
  // Theora stream or its headers are damaged.
  bool Open(const std::string& path, std::string& error);
  bool isOpen() const;
  void Close();

  int width() const;  // of the shown picture
  int height() const;
  double frameRate() const;

  enum class Result { Frame, End, Error };
  // Reads the next frame into `out` (resized to the picture), bumping its
  // version. Result::Error fills `error`. Without `convert` the frame is
  // only read and held: frames nobody draws are neither decoded nor
  // converted until ConvertPending needs the picture, and then only from the
  // last key frame on.
  Result NextFrame(engine::Image& out, std::string& error, bool convert = true);
  bool conversionPending() const;
  // False, with `error`, when a held frame's data is damaged.
  bool ConvertPending(engine::Image& out, std::string& error);

 private:
  struct State;
  bool ReadPage(void* page);
  // The decoder made from the held headers (and its library loaded) on first use.
  bool MakeDecoder(std::string& error);
  bool DecodeHeld(std::string& error);
  void Convert(engine::Image& out);

  std::unique_ptr<State> s_;
  std::string path_;
};

}  // namespace engine::ui
