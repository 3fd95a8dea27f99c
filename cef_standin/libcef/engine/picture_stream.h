// The pictures of one page on their way from the engine to its window. The
// engine's newest picture waits to be decoded (a newer one replaces it), is
// decoded on a pool thread, and the newest decoded one waits for the UI
// thread together with the area that changed since the one shown before. So
// however long the UI thread is busy, a page holds at most two pictures: one
// as the engine sent it and one decoded; the reading thread only hands over.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_PICTURE_STREAM_H_
#define CEF_STANDIN_LIBCEF_ENGINE_PICTURE_STREAM_H_
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "libcef/engine/page_frame.h"

namespace cef_standin {
namespace engine {

class PictureStream : public std::enable_shared_from_this<PictureStream> {
 public:
  // Called on the decoding thread when a decoded picture waits and none waited before; once
  // again only after Take().
  using ReadyNotice = std::function<void()>;

  explicit PictureStream(ReadyNotice ready);
  ~PictureStream();

  // Any thread: the engine's picture (PNG or JPEG, base64), taken over.
  void Offer(std::string base64_image);
  // The newest decoded picture, and the area changed since the picture taken before (all of it
  // when the size changed); null when none waits.
  std::shared_ptr<const PageFrame> Take(PageRect* changed);
  // No more notices; what waits is dropped.
  void Stop();

  // Pictures of every page held between the engine and the windows (encoded or decoded).
  static int PicturesWaiting();
  // Pictures the engine sent to every page so far.
  static int PicturesReceived();

 private:
  static unsigned long __stdcall DecodeOnPool(void* stream);
  void DecodeWaiting();
  // With |mutex_| held: |encoded_| or |decoded_| given up.
  void DropEncodedLocked();
  void DropDecodedLocked();

  std::mutex mutex_;  // guards everything below
  ReadyNotice ready_;
  bool stopped_ = false;
  std::string encoded_;  // the newest picture as the engine sent it
  bool has_encoded_ = false;
  bool decoding_ = false;                      // a pool job runs for this stream
  std::shared_ptr<const PageFrame> decoded_;   // waiting for the UI thread
  std::shared_ptr<const PageFrame> previous_;  // the last one decoded, for what changed
  PageRect changed_;                           // since the picture taken last
  bool notified_ = false;                      // a notice went and the picture was not taken yet

  PictureStream(const PictureStream&) = delete;
  PictureStream& operator=(const PictureStream&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_PICTURE_STREAM_H_
