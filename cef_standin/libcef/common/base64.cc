#include "libcef/common/base64.h"

namespace cef_standin {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's value in the alphabet, -1 for the bytes outside it: one look-up a character, as
// the engine's frames are megabytes of base64.
struct SextetTable {
  constexpr SextetTable() : value() {
    for (signed char& entry : value)
      entry = -1;
    for (int i = 0; i < 64; ++i)
      value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  }
  signed char value[256];
};

constexpr SextetTable kSextets;

}  // namespace

bool DecodeBase64(const std::string& text, std::string* bytes) {
  bytes->clear();
  bytes->reserve(text.size() / 4 * 3);
  const size_t padding = text.find('=');
  const size_t data_end = padding == std::string::npos ? text.size() : padding;
  if (data_end % 4 == 1)
    return false;
  // Padding, where there is any, fills the last group of four and nothing follows it.
  if (padding != std::string::npos && (text.size() % 4 != 0 || text.size() - data_end > 2 ||
                                       text.find_first_not_of('=', data_end) != std::string::npos))
    return false;
  unsigned buffer = 0;
  int bits = 0;
  for (size_t i = 0; i < data_end; ++i) {
    const int sextet = kSextets.value[static_cast<unsigned char>(text[i])];
    if (sextet < 0)
      return false;
    buffer = (buffer << 6) | static_cast<unsigned>(sextet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes->push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return true;
}

std::string EncodeBase64(const std::string& bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned chunk = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size())
      chunk |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size())
      chunk |= static_cast<unsigned char>(bytes[i + 2]);
    text.push_back(kAlphabet[(chunk >> 18) & 63]);
    text.push_back(kAlphabet[(chunk >> 12) & 63]);
    text.push_back(i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=');
    text.push_back(i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=');
  }
  return text;
}

}  // namespace cef_standin
