/*
 * Cuts the name to one path component, then replaces forbidden characters: "a/b:c.txt" gives
 * "b_c.txt".
 */
#include "src/browser/download_file_name.h"

#include <cstring>

std::string SafeDownloadFileName(const std::string& suggested_name) {
  const size_t separator = suggested_name.find_last_of("\\/");
  // A name ending in a separator, such as "dir/", leaves an empty string.
  std::string name = separator == std::string::npos ? suggested_name : suggested_name.substr(separator + 1);
  if (name == "." || name == "..")
    return std::string();
  for (char& c : name) {
    const unsigned char code = static_cast<unsigned char>(c);
    // Bytes of multi-byte UTF-8 sequences are all >= 0x80 and pass unchanged.
    if (code < 0x20 || std::strchr("<>:\"|?*", c) != nullptr)
      c = '_';
  }
  return name;
}
