#pragma once
// XXTEA, the corrected block TEA of Wheeler and Needham (1998), over texts: the UTF-8
// bytes of a text (ill-formed parts as U+FFFD, as for every text here) are packed into
// little-endian 32-bit words with their byte count as one more word, enciphered as one
// block under a 128-bit key (the key's UTF-8 bytes, cut or zero-padded to 16), and
// written in the trimmed Base64 form. The byte forms take the bytes as they are.
//
// Decryption checks what it is given: a cipher text that is not trimmed Base64 (the
// decoder's error line is logged), not a whole number of words, shorter than two
// words, or whose count word does not fit its length (a wrong key, a cut or padded
// text) answers nullopt. An empty text encrypts to "" and "" decrypts to "".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class XXTEA {
 public:
  static std::string encrypt(std::string_view s, std::string_view key);
  static std::optional<std::string> decrypt(std::string_view s, std::string_view key);

  // The byte forms (count word included); bytes travel in strings.
  static std::string EncryptBytes(std::string_view data, std::string_view key);
  static std::optional<std::string> DecryptBytes(std::string_view data, std::string_view key);

  // The block cipher itself, in place; blocks of fewer than two words are left as
  // they are.
  using Key = std::array<std::uint32_t, 4>;
  static void EncryptBlock(std::vector<std::uint32_t>& v, const Key& k);
  static void DecryptBlock(std::vector<std::uint32_t>& v, const Key& k);
  static Key KeyOf(std::string_view key);
};

}  // namespace sdk
