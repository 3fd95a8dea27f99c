// How many renderer sides of the message router the application has made and
// not yet dropped. Pages set up while there is one get the query functions.
#ifndef CEF_STANDIN_LIBCEF_PROCESS_RENDERER_SIDE_ROUTERS_H_
#define CEF_STANDIN_LIBCEF_PROCESS_RENDERER_SIDE_ROUTERS_H_
#pragma once

namespace cef_standin {

class RendererSideRouters {
 public:
  // Any thread.
  static void Made();
  static void Gone();
  static bool Any();
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_PROCESS_RENDERER_SIDE_ROUTERS_H_
