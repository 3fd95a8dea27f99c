#include "libcef/common/command_line_impl.h"

#include <shellapi.h>
#include <windows.h>

#include "libcef/common/string_util.h"
#include "libcef/common/utf_conversion.h"

namespace cef_standin {

namespace {

const wchar_t kWhitespace[] = L" \t\r\n\v\f";

size_t SwitchPrefixLength(const std::wstring& arg) {
  if (arg.compare(0, 2, L"--") == 0)
    return 2;
  if (arg.compare(0, 1, L"-") == 0)
    return 1;
  return 0;
}

// Splits "--name=value" into its parts; false when |arg| is not a switch.
bool ParseSwitch(const std::wstring& arg, std::wstring* name, std::wstring* value) {
  size_t prefix = SwitchPrefixLength(arg);
  if (prefix == 0 || prefix == arg.size())
    return false;
  size_t equals = arg.find(L'=', prefix);
  *name = arg.substr(prefix, equals == std::wstring::npos ? std::wstring::npos : equals - prefix);
  *value = equals == std::wstring::npos ? std::wstring() : arg.substr(equals + 1);
  return !name->empty();
}

bool NeedsQuotes(const std::wstring& arg) {
  return arg.empty() || arg.find_first_of(L" \t\n\v\"") != std::wstring::npos;
}

// Quotes |arg| so that CommandLineToArgvW gives it back unchanged.
std::wstring Quote(const std::wstring& arg) {
  if (!NeedsQuotes(arg))
    return arg;
  std::wstring out = L"\"";
  for (size_t i = 0; i < arg.size(); ++i) {
    if (arg[i] == L'\\') {
      size_t end = i;
      while (end < arg.size() && arg[end] == L'\\')
        ++end;
      size_t count = end - i;
      // Backslashes escape only before a quote, and the closing quote is one.
      if (end == arg.size() || arg[end] == L'"')
        count *= 2;
      out.append(count, L'\\');
      i = end - 1;
    } else if (arg[i] == L'"') {
      out += L"\\\"";
    } else {
      out.push_back(arg[i]);
    }
  }
  out.push_back(L'"');
  return out;
}

// The program is parsed without escapes: quote it plainly; a quote cannot be
// part of a Windows path.
std::wstring QuoteProgram(std::wstring program) {
  std::wstring clean;
  for (wchar_t c : program) {
    if (c != L'"')
      clean.push_back(c);
  }
  if (clean.empty() || clean.find_first_of(L" \t") != std::wstring::npos)
    return L"\"" + clean + L"\"";
  return clean;
}

std::wstring Trim(const std::wstring& text) {
  size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::wstring::npos)
    return std::wstring();
  size_t last = text.find_last_not_of(kWhitespace);
  return text.substr(first, last - first + 1);
}

std::vector<std::wstring> SplitWithCommandLineToArgvW(const std::wstring& text) {
  std::vector<std::wstring> argv;
  if (text.empty())
    return argv;  // CommandLineToArgvW("") would give the path of this program
  int argc = 0;
  LPWSTR* parts = CommandLineToArgvW(text.c_str(), &argc);
  if (!parts)
    return argv;
  for (int i = 0; i < argc; ++i)
    argv.emplace_back(parts[i]);
  LocalFree(parts);
  return argv;
}

}  // namespace

CefRefPtr<CommandLineImpl> CommandLineImpl::FromProcess() {
  CefRefPtr<CommandLineImpl> command_line = new CommandLineImpl();
  const wchar_t* text = GetCommandLineW();
  command_line->InitFromString(CefString(text ? text : L""));
  return command_line;
}

void CommandLineImpl::SetReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = true;
}

bool CommandLineImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

bool CommandLineImpl::CanChange() {
  return !read_only_;
}

CefRefPtr<CefCommandLine> CommandLineImpl::Copy() {
  CefRefPtr<CommandLineImpl> copy = new CommandLineImpl();
  std::lock_guard<std::mutex> lock(mutex_);
  copy->wrapper_ = wrapper_;
  copy->program_ = program_;
  copy->switches_ = switches_;
  copy->arguments_ = arguments_;
  return copy.get();
}

void CommandLineImpl::ParseArgv(const std::vector<std::wstring>& argv) {
  wrapper_.clear();
  program_.clear();
  switches_.clear();
  arguments_.clear();
  if (argv.empty())
    return;
  program_ = Trim(argv[0]);
  bool parse_switches = true;
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::wstring& arg = argv[i];
    if (parse_switches && arg == L"--") {
      parse_switches = false;
      continue;
    }
    std::wstring name, value;
    if (parse_switches && ParseSwitch(arg, &name, &value))
      AddSwitch(name, value);
    else
      arguments_.push_back(arg);
  }
}

void CommandLineImpl::InitFromArgv(int argc, const char* const* argv) {
  std::vector<std::wstring> args;
  for (int i = 0; argv && i < argc; ++i)
    args.push_back(argv[i] ? ToUtf16(argv[i]) : std::wstring());
  std::lock_guard<std::mutex> lock(mutex_);
  if (CanChange())
    ParseArgv(args);
}

void CommandLineImpl::InitFromString(const CefString& command_line) {
  std::vector<std::wstring> args = SplitWithCommandLineToArgvW(Trim(command_line.ToWString()));
  std::lock_guard<std::mutex> lock(mutex_);
  if (CanChange())
    ParseArgv(args);
}

void CommandLineImpl::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!CanChange())
    return;
  wrapper_.clear();
  program_.clear();
  switches_.clear();
  arguments_.clear();
}

std::vector<std::wstring> CommandLineImpl::Tokens() const {
  std::vector<std::wstring> tokens;
  for (const Switch& item : switches_)
    tokens.push_back(item.value.empty() ? L"--" + item.name : L"--" + item.name + L"=" + item.value);
  bool switches_ended = false;
  for (const std::wstring& arg : arguments_) {
    std::wstring name, value;
    if (!switches_ended && (arg == L"--" || ParseSwitch(arg, &name, &value))) {
      tokens.push_back(L"--");  // keeps switch-like arguments arguments
      switches_ended = true;
    }
    tokens.push_back(arg);
  }
  return tokens;
}

void CommandLineImpl::GetArgv(std::vector<CefString>& argv) {
  std::lock_guard<std::mutex> lock(mutex_);
  argv.clear();
  for (const std::wstring& word : Leading())
    argv.push_back(word);
  for (const std::wstring& token : Tokens())
    argv.push_back(token);
}

CefString CommandLineImpl::GetCommandLineString() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::wstring> leading = Leading();
  std::wstring text = QuoteProgram(leading[0]);
  for (size_t i = 1; i < leading.size(); ++i)
    text += L" " + Quote(leading[i]);
  bool switches_ended = false;
  size_t switch_count = switches_.size();
  std::vector<std::wstring> tokens = Tokens();
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::wstring& token = tokens[i];
    text += L" ";
    if (i < switch_count && !switches_ended) {
      const Switch& item = switches_[i];
      if (NeedsQuotes(item.name) && !item.name.empty())
        text += Quote(token);
      else if (!item.value.empty() && NeedsQuotes(item.value))
        text += L"--" + item.name + L"=" + Quote(item.value);
      else
        text += token;
    } else {
      switches_ended = true;
      text += Quote(token);
    }
  }
  return text;
}

CefString CommandLineImpl::GetProgram() {
  std::lock_guard<std::mutex> lock(mutex_);
  return Leading()[0];
}

std::vector<std::wstring> CommandLineImpl::Leading() const {
  std::vector<std::wstring> words(wrapper_);
  words.push_back(program_);
  return words;
}

void CommandLineImpl::SetProgram(const CefString& program) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (CanChange())
    program_ = Trim(program.ToWString());
}

bool CommandLineImpl::HasSwitches() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !switches_.empty();
}

const CommandLineImpl::Switch* CommandLineImpl::FindSwitch(const std::wstring& name) const {
  std::wstring key = AsciiLower(name);
  for (auto it = switches_.rbegin(); it != switches_.rend(); ++it) {
    if (it->name == key)
      return &*it;
  }
  return nullptr;
}

bool CommandLineImpl::HasSwitch(const CefString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  return FindSwitch(name.ToWString()) != nullptr;
}

CefString CommandLineImpl::GetSwitchValue(const CefString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Switch* item = FindSwitch(name.ToWString());
  return item ? CefString(item->value) : CefString();
}

void CommandLineImpl::GetSwitches(SwitchMap& switches) {
  std::lock_guard<std::mutex> lock(mutex_);
  switches.clear();
  for (const Switch& item : switches_)
    switches[item.name] = item.value;
}

void CommandLineImpl::AddSwitch(const std::wstring& name, const std::wstring& value) {
  std::wstring key = AsciiLower(name);
  for (auto it = switches_.begin(); it != switches_.end(); ++it) {
    if (it->name == key) {
      switches_.erase(it);
      break;
    }
  }
  switches_.push_back(Switch{key, value});
}

void CommandLineImpl::AppendSwitch(const CefString& name) {
  AppendSwitchWithValue(name, CefString());
}

void CommandLineImpl::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  std::wstring key = name.ToWString();
  key.erase(0, SwitchPrefixLength(key));
  std::lock_guard<std::mutex> lock(mutex_);
  if (CanChange() && !key.empty())
    AddSwitch(key, value.ToWString());
}

bool CommandLineImpl::HasArguments() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !arguments_.empty();
}

void CommandLineImpl::GetArguments(ArgumentList& arguments) {
  std::lock_guard<std::mutex> lock(mutex_);
  arguments.clear();
  for (const std::wstring& arg : arguments_)
    arguments.push_back(arg);
}

void CommandLineImpl::AppendArgument(const CefString& argument) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (CanChange())
    arguments_.push_back(argument.ToWString());
}

void CommandLineImpl::PrependWrapper(const CefString& wrapper) {
  std::vector<std::wstring> parts = SplitWithCommandLineToArgvW(Trim(wrapper.ToWString()));
  std::lock_guard<std::mutex> lock(mutex_);
  if (CanChange())
    wrapper_.insert(wrapper_.begin(), parts.begin(), parts.end());
}

}  // namespace cef_standin
