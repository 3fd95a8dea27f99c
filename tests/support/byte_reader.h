// Bounds-checked little-endian reading of binary structures (PE headers, resource templates).
// A read past the end yields zeros and clears ok(), so a parser can check once at the end.
#ifndef MORNIX_TESTS_SUPPORT_BYTE_READER_H_
#define MORNIX_TESTS_SUPPORT_BYTE_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class ByteReader {
 public:
  ByteReader(const void* data, size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}

  bool ok() const { return ok_; }
  size_t offset() const { return offset_; }
  size_t size() const { return size_; }

  void Seek(size_t offset) {
    if (offset > size_) {
      ok_ = false;
      offset = size_;
    }
    offset_ = offset;
  }
  void Skip(size_t count) { Seek(count > size_ - offset_ ? size_ + 1 : offset_ + count); }
  // Moves forward to the next multiple of `alignment`, counted from the start of the data.
  void Align(size_t alignment) { Skip((alignment - offset_ % alignment) % alignment); }

  uint8_t U8() { return Read<uint8_t>(); }
  uint16_t U16() { return Read<uint16_t>(); }
  uint32_t U32() { return Read<uint32_t>(); }
  int16_t I16() { return Read<int16_t>(); }

  // A NUL-terminated UTF-16 string; the terminator is consumed.
  std::wstring WideString() {
    std::wstring text;
    for (;;) {
      const uint16_t unit = U16();
      if (!ok_ || unit == 0)
        return text;
      text.push_back(static_cast<wchar_t>(unit));
    }
  }

  // A NUL-terminated 8-bit string; the terminator is consumed.
  std::string CString() {
    std::string text;
    for (;;) {
      const uint8_t c = U8();
      if (!ok_ || c == 0)
        return text;
      text.push_back(static_cast<char>(c));
    }
  }

 private:
  template <typename T>
  T Read() {
    T value{};
    if (sizeof(T) > size_ - offset_) {
      ok_ = false;
      offset_ = size_;
      return value;
    }
    std::memcpy(&value, data_ + offset_, sizeof(T));
    offset_ += sizeof(T);
    return value;
  }

  const unsigned char* data_;
  size_t size_;
  size_t offset_ = 0;
  bool ok_ = true;
};

#endif  // MORNIX_TESTS_SUPPORT_BYTE_READER_H_
