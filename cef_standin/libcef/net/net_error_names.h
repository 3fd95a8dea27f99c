// The names browsers give network errors ("ERR_NAME_NOT_RESOLVED"), the
// error text of OnLoadError.
#ifndef CEF_STANDIN_LIBCEF_NET_NET_ERROR_NAMES_H_
#define CEF_STANDIN_LIBCEF_NET_NET_ERROR_NAMES_H_
#pragma once

#include <string>

namespace cef_standin {

class NetErrorNames {
 public:
  // "ERR_FAILED" for a code without a name of its own.
  static std::string Name(int error);
  // The code of the engine's "net::ERR_NAME_NOT_RESOLVED" (or the bare
  // name); ERR_FAILED for a name without a code here.
  static int Code(const std::string& name);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_NET_ERROR_NAMES_H_
