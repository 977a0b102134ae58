#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#pragma GCC visibility push(default)

/// MD5 (RFC 1321). Digest texts are 32 upper-case digits.
class CMd5 {
 public:
  CMd5();
  virtual ~CMd5();

  void Init();
  void Update(unsigned char* data, unsigned int length);
  /// Both leave the object ready for a new message. The first writes 16 bytes; the second appends.
  void Final(unsigned char* digest);
  void Final(std::string& text);

  static std::string GetMd5ForString(const char* data, unsigned int length);
  static std::string GetMd5ForByte(unsigned char* data, unsigned int length);
  /// The first four digest bytes as a little-endian number.
  static uint32_t CreateWordKey(const char* data, unsigned int length);

  /// Empty when the file cannot be read to its end.
  ///
  /// A digest with `strip_comments` is no integrity check: it leaves out all comments, and everything from a
  /// double quote that is never closed.
  static std::string GetMd5ForFile(const char* path, bool strip_comments);
  /// Reads from the current position and leaves the stream open.
  static std::string GetMd5ForFile(FILE* stream, bool strip_comments);

  /// The steps of the algorithm. Lengths are in bytes; words are little-endian.
  void Transform(uint32_t state[4], unsigned char block[64]);
  void Encode(unsigned char* bytes, uint32_t* words, unsigned int length);
  void Decode(uint32_t* words, unsigned char* bytes, unsigned int length);
  void MD5_memcpy(unsigned char* destination, unsigned char* source, unsigned int count);
  void MD5_memset(unsigned char* destination, int value, unsigned int count);

 private:
  uint32_t state_[4];
  uint32_t bit_count_[2];
  unsigned char buffer_[64];
  unsigned char padding_[64];
};

/// Removes complete line and block comments from [begin, end) in place and returns the new end.
///
/// `open_comment` and `open_string` may be null; they get the start of a comment or double-quoted string that
/// is still open at the end, or null. With `in_comment` the text is the inside of a comment whose opener is
/// `kind`: nothing is removed and the result is where its terminator starts. `terminator` is not consulted.
char* DelNote(char* begin, char* end, char** open_comment, char** open_string, std::string kind,
              std::string terminator, bool in_string, bool in_comment);

#pragma GCC visibility pop
