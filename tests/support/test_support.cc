/*
 * Small helpers for tests: they drain the UI task queue, measure a default window, compute SHA-256
 * digests and find the sample service's address.
 */
#include "tests/support/test_support.h"

#include <bcrypt.h>

#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "include/base/cef_bind.h"
#include "include/wrapper/cef_closure_task.h"

namespace test_support {

::testing::AssertionResult FlushUiTasks(DWORD timeout_ms) {
  // The task shares ownership of the flag, so it can still set it if it runs after the wait has
  // timed out.
  auto ran = std::make_shared<std::atomic<bool>>(false);
  CefPostTask(TID_UI, base::Bind(
                          +[](std::shared_ptr<std::atomic<bool>> flag) { *flag = true; }, ran));
  return PumpUntil(
      "the UI thread's queued tasks to run", [&] { return ran->load(); }, timeout_ms);
}

SIZE SystemDefaultWindowSize() {
  // Created without WS_VISIBLE, so the window is measured without being shown.
  HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  RECT rect = {};
  GetWindowRect(plain, &rect);
  DestroyWindow(plain);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// `folder` must have room for 21 characters, the terminator included.
HRESULT FixedDocumentsFolder(wchar_t* folder) {
  wcscpy(folder, L"C:\\Users\\u\\Documents");
  return S_OK;
}

std::string Sha256(const std::string& bytes) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  unsigned char digest[32] = {};
  BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
  BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0);
  BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), static_cast<ULONG>(bytes.size()), 0);
  BCryptFinishHash(hash, digest, sizeof(digest), 0);
  BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  // The length is passed because a digest may contain zero bytes.
  return std::string(reinterpret_cast<char*>(digest), sizeof(digest));
}

std::string Sha256Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // `unsigned char` keeps the shift from giving a negative index for bytes above 127; 0xAF becomes
  // "af".
  for (unsigned char byte : Sha256(bytes)) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

std::string ServiceUrl() {
  const char* url = std::getenv("MORNIX_SERVICE_URL");
  // A variable that is set but empty counts as unset.
  return url && *url ? url : "http://127.0.0.1:8765";
}

unsigned short ServicePort() {
  const std::string url = ServiceUrl();
  const size_t colon = url.rfind(':');
  return static_cast<unsigned short>(colon == std::string::npos ? 80 : std::atoi(url.c_str() + colon + 1));
}

}  // namespace test_support
