#pragma once
// UTF-8 to code points and back. Damaged bytes read as U+FFFD, one per byte,
// so a broken translation still shows where it went wrong.

#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(std::u32string_view text);

}  // namespace engine::utf8
