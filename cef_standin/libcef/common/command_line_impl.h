// CefCommandLine with Chromium's rules on Windows: switches start with "--"
// or "-", "--name=value" carries a value, names are kept in lower case, and
// "--" ends the switches. Strings are parsed with CommandLineToArgvW and
// written with the quoting that it undoes, so they round-trip.
#ifndef CEF_STANDIN_LIBCEF_COMMON_COMMAND_LINE_IMPL_H_
#define CEF_STANDIN_LIBCEF_COMMON_COMMAND_LINE_IMPL_H_
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "include/cef_command_line.h"
#include "libcef/common/live_objects.h"

namespace cef_standin {

class CommandLineImpl : public CefCommandLine {
 public:
  CommandLineImpl() = default;

  // The command line of this process (GetCommandLineW).
  static CefRefPtr<CommandLineImpl> FromProcess();

  void SetReadOnly();

  // CefCommandLine:
  bool IsValid() override { return true; }
  bool IsReadOnly() override;
  CefRefPtr<CefCommandLine> Copy() override;
  void InitFromArgv(int argc, const char* const* argv) override;
  void InitFromString(const CefString& command_line) override;
  void Reset() override;
  void GetArgv(std::vector<CefString>& argv) override;
  CefString GetCommandLineString() override;
  CefString GetProgram() override;
  void SetProgram(const CefString& program) override;
  bool HasSwitches() override;
  bool HasSwitch(const CefString& name) override;
  CefString GetSwitchValue(const CefString& name) override;
  void GetSwitches(SwitchMap& switches) override;
  void AppendSwitch(const CefString& name) override;
  void AppendSwitchWithValue(const CefString& name, const CefString& value) override;
  bool HasArguments() override;
  void GetArguments(ArgumentList& arguments) override;
  void AppendArgument(const CefString& argument) override;
  void PrependWrapper(const CefString& wrapper) override;

 private:
  struct Switch {
    std::wstring name;  // lower case, without prefix
    std::wstring value;
  };

  // Unlocked helpers; callers hold mutex_.
  void ParseArgv(const std::vector<std::wstring>& argv);
  void AddSwitch(const std::wstring& name, const std::wstring& value);
  const Switch* FindSwitch(const std::wstring& name) const;
  // Wrapper words and the program: what comes before the switches.
  std::vector<std::wstring> Leading() const;
  // Switches, then arguments (after "--" when one looks like a switch).
  std::vector<std::wstring> Tokens() const;
  bool CanChange();

  mutable std::mutex mutex_;
  bool read_only_ = false;
  std::vector<std::wstring> wrapper_;  // from PrependWrapper, first word first
  std::wstring program_;
  std::vector<Switch> switches_;  // in the order given; a repeated name keeps its last value
  std::vector<std::wstring> arguments_;
  LiveObjectCounter<ObjectKind::kCommandLine> counter_;

  IMPLEMENT_REFCOUNTING(CommandLineImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COMMON_COMMAND_LINE_IMPL_H_
