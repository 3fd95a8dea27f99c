// The engine alone: the floor of every figure that the engine decides. A bare Windows program
// with no CEF API and none of the runtime's objects: it launches the engine as the runtime does
// (headless, the same switches, through bash, ended when this program ends), drives it directly
// over its DevTools protocol and paints its pictures into a window of its own. One maximised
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
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cef_standin/libcef/engine/engine_switches.h"

namespace {

using Json = nlohmann::json;

const wchar_t kFrameClass[] = L"EngineAloneFrame";
const wchar_t kPageClass[] = L"EngineAlonePage";
const UINT kPictureMessage = WM_APP + 1;  // a page window has a newer picture
const UINT kNewViewMessage = WM_APP + 2;  // lparam: the session (std::string*) of a window the page opened

// Makes the profile folder, runs the engine in it and ends it once standard input closes (this
// program ended in any way).
const char kLauncher[] =
    "d=$1; shift; mkdir -p \"$d\"; [ \"$(id -u)\" = 0 ] && set -- \"$@\" --no-sandbox; "
    "\"$@\" --user-data-dir=\"$d\" >/dev/null 2>&1 </dev/null & e=$!; cat >/dev/null; kill $e; wait; rm -rf \"$d\"";

std::wstring Widen(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                  static_cast<int>(wide.size())));
  return wide;
}

std::string Narrow(const std::wstring& text) {
  std::string narrow(text.size() * 3, '\0');
  narrow.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &narrow[0],
                                    static_cast<int>(narrow.size()), nullptr, nullptr));
  return narrow;
}

std::wstring Quote(const std::string& argument) {
  std::wstring quoted = L"\"";
  for (wchar_t c : Widen(argument)) {
    if (c == L'"')
      quoted.push_back(L'\\');
    quoted.push_back(c);
  }
  return quoted + L"\"";
}

std::string UnixPath(const std::wstring& path) {
  using Convert = char*(CDECL*)(const wchar_t*);
  auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* unix_path = convert ? convert(path.c_str()) : nullptr;
  if (!unix_path)
    return std::string();
  std::string result(unix_path);
  HeapFree(GetProcessHeap(), 0, unix_path);
  return result;
}

bool DecodeBase64(const std::string& text, std::string* bytes) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  int table[256];
  for (int& entry : table)
    entry = -1;
  for (size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  bytes->clear();
  bytes->reserve(text.size() / 4 * 3);
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=')
      break;
    const int digit = table[static_cast<unsigned char>(c)];
    if (digit < 0)
      return false;
    value = (value << 6) | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes->push_back(static_cast<char>((value >> bits) & 0xFF));
    }
  }
  return true;
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bgra;
};

// PNG or JPEG (base64) to top-down BGRA with WIC; null when it is no image.
std::shared_ptr<Picture> DecodePicture(IWICImagingFactory* factory, const std::string& base64) {
  std::string image;
  if (!DecodeBase64(base64, &image) || image.empty())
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

// The least of a WebSocket client: masked text frames out, whole text messages in.
class WebSocket {
 public:
  bool Connect(unsigned short port, const std::string& path) {
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ == INVALID_SOCKET || connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
      return false;
    BOOL no_delay = TRUE;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay), sizeof(no_delay));
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n" +
                                "Connection: Upgrade\r\nSec-WebSocket-Key: ZW5naW5lLWFsb25lLWtleQ==\r\n" +
                                "Sec-WebSocket-Version: 13\r\n\r\n";
    if (!Write(request.data(), request.size()))
      return false;
    std::string reply;
    char c;
    while (reply.find("\r\n\r\n") == std::string::npos && reply.size() < 8192) {
      if (!Read(&c, 1))
        return false;
      reply.push_back(c);
    }
    return reply.compare(0, 12, "HTTP/1.1 101") == 0;
  }

  bool SendText(const std::string& text) {
    std::string frame(1, static_cast<char>(0x81));
    const uint64_t size = text.size();
    if (size < 126) {
      frame.push_back(static_cast<char>(0x80 | size));
    } else if (size <= 0xFFFF) {
      frame.push_back(static_cast<char>(0x80 | 126));
      frame.push_back(static_cast<char>(size >> 8));
      frame.push_back(static_cast<char>(size));
    } else {
      frame.push_back(static_cast<char>(0x80 | 127));
      for (int shift = 56; shift >= 0; shift -= 8)
        frame.push_back(static_cast<char>(size >> shift));
    }
    frame.append(4, '\0');  // a zero mask leaves the payload as it is
    frame.append(text);
    std::lock_guard<std::mutex> lock(send_mutex_);
    return Write(frame.data(), frame.size());
  }

  bool Receive(std::string* message) {
    message->clear();
    for (;;) {
      unsigned char head[2];
      if (!Read(reinterpret_cast<char*>(head), 2))
        return false;
      uint64_t size = head[1] & 0x7F;
      if (size >= 126) {
        unsigned char extended[8];
        const int bytes = size == 126 ? 2 : 8;
        if (!Read(reinterpret_cast<char*>(extended), bytes))
          return false;
        size = 0;
        for (int i = 0; i < bytes; ++i)
          size = (size << 8) | extended[i];
      }
      const size_t start = message->size();
      message->resize(start + static_cast<size_t>(size));
      if (size > 0 && !Read(&(*message)[start], static_cast<size_t>(size)))
        return false;
      const int opcode = head[0] & 0x0F;
      if (opcode == 8)
        return false;
      if (opcode >= 8) {  // ping or pong: not part of the message
        message->resize(start);
        continue;
      }
      if (head[0] & 0x80)
        return true;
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
  bool Read(char* data, size_t size) {
    while (size > 0) {
      const int got = recv(socket_, data, static_cast<int>(size), 0);
      if (got <= 0)
        return false;
      data += got;
      size -= got;
    }
    return true;
  }

  SOCKET socket_ = INVALID_SOCKET;
  std::mutex send_mutex_;
};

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
  HANDLE watchdog_ = nullptr;  // the launcher's standard input
  WebSocket socket_;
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
  std::wstring command =
      L"/bin/bash -c " + Quote(kLauncher) + L" launcher " + Quote(UnixPath(profile_)) + L" /usr/bin/chromium";
  // The runtime's switches, and no proxy, as the runtime's settings give.
  for (const char* engine_switch : cef_standin::engine::kEngineSwitches)
    command += L" " + Quote(engine_switch);
  command += L" --remote-debugging-port=0 --no-proxy-server";
  command += L" about:blank";
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE read_end = nullptr;
  if (!CreatePipe(&read_end, &watchdog_, &inherit, 0))
    return false;
  SetHandleInformation(watchdog_, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = read_end;
  PROCESS_INFORMATION process = {};
  const BOOL started =
      CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(read_end);
  if (!started)
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool EngineAlone::Connect() {
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (GetTickCount64() < deadline) {
    HANDLE file =
        CreateFileW((profile_ + L"\\DevToolsActivePort").c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      char text[512] = {};
      DWORD read = 0;
      ReadFile(file, text, sizeof(text) - 1, &read, nullptr);
      CloseHandle(file);
      const std::string lines(text, read);
      const size_t newline = lines.find('\n');
      const size_t end = lines.find('\n', newline + 1);
      if (newline != std::string::npos && end != std::string::npos) {
        const int port = std::atoi(lines.c_str());
        if (!socket_.Connect(static_cast<unsigned short>(port), lines.substr(newline + 1, end - newline - 1)))
          return false;
        reader_ = std::thread([this] { ReadLoop(); });
        return true;
      }
    }
    Sleep(10);
  }
  return false;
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
  socket_.SendText(message.dump());
}

void EngineAlone::ReadLoop() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  std::string text;
  while (socket_.Receive(&text)) {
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
  } else if (method == "Target.attachedToTarget" && params.value("/targetInfo/type"_json_pointer, "") == "page") {
    // A window a page opened: shown in a frame of its own.
    auto* message = new std::pair<std::string, std::string>(params.value("sessionId", ""),
                                                            params.value("/targetInfo/targetId"_json_pointer, ""));
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& view : views_) {
      if (view->target == message->second) {  // the first page, attached already
        delete message;
        return;
      }
    }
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
  ShowWindow(view->frame, first ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  View* added = view.get();
  std::lock_guard<std::mutex> lock(mutex_);
  views_.push_back(std::move(view));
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
  if (!url.empty()) {
    // Windows the page opens are new page targets: attached as they come (the first is known).
    Send("Target.setAutoAttach",
         Json{{"autoAttach", true},
              {"waitForDebuggerOnStart", false},
              {"flatten", true},
              {"filter", Json::array({Json{{"type", "page"}, {"exclude", false}}})}},
         "");
    Send("Page.navigate", Json{{"url", url}}, view->session);
  }
}

void EngineAlone::OpenPage(const std::string& url) {
  HWND first_frame = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    first_frame = views_.empty() ? nullptr : views_.front()->frame;
  }
  first_url_ = url;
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
  if (watchdog_)
    CloseHandle(watchdog_);
}

// Keys as the runtime sends them: raw key down and up with the key's name, characters as text.
void SendKey(View* view, UINT message, WPARAM key) {
  Json event;
  if (message == WM_CHAR) {
    const std::string text = Narrow(std::wstring(1, static_cast<wchar_t>(key)));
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
  std::string page_url = url.empty() ? "about:blank" : Narrow(url);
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
  return 0;
}
