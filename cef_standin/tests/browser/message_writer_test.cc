// The writer of the engine's messages: a sender never waits for the engine to
// read, what waits is bounded, and a connection that failed takes nothing more.
#include "libcef/engine/message_writer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/wait.h"

namespace {

using cef_standin::engine::MessageWriter;

// A peer whose reading is held until released; records what it read.
class HeldPeer {
 public:
  HeldPeer() : released_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~HeldPeer() { CloseHandle(released_); }

  MessageWriter::Write write() {
    return [this](const std::string& message) {
      ++entered_;
      WaitForSingleObject(released_, INFINITE);
      std::lock_guard<std::mutex> lock(mutex_);
      read_.push_back(message);
      return accept_;
    };
  }
  void Release() { SetEvent(released_); }
  // Writes begun, including one still held.
  int entered() const { return entered_.load(); }
  void FailWrites() {
    std::lock_guard<std::mutex> lock(mutex_);
    accept_ = false;
  }
  std::vector<std::string> read() {
    std::lock_guard<std::mutex> lock(mutex_);
    return read_;
  }

 private:
  HANDLE released_;
  std::atomic<int> entered_{0};
  std::mutex mutex_;
  std::vector<std::string> read_;
  bool accept_ = true;
};

// Posts |message| until the writer refuses it (at most |limit| times); how many it took.
size_t PostUntilRefused(MessageWriter& writer, const std::string& message, size_t limit = 1000) {
  size_t accepted = 0;
  while (accepted < limit && writer.Post(message))
    ++accepted;
  return accepted;
}

TEST(MessageWriterTest, APeerThatDoesNotReadNeverHoldsTheSenderAndWhatWaitsIsBounded) {
  HeldPeer peer;
  MessageWriter writer;
  writer.Start(peer.write());
  const std::string message(64 * 1024, 'm');
  // Each post returns while the peer reads nothing; once the bound is reached, posts are refused.
  const size_t accepted = PostUntilRefused(writer, message);
  EXPECT_LT(accepted, 1000u) << "a peer that never reads must make sends fail, not pile up";
  EXPECT_GE((accepted + 1) * message.size(), MessageWriter::kMaxWaitingBytes);
  EXPECT_LE((accepted - 1) * message.size(), MessageWriter::kMaxWaitingBytes);
  // Once the peer reads, everything accepted arrives, in order, and new posts go again.
  peer.Release();
  ASSERT_TRUE(test_support::WaitFor("everything accepted read by the peer",
                                    [&](test_support::Seen& seen) { return seen(peer.read().size()) == accepted; }))
      << accepted << " accepted";
  EXPECT_TRUE(writer.Post("after"));
  ASSERT_TRUE(test_support::WaitFor("the later message read too", [&](test_support::Seen& seen) {
    return seen(peer.read().size()) == accepted + 1;
  }));
  EXPECT_EQ("after", peer.read().back());
  writer.Stop();
}

TEST(MessageWriterTest, WhatWaitsForARefusalToEndRunsOnceThePeerHasReadEverything) {
  HeldPeer peer;
  MessageWriter writer;
  writer.Start(peer.write());
  // Nothing refused, or only a message too large on its own: at once.
  std::atomic<int> ran{0};
  writer.WhenDrained([&] { ++ran; });
  EXPECT_FALSE(writer.Post(std::string(MessageWriter::kMaxWaitingBytes + 1, 'x')));
  writer.WhenDrained([&] { ++ran; });
  EXPECT_EQ(2, ran.load());
  // Refused while the peer reads nothing: once all that waited is read, not before.
  const std::string message(64 * 1024, 'm');
  const size_t accepted = PostUntilRefused(writer, message);
  writer.WhenDrained([&] { ++ran; });
  writer.WhenDrained([&] { writer.Post("sent from the task"); });
  EXPECT_EQ(2, ran.load());
  peer.Release();
  ASSERT_TRUE(test_support::WaitFor("everything accepted and the task's message read",
                                    [&](test_support::Seen& seen) { return seen(peer.read().size()) == accepted + 1; }))
      << accepted << " accepted";
  EXPECT_EQ(3, ran.load());
  EXPECT_EQ("sent from the task", peer.read().back());
  writer.Stop();
}

TEST(MessageWriterTest, WhatWaitsForARefusalToEndIsDroppedWhenTheConnectionFails) {
  HeldPeer peer;
  MessageWriter writer;
  writer.Start(peer.write());
  const std::string message(64 * 1024, 'm');
  PostUntilRefused(writer, message);
  std::atomic<int> ran{0};
  writer.WhenDrained([&] { ++ran; });
  peer.FailWrites();
  peer.Release();
  ASSERT_TRUE(test_support::WaitFor("the connection gone after the peer's one read",
                                    [&] { return !writer.Post("probe") && peer.read().size() == 1; }));
  writer.WhenDrained([&] { ++ran; });
  writer.Stop();
  EXPECT_EQ(0, ran.load());
}

TEST(MessageWriterTest, AFailedWriteRefusesEveryLaterMessage) {
  HeldPeer peer;
  peer.FailWrites();
  MessageWriter writer;
  writer.Start(peer.write());
  EXPECT_TRUE(writer.Post("first"));
  peer.Release();
  ASSERT_TRUE(test_support::WaitFor("the connection gone", [&] { return !writer.Post("probe"); }));
  EXPECT_FALSE(writer.Post("later"));
  writer.Stop();
}

TEST(MessageWriterTest, StoppingDropsWhatWaitsAndRefusesMore) {
  HeldPeer peer;
  MessageWriter writer;
  writer.Start(peer.write());
  ASSERT_TRUE(writer.Post("in flight"));
  ASSERT_TRUE(writer.Post("waiting"));
  ASSERT_TRUE(test_support::WaitFor("the first write under way",
                                    [&](test_support::Seen& seen) { return seen(peer.entered()) == 1; }));
  peer.Release();  // as the transport's shutdown returns a blocked write
  writer.Stop();
  EXPECT_FALSE(writer.Post("after the stop"));
  const std::vector<std::string> read = peer.read();
  ASSERT_FALSE(read.empty());
  EXPECT_EQ("in flight", read.front());
  EXPECT_LE(read.size(), 2u);
}

}  // namespace
