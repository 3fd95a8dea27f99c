/*
 * Turns what a server says of a file into a name that Windows accepts. Suggest() tries its sources
 * in order, each only when the one before came out empty, and passes the result through Clean().
 * Clean() also serves names from elsewhere and returns an empty string when nothing usable is
 * left, so its callers need a fallback.
 */
#include "libcef/browser/downloads/download_file_name.h"

#include <windows.h>

#include <algorithm>

#include "libcef/common/string_util.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/net/url.h"

namespace cef_standin {

namespace {

const wchar_t* const kReservedNames[] = {L"con",  L"prn",  L"aux",  L"nul",  L"com1", L"com2", L"com3",  L"com4",
                                         L"com5", L"com6", L"com7", L"com8", L"com9", L"lpt1", L"lpt2",  L"lpt3",
                                         L"lpt4", L"lpt5", L"lpt6", L"lpt7", L"lpt8", L"lpt9", L"clock$"};

// Marks that change the order text is shown in: "x\u202Efdp.exe" would show as "xexe.pdf".
bool IsBidiControl(wchar_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Long names are cut to this many characters, keeping a short extension: the
// Documents folder and the name must fit the paths the dialog and files take.
constexpr size_t kMaxNameLength = 128;
// Counts the dot, so the longest extension kept is a dot and 15 characters.
constexpr size_t kMaxExtensionLength = 16;

std::wstring Shorten(const std::wstring& name) {
  if (name.size() <= kMaxNameLength)
    return name;
  const size_t dot = name.find_last_of(L'.');
  const std::wstring extension =
      dot != std::wstring::npos && name.size() - dot <= kMaxExtensionLength ? name.substr(dot) : std::wstring();
  // A 200-character name ending in ".pdf" keeps 124 characters and the 4 of the extension, 128 in
  // all.
  size_t keep = kMaxNameLength - extension.size();
  if (keep > 0 && name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF)
    --keep;  // not half a surrogate pair
  return name.substr(0, keep) + extension;
}

bool IsReserved(const std::wstring& name) {
  // Windows reserves these names with an extension too, so "CON.txt" is tested as "con".
  const std::wstring stem = AsciiLower(name.substr(0, name.find(L'.')));
  for (const wchar_t* reserved : kReservedNames) {
    if (stem == reserved)
      return true;
  }
  return false;
}

}  // namespace

bool DownloadFileName::IsAttachment(const std::string& content_disposition) {
  const std::string type = AsciiLower(TrimAny(content_disposition.substr(0, content_disposition.find(';')), " \t"));
  return type == "attachment";
}

std::string DownloadFileName::Parameter(const std::string& header, const std::string& parameter) {
  size_t start = header.find(';');
  while (start != std::string::npos) {
    const size_t end = header.find(';', start + 1);
    // In attachment; filename="a.txt" the first ';' is at 10, the part is filename="a.txt" with a
    // leading space, and the value comes back as a.txt.
    const std::string part = header.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    const size_t equals = part.find('=');
    // Only the header's side is lowered, so callers pass |parameter| in lower case.
    if (equals != std::string::npos && AsciiLower(TrimAny(part.substr(0, equals), " \t")) == parameter) {
      std::string value = TrimAny(part.substr(equals + 1), " \t");
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      return value;
    }
    start = end;
  }
  return std::string();
}

// charset'language'percent-encoded-value
std::wstring DownloadFileName::DecodeExtendedValue(const std::string& value) {
  // UTF-8''a%20b has its quotes at 5 and 6, so the charset is "utf-8" and the rest decodes to "a
  // b".
  const size_t first = value.find('\'');
  const size_t second = first == std::string::npos ? first : value.find('\'', first + 1);
  if (second == std::string::npos)
    return std::wstring();
  const std::string charset = AsciiLower(value.substr(0, first));
  const std::string bytes = PercentDecode(value.substr(second + 1));
  if (charset != "iso-8859-1")
    return ToUtf16(bytes);  // UTF-8, the other charset such a value may name
  std::wstring latin1;
  // Latin-1 bytes equal the first 256 code points; the cast to unsigned char keeps 0xE9 from being
  // sign-extended to 0xFFE9.
  for (char byte : bytes)
    latin1.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
  return latin1;
}

std::wstring DownloadFileName::Suggest(const std::string& content_disposition, const std::wstring& url) {
  std::wstring name = DecodeExtendedValue(Parameter(content_disposition, "filename*"));
  if (name.empty())
    name = ToUtf16(Parameter(content_disposition, "filename"));
  if (name.empty()) {
    const std::wstring path = net::Url::Parse(url).path();
    // With no slash, npos + 1 wraps to 0 and the whole path is taken.
    name = ToUtf16(PercentDecode(ToUtf8(path.substr(path.find_last_of(L'/') + 1))));
  }
  name = Clean(name);
  return name.empty() ? L"download" : name;
}

std::wstring DownloadFileName::Clean(const std::wstring& name) {
  std::wstring cleaned =
      name.substr(name.find_last_of(L"/\\") == std::wstring::npos ? 0 : name.find_last_of(L"/\\") + 1);
  cleaned.erase(std::remove_if(cleaned.begin(), cleaned.end(), IsBidiControl), cleaned.end());
  for (wchar_t& c : cleaned) {
    if (c < 0x20 || c == 0x7F || std::wcschr(L"<>:\"|?*", c))
      c = L'_';
  }
  cleaned = Shorten(cleaned);
  // The cut can leave a dot or space at the end, so trimming comes after it.
  const size_t begin = cleaned.find_first_not_of(L". ");
  if (begin == std::wstring::npos)
    return std::wstring();
  cleaned = cleaned.substr(begin, cleaned.find_last_not_of(L". ") - begin + 1);
  // Tested last, since trimming can uncover a device name: " con" becomes "con" and then "_con".
  if (IsReserved(cleaned))
    cleaned = L"_" + cleaned;
  return cleaned;
}

}  // namespace cef_standin
