#pragma once
// Reading glTF 2.0 binary files (.glb) into ModelData. Everything in the
// file is outside input: every index, offset and count is checked before it
// is used, and a file with a fault is refused whole with a message saying
// what is wrong (a texture that cannot be read is the exception: the model
// keeps its colours and the fault is listed in ModelData::problems).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/ModelData.h"

namespace engine {

// Files larger than this are refused unread.
inline constexpr std::uintmax_t kMaxModelFileBytes = 64u << 20;

// `source` names the data in messages. Null with `error` set when refused.
ModelPtr ReadModel(const std::string& source, const std::vector<std::uint8_t>& bytes, std::string& error);
ModelPtr ReadModelFile(const std::string& path, std::string& error);

}  // namespace engine
