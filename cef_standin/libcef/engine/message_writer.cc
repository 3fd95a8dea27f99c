/*
 * Passes messages from any sending thread to one writer thread through a queue under mutex_, with
 * wake_ signalling new work or a stop. Writes and drained tasks run outside the lock, so senders
 * can go on queueing meanwhile.
 */
#include "libcef/engine/message_writer.h"

namespace cef_standin {
namespace engine {

MessageWriter::MessageWriter() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

MessageWriter::~MessageWriter() {
  Stop();
  CloseHandle(wake_);
}

void MessageWriter::Start(Write write) {
  // Set before the thread starts, because Run reads write_ without the lock.
  write_ = std::move(write);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = true;
    stopping_ = false;
  }
  thread_ = std::thread([this] { Run(); });
}

bool MessageWriter::Post(std::string message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accepting_)
      return false;
    // The count includes the message being written, which is subtracted only after its write.
    if (waiting_bytes_ + message.size() > kMaxWaitingBytes) {
      refused_ = refused_ || waiting_bytes_ > 0;  // one message too large alone says nothing of the peer
      return false;
    }
    waiting_bytes_ += message.size();
    waiting_.push_back(std::move(message));
  }
  SetEvent(wake_);
  return true;
}

void MessageWriter::WhenDrained(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accepting_)
      return;  // nothing goes any more
    if (refused_) {
      drained_tasks_.push_back(std::move(task));
      return;
    }
  }
  task();
}

void MessageWriter::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = false;
    stopping_ = true;
    drained_tasks_.clear();
  }
  SetEvent(wake_);
  // A task on the writer's thread may call Stop; joining itself would deadlock.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
    thread_.join();
}

void MessageWriter::Run() {
  for (;;) {
    std::string message;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) {
        waiting_.clear();
        waiting_bytes_ = 0;
        return;
      }
      if (!waiting_.empty()) {
        message = std::move(waiting_.front());
        waiting_.pop_front();
      }
    }
    if (message.empty()) {
      // The event stays set if Post signals between the check above and this wait, so no wake-up
      // is lost. Several signals may merge into one, hence the queue is emptied before waiting
      // again.
      WaitForSingleObject(wake_, INFINITE);
      continue;
    }
    const bool written = write_(message);
    std::vector<std::function<void()> > drained;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_bytes_ -= message.size();
      if (!written) {
        // The connection is gone: the reading side fails what is pending; nothing more goes.
        accepting_ = false;
        waiting_.clear();
        waiting_bytes_ = 0;
        drained_tasks_.clear();
      } else if (refused_ && waiting_bytes_ == 0) {
        refused_ = false;
        // Taken out under the lock and run after it, since Post and WhenDrained lock the same
        // mutex.
        drained.swap(drained_tasks_);
      }
    }
    for (auto& task : drained)
      task();  // unlocked: a task may post again
  }
}

}  // namespace engine
}  // namespace cef_standin
