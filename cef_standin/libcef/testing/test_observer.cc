// The test build's runtime observer, installed as the module loads: it keeps
// what the runtime reports for the test interface, answers with what tests
// asked for, and serves the page-command channel (WM_COPYDATA) through which
// another process acts as a browser's page.
#include <cwchar>
#include <string>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/process/process_startup.h"
#include "libcef/process/runtime_observer.h"
#include "libcef/testing/browser_traces.h"
#include "libcef/testing/engine_launch_hook.h"
#include "libcef/testing/life_span_hooks.h"
#include "libcef/testing/page_commands.h"
#include "libcef/testing/process_report.h"
#include "libcef/testing/records.h"
#include "libcef/testing/request_log.h"

namespace cef_standin {

namespace {

// The test interface names the runtime's exit codes itself.
constexpr bool SameCode(test::ExitCode named, SubProcessExitCode runtime) {
  // The two enums are distinct types, so their values are compared as ints; constexpr lets the
  // static_assert below use the result.
  return static_cast<int>(named) == static_cast<int>(runtime);
}
// Stops the build when a code changes on one side only. kExitReportFailed is matched with the
// runtime's kExitRunNotKept, the one pair whose names differ.
static_assert(SameCode(test::kExitRenderer, kExitRenderer) && SameCode(test::kExitGpuProcess, kExitGpuProcess) &&
                  SameCode(test::kExitUtility, kExitUtility) && SameCode(test::kExitReportFailed, kExitRunNotKept) &&
                  SameCode(test::kExitUnknownProcessType, kExitUnknownProcessType),
              "exit codes of the test interface and the runtime differ");

// An environment variable of the test run; empty when unset or too long.
std::wstring Variable(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  // When the value fits, the call returns its length without the terminator; otherwise it returns
  // the size needed, terminator included. A value of 1023 characters therefore gives 1023 and is
  // kept, while one of 1024 gives 1025 and comes back empty.
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

test::SchemeRecord RecordOf(const SchemeRegistration& scheme) {
  // The braces fill by position, so the order here has to follow SchemeRecord's own.
  return test::SchemeRecord{scheme.process_type, scheme.name, scheme.is_standard, scheme.is_local,
                            scheme.is_display_isolated};
}

// Has no data members: reports go straight to Records, RequestLog, BrowserTraces or a hook, and
// answers are fetched anew at each call. A variable or hook changed during the run therefore
// counts from the runtime's next question on.
class TestObserver : public RuntimeObserver {
 public:
  void OnInitialize(const CefSettings& settings) override { Records::Get().SetLastSettings(settings); }
  void OnCommandLineProcessed(const std::string& process_type, const std::string& command_line) override {
    Records::Get().AddCommandLine(test::CommandLineRecord{process_type, command_line});
  }
  void OnSchemeRegistered(const SchemeRegistration& scheme) override { Records::Get().AddScheme(RecordOf(scheme)); }
  void OnSupportedSchemes(const std::vector<std::string>& schemes) override {
    Records::Get().AddSupportedSchemes(schemes);
  }
  void OnCookieManagerCreated(const std::string& given_path,
                              const std::string& resolved_path,
                              bool persist_session_cookies) override {
    // Both paths are kept, so a test can compare what was given with what it was resolved to.
    Records::Get().AddCookieManager(test::CookieManagerRecord{given_path, resolved_path, persist_session_cookies});
  }
  void OnOSModalLoop(bool os_modal_loop) override { Records::Get().SetOSModalLoop(os_modal_loop); }
  void OnShutdown(const std::vector<std::string>& window_classes) override {
    Records::Get().SetWindowsAtShutdown(window_classes);
  }
  void OnLifeSpanCallback(const char* callback, int browser_id) override {
    NotifyLifeSpanObserver(callback, browser_id);
  }
  void OnRequestSent(const SentRequest& request) override {
    browser_test::RequestRecord record;
    record.browser_id = request.browser_id;
    record.url = request.url;
    record.method = request.method;
    record.headers = request.headers;
    RequestLog::Get().Add(record);
  }
  void OnExternalLaunch(int browser_id, const std::string& url, long long shell_result) override {
    browser_test::ExternalLaunch launch;
    launch.browser_id = browser_id;
    launch.url = url;
    launch.shell_result = shell_result;
    Records::Get().AddExternalLaunch(launch);
  }
  // Unlike the other process and browser reports here, this one returns a result, which goes back
  // to the runtime as it is.
  bool OnProcessRun(const ProcessRun& run) override { return AppendProcessReport(run); }
  std::string EngineExecutable() override { return ToUtf8(Variable(L"CEF_STANDIN_ENGINE")); }
  std::wstring SharedEngineEndpointFile() override { return Variable(L"CEF_STANDIN_SHARED_ENGINE"); }
  unsigned EngineReplyDeadlineMs() override {
    // wcstoul stops at the first character that is not a digit and gives 0 when there is no
    // number: "250ms" yields 250, and an unset variable yields 0. The temporary string lives until
    // the whole expression is done, so c_str() stays valid during the call.
    return static_cast<unsigned>(wcstoul(Variable(L"CEF_STANDIN_REPLY_DEADLINE_MS").c_str(), nullptr, 10));
  }
  void OnEngineLaunch(unsigned short launcher_port) override { RunEngineLaunchHook(launcher_port); }
  std::wstring TimelineFile() override { return Variable(L"CEF_STANDIN_TIMELINE"); }
  // Asking uses the request up, so the runtime should ask once per initialization.
  bool ShouldFailInitialize() override { return Records::Get().TakeInitializeFailure(); }
  // The namespace is needed here and in the other overrides that share a hook's name: without it
  // the name would find the member itself, which would then call itself without end.
  int BrowserCreationDelayMs() override { return cef_standin::BrowserCreationDelayMs(); }
  bool TakeBrowserCreationFailure(int opener_id) override { return cef_standin::TakeBrowserCreationFailure(opener_id); }
  void OnProcessMessageSent(int browser_id, CefRefPtr<CefProcessMessage> message) override {
    BrowserTraces::Get().AddMessage(browser_id, message);
  }
  void OnScriptExecuted(int browser_id, const std::wstring& script) override {
    BrowserTraces::Get().AddScript(browser_id, script);
  }
  bool CloseStepsDeferred() override { return cef_standin::CloseStepsDeferred(); }
  LRESULT OnCopyData(BrowserHostImpl* browser, HWND hwnd, HWND sender, const COPYDATASTRUCT& data) override;
};

// A page command (kPageCommandData, UTF-8 text) is answered with a kPageReplyData message to the
// sender's window; the result says whether the command was known.
LRESULT TestObserver::OnCopyData(BrowserHostImpl* browser, HWND hwnd, HWND sender, const COPYDATASTRUCT& data) {
  // Other kinds of data, and a byte count without a pointer, are turned away with 0 and no reply.
  // A null pointer with a count of 0 passes and becomes an empty command.
  if (data.dwData != browser_test::kPageCommandData || (data.cbData > 0 && !data.lpData))
    return 0;
  // The length comes from cbData, since the sender need not include a terminator.
  const std::string command(static_cast<const char*>(data.lpData), data.cbData);
  std::string reply;
  const bool known = PageCommands::Run(browser, command, &reply);
  // The command has run by now, whether or not there is a window to answer. The check comes after
  // it because the sender's window may have closed meanwhile.
  if (sender && IsWindow(sender)) {
    // lpData is not const, hence the cast; the bytes still belong to |reply|. An unknown command
    // is answered too, with whatever Run() left there.
    COPYDATASTRUCT answer = {browser_test::kPageReplyData, static_cast<DWORD>(reply.size()),
                             const_cast<char*>(reply.data())};
    // Sent, not posted: the call returns only after the receiver has handled the message, so
    // |reply| outlives its use. The sender, if still waiting in its own SendMessage, gets this
    // reply before it gets the result below.
    SendMessageW(sender, WM_COPYDATA, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&answer));
  }
  return known ? 1 : 0;
}

// Lives as long as the module; installed before any thread of the runtime exists.
TestObserver g_test_observer;
// Objects in one source file are initialized in order of definition, so the observer above is
// complete when its address is installed here. Keep this one after it.
struct Installer {
  Installer() { RuntimeObserver::Install(&g_test_observer); }
} g_installer;

}  // namespace

}  // namespace cef_standin
