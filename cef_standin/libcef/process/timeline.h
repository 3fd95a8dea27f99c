// The runtime's own timeline: what it did when, to find where start-up and
// popups spend their time. Off unless the observer names a file (the test
// build: the environment variable CEF_STANDIN_TIMELINE); then every mark is
// one line appended to it, written whole under one lock (give each program a
// file of its own):
//     <pid>\t<ms since the process started>\t<thread id>\t<what>\n
// Marks name steps, protocol methods and browser ids; never addresses, page
// text or anything the engine's launcher proves itself with.
#ifndef CEF_STANDIN_LIBCEF_PROCESS_TIMELINE_H_
#define CEF_STANDIN_LIBCEF_PROCESS_TIMELINE_H_
#pragma once

#include <string>

namespace cef_standin {

class Timeline {
 public:
  // True when marks are written; asked once, then kept for the process's life.
  static bool On();
  // Any thread. Nothing when the timeline is off.
  static void Mark(const std::string& what);
  // Milliseconds on the timeline's clock, for durations within a mark.
  static double NowMs();
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_PROCESS_TIMELINE_H_
