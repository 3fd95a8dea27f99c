#ifndef MORNIX_TESTS_SUPPORT_TEST_SUPPORT_H_
#define MORNIX_TESTS_SUPPORT_TEST_SUPPORT_H_

#include <windows.h>

#include <string>

// The support shared with the runtime's own tests, for the callers that include this header alone.
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"

namespace test_support {

// Pumps until a UI task posted now has run, so everything posted before it has run too.
::testing::AssertionResult FlushUiTasks(DWORD timeout_ms = 10000);

// Outer size that the system gives an overlapped window created with CW_USEDEFAULT.
SIZE SystemDefaultWindowSize();

// A Documents folder lookup (the application context's seam) that always answers
// C:\Users\u\Documents.
HRESULT FixedDocumentsFolder(wchar_t* folder);

// SHA-256 digest of `bytes`: 32 raw bytes, or as 64 lower-case hex digits.
std::string Sha256(const std::string& bytes);
std::string Sha256Hex(const std::string& bytes);

// Base URL of the local sample service (MORNIX_SERVICE_URL, e.g. "http://127.0.0.1:8765") and
// its port.
std::string ServiceUrl();
unsigned short ServicePort();

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_TEST_SUPPORT_H_
