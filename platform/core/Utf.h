#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// UTF-8 <-> UTF-16 conversion. Ill-formed input never fails: each maximal
// ill-formed subpart of UTF-8 (a bad byte, an overlong form, an encoded
// surrogate, a code point above U+10FFFF, a truncated sequence) and each lone
// surrogate in UTF-16 becomes one U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// Number of UTF-16 code units ToUtf16(utf8) would produce.
std::size_t Utf16Length(std::string_view utf8);

// Largest index <= `index` (and <= text.size()) that does not fall between the
// two halves of a surrogate pair.
std::size_t SafeUtf16CutIndex(std::u16string_view text, std::size_t index);

// The first `index` code units of `text`, one fewer when the cut would split a
// surrogate pair.
std::u16string SafeUtf16Cut(std::u16string_view text, std::size_t index);

// The same cut applied to a UTF-8 text, with `index` counted in UTF-16 code
// units; ill-formed parts of the input are replaced as by ToUtf16.
std::string SafeUtf16Cut(std::string_view utf8, std::size_t index);

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

namespace detail {
// Conversions split into chunks of at most `chunk` input units, cut only where
// no sequence or surrogate pair spans the cut. The public functions use this
// to stay within ICU's 32-bit lengths; tests use small chunks.
std::u16string ToUtf16Chunked(std::string_view utf8, std::size_t chunk);
std::string ToUtf8Chunked(std::u16string_view utf16, std::size_t chunk);
}  // namespace detail

}  // namespace core
