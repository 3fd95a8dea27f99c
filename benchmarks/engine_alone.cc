// The engine alone: the floor of every figure that the engine decides. A bare Windows program
// with no CEF API and none of the runtime's objects: it launches the engine as the runtime does
// (headless, the same switches, through the runtime's bash launcher, which ends it when this
// program ends, speaking over the pipe the launcher hands over), drives it directly over its
// DevTools protocol and paints its pictures into a window of its own. One maximised
// frame with a page window shows the URL given on the command line; a window the page opens
// gets a frame of its own. Keys on a page window go to its page. WM_COPYDATA to a frame runs
// its text as a script in that frame's page, as a person's gesture (scripts/bench.sh uses it).
// Usage: engine_alone.exe URL. With ENGINE_ALONE_JPEG=<quality> set, pictures come as JPEG of
// that quality instead of PNG (the bench weighs the two formats with it).
#include <objbase.h>
#include <wincodec.h>
#include <windows.h>
#include <winsock2.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "benchmarks/bench_util.h"
#include "cef_standin/libcef/common/base64.h"
#include "cef_standin/libcef/common/utf_conversion.h"
#include "cef_standin/libcef/engine/launcher_call.h"
#include "cef_standin/libcef/engine/random_token.h"
#include "cef_standin/libcef/engine/unix_path.h"

namespace {

using Json = nlohmann::json;

const wchar_t kFrameClass[] = L"EngineAloneFrame";
const wchar_t kPageClass[] = L"EngineAlonePage";
const UINT kPictureMessage = WM_APP + 1;  // a page window has a newer picture
const UINT kNewViewMessage = WM_APP + 2;  // lparam: the session (std::string*) of a window the page opened

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bgra;
};

// PNG or JPEG (base64) to top-down BGRA with WIC; null when it is no image.
std::shared_ptr<Picture> DecodePicture(IWICImagingFactory* factory, const std::string& base64) {
  std::string image;
  if (!cef_standin::DecodeBase64(base64, &image) || image.empty())
    return nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* source = nullptr;
  IWICFormatConverter* converter = nullptr;
  std::shared_ptr<Picture> picture;
  UINT width = 0, height = 0;
  if (SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(&image[0]), static_cast<DWORD>(image.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &source)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                      WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&width, &height)) && width > 0 && height > 0) {
    picture = std::make_shared<Picture>();
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    picture->bgra.resize(static_cast<size_t>(width) * height * 4);
    if (FAILED(
            converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(picture->bgra.size()), picture->bgra.data())))
      picture = nullptr;
  }
  for (IUnknown* object : std::initializer_list<IUnknown*>{converter, source, decoder, stream}) {
    if (object)
      object->Release();
  }
  return picture;
}

// The engine's pipe as the launcher hands it over: a loopback connection carrying one JSON
// message after another, each ended by a NUL.
class EnginePipe {
 public:
  void Adopt(SOCKET connection) { socket_ = connection; }
  // Wakes a blocked Receive, which then answers false.
  void Shutdown() { shutdown(socket_, SD_BOTH); }

  bool SendText(const std::string& text) {
    std::lock_guard<std::mutex> lock(send_mutex_);
    return Write(text.c_str(), text.size() + 1);  // with its NUL
  }

  bool Receive(std::string* message) {
    for (;;) {
      const size_t end = pending_.find('\0');
      if (end != std::string::npos) {
        message->assign(pending_, 0, end);
        pending_.erase(0, end + 1);
        return true;
      }
      char buffer[64 * 1024];
      const int got = recv(socket_, buffer, sizeof(buffer), 0);
      if (got <= 0)
        return false;
      pending_.append(buffer, got);
    }
  }

 private:
  bool Write(const char* data, size_t size) {
    while (size > 0) {
      const int sent = send(socket_, data, static_cast<int>(size), 0);
      if (sent <= 0)
        return false;
      data += sent;
      size -= sent;
    }
    return true;
  }

  SOCKET socket_ = INVALID_SOCKET;
  std::string pending_;  // read, not yet a whole message
  std::mutex send_mutex_;
};

// Who a caller of the launcher port proves to be, heard for at most |wait_ms|.
cef_standin::engine::LauncherCaller HearProof(SOCKET connection, const std::string& secret, unsigned wait_ms) {
  std::string said;
  const ULONGLONG deadline = GetTickCount64() + wait_ms;
  while (!cef_standin::engine::ProofHeard(said, secret) && GetTickCount64() < deadline) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection, &readable);
    timeval wait = {0, 100 * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
      continue;
    char c;
    if (recv(connection, &c, 1, 0) != 1)  // one byte at a time: nothing after the line is taken
      break;
    said.push_back(c);
  }
  std::string after;
  return cef_standin::engine::JudgeProof(said, secret, &after);
}

// One page of the engine shown in a frame of its own.
struct View {
  std::string session;
  std::string target;
  HWND frame = nullptr;
  HWND page = nullptr;
  std::mutex mutex;
  std::shared_ptr<Picture> newest;  // decoded, not yet painted
  std::shared_ptr<Picture> shown;
  std::atomic<bool> posted{false};
};

Json PictureFormat() {
  char quality[16] = {};
  if (GetEnvironmentVariableA("ENGINE_ALONE_JPEG", quality, sizeof(quality)) == 0)
    return Json{{"format", "png"}, {"everyNthFrame", 1}};
  return Json{{"format", "jpeg"}, {"quality", std::atoi(quality)}, {"everyNthFrame", 1}};
}

class EngineAlone {
 public:
  bool Launch();
  bool Connect();
  void Send(const std::string& method,
            Json params,
            const std::string& session,
            std::function<void(const Json&)> reply = nullptr);
  // The first page: made, attached, set up and sent to |url|.
  void OpenPage(const std::string& url);
  void SetUpView(View* view, const std::string& url);
  View* ViewOf(HWND window);
  View* ViewOfSession(const std::string& session);  // with |mutex_| held
  View* AddView(const std::string& session, const std::string& target);
  void CloseView(View* view);
  void PaintView(View* view);
  void EndAll();
  // After the message loop: the reader stops.
  void JoinReader();
  // The first page's session is known: its frame stands already.
  void BindFirstView(View* view, const std::string& session, const std::string& target);
  const std::string& first_url() const { return first_url_; }
  bool IsFirst(View* view) {
    std::lock_guard<std::mutex> lock(mutex_);
    return !views_.empty() && views_.front().get() == view;
  }

 private:
  void ReadLoop();
  void OnEvent(const std::string& session, const std::string& method, const Json& params);

  std::wstring profile_;
  std::string first_url_;
  std::string secret_;
  SOCKET listener_ = INVALID_SOCKET;
  SOCKET watchdog_ = INVALID_SOCKET;  // the launcher ends the engine once it closes
  EnginePipe pipe_;
  std::thread reader_;
  std::mutex mutex_;
  int next_id_ = 1;
  std::map<int, std::function<void(const Json&)> > replies_;
  std::vector<std::unique_ptr<View> > views_;  // the first is the program's; the UI thread adds and removes
};

EngineAlone g_engine;

bool EngineAlone::Launch() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  profile_ = std::wstring(temp) + L"engine_alone_" + std::to_wstring(GetCurrentProcessId());
  cef_standin::engine::MakeRandomToken(&secret_);
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(address);
  if (secret_.empty() || listener_ == INVALID_SOCKET ||
      bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return false;
  // The runtime's launcher, switches and pipe; no proxy and the language, as the client's settings give.
  std::wstring command =
      cef_standin::engine::LauncherCommandLine(cef_standin::engine::UnixPath(profile_), ntohs(address.sin_port),
                                               "/usr/bin/chromium", {"--no-proxy-server", "--lang=zh-CN"});
  std::wstring environment = cef_standin::engine::LauncherEnvironment(secret_);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, &environment[0],
                      nullptr, &startup, &process))
    return false;
  // A Linux process cannot be waited on by handle: the watchdog connection stands for it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// Takes the launcher's two connections (each proving the secret): the watchdog and the engine's pipe.
bool EngineAlone::Connect() {
  const ULONGLONG deadline = GetTickCount64() + 30000;
  SOCKET pipe = INVALID_SOCKET;
  while ((watchdog_ == INVALID_SOCKET || pipe == INVALID_SOCKET) && GetTickCount64() < deadline) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener_, &readable);
    timeval wait = {0, 100 * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
      continue;
    const SOCKET caller = accept(listener_, nullptr, nullptr);
    if (caller == INVALID_SOCKET)
      continue;
    const cef_standin::engine::LauncherCaller proved = HearProof(caller, secret_, 3000);
    if (proved == cef_standin::engine::LauncherCaller::kWatchdog && watchdog_ == INVALID_SOCKET) {
      watchdog_ = caller;
    } else if (proved == cef_standin::engine::LauncherCaller::kEngine && pipe == INVALID_SOCKET) {
      BOOL no_delay = TRUE;
      setsockopt(caller, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay), sizeof(no_delay));
      pipe = caller;
    } else {
      closesocket(caller);  // another local process
    }
  }
  closesocket(listener_);
  listener_ = INVALID_SOCKET;
  if (watchdog_ == INVALID_SOCKET || pipe == INVALID_SOCKET)
    return false;
  pipe_.Adopt(pipe);
  reader_ = std::thread([this] { ReadLoop(); });
  return true;
}

void EngineAlone::Send(const std::string& method,
                       Json params,
                       const std::string& session,
                       std::function<void(const Json&)> reply) {
  Json message = {{"method", method}, {"params", params.is_null() ? Json::object() : std::move(params)}};
  if (!session.empty())
    message["sessionId"] = session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    message["id"] = next_id_;
    if (reply)
      replies_[next_id_] = std::move(reply);
    ++next_id_;
  }
  pipe_.SendText(message.dump());
}

void EngineAlone::ReadLoop() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  std::string text;
  while (pipe_.Receive(&text)) {
    Json message = Json::parse(text, nullptr, false);
    if (!message.is_object())
      continue;
    if (message.contains("id")) {
      std::function<void(const Json&)> reply;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = replies_.find(message.value("id", 0));
        if (found == replies_.end())
          continue;
        reply = std::move(found->second);
        replies_.erase(found);
      }
      reply(message);
    } else if (message.contains("method")) {
      OnEvent(message.value("sessionId", std::string()), message.value("method", std::string()),
              message.value("params", Json::object()));
    }
  }
}

void EngineAlone::OnEvent(const std::string& session, const std::string& method, const Json& params) {
  if (method == "Page.screencastFrame") {
    Send("Page.screencastFrameAck", Json{{"sessionId", params.value("sessionId", 0)}}, session);
    static IWICImagingFactory* factory = [] {
      IWICImagingFactory* made = nullptr;
      CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                       reinterpret_cast<void**>(&made));
      return made;
    }();
    std::shared_ptr<Picture> picture = factory ? DecodePicture(factory, params.value("data", std::string())) : nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    View* view = ViewOfSession(session);
    if (!picture || !view)
      return;
    {
      std::lock_guard<std::mutex> picture_lock(view->mutex);
      view->newest = std::move(picture);  // only the newest waits
    }
    if (!view->posted.exchange(true))
      PostMessageW(view->page, kPictureMessage, 0, 0);
  } else if (method == "Target.attachedToTarget" && params.value("/targetInfo/type"_json_pointer, "") == "page" &&
             !params.value("/targetInfo/openerId"_json_pointer, "").empty()) {
    // A window a page opened: shown in a frame of its own. (This program's own page is reported
    // too, without an opener: it has its frame already.)
    auto* message = new std::pair<std::string, std::string>(params.value("sessionId", ""),
                                                            params.value("/targetInfo/targetId"_json_pointer, ""));
    std::lock_guard<std::mutex> lock(mutex_);
    if (views_.empty() || !PostMessageW(views_.front()->frame, kNewViewMessage, 0, reinterpret_cast<LPARAM>(message)))
      delete message;
  }
}

View* EngineAlone::ViewOf(HWND window) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& view : views_) {
    if (view->frame == window || view->page == window)
      return view.get();
  }
  return nullptr;
}

View* EngineAlone::ViewOfSession(const std::string& session) {
  for (auto& view : views_) {
    if (view->session == session)
      return view.get();
  }
  return nullptr;
}

View* EngineAlone::AddView(const std::string& session, const std::string& target) {
  auto view = std::make_unique<View>();
  view->session = session;
  view->target = target;
  const bool first = views_.empty();
  view->frame = CreateWindowExW(0, kFrameClass, L"engine alone", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                CW_USEDEFAULT, first ? CW_USEDEFAULT : 800, first ? CW_USEDEFAULT : 600, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  RECT client;
  GetClientRect(view->frame, &client);
  view->page = CreateWindowExW(0, kPageClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                               view->frame, nullptr, GetModuleHandleW(nullptr), nullptr);
  View* added = view.get();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    views_.push_back(std::move(view));
  }
  // Known by its windows now, so its page window follows the frame's size.
  ShowWindow(added->frame, first ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  return added;
}

void EngineAlone::SetUpView(View* view, const std::string& url) {
  RECT client;
  GetClientRect(view->page, &client);
  Send("Page.enable", Json::object(), view->session);
  Send("Runtime.enable", Json::object(), view->session);
  Send("Emulation.setDeviceMetricsOverride",
       Json{{"width", client.right}, {"height", client.bottom}, {"deviceScaleFactor", 1}, {"mobile", false}},
       view->session);
  Send("Page.startScreencast", PictureFormat(), view->session);
  if (!url.empty())
    Send("Page.navigate", Json{{"url", url}}, view->session);
  else  // a window a page opened: the engine holds it until told to run, even when it says it does not wait
    Send("Runtime.runIfWaitingForDebugger", Json::object(), view->session);
}

void EngineAlone::OpenPage(const std::string& url) {
  HWND first_frame = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    first_frame = views_.empty() ? nullptr : views_.front()->frame;
  }
  first_url_ = url;
  // Windows the page opens are new page targets: attached as they come, as the runtime does from
  // its start (without holding them: nothing is asked about them here).
  Send("Target.setAutoAttach",
       Json{{"autoAttach", true},
            {"waitForDebuggerOnStart", false},
            {"flatten", true},
            {"filter", Json::array({Json{{"type", "page"}}})}},
       "");
  Send("Target.createTarget", Json{{"url", "about:blank"}}, "", [this, url, first_frame](const Json& created) {
    const std::string target = created.value("/result/targetId"_json_pointer, "");
    Send("Target.attachToTarget", Json{{"targetId", target}, {"flatten", true}}, "",
         [url, target, first_frame](const Json& attached) {
           auto* message =
               new std::pair<std::string, std::string>(attached.value("/result/sessionId"_json_pointer, ""), target);
           PostMessageW(first_frame, kNewViewMessage, 1, reinterpret_cast<LPARAM>(message));
         });
  });
}

void EngineAlone::CloseView(View* view) {
  std::unique_ptr<View> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto found = views_.begin(); found != views_.end(); ++found) {
      if (found->get() == view) {
        gone = std::move(*found);
        views_.erase(found);
        break;
      }
    }
    if (!gone)
      return;
  }
  Send("Target.closeTarget", Json{{"targetId", gone->target}}, "");
  DestroyWindow(gone->frame);
}

void EngineAlone::PaintView(View* view) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(view->page, &paint);
  view->posted = false;
  {
    std::lock_guard<std::mutex> lock(view->mutex);
    if (view->newest)
      view->shown = std::move(view->newest);
  }
  if (const std::shared_ptr<Picture>& picture = view->shown) {
    BITMAPINFO bitmap = {};
    bitmap.bmiHeader = {sizeof(BITMAPINFOHEADER), picture->width, -picture->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    SetDIBitsToDevice(dc, 0, 0, picture->width, picture->height, 0, 0, 0, picture->height, picture->bgra.data(),
                      &bitmap, DIB_RGB_COLORS);
    SetPropW(view->page, bench::kPaintedProperty, reinterpret_cast<HANDLE>(1));
  }
  EndPaint(view->page, &paint);
}

void EngineAlone::BindFirstView(View* view, const std::string& session, const std::string& target) {
  std::lock_guard<std::mutex> lock(mutex_);
  view->session = session;
  view->target = target;
}

void EngineAlone::EndAll() {
  Send("Browser.close", Json::object(), "");
  // The engine ends on Browser.close; the launcher ends whatever is left once the watchdog closes.
  if (watchdog_ != INVALID_SOCKET)
    closesocket(watchdog_);
  watchdog_ = INVALID_SOCKET;
}

void EngineAlone::JoinReader() {
  pipe_.Shutdown();
  if (reader_.joinable())
    reader_.join();
}

// Keys as the runtime sends them: raw key down and up with the key's name, characters as text.
void SendKey(View* view, UINT message, WPARAM key) {
  Json event;
  if (message == WM_CHAR) {
    const std::string text = cef_standin::ToUtf8(std::wstring(1, static_cast<wchar_t>(key)));
    event = {{"type", "char"}, {"text", text}, {"unmodifiedText", text}};
  } else {
    event = {{"type", message == WM_KEYDOWN ? "rawKeyDown" : "keyUp"},
             {"windowsVirtualKeyCode", static_cast<int>(key)},
             {"nativeVirtualKeyCode", static_cast<int>(key)}};
    if (key >= 'A' && key <= 'Z') {
      event["key"] = std::string(1, static_cast<char>(key - 'A' + 'a'));
      event["code"] = std::string("Key") + static_cast<char>(key);
    }
  }
  g_engine.Send("Input.dispatchKeyEvent", event, view->session);
}

LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  View* view = g_engine.ViewOf(hwnd);
  switch (message) {
    case kPictureMessage:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      if (!view)
        break;
      g_engine.PaintView(view);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      RemovePropW(hwnd, bench::kPaintedProperty);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      if (view)
        SendKey(view, message, wparam);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  View* view = g_engine.ViewOf(hwnd);
  switch (message) {
    case kNewViewMessage: {
      std::unique_ptr<std::pair<std::string, std::string> > page(
          reinterpret_cast<std::pair<std::string, std::string>*>(lparam));
      // wparam 1: the first page, whose frame stands already.
      View* shown = wparam == 1 ? view : g_engine.AddView(page->first, page->second);
      if (wparam == 1 && shown)
        g_engine.BindFirstView(shown, page->first, page->second);
      if (shown)
        g_engine.SetUpView(shown, wparam == 1 ? g_engine.first_url() : std::string());
      return 0;
    }
    case WM_SIZE:
      if (view && view->page)
        MoveWindow(view->page, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      if (view && data && data->lpData) {
        const std::string script(static_cast<const char*>(data->lpData), data->cbData);
        g_engine.Send("Runtime.evaluate", Json{{"expression", script}, {"userGesture", true}}, view->session);
      }
      return TRUE;
    }
    case WM_CLOSE:
      if (view && !g_engine.IsFirst(view)) {
        g_engine.CloseView(view);
        return 0;
      }
      g_engine.EndAll();
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW frame = {};
  frame.cbSize = sizeof(frame);
  frame.lpfnWndProc = FrameProc;
  frame.hInstance = instance;
  frame.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  frame.lpszClassName = kFrameClass;
  RegisterClassExW(&frame);
  WNDCLASSEXW page = frame;
  page.lpfnWndProc = PageProc;
  page.lpszClassName = kPageClass;
  RegisterClassExW(&page);
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  std::wstring url = command_line ? command_line : L"";
  url.erase(0, url.find_first_not_of(L" \""));
  url.erase(url.find_last_not_of(L" \"") + 1);
  std::string page_url = url.empty() ? "about:blank" : cef_standin::ToUtf8(url);
  WSADATA winsock;
  WSAStartup(MAKEWORD(2, 2), &winsock);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // The engine starts first: it takes longest, and the window is made while it starts.
  if (!g_engine.Launch())
    return 1;
  RegisterClasses(instance);
  UpdateWindow(g_engine.AddView("", "")->frame);
  if (!g_engine.Connect())
    return 2;
  g_engine.OpenPage(page_url);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  g_engine.JoinReader();
  return 0;
}
