/*
 * Turns a list of cookies into text and back, and keeps that text in one file of a folder. Save
 * goes through EnsureFolder, Serialize and WriteWholeFile and then moves the finished file into
 * place; Load goes through ReadWholeFile and Deserialize. Escaping keeps tabs and line breaks out
 * of the fields, so the reader can split first on lines, then on tabs, and unescape last.
 */
#include "libcef/cookies/cookie_file.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "libcef/common/string_util.h"

namespace cef_standin {
namespace net {

namespace {

const char kHeader[] = "cef-standin cookies 1";
constexpr size_t kFieldCount = 11;
// Also keeps the size well within the DWORD that ReadFile takes.
constexpr DWORD kMaxFileSize = 64 * 1024 * 1024;

std::string Escape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    // Where char is signed, a UTF-8 byte above 0x7F is negative and would pass the test for
    // control characters; as unsigned it is copied unchanged. A tab becomes %09, a line feed %0A
    // and the percent sign itself %25.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '%' || c == '\t' || u < 0x20) {
      char buffer[4];
      std::snprintf(buffer, sizeof(buffer), "%%%02X", u);
      escaped += buffer;
    } else {
      escaped.push_back(c);
    }
  }
  return escaped;
}

bool Unescape(const std::string& text, std::string* output) {
  output->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      output->push_back(text[i]);
      continue;
    }
    // Both digits must be there: "%4" fails since 0 + 2 >= 2, while "%41" passes and gives 4 * 16
    // + 1 = 65, the letter A.
    if (i + 2 >= text.size())
      return false;
    const int high = HexDigitValue(text[i + 1]);
    const int low = HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0)
      return false;
    output->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

// Empty fields are kept, so ten tabs give eleven fields whatever stands between them; an empty
// value does not shift the fields after it.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos)
      return fields;
    start = tab + 1;
  }
}

bool ParseNumber(const std::string& text, int64_t* value) {
  if (text.empty())
    return false;
  char* end = nullptr;
  *value = std::strtoll(text.c_str(), &end, 10);
  // strtoll stops at the first character it cannot use, so "12x" leaves |end| on the x and is
  // refused.
  return end && *end == '\0';
}

bool ParseFlag(const std::string& text, bool* value) {
  if (text != "0" && text != "1")
    return false;
  *value = text == "1";
  return true;
}

// The field order must match the one Serialize writes. The chain stops at the first bad field and
// may leave |cookie| half filled, so it is usable only when this returns true. Name and value may
// be empty; domain and path may not.
bool ParseCookieLine(const std::string& line, Cookie* cookie) {
  const std::vector<std::string> f = SplitTabs(line);
  if (f.size() != kFieldCount)
    return false;
  return Unescape(f[0], &cookie->name) && Unescape(f[1], &cookie->value) && Unescape(f[2], &cookie->domain) &&
         Unescape(f[3], &cookie->path) && ParseFlag(f[4], &cookie->host_only) && ParseFlag(f[5], &cookie->secure) &&
         ParseFlag(f[6], &cookie->httponly) && ParseFlag(f[7], &cookie->persistent) &&
         ParseNumber(f[8], &cookie->expires) && ParseNumber(f[9], &cookie->creation) &&
         ParseNumber(f[10], &cookie->last_access) && !cookie->domain.empty() && !cookie->path.empty();
}

std::string ReadWholeFile(const std::wstring& path, bool* ok) {
  *ok = false;
  // Others may read, rename or delete the file while it is open here, but not open it for writing.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::string();
  std::string data;
  LARGE_INTEGER size = {};
  if (GetFileSizeEx(file, &size) && size.QuadPart <= kMaxFileSize) {
    data.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    *ok = data.empty() ||
          (ReadFile(file, &data[0], static_cast<DWORD>(data.size()), &read, nullptr) && read == data.size());
  }
  CloseHandle(file);
  return data;
}

bool WriteWholeFile(const std::wstring& path, const std::string& data) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  // A short write counts as a failure, and the flush below runs even then because it stands left
  // of the &&.
  bool ok = data.empty() || (WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
                             written == data.size());
  ok = FlushFileBuffers(file) && ok;
  CloseHandle(file);
  return ok;
}

}  // namespace

CookieFile::CookieFile(const std::wstring& folder) : folder_(folder), path_(folder + L"\\" + kFileName) {}

std::string CookieFile::Serialize(const std::vector<Cookie>& cookies) {
  std::ostringstream out;
  out << kHeader << "\n";
  for (const Cookie& c : cookies) {
    out << Escape(c.name) << '\t' << Escape(c.value) << '\t' << Escape(c.domain) << '\t' << Escape(c.path) << '\t'
        << (c.host_only ? 1 : 0) << '\t' << (c.secure ? 1 : 0) << '\t' << (c.httponly ? 1 : 0) << '\t'
        << (c.persistent ? 1 : 0) << '\t' << c.expires << '\t' << c.creation << '\t' << c.last_access << "\n";
  }
  // The count lets the reader notice lost lines: two cookies end with "end 2".
  out << "end " << cookies.size() << "\n";
  return out.str();
}

bool CookieFile::Deserialize(const std::string& text, std::vector<Cookie>* cookies) {
  cookies->clear();
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader)
    return false;
  bool intact = true;
  while (std::getline(in, line)) {
    if (line.compare(0, 4, "end ") == 0) {
      int64_t count = -1;
      std::string trailing;
      // Whole means that every line parsed, the count agrees and nothing follows. With two good
      // lines and "end 3" the result is false, but both cookies stay in the list.
      return intact && ParseNumber(line.substr(4), &count) && count == static_cast<int64_t>(cookies->size()) &&
             !std::getline(in, trailing);
    }
    Cookie cookie;
    if (ParseCookieLine(line, &cookie))
      cookies->push_back(cookie);
    else
      intact = false;  // a damaged line goes; the others are kept
  }
  return false;  // no end line: the file was cut short
}

bool CookieFile::Load(std::vector<Cookie>* cookies, bool* damaged) const {
  cookies->clear();
  bool read = false;
  const std::string text = ReadWholeFile(path_, &read);
  const bool intact = read && Deserialize(text, cookies);
  // A file that is missing, cannot be opened or exceeds the size limit was not read, so it is not
  // called damaged. An empty one was read and is, as it has no header.
  if (damaged)
    *damaged = read && !intact;
  return intact;
}

bool CookieFile::EnsureFolder(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const size_t separator = folder.find_last_of(L"\\/");
  // Parents are made first, down to the drive: for C:\data\profile the call for C:\data comes
  // first, and that one does not recurse because a colon stands before its separator.
  if (separator != std::wstring::npos && separator > 0 && folder[separator - 1] != L':' &&
      !EnsureFolder(folder.substr(0, separator)))
    return false;
  // Another thread or process may create the folder after the check above; that counts as success.
  return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool CookieFile::Save(const std::vector<Cookie>& cookies) const {
  if (!EnsureFolder(folder_))
    return false;
  // Process and thread id keep simultaneous savers off each other's temporary file. It lies in the
  // same folder, so the move is a rename within one volume and not a copy.
  const std::wstring temp_path =
      path_ + L"." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(GetCurrentThreadId()) + L".tmp";
  if (!WriteWholeFile(temp_path, Serialize(cookies))) {
    DeleteFileW(temp_path.c_str());
    return false;
  }
  if (!MoveFileExW(temp_path.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temp_path.c_str());
    return false;
  }
  return true;
}

}  // namespace net
}  // namespace cef_standin
