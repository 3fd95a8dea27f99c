/*
 * Extracts header fields, export names and imported DLL names from a PE image held as bytes.
 * ParsePeFile walks the headers with one ByteReader and collects the section table, then passes
 * both to ReadExports and ReadImports. Addresses inside the image are RVAs, so directories and
 * names go through RvaToOffset before a seek. The helpers share the reader's position, so each one
 * seeks before it reads. A failure stores its reason in the optional error string and yields no
 * PeFile.
 */
#include "tests/support/pe_file.h"

#include <windows.h>

#include "tests/support/byte_reader.h"
#include "tests/support/files.h"

namespace {

constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr uint16_t kPe32Magic = 0x10b;
constexpr uint16_t kPe32PlusMagic = 0x20b;
constexpr uint32_t kExportDirectory = 0;
constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kResourceDirectory = 2;

struct Section {
  uint32_t virtual_address;
  uint32_t virtual_size;
  uint32_t raw_size;
  uint32_t raw_offset;
};

struct DataDirectory {
  uint32_t rva = 0;
  uint32_t size = 0;
};

// File offset of an RVA that lies in a section's raw data, or nothing.
std::optional<size_t> RvaToOffset(const std::vector<Section>& sections, uint32_t rva) {
  for (const Section& s : sections) {
    if (rva < s.virtual_address)
      continue;
    const uint32_t delta = rva - s.virtual_address;
    // Bytes past the raw data are not in the file, and raw bytes past the virtual size are
    // padding. With virtual_address 0x1000, virtual_size 0x180, raw_size 0x200 and raw_offset
    // 0x400, RVA 0x1010 gives offset 0x410, while RVA 0x1190 gives nothing. A virtual size of 0
    // falls back to the raw size.
    if (delta < s.raw_size && delta < (s.virtual_size ? s.virtual_size : s.raw_size))
      return size_t{s.raw_offset} + delta;
  }
  return std::nullopt;
}

// Returns false so that a reader can store the reason and leave in one statement; a null `error`
// is accepted.
bool Fail(std::string* error, const char* why) {
  if (error)
    *error = why;
  return false;
}

// The counterpart of Fail for functions that return an optional.
std::nullopt_t NotPe(std::string* error, const char* why) {
  Fail(error, why);
  return std::nullopt;
}

// Leaves the reader at the string, so a caller walking a table must seek back to its next entry.
bool ReadStringAt(ByteReader& reader, const std::vector<Section>& sections, uint32_t rva, std::string* out) {
  const auto offset = RvaToOffset(sections, rva);
  if (!offset)
    return false;
  reader.Seek(*offset);
  *out = reader.CString();
  return reader.ok();
}

bool ReadExports(ByteReader& reader,
                 const std::vector<Section>& sections,
                 const DataDirectory& dir,
                 PeFile* pe,
                 std::string* error) {
  // An absent directory is no failure: the image parses with an empty list of names.
  if (dir.rva == 0 || dir.size == 0)
    return true;
  const auto offset = RvaToOffset(sections, dir.rva);
  if (!offset)
    return Fail(error, "export directory outside every section");
  // After these 24 bytes comes NumberOfNames, and after the skip below AddressOfNames.
  reader.Seek(*offset + 24);  // Characteristics .. Base, NumberOfFunctions
  const uint32_t name_count = reader.U32();
  reader.Skip(4);  // AddressOfFunctions
  const uint32_t names_rva = reader.U32();
  if (!reader.ok())
    return Fail(error, "export directory truncated");
  for (uint32_t i = 0; i < name_count; ++i) {
    // The table holds 4-byte RVAs, so entry 3 lies at names_rva + 12. The offset is worked out
    // anew each time because reading the name moved the reader.
    const auto names_offset = RvaToOffset(sections, names_rva + 4 * i);
    if (!names_offset)
      return Fail(error, "export name table outside every section");
    reader.Seek(*names_offset);
    const uint32_t name_rva = reader.U32();
    std::string name;
    if (!reader.ok() || !ReadStringAt(reader, sections, name_rva, &name))
      return Fail(error, "export name unreadable");
    pe->exported_names.push_back(name);
  }
  return true;
}

bool ReadImports(ByteReader& reader,
                 const std::vector<Section>& sections,
                 const DataDirectory& dir,
                 PeFile* pe,
                 std::string* error) {
  if (dir.rva == 0 || dir.size == 0)
    return true;
  const auto offset = RvaToOffset(sections, dir.rva);
  if (!offset)
    return Fail(error, "import directory outside every section");
  // The table carries no count: 20-byte descriptors follow each other until an empty one. Name is
  // at byte 12 and FirstThunk at byte 16.
  for (size_t entry = *offset;; entry += 20) {  // IMAGE_IMPORT_DESCRIPTOR
    reader.Seek(entry + 12);
    const uint32_t name_rva = reader.U32();
    const uint32_t first_thunk = reader.U32();
    if (!reader.ok())
      return Fail(error, "import directory truncated");
    if (name_rva == 0 && first_thunk == 0)
      return true;
    std::string name;
    if (!ReadStringAt(reader, sections, name_rva, &name))
      return Fail(error, "import DLL name unreadable");
    pe->imported_dlls.push_back(name);
  }
}

}  // namespace

// An empty file is reported like a missing one, so ReadPeFile needs to test only for empty bytes.
std::vector<unsigned char> ReadWholeFile(const std::wstring& path, std::string* error) {
  const std::string bytes = test_support::ReadFileBytes(path);
  if (bytes.empty() && error)
    *error = "cannot read the file (missing or empty)";
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

std::optional<PeFile> ReadPeFile(const std::wstring& path, std::string* error) {
  const std::vector<unsigned char> bytes = ReadWholeFile(path, error);
  if (bytes.empty())
    return std::nullopt;
  return ParsePeFile(bytes, error);
}

std::optional<PeFile> ParsePeFile(const std::vector<unsigned char>& bytes, std::string* error) {
  ByteReader reader(bytes.data(), bytes.size());
  if (reader.U16() != IMAGE_DOS_SIGNATURE)
    return NotPe(error, "no MZ header");
  reader.Seek(0x3c);  // e_lfanew
  const uint32_t nt_offset = reader.U32();
  reader.Seek(nt_offset);
  if (reader.U32() != kPeSignature || !reader.ok())
    return NotPe(error, "no PE signature");

  PeFile pe;
  pe.machine = reader.U16();
  const uint16_t section_count = reader.U16();
  reader.Skip(12);  // TimeDateStamp, PointerToSymbolTable, NumberOfSymbols
  const uint16_t optional_size = reader.U16();
  pe.characteristics = reader.U16();

  // The offsets below count from here, the start of the optional header.
  const size_t optional_offset = reader.offset();
  pe.optional_magic = reader.U16();
  size_t directories_offset = 0;
  if (pe.optional_magic == kPe32Magic) {
    // Points at NumberOfRvaAndSizes, just before the directories. PE32+ has it 16 bytes later
    // because its four stack and heap sizes are 8 bytes wide instead of 4.
    directories_offset = optional_offset + 92;
  } else if (pe.optional_magic == kPe32PlusMagic) {
    directories_offset = optional_offset + 108;
  } else {
    return NotPe(error, "unknown optional header magic");
  }
  // Subsystem is at byte 68 in both layouts: PE32+ widens ImageBase by 4 bytes but drops the
  // 4-byte BaseOfData.
  reader.Seek(optional_offset + 68);
  pe.subsystem = reader.U16();

  reader.Seek(directories_offset);
  const uint32_t directory_count = reader.U32();
  DataDirectory directories[3];
  // An image may declare fewer than three directories; those left out keep rva and size 0, which
  // counts as absent.
  for (uint32_t i = 0; i < 3 && i < directory_count; ++i) {
    directories[i].rva = reader.U32();
    directories[i].size = reader.U32();
  }

  std::vector<Section> sections;
  // The section table starts where the declared optional header size ends, however many
  // directories were read above.
  reader.Seek(optional_offset + optional_size);
  for (uint16_t i = 0; i < section_count; ++i) {
    reader.Skip(8);  // Name
    Section s{};
    s.virtual_size = reader.U32();
    s.virtual_address = reader.U32();
    s.raw_size = reader.U32();
    s.raw_offset = reader.U32();
    reader.Skip(16);  // relocations, line numbers, characteristics
    sections.push_back(s);
  }
  if (!reader.ok())
    return NotPe(error, "headers truncated");

  const DataDirectory& resources = directories[kResourceDirectory];
  pe.has_resource_directory = resources.rva != 0 && resources.size != 0 && RvaToOffset(sections, resources.rva);

  // Exports go first and a failure there skips the imports, so `error` keeps the first reason.
  if (!ReadExports(reader, sections, directories[kExportDirectory], &pe, error) ||
      !ReadImports(reader, sections, directories[kImportDirectory], &pe, error)) {
    return std::nullopt;
  }
  return pe;
}
