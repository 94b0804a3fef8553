#pragma once
// Paths inside the assets folder, as data files name them. Data is outside
// input: a path that could leave the folder ("..", absolute paths) is refused.

#include <string>

namespace engine {

// A relative path of plain segments separated by '/', without "." or ".."
// segments, backslashes or control characters. `why` says what is wrong.
bool IsSafeAssetPath(const std::string& relative, std::string& why);

// True when assetsDir/relative, with every symbolic link followed, is still
// inside the assets folder (itself followed). A missing file counts by the
// part of its path that exists.
bool StaysInside(const std::string& assetsDir, const std::string& relative);

// assetsDir + "/" + relative (relative alone when assetsDir is empty).
std::string JoinAssetPath(const std::string& assetsDir, const std::string& relative);

}  // namespace engine
