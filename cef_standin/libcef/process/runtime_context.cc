/*
 * Holds the runtime's process-wide state and takes it from start-up through the message loop to
 * shutdown. ExecuteProcess runs the application's hooks, then either does a sub-process's job or
 * keeps the results for Initialize. Initialize brings up the engine and the threads and publishes
 * the state; a step that fails there stops what was started before it. mutex_ guards the state the
 * getters hand out, but browser_hooks_done_, ui_ and io_ are used without it, so Initialize and
 * Shutdown must not overlap.
 */
#include "libcef/process/runtime_context.h"

#include <windows.h>

#include <string>
#include <vector>

#include "libcef/browser/browser_registry.h"
#include "libcef/browser/browser_runtime.h"
#include "libcef/cookies/cookie_store.h"
#include "libcef/engine/engine_host.h"

#include "include/base/cef_logging.h"
#include "libcef/common/live_objects.h"
#include "libcef/process/log_sink.h"
#include "libcef/process/settings_check.h"
#include "libcef/process/timeline.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

// EnumWindows goes through the windows of all processes, hence the test of the process id.
// |classes| carries the address of the vector in TopLevelWindowClasses.
BOOL CALLBACK AddClassNameOfThisProcess(HWND hwnd, LPARAM classes) {
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  char name[256] = {};
  if (process == GetCurrentProcessId() && GetClassNameA(hwnd, name, sizeof(name)) > 0)
    reinterpret_cast<std::vector<std::string>*>(classes)->push_back(name);
  // Returned for skipped windows too, as FALSE would end the enumeration early.
  return TRUE;
}

// Class names of this process's top-level windows, of every thread, visible or not.
std::vector<std::string> TopLevelWindowClasses() {
  std::vector<std::string> classes;
  EnumWindows(AddClassNameOfThisProcess, reinterpret_cast<LPARAM>(&classes));
  return classes;
}

}  // namespace

RuntimeContext& RuntimeContext::Get() {
  static RuntimeContext* context = new RuntimeContext();  // lives as long as the process
  return *context;
}

// Returns the exit code in a sub-process, and -1 in the browser process, whose caller then goes on
// to Initialize.
int RuntimeContext::ExecuteProcess(CefRefPtr<CefApp> app) {
  StartupResult startup = ProcessStartup::RunApplicationHooks(app, CommandLineImpl::FromProcess());
  if (!startup.process_type.empty()) {
    {
      // Stored before the job so that GlobalCommandLine gives the processed line during it. The
      // lock ends with this block because the job calls into the application, which may ask for
      // the command line, and mutex_ is not recursive.
      std::lock_guard<std::mutex> lock(mutex_);
      global_command_line_ = startup.command_line;
    }
    return ProcessStartup::RunSubProcess(startup, app);
  }
  KeepBrowserStartup(startup);
  // Tells Initialize not to run the hooks a second time.
  browser_hooks_done_ = true;
  return -1;
}

void RuntimeContext::KeepBrowserStartup(const StartupResult& startup) {
  // Called before the lock is taken, so the observer never runs with mutex_ held.
  ProcessStartup::ReportBrowserProcess(startup);
  std::lock_guard<std::mutex> lock(mutex_);
  global_command_line_ = startup.command_line;
  browser_schemes_ = startup.schemes;
}

bool RuntimeContext::Initialize(const cef_settings_t& settings, CefRefPtr<CefApp> app) {
  if (initialized()) {
    LOG(ERROR) << "CefInitialize: already initialized";
    return false;
  }
  Timeline::Mark("CefInitialize begins");
  RuntimeObserver* observer = RuntimeObserver::Get();
  // Comes before the settings are checked, so the observer hears of refused settings as well.
  if (observer)
    observer->OnInitialize(CefSettings(settings));
  std::string problem = CheckSettings(settings);
  if (!problem.empty()) {
    LOG(ERROR) << "CefInitialize: " << problem;
    return false;
  }
  if (observer && observer->ShouldFailInitialize()) {
    LOG(ERROR) << "CefInitialize: failure requested through the test interface";
    return false;
  }
  // Reached when ExecuteProcess was not called first, or when the runtime is initialised again.
  if (!browser_hooks_done_) {
    CefRefPtr<CommandLineImpl> command_line = CommandLineImpl::FromProcess();
    // Only the program name is kept. This is done before the hooks, so switches the application
    // adds itself still count.
    if (settings.command_line_args_disabled) {
      CefRefPtr<CommandLineImpl> program_only = new CommandLineImpl();
      program_only->SetProgram(command_line->GetProgram());
      command_line = program_only;
    }
    KeepBrowserStartup(ProcessStartup::RunApplicationHooks(app, command_line));
  }
  // Cleared before the steps that can still fail, so a retry after such a failure repeats the
  // hooks too. A failure further up leaves the flag as it was, and the retry uses the results
  // already kept.
  browser_hooks_done_ = false;  // the next initialisation runs the hooks again

  // Messages up to here go by the earlier log settings. Each failure from here on must call Reset,
  // or the settings of a failed start would stay in force.
  LogSink::Get().Configure(settings.log_severity, CefString(&settings.log_file).ToWString());
  // The engine comes up while the threads start; only then is it waited for.
  std::string engine_error;
  // EngineOptionsFor reads the global command line, so this has to follow KeepBrowserStartup.
  if (!engine::EngineHost::Start(EngineOptionsFor(settings), &engine_error)) {
    LOG(ERROR) << "CefInitialize: " << engine_error;
    LogSink::Get().Reset();
    return false;
  }
  Timeline::Mark("engine launched");
  // No StopThreads on failure: StartThreads has already dropped ui_ and has not yet made io_.
  if (!StartThreads()) {
    LOG(ERROR) << "CefInitialize: could not create the UI message window";
    engine::EngineHost::Stop();
    LogSink::Get().Reset();
    return false;
  }
  Timeline::Mark("threads started");
  // On failure the engine is stopped before the threads, the same order as in Shutdown.
  if (!engine::EngineHost::Connect(&engine_error)) {
    LOG(ERROR) << "CefInitialize: " << engine_error;
    engine::EngineHost::Stop();
    StopThreads();
    LogSink::Get().Reset();
    return false;
  }
  BrowserRuntime::WatchEngine();
  {
    // All of this is set under one lock, so a thread that sees initialized() return true also
    // finds the request context and the colour in place.
    std::lock_guard<std::mutex> lock(mutex_);
    scoped_refptr<RequestContextStorage> storage =
        new RequestContextStorage(CefString(&settings.cache_path).ToWString(), settings.persist_session_cookies != 0);
    global_request_context_ = new RequestContextImpl(storage, nullptr, true);
    background_color_ = settings.background_color;
    app_ = app;
    initialized_ = true;
  }
  ScheduleContextInitialized(app);
  Timeline::Mark("CefInitialize ends");
  return true;
}

// The engine's switches from the processed command line and the settings.
engine::EngineOptions RuntimeContext::EngineOptionsFor(const cef_settings_t& settings) {
  engine::EngineOptions options;
  options.executable = engine::EngineProcess::DefaultExecutable();
  // GlobalCommandLine takes mutex_, so this method must be called without holding it.
  CefRefPtr<CefCommandLine> command_line = GlobalCommandLine();
  if (command_line->HasSwitch("no-proxy-server"))
    options.switches.push_back("--no-proxy-server");
  // A locale of "de" becomes "--lang=de"; an empty one adds no switch.
  const std::string locale = CefString(&settings.locale).ToString();
  if (!locale.empty())
    options.switches.push_back("--lang=" + locale);
  return options;
}

bool RuntimeContext::StartThreads() {
  ui_.reset(new UiThread());
  if (!ui_->Start()) {
    ui_.reset();
    return false;
  }
  io_.reset(new WorkerThread());
  io_->Start();
  // Comes last because the registry is given plain pointers; a UI thread that failed to start is
  // never registered.
  ThreadRegistry::Get().Register(ui_.get(), io_.get());
  return true;
}

void RuntimeContext::StopThreads() {
  // The registry has to let go of its pointers before the threads are destroyed. Both threads are
  // stopped before either object is deleted.
  ThreadRegistry::Get().Unregister();
  if (io_)
    io_->Stop();
  if (ui_)
    ui_->Stop();
  io_.reset();
  ui_.reset();
}

// OnContextInitialized runs from the message loop, as a UI task.
void RuntimeContext::ScheduleContextInitialized(CefRefPtr<CefApp> app) {
  // Needs a started ui_. The task holds its own reference to the handler, which keeps it alive
  // until the task has run or been dropped.
  CefRefPtr<CefBrowserProcessHandler> handler = app ? app->GetBrowserProcessHandler() : nullptr;
  if (handler)
    ui_->Post(new FunctionTask([handler]() { handler->OnContextInitialized(); }), 0);
}

void RuntimeContext::Shutdown() {
  if (!initialized()) {
    LOG(ERROR) << "CefShutdown: not initialized";
    return;
  }
  // A failed check here or below ends the process, so Shutdown does not return to the caller with
  // the work half done.
  STANDIN_CHECK(ui_->IsCurrent(), "CefShutdown must be called on the UI thread");
  if (RuntimeObserver* observer = RuntimeObserver::Get())
    observer->OnShutdown(TopLevelWindowClasses());
  STANDIN_CHECK(BrowserRegistry::Get().size() == 0, "CefShutdown called while browsers exist");
  CefRefPtr<CefApp> app;
  CefRefPtr<RequestContextImpl> global_context;
  {
    // The references are swapped into locals so that none is released under mutex_, where a
    // destructor calling back into this class would deadlock. With initialized_ already false,
    // calls to the message loop methods are refused during the rest of the shutdown.
    std::lock_guard<std::mutex> lock(mutex_);
    initialized_ = false;
    app.swap(app_);
    global_context.swap(global_request_context_);
  }
  CookieStore::SaveAll();  // while the engine still holds them
  engine::EngineHost::Stop();
  StopThreads();
  // Tasks still queued when the threads stopped (a popup asked for by a page that closed
  // meanwhile) let go of their browsers as they are dropped; after that none may be left.
  STANDIN_CHECK(LiveObjects::Count(ObjectKind::kBrowser) == 0, "a browser outlived CefShutdown");
  BrowserRuntime::Shutdown();  // Nothing of the application may still be held.
  LogSink::Get().Reset();
  // |app| and |global_context| are released here, after the threads.
}

void RuntimeContext::RunMessageLoop() {
  // initialized() is tested first because ui_ is null until the threads have been started.
  if (!initialized() || !ui_->IsCurrent()) {
    LOG(ERROR) << "CefRunMessageLoop: not initialized or not on the UI thread";
    return;
  }
  ui_->RunMessageLoop();
}

void RuntimeContext::QuitMessageLoop() {
  if (!initialized()) {
    LOG(ERROR) << "CefQuitMessageLoop: not initialized";
    return;
  }
  if (ui_->IsCurrent()) {
    ui_->QuitMessageLoop();
    return;
  }
  // From another thread the call is posted to the UI thread, where it passes the same tests again
  // and takes the branch above. If a shutdown came in between, it finds initialized() false.
  ThreadRegistry::Get().Post(TID_UI, new FunctionTask([]() { RuntimeContext::Get().QuitMessageLoop(); }), 0);
}

void RuntimeContext::DoMessageLoopWork() {
  if (!initialized() || !ui_->IsCurrent()) {
    LOG(ERROR) << "CefDoMessageLoopWork: not initialized or not on the UI thread";
    return;
  }
  ui_->DoMessageLoopWork();
}

// Takes mutex_, so code that already holds it must read initialized_ directly.
bool RuntimeContext::initialized() {
  std::lock_guard<std::mutex> lock(mutex_);
  return initialized_;
}

// Returns a copy made under the lock, which the caller can go through without it.
std::vector<SchemeRegistration> RuntimeContext::BrowserSchemes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_schemes_;
}

cef_color_t RuntimeContext::BackgroundColor() {
  std::lock_guard<std::mutex> lock(mutex_);
  return background_color_;
}

CefRefPtr<CefCommandLine> RuntimeContext::GlobalCommandLine() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Before the hooks have run, the process's own line is used, read-only. The hooks' result later
  // replaces the object, so a reference fetched early keeps showing the unprocessed line.
  if (!global_command_line_) {
    global_command_line_ = CommandLineImpl::FromProcess();
    global_command_line_->SetReadOnly();
  }
  return global_command_line_.get();
}

// Null before Initialize has succeeded and again once Shutdown has taken the context away.
CefRefPtr<RequestContextImpl> RuntimeContext::GlobalRequestContext() {
  std::lock_guard<std::mutex> lock(mutex_);
  return global_request_context_;
}

}  // namespace cef_standin
