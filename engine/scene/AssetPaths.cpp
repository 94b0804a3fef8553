/*
 * Guards and builds paths below the assets folder. IsSafeAssetPath judges the text alone,
 * StaysInside asks the file system where links lead, and JoinAssetPath only concatenates, so
 * callers must do the checking first.
 */
#include "engine/scene/AssetPaths.h"

#include <filesystem>

namespace engine {

bool IsSafeAssetPath(const std::string& relative, std::string& why) {
  if (relative.empty()) {
    why = "the path is empty";
    return false;
  }
  if (relative.front() == '/') {
    why = "the path must be relative to the assets folder";
    return false;
  }
  // Read as unsigned, since a signed char would make UTF-8 bytes negative and so smaller than
  // 0x20.
  for (unsigned char c : relative) {
    if (c < 0x20 || c == 0x7f || c == '\\') {
      why = "the path holds a backslash or a control character";
      return false;
    }
  }
  std::size_t start = 0;
  // The <= lets a trailing slash be seen: for "a/" start reaches 2, the size, and the empty last
  // part is refused.
  while (start <= relative.size()) {
    std::size_t slash = relative.find('/', start);
    std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") {
      why = "the path may not have empty, '.' or '..' parts";
      return false;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

bool StaysInside(const std::string& assetsDir, const std::string& relative) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path root = fs::weakly_canonical(assetsDir.empty() ? fs::path(".") : fs::path(assetsDir), ec);
  if (ec) return false;
  if (root.filename().empty()) root = root.parent_path();  // a trailing '/'

  const fs::path target = fs::weakly_canonical(root / relative, ec);
  if (ec) return false;
  // Compared part by part, not as text, so "/data/assets2" does not count as inside
  // "/data/assets".
  auto r = root.begin(), t = target.begin();
  for (; r != root.end(); ++r, ++t)
    if (t == target.end() || *r != *t) return false;
  return true;
}

std::string JoinAssetPath(const std::string& assetsDir, const std::string& relative) {
  if (assetsDir.empty()) return relative;
  return assetsDir.back() == '/' ? assetsDir + relative : assetsDir + "/" + relative;
}

}  // namespace engine
