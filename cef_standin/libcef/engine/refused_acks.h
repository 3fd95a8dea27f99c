// The acknowledgements of one page's screencast pictures that the writer
// refused (the engine had stopped reading). The engine counts a picture as
// waiting until its acknowledgement comes, and sends none while three wait,
// so each refused one must still reach it: they are counted (for the newest
// screencast only; the engine ignores those of one it stopped) and sent again
// together once the writer takes messages again. A count, not a queue, so a
// flood of pictures costs nothing more. Any thread; owned by its page.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_REFUSED_ACKS_H_
#define CEF_STANDIN_LIBCEF_ENGINE_REFUSED_ACKS_H_
#pragma once

#include <mutex>

namespace cef_standin {
namespace engine {

class RefusedAcks {
 public:
  RefusedAcks() = default;

  // An acknowledgement for |screencast| was refused. True when none waited to go again, so the
  // caller is to arrange that they go (and Take() them) once the writer takes messages again.
  bool Refused(int screencast);
  // How many are to go again now, for the screencast |*screencast|; none wait afterwards.
  int Take(int* screencast);

 private:
  std::mutex mutex_;  // guards everything below
  int screencast_ = 0;
  int count_ = 0;
  bool resend_due_ = false;

  RefusedAcks(const RefusedAcks&) = delete;
  RefusedAcks& operator=(const RefusedAcks&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_REFUSED_ACKS_H_
