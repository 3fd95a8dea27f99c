// Test interface of the stand-in libcef.dll: what the runtime was given,
// fault injection and live-object counts. For tests only; the shell never
// includes this header. Link the CMake target cef_testing.
#ifndef CEF_STANDIN_TESTING_TEST_API_H_
#define CEF_STANDIN_TESTING_TEST_API_H_
#pragma once

#include <map>
#include <string>
#include <vector>

#include "include/internal/cef_types_wrappers.h"

#if defined(BUILDING_CEF_SHARED)
#define CEF_STANDIN_TEST_API __declspec(dllexport)
#else
#define CEF_STANDIN_TEST_API __declspec(dllimport)
#endif

namespace cef_standin {
namespace test {

// Exit codes of the runtime (also listed in cef_standin/README.md).
enum ExitCode {
  kExitRenderer = 21,            // --type=renderer finished its job
  kExitGpuProcess = 22,          // --type=gpu-process
  kExitUtility = 23,             // --type=utility
  kExitReportFailed = 28,        // a sub-process could not write its report record
  kExitUnknownProcessType = 29,  // --type=<anything else>
  kExitFatal = 70,               // fatal cef_log message or failed check
};

// Environment variable naming the file that every process appends its
// record to (see README.md for the format).
constexpr const char* kReportFileVariable = "CEF_STANDIN_REPORT";

// Environment variable that makes every CefInitialize of a process fail, for tests that run a
// whole program.
constexpr const char* kFailInitializeVariable = "CEF_STANDIN_FAIL_INITIALIZE";

struct CommandLineRecord {
  std::string process_type;  // empty for the browser process
  std::string command_line;  // after OnBeforeCommandLineProcessing, UTF-8
};

struct SchemeRecord {
  std::string process_type;
  std::string name;
  bool is_standard;
  bool is_local;
  bool is_display_isolated;
};

struct CookieManagerRecord {
  std::string path;           // as given to CreateManager, UTF-8
  std::string resolved_path;  // absolute; empty for an in-memory store
  bool persist_session_cookies;
};

// Settings of the last CefInitialize call that got as far as validating
// them (also a failed one). False before any.
CEF_STANDIN_TEST_API bool LastSettings(CefSettings* settings);

// Every command line OnBeforeCommandLineProcessing saw in this process.
CEF_STANDIN_TEST_API std::vector<CommandLineRecord> ProcessedCommandLines();

// Custom schemes registered in this process, in order.
CEF_STANDIN_TEST_API std::vector<SchemeRecord> RegisteredSchemes();

// Each SetSupportedSchemes call, with its list (UTF-8), in order.
CEF_STANDIN_TEST_API std::vector<std::vector<std::string> > SupportedSchemesCalls();

// Each CefCookieManager::CreateManager call, in order.
CEF_STANDIN_TEST_API std::vector<CookieManagerRecord> CreatedCookieManagers();

// The flag given by CefSetOSModalLoop and every value it was given.
CEF_STANDIN_TEST_API bool OSModalLoop();
CEF_STANDIN_TEST_API std::vector<bool> OSModalLoopHistory();

CEF_STANDIN_TEST_API bool IsInitialized();

// Thread ids (GetCurrentThreadId values); 0 while the thread does not exist.
CEF_STANDIN_TEST_API unsigned long UiThreadId();
CEF_STANDIN_TEST_API unsigned long IoThreadId();

// Live runtime objects of one kind ("command_line", "task_runner",
// "queued_task", "scheme_registrar", "cookie_manager", "cookie_store",
// "request_context", "value", "process_message", "browser"); an empty
// kind gives the total.
CEF_STANDIN_TEST_API int LiveObjectCount(const std::string& kind);
CEF_STANDIN_TEST_API std::map<std::string, int> LiveObjectCounts();

// Class names of this process's top-level windows (every thread's, visible
// or not) when the last CefShutdown began, in z-order; false when no
// CefShutdown has begun since the records were last cleared.
CEF_STANDIN_TEST_API bool WindowsAtShutdown(std::vector<std::string>* class_names);

// Makes the next CefInitialize fail (once).
CEF_STANDIN_TEST_API void FailNextInitialize();

// The order of the steps that close a windowed browser.
enum class CloseOrder {
  // As the real runtime (the default): CloseBrowser(false) on the UI thread, for a page with no
  // before-unload handler, calls DoClose inside the call and then posts WM_CLOSE to the
  // top-level window; OnBeforeClose comes inside the browser window's WM_DESTROY (so after the
  // frame's WM_DESTROY and before its WM_NCDESTROY when the frame is destroyed with it).
  kAsTheRealRuntime,
  // Every step waits: DoClose after a round trip to the engine, OnBeforeClose posted once the
  // browser window is gone.
  kStepsDeferred,
};
// From now on, for every browser (kept until changed; ClearRecords does not reset it).
CEF_STANDIN_TEST_API void SetCloseOrder(CloseOrder order);

// Forgets the records above (not the live counts or the modal-loop flag).
CEF_STANDIN_TEST_API void ClearRecords();

}  // namespace test
}  // namespace cef_standin

#endif  // CEF_STANDIN_TESTING_TEST_API_H_
