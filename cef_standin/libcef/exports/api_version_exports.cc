// cef_api_hash and cef_version_info. The hash is compiled in, so that the
// same sources can be built as a runtime of another API version.
#include "include/cef_version.h"

#ifndef CEF_STANDIN_API_HASH
#define CEF_STANDIN_API_HASH CEF_API_HASH_PLATFORM
#endif

extern "C" {

CEF_EXPORT const char* cef_api_hash(int entry) {
  switch (entry) {
    case 0:
    case 1:
      return CEF_STANDIN_API_HASH;
    default:
      return nullptr;
  }
}

CEF_EXPORT int cef_version_info(int entry) {
  switch (entry) {
    case 0:
      return CEF_VERSION_MAJOR;
    case 1:
      return CEF_COMMIT_NUMBER;
    case 2:
      return CHROME_VERSION_MAJOR;
    case 3:
      return CHROME_VERSION_MINOR;
    case 4:
      return CHROME_VERSION_BUILD;
    case 5:
      return CHROME_VERSION_PATCH;
    default:
      return 0;
  }
}

}  // extern "C"
