#include "libcef/engine/refused_acks.h"

namespace cef_standin {
namespace engine {

bool RefusedAcks::Refused(int screencast) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (screencast < screencast_)
    return false;  // a screencast stopped since: the engine no longer counts its pictures
  if (screencast > screencast_) {
    screencast_ = screencast;
    count_ = 0;
  }
  ++count_;
  const bool arrange = !resend_due_;
  resend_due_ = true;
  return arrange;
}

int RefusedAcks::Take(int* screencast) {
  std::lock_guard<std::mutex> lock(mutex_);
  *screencast = screencast_;
  const int count = count_;
  count_ = 0;
  resend_due_ = false;
  return count;
}

}  // namespace engine
}  // namespace cef_standin
