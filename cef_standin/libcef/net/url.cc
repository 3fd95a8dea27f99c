/*
 * Splits URL text into normalised parts and joins them again. Parse cleans the text, cuts off the
 * scheme and then the fragment, and sends the rest down one of two ways: authority, path and
 * query, or an opaque path with a query. Resolve builds a full URL text from the base and the
 * reference and hands it to Parse, so normalisation happens in one place. The scheme must be set
 * before the authority is read, because default ports and the empty-host rule depend on it. A
 * failed parse can leave some parts filled, so is_valid() has to be checked first.
 */
#include "libcef/net/url.h"

#include <cwctype>
#include <vector>

#include "libcef/common/string_util.h"

namespace cef_standin {
namespace net {

namespace {

int DefaultPort(const std::wstring& scheme) {
  if (scheme == L"http" || scheme == L"ws")
    return 80;
  if (scheme == L"https" || scheme == L"wss")
    return 443;
  if (scheme == L"ftp")
    return 21;
  return 0;
}

// Leading and trailing controls and spaces go; tabs and line breaks inside
// are dropped, as browsers do with pasted URLs.
std::wstring CleanInput(const std::wstring& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] <= L' ')
    ++begin;
  while (end > begin && text[end - 1] <= L' ')
    --end;
  std::wstring cleaned;
  cleaned.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    if (text[i] != L'\t' && text[i] != L'\n' && text[i] != L'\r')
      cleaned.push_back(text[i]);
  }
  return cleaned;
}

// Length of a valid scheme at the start of |text| (before its ':'), or 0.
size_t SchemeLength(const std::wstring& text) {
  // Only ASCII letters may start a scheme. Text whose allowed characters run out before a ':' has
  // no scheme either, so "index.html" is taken as relative.
  if (text.empty() || !std::iswalpha(text[0]) || text[0] > 0x7F)
    return 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L':')
      return i;
    const bool allowed = c < 0x80 && (std::iswalnum(c) || c == L'+' || c == L'-' || c == L'.');
    if (!allowed)
      return 0;
  }
  return 0;
}

std::wstring RemoveDotSegments(const std::wstring& path) {
  std::vector<std::wstring> output;
  size_t pos = 0;
  // A path ending in a dot segment names a directory, but the loop drops that segment together
  // with its slash: "/a/b/.." leaves "/a", and this flag makes it "/a/".
  const bool trailing_slash_needed =
      path.size() >= 2 && (path.compare(path.size() - 2, 2, L"/.") == 0 ||
                           (path.size() >= 3 && path.compare(path.size() - 3, 3, L"/..") == 0));
  // Running up to and including size() keeps the empty segment after a final slash, so "/a/" stays
  // "/a/".
  while (pos <= path.size()) {
    size_t next = path.find(L'/', pos);
    if (next == std::wstring::npos)
      next = path.size();
    const std::wstring segment = path.substr(pos, next - pos);
    if (segment == L"..") {
      if (!output.empty())
        output.pop_back();
    } else if (segment != L".") {
      output.push_back(segment);
    }
    pos = next + 1;
  }
  std::wstring result;
  for (size_t i = 0; i < output.size(); ++i) {
    if (i == 0 && output[i].empty())
      continue;  // the empty segment before the first '/'
    result += L"/" + output[i];
  }
  if (result.empty() || trailing_slash_needed)
    result += L"/";
  return result;
}

}  // namespace

bool Url::IsSpecialScheme(const std::wstring& scheme) {
  return scheme == L"http" || scheme == L"https" || scheme == L"ftp" || scheme == L"ws" || scheme == L"wss" ||
         scheme == L"file";
}

Url Url::Parse(const std::wstring& text) {
  Url url;
  std::wstring input = CleanInput(text);
  const size_t scheme_length = SchemeLength(input);
  if (scheme_length == 0)
    return url;
  url.scheme_ = AsciiLower(input.substr(0, scheme_length));
  std::wstring rest = input.substr(scheme_length + 1);
  // The fragment goes first, so that a '/', '?' or '@' inside it cannot be taken for part of the
  // URL proper.
  const size_t hash = rest.find(L'#');
  if (hash != std::wstring::npos) {
    url.fragment_ = rest.substr(hash + 1);
    rest.erase(hash);
  }
  if (IsSpecialScheme(url.scheme_)) {
    for (wchar_t& c : rest) {
      if (c == L'\\')
        c = L'/';
    }
  }
  const bool has_slashes = rest.compare(0, 2, L"//") == 0;
  if (has_slashes || (IsSpecialScheme(url.scheme_) && url.scheme_ != L"file")) {
    size_t skip = 0;
    while (skip < rest.size() && rest[skip] == L'/')
      ++skip;
    if (url.scheme_ == L"file")
      skip = 2;  // file:///C:/x has an empty authority
    url.valid_ = url.ParseHierarchical(rest.substr(skip));
    return url;
  }
  url.SplitPathQuery(rest);
  url.valid_ = true;
  return url;
}

bool Url::ParseHierarchical(const std::wstring& rest) {
  hierarchical_ = true;
  const size_t authority_end = rest.find_first_of(L"/?");
  if (!ParseAuthority(rest.substr(0, authority_end)))
    return false;
  SplitPathQuery(authority_end == std::wstring::npos ? std::wstring() : rest.substr(authority_end));
  path_ = RemoveDotSegments(path_.empty() ? L"/" : path_);
  return true;
}

bool Url::ParseAuthority(const std::wstring& authority) {
  std::wstring host_port = authority;
  // The last '@' ends the user info, so in "a@b@host" the host is "host". Within the user info the
  // first ':' starts the password.
  const size_t at = authority.rfind(L'@');
  if (at != std::wstring::npos) {
    const std::wstring user_info = authority.substr(0, at);
    host_port = authority.substr(at + 1);
    const size_t colon = user_info.find(L':');
    username_ = user_info.substr(0, colon);
    if (colon != std::wstring::npos)
      password_ = user_info.substr(colon + 1);
  }
  // In "[::1]" a ']' follows the last colon, so there is no port; in "[::1]:8080" none does, and
  // the port is 8080.
  size_t port_colon = host_port.rfind(L':');
  if (port_colon != std::wstring::npos && host_port.find(L']', port_colon) != std::wstring::npos)
    port_colon = std::wstring::npos;  // a colon inside an IPv6 literal
  host_ = AsciiLower(host_port.substr(0, port_colon));
  if (port_colon != std::wstring::npos) {
    port_ = host_port.substr(port_colon + 1);
    // Five digits at most keep std::stoi in range; 99999 converts and is then refused. An empty
    // port, as in "host:", is accepted.
    if (port_.size() > 5)
      return false;
    for (wchar_t c : port_) {
      if (c < L'0' || c > L'9')
        return false;
    }
    if (!port_.empty() && std::stoi(port_) > 65535)
      return false;
    if (!port_.empty() && std::stoi(port_) == DefaultPort(scheme_))
      port_.clear();
  }
  if (host_.find_first_of(L" <>^|%") != std::wstring::npos)
    return false;
  return !host_.empty() || scheme_ == L"file" || !IsSpecialScheme(scheme_);
}

void Url::SplitPathQuery(const std::wstring& rest) {
  const size_t question = rest.find(L'?');
  path_ = rest.substr(0, question);
  if (question != std::wstring::npos) {
    has_query_ = true;
    query_ = rest.substr(question + 1);
  }
}

Url Url::Resolve(const Url& base, const std::wstring& reference) {
  const std::wstring ref = CleanInput(reference);
  if (SchemeLength(ref) > 0)
    return Parse(ref);
  if (!base.valid_)
    return Url();
  if (ref.empty())
    return Parse(base.Canonical());
  // Tested before the hierarchical check, so a fragment can also be added to an opaque base.
  if (ref[0] == L'#')
    return Parse(base.Canonical() + ref);
  if (!base.hierarchical_)
    return Url();
  if (ref.compare(0, 2, L"//") == 0 || ref.compare(0, 2, L"\\\\") == 0)
    return Parse(base.scheme_ + L":" + ref);
  // User info is left out, so references resolved through this prefix do not inherit the base's
  // name and password; empty and '#' references do, through Canonical().
  std::wstring prefix = base.scheme_ + L"://" + base.host_;
  if (!base.port_.empty())
    prefix += L":" + base.port_;
  if (ref[0] == L'/' || ref[0] == L'\\')
    return Parse(prefix + ref);
  if (ref[0] == L'?')
    return Parse(prefix + base.path_ + ref);
  // With the base path "/a/b/c", "../x" becomes "/a/b/../x", which Parse reduces to "/a/x".
  const std::wstring directory = base.path_.substr(0, base.path_.rfind(L'/') + 1);
  return Parse(prefix + directory + ref);
}

int Url::EffectivePort() const {
  // The conversion relies on ParseAuthority having accepted the port, so the URL must be valid.
  return port_.empty() ? DefaultPort(scheme_) : std::stoi(port_);
}

std::wstring Url::Origin() const {
  if (!valid_ || !hierarchical_)
    return std::wstring();
  std::wstring origin = scheme_ + L"://" + host_;
  if (!port_.empty())
    origin += L":" + port_;
  return origin;
}

std::wstring Url::PathAndQuery() const {
  // The flag, not the query text, decides: "/a?" keeps its '?' although the query is empty.
  return has_query_ ? path_ + L"?" + query_ : path_;
}

std::wstring Url::Canonical() const {
  if (!valid_)
    return std::wstring();
  if (!hierarchical_)
    return scheme_ + L":" + PathAndQuery();
  std::wstring canonical = scheme_ + L"://";
  if (!username_.empty() || !password_.empty()) {
    canonical += username_;
    if (!password_.empty())
      canonical += L":" + password_;
    canonical += L"@";
  }
  canonical += host_;
  if (!port_.empty())
    canonical += L":" + port_;
  return canonical + PathAndQuery();
}

std::wstring Url::CanonicalWithFragment() const {
  return fragment_.empty() ? Canonical() : Canonical() + L"#" + fragment_;
}

}  // namespace net
}  // namespace cef_standin
