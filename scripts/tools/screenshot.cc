// Waits until a window of class CefBrowserWindow shows a painted page (more
// than one colour), saves the whole screen as a PNG, prints its path and,
// with --close, asks the page's frame to close. Used by scripts/run.sh in a
// private Xvfb. Usage: screenshot.exe OUT.png [--close]
#include <windows.h>

#include <wincodec.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// Returns the browser child rather than its top-level window, or null when there is none. Only
// direct children are searched, and the parent must be visible.
HWND FindBrowserWindow() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND top, LPARAM out) -> BOOL {
        HWND child = FindWindowExW(top, nullptr, L"CefBrowserWindow", nullptr);
        if (child && IsWindowVisible(top)) {
          *reinterpret_cast<HWND*>(out) = child;
          // FALSE ends the enumeration at the first match. EnumWindows then returns FALSE too, so
          // its result is ignored and the handle alone tells success.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The screen's pixels (BGRA, top-down), or of |window| when given.
std::vector<unsigned char> Capture(HWND window, int* width, int* height) {
  // Both rectangles are in screen coordinates, so a single copy from the screen DC serves either
  // case. A window is therefore captured as it appears, including whatever covers it.
  RECT rect;
  if (window) {
    GetWindowRect(window, &rect);
  } else {
    rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  std::vector<unsigned char> pixels(static_cast<size_t>(*width) * *height * 4);
  if (*width <= 0 || *height <= 0)
    return {};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  // The negative height makes the rows run top-down. At 32 bits a row is exactly width * 4 bytes
  // without padding, so the whole buffer can be copied in one go.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), *width, -*height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, *width, *height, screen, rect.left, rect.top, SRCCOPY);
  // GDI may batch drawing calls; the copy must have finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  memcpy(pixels.data(), bits, pixels.size());
  // A bitmap can't be deleted properly while it is selected into a DC, so the previous one goes
  // back first.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // The screen copy gives no dependable alpha. Every fourth byte, starting at 3, is set opaque so
  // that the PNG doesn't come out transparent.
  for (size_t i = 3; i < pixels.size(); i += 4)
    pixels[i] = 0xFF;
  return pixels;
}

bool Painted(HWND window) {
  int width, height;
  const std::vector<unsigned char> pixels = Capture(window, &width, &height);
  std::set<unsigned> colours;
  // Samples every seventh pixel, 28 bytes apart, and stops as soon as 16 colours are found. An
  // empty capture yields none and so counts as unpainted.
  for (size_t i = 0; i + 3 < pixels.size() && colours.size() < 16; i += 4 * 7)
    colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
  return colours.size() >= 16;  // text and controls, not a plain background
}

bool SavePng(const std::wstring& path, const std::vector<unsigned char>& pixels, int width, int height) {
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  // Each step runs only if the one before it succeeded, so the pointers of steps not reached stay
  // null. The frame must be committed before the encoder, which completes the file.
  const bool ok = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
                  SUCCEEDED(factory->CreateStream(&stream)) &&
                  SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
                  SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
                  SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
                  SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
                  SUCCEEDED(frame->SetSize(width, height)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
                  SUCCEEDED(frame->WritePixels(height, width * 4, static_cast<UINT>(pixels.size()),
                                               const_cast<BYTE*>(pixels.data()))) &&
                  SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  // Released in reverse order of creation, on success and failure alike.
  for (IUnknown* object : {static_cast<IUnknown*>(frame), static_cast<IUnknown*>(encoder),
                           static_cast<IUnknown*>(stream), static_cast<IUnknown*>(factory)}) {
    if (object)
      object->Release();
  }
  return ok;
}

}  // namespace

// Exit codes: 0 when saved, 1 on timeout or a failed save, 2 when the output path is missing.
int wmain(int argc, wchar_t** argv) {
  if (argc < 2)
    return 2;
  // SavePng creates its imaging factory through COM, which must be initialised on this thread
  // first.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const ULONGLONG deadline = GetTickCount64() + 120000;
  HWND browser = nullptr;
  // The window is looked up again in each round, so a handle from an earlier round is not reused.
  // The deadline is checked only after a failed attempt, so at least one is made.
  while (!(browser = FindBrowserWindow()) || !Painted(browser)) {
    if (GetTickCount64() > deadline) {
      fprintf(stderr, "no painted page within 120 s\n");
      return 1;
    }
    Sleep(200);
  }
  int width, height;
  const std::vector<unsigned char> pixels = Capture(nullptr, &width, &height);
  if (!SavePng(argv[1], pixels, width, height)) {
    fprintf(stderr, "the screenshot could not be saved\n");
    return 1;
  }
  // The message goes to the top-level window, since the handle found is its child. It is posted,
  // so the tool exits without waiting for the window to close.
  if (argc > 2 && std::wstring(argv[2]) == L"--close")
    PostMessageW(GetAncestor(browser, GA_ROOT), WM_CLOSE, 0, 0);
  return 0;
}
