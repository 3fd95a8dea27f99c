// Reads what the tests check in a PE executable's headers, straight from the file on disk
// (the shipped i686 client.exe cannot be loaded as code by the x86_64 test).
#ifndef MORNIX_TESTS_SUPPORT_PE_FILE_H_
#define MORNIX_TESTS_SUPPORT_PE_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PeFile {
  uint16_t machine = 0;          // IMAGE_FILE_HEADER.Machine
  uint16_t characteristics = 0;  // IMAGE_FILE_HEADER.Characteristics
  uint16_t optional_magic = 0;   // 0x10b (PE32) or 0x20b (PE32+)
  uint16_t subsystem = 0;
  bool has_resource_directory = false;  // non-empty and inside a section
  std::vector<std::string> exported_names;
  std::vector<std::string> imported_dlls;  // as written in the import table
};

// The whole file's bytes; empty with `error` set when it cannot be read.
std::vector<unsigned char> ReadWholeFile(const std::wstring& path, std::string* error);

// Parses the headers, export names and import table of a PE image held in `bytes`.
std::optional<PeFile> ParsePeFile(const std::vector<unsigned char>& bytes, std::string* error);

// The file at `path` read and parsed; nothing, with `error` set, when either fails.
std::optional<PeFile> ReadPeFile(const std::wstring& path, std::string* error);

#endif  // MORNIX_TESTS_SUPPORT_PE_FILE_H_
