#include "platform/core/Utf.h"

#include <unicode/ustring.h>

#include <cstdint>
#include <stdexcept>

namespace core {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;
constexpr std::size_t kMaxChunk = std::size_t{1} << 28;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A UTF-8 text may be cut before `pos` when no sequence can span the cut:
// the byte there is not a continuation byte, or three continuation bytes
// precede it (a lead byte takes at most three).
bool Utf8CutSafe(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || !IsContinuation(text[pos])) return true;
  return pos >= 3 && IsContinuation(text[pos - 1]) && IsContinuation(text[pos - 2]) && IsContinuation(text[pos - 3]);
}

std::size_t Utf8ChunkEnd(std::string_view text, std::size_t begin, std::size_t chunk) {
  const std::size_t end = begin + chunk;
  if (end >= text.size()) return text.size();
  for (std::size_t pos = end; pos > begin && pos + 3 >= end; --pos) {
    if (Utf8CutSafe(text, pos)) return pos;
  }
  std::size_t pos = end + 1;
  while (!Utf8CutSafe(text, pos)) ++pos;
  return pos;
}

bool Utf16CutSafe(std::u16string_view text, std::size_t pos) {
  return pos == 0 || pos >= text.size() || !(IsHighSurrogate(text[pos - 1]) && IsLowSurrogate(text[pos]));
}

std::size_t Utf16ChunkEnd(std::u16string_view text, std::size_t begin, std::size_t chunk) {
  const std::size_t end = begin + chunk;
  if (end >= text.size()) return text.size();
  if (Utf16CutSafe(text, end)) return end;
  return end - 1 > begin ? end - 1 : end + 1;
}

void AppendUtf16(std::u16string& out, std::string_view utf8) {
  const auto srcLength = static_cast<int32_t>(utf8.size());
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strFromUTF8WithSub(nullptr, 0, &needed, utf8.data(), srcLength, kReplacement, nullptr, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) throw std::runtime_error("UTF-8 conversion failed");
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(needed));
  if (needed == 0) return;
  status = U_ZERO_ERROR;
  int32_t written = 0;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data() + start), needed, &written, utf8.data(), srcLength,
                       kReplacement, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error("UTF-8 conversion failed");
  out.resize(start + static_cast<std::size_t>(written));
}

void AppendUtf8(std::string& out, std::u16string_view utf16) {
  const auto srcLength = static_cast<int32_t>(utf16.size());
  const auto* src = reinterpret_cast<const UChar*>(utf16.data());
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strToUTF8WithSub(nullptr, 0, &needed, src, srcLength, kReplacement, nullptr, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) throw std::runtime_error("UTF-16 conversion failed");
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(needed));
  if (needed == 0) return;
  status = U_ZERO_ERROR;
  int32_t written = 0;
  u_strToUTF8WithSub(out.data() + start, needed, &written, src, srcLength, kReplacement, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error("UTF-16 conversion failed");
  out.resize(start + static_cast<std::size_t>(written));
}

std::size_t Utf16LengthOf(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strFromUTF8WithSub(nullptr, 0, &needed, utf8.data(), static_cast<int32_t>(utf8.size()), kReplacement, nullptr,
                       &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) throw std::runtime_error("UTF-8 conversion failed");
  return static_cast<std::size_t>(needed);
}

}  // namespace

namespace detail {

std::u16string ToUtf16Chunked(std::string_view utf8, std::size_t chunk) {
  if (chunk == 0 || chunk > kMaxChunk) chunk = kMaxChunk;
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t begin = 0; begin < utf8.size();) {
    const std::size_t end = Utf8ChunkEnd(utf8, begin, chunk);
    AppendUtf16(out, utf8.substr(begin, end - begin));
    begin = end;
  }
  return out;
}

std::string ToUtf8Chunked(std::u16string_view utf16, std::size_t chunk) {
  if (chunk == 0 || chunk > kMaxChunk) chunk = kMaxChunk;
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t begin = 0; begin < utf16.size();) {
    const std::size_t end = Utf16ChunkEnd(utf16, begin, chunk);
    AppendUtf8(out, utf16.substr(begin, end - begin));
    begin = end;
  }
  return out;
}

}  // namespace detail

std::u16string ToUtf16(std::string_view utf8) { return detail::ToUtf16Chunked(utf8, kMaxChunk); }

std::string ToUtf8(std::u16string_view utf16) { return detail::ToUtf8Chunked(utf16, kMaxChunk); }

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t total = 0;
  for (std::size_t begin = 0; begin < utf8.size();) {
    const std::size_t end = Utf8ChunkEnd(utf8, begin, kMaxChunk);
    total += Utf16LengthOf(utf8.substr(begin, end - begin));
    begin = end;
  }
  return total;
}

std::size_t SafeUtf16CutIndex(std::u16string_view text, std::size_t index) {
  if (index >= text.size()) return text.size();
  if (index > 0 && IsHighSurrogate(text[index - 1]) && IsLowSurrogate(text[index])) return index - 1;
  return index;
}

std::u16string SafeUtf16Cut(std::u16string_view text, std::size_t index) {
  return std::u16string(text.substr(0, SafeUtf16CutIndex(text, index)));
}

std::string SafeUtf16Cut(std::string_view utf8, std::size_t index) {
  return ToUtf8(SafeUtf16Cut(std::u16string_view(ToUtf16(utf8)), index));
}

}  // namespace core
