// Conversion between UTF-8 and code page 932 (Shift-JIS as Windows has it), through iconv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kestrin {

// Unconvertible input bytes/characters become '?'.
std::string cp932_to_utf8(std::string_view cp932);
std::string utf8_to_cp932(std::string_view utf8);
bool is_valid_utf8(std::string_view s);
// Appends the UTF-8 bytes of one code point; a surrogate or a value past U+10FFFF gives '?'.
void append_utf8(std::string& out, uint32_t cp);
// A lead byte of a CP932 double-byte character.
inline bool is_cp932_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// Past the run of plain ASCII from `from`, eight bytes at a time: the first position of a
// word of eight that holds a byte with its high bit set, or of the tail of fewer than eight.
// Every byte before it is ASCII (so no lead byte).
inline size_t skip_ascii_words(std::string_view s, size_t from) {
  for (uint64_t word; from + 8 <= s.size(); from += 8) {
    std::memcpy(&word, s.data() + from, 8);
    if (word & 0x8080808080808080ull) break;
  }
  return from;
}
// Whether `s` holds any CP932 lead byte.
inline bool has_cp932_lead(std::string_view s) {
  for (size_t k = skip_ascii_words(s, 0); k < s.size(); ++k)
    if (is_cp932_lead(static_cast<unsigned char>(s[k]))) return true;
  return false;
}

}  // namespace kestrin
