#pragma once
// What tells whether a file changed since it was read: its modification time
// and its size (an edit within the clock's resolution usually changes the size).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FileStamp {
  std::filesystem::file_time_type time{};
  std::uintmax_t bytes = 0;

  // The file's stamp now; nullopt when either cannot be read.
  static std::optional<FileStamp> Of(const std::string& path) {
    std::error_code timeError, sizeError;
    FileStamp s{std::filesystem::last_write_time(path, timeError), std::filesystem::file_size(path, sizeError)};
    if (timeError || sizeError) return std::nullopt;
    return s;
  }
  bool operator==(const FileStamp&) const = default;
};

}  // namespace engine
