/*
 * Moves pictures through two slots, one encoded and one decoded, with the mutex held for the
 * hand-overs but not while decoding. Offer() fills the first slot and starts a decoder if none
 * runs. DecodeWaiting() empties that slot until nothing waits, fills the second and gives notice;
 * Take() empties the second and allows the next notice. After Stop() a decoder still at work finds
 * the flag at its next lock and ends.
 */
#include "libcef/engine/picture_stream.h"

#include <objbase.h>
#include <windows.h>

#include <atomic>

#include "libcef/process/timeline.h"

namespace cef_standin {
namespace engine {

namespace {

// Counts filled slots over all streams: it changes only when a slot goes from empty to full or
// back, so a replaced picture is not counted twice.
std::atomic<int> g_waiting{0};
std::atomic<int> g_received{0};

}  // namespace

PictureStream::PictureStream(ReadyNotice ready) : ready_(std::move(ready)) {}

PictureStream::~PictureStream() {
  std::lock_guard<std::mutex> lock(mutex_);
  DropEncodedLocked();
  DropDecodedLocked();
}

int PictureStream::PicturesWaiting() {
  return g_waiting.load();
}

int PictureStream::PicturesReceived() {
  return g_received.load();
}

void PictureStream::Offer(std::string base64_image) {
  ++g_received;
  bool start = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_)
      return;
    if (!has_encoded_)
      ++g_waiting;
    encoded_ = std::move(base64_image);  // a newer picture replaces one still waiting
    has_encoded_ = true;
    // Set under the lock that DecodeWaiting() clears it under: a picture offered as the decoder
    // ends is either seen by it or starts a new one. One decoder at a time also keeps |previous_|
    // in order.
    start = !decoding_;
    decoding_ = true;
  }
  if (!start)
    return;
  // The job's own reference keeps the stream alive until the pool has run it; DecodeOnPool()
  // deletes it.
  auto* job = new std::shared_ptr<PictureStream>(shared_from_this());
  if (!QueueUserWorkItem(&PictureStream::DecodeOnPool, job, WT_EXECUTEDEFAULT)) {
    delete job;
    DecodeWaiting();  // no pool thread: decoded here rather than not at all
  }
}

unsigned long __stdcall PictureStream::DecodeOnPool(void* stream) {
  std::unique_ptr<std::shared_ptr<PictureStream> > job(static_cast<std::shared_ptr<PictureStream>*>(stream));
  // WIC is a COM library; a pool thread may have COM in either model already.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  (*job)->DecodeWaiting();
  // Only a successful start is undone. When the thread already has the other COM model the call
  // fails and adds nothing to balance.
  if (SUCCEEDED(com))
    CoUninitialize();
  return 0;
}

void PictureStream::DecodeWaiting() {
  for (;;) {
    std::string image;
    std::shared_ptr<const PageFrame> previous;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!has_encoded_ || stopped_) {
        decoding_ = false;
        return;
      }
      image.swap(encoded_);
      // |has_encoded_| is still set after the swap, so this counts the picture down.
      DropEncodedLocked();
      previous = previous_;
    }
    const double decode_started = Timeline::On() ? Timeline::NowMs() : 0;
    std::shared_ptr<const PageFrame> frame = PageFrame::Decode(image);
    if (Timeline::On())
      Timeline::Mark("picture decoded in " + std::to_string(static_cast<int>(Timeline::NowMs() - decode_started)) +
                     " ms");
    if (!frame)
      continue;  // not a picture: the window keeps what it shows
    const PageRect changed = previous ? PageFrame::ChangedArea(*previous, *frame) : frame->Whole();
    ReadyNotice notice;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopped_) {
        decoding_ = false;
        return;
      }
      if (!decoded_)
        ++g_waiting;
      // A frame not taken yet is replaced, so its area must be kept too: {0,0,10,10} and then
      // {20,20,30,30} are reported as {0,0,30,30}.
      changed_ = decoded_ ? changed_.Union(changed) : changed;
      decoded_ = frame;
      previous_ = frame;
      if (!notified_) {
        notified_ = true;
        notice = ready_;
      }
    }
    // Called without the lock, so the notice may call Take() itself.
    if (notice)
      notice();
  }
}

std::shared_ptr<const PageFrame> PictureStream::Take(PageRect* changed) {
  std::lock_guard<std::mutex> lock(mutex_);
  notified_ = false;
  std::shared_ptr<const PageFrame> frame = decoded_;
  *changed = changed_;
  DropDecodedLocked();
  return frame;
}

void PictureStream::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  ready_ = nullptr;
  DropEncodedLocked();
  DropDecodedLocked();
  previous_.reset();
}

void PictureStream::DropEncodedLocked() {
  if (has_encoded_)
    --g_waiting;
  has_encoded_ = false;
  // Clearing alone could keep the buffer of a whole picture allocated.
  encoded_.clear();
  encoded_.shrink_to_fit();
}

void PictureStream::DropDecodedLocked() {
  if (decoded_)
    --g_waiting;
  decoded_.reset();
  changed_ = PageRect();
}

}  // namespace engine
}  // namespace cef_standin
