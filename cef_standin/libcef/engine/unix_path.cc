/*
 * Asks Wine for the path through a kernel32 export looked up at run time, because Windows itself
 * lacks it.
 */
#include "libcef/engine/unix_path.h"

#include <windows.h>

namespace cef_standin {
namespace engine {

std::string UnixPath(const std::wstring& windows_path) {
  using Convert = char*(CDECL*)(const wchar_t*);
  auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert)
    return std::string();
  char* path = convert(windows_path.c_str());
  if (!path)
    return std::string();
  std::string result(path);
  // Wine allocates the answer on the process heap, so it is freed there after the copy.
  HeapFree(GetProcessHeap(), 0, path);
  return result;
}

}  // namespace engine
}  // namespace cef_standin
