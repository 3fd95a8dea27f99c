#include "tests/support/service_log.h"

#include <windows.h>

#include <winhttp.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/support/test_support.h"

namespace test_support {

namespace {

std::string Get(const wchar_t* path) {
  std::string body;
  HINTERNET session = WinHttpOpen(L"client-tests", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
  HINTERNET connection = session ? WinHttpConnect(session, L"127.0.0.1", ServicePort(), 0) : nullptr;
  HINTERNET request = connection ? WinHttpOpenRequest(connection, L"GET", path, nullptr, nullptr, nullptr, 0) : nullptr;
  if (request && WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, 0) &&
      WinHttpReceiveResponse(request, nullptr)) {
    char buffer[4096];
    DWORD read = 0;
    while (WinHttpReadData(request, buffer, sizeof(buffer), &read) && read > 0)
      body.append(buffer, read);
  }
  for (HINTERNET handle : {request, connection, session}) {
    if (handle)
      WinHttpCloseHandle(handle);
  }
  return body;
}

// A JSON value, as far as the log needs one.
struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> members;
};

// Reads one JSON text; `ok` turns false on anything malformed.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}

  bool Read(Json* value) {
    ok_ = true;
    *value = Value();
    Space();
    return ok_ && at_ == text_.size();
  }

 private:
  void Space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool Take(char c) {
    Space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(const char* word) {
    const size_t length = strlen(word);
    if (text_.compare(at_, length, word) != 0)
      return ok_ = false;
    at_ += length;
    return true;
  }

  Json Value() {
    Json value;
    Space();
    if (!ok_ || at_ >= text_.size()) {
      ok_ = false;
      return value;
    }
    const char c = text_[at_];
    if (c == '{') {
      value.kind = Json::Kind::kObject;
      ++at_;
      if (Take('}'))
        return value;
      do {
        Space();
        const std::string name = String();
        if (!Take(':'))
          ok_ = false;
        value.members[name] = Value();
      } while (ok_ && Take(','));
      if (!Take('}'))
        ok_ = false;
    } else if (c == '[') {
      value.kind = Json::Kind::kArray;
      ++at_;
      if (Take(']'))
        return value;
      do
        value.items.push_back(Value());
      while (ok_ && Take(','));
      if (!Take(']'))
        ok_ = false;
    } else if (c == '"') {
      value.kind = Json::Kind::kString;
      value.text = String();
    } else if (c == 't' || c == 'f') {
      value.kind = Json::Kind::kBool;
      value.number = c == 't' ? 1 : 0;
      Word(c == 't' ? "true" : "false");
    } else if (c == 'n') {
      Word("null");
    } else {
      value.kind = Json::Kind::kNumber;
      char* end = nullptr;
      value.number = std::strtod(text_.c_str() + at_, &end);
      if (end == text_.c_str() + at_)
        ok_ = false;
      at_ = end - text_.c_str();
    }
    return value;
  }

  std::string String() {
    std::string out;
    if (at_ >= text_.size() || text_[at_] != '"') {
      ok_ = false;
      return out;
    }
    for (++at_; ok_ && at_ < text_.size() && text_[at_] != '"'; ++at_) {
      if (text_[at_] != '\\') {
        out.push_back(text_[at_]);
        continue;
      }
      if (++at_ >= text_.size())
        break;
      const char escaped = text_[at_];
      switch (escaped) {
        case '"':
        case '\\':
        case '/':
          out.push_back(escaped);
          continue;
        case 'b':
          out.push_back('\b');
          continue;
        case 'f':
          out.push_back('\f');
          continue;
        case 'n':
          out.push_back('\n');
          continue;
        case 'r':
          out.push_back('\r');
          continue;
        case 't':
          out.push_back('\t');
          continue;
        default:
          break;
      }
      if (escaped != 'u' || at_ + 4 >= text_.size()) {
        ok_ = false;
        break;
      }
      unsigned long code = std::strtoul(text_.substr(at_ + 1, 4).c_str(), nullptr, 16);
      at_ += 4;
      if (code >= 0xD800 && code < 0xDC00 && text_.compare(at_ + 1, 2, "\\u") == 0) {
        const unsigned long low = std::strtoul(text_.substr(at_ + 3, 4).c_str(), nullptr, 16);
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        at_ += 6;
      }
      AppendUtf8(code, &out);
    }
    if (at_ >= text_.size())
      ok_ = false;
    ++at_;  // The closing quote.
    return out;
  }

  static void AppendUtf8(unsigned long code, std::string* out) {
    if (code < 0x80) {
      out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (code >> 6)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (code >> 12)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (code >> 18)));
      out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  const std::string& text_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::string ServiceLogEntry::Header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

std::vector<ServiceLogEntry> ServiceLog() {
  std::vector<ServiceLogEntry> entries;
  Json log;
  if (!JsonReader(Get(L"/__requests")).Read(&log) || log.kind != Json::Kind::kArray)
    return entries;
  for (const Json& item : log.items) {
    ServiceLogEntry entry;
    auto member = [&item](const char* name) {
      const auto found = item.members.find(name);
      return found == item.members.end() ? Json() : found->second;
    };
    entry.seq = static_cast<int>(member("seq").number);
    entry.method = member("method").text;
    entry.path = member("path").text;
    for (const auto& [name, value] : member("headers").members)
      entry.headers[name] = value.text;
    entries.push_back(entry);
  }
  return entries;
}

int LastServiceSeq() {
  const std::vector<ServiceLogEntry> log = ServiceLog();
  return log.empty() ? 0 : log.back().seq;
}

std::vector<ServiceLogEntry> ServiceRequestsAfter(int after_seq, const std::string& path) {
  std::vector<ServiceLogEntry> found;
  for (const ServiceLogEntry& entry : ServiceLog()) {
    if (entry.seq > after_seq && entry.path == path)
      found.push_back(entry);
  }
  return found;
}

}  // namespace test_support
