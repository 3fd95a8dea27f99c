// An engine that misbehaves on request, for the runtime's tests: a loopback
// WebSocket relay the runtime connects to instead of the test run's shared
// engine. It forwards every message both ways, whole and in order, and a test
// flips its switches: a message to the runtime over the size limit, any text
// to the runtime as if the engine sent it, the reply to a command swallowed
// or held back until the test lets it go, the runtime's messages left unread
// for a while, the acknowledgements of the pictures held back, a script run in
// the page behind the runtime's back. It takes one connection, the runtime's,
// for the life of one CefInitialize.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_FAULTY_ENGINE_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_FAULTY_ENGINE_H_
#pragma once

#include <winsock2.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "libcef/engine/web_socket.h"

namespace browser_tests {

class FaultyEngine {
 public:
  using Json = nlohmann::json;

  FaultyEngine();
  // Ends both connections and waits for the relay's threads.
  ~FaultyEngine();

  // Listens on the loopback and writes a DevToolsActivePort file naming this relay; the engine
  // it relays to is the one |engine_endpoint_file| names. False with |error| when it cannot.
  bool Start(const std::wstring& engine_endpoint_file, std::string* error);
  // The file to give the runtime instead of the engine's own.
  const std::wstring& endpoint_file() const { return endpoint_file_; }

  // The session and target of the last page the runtime attached to (empty before).
  std::string page_session();
  std::string page_target();

  // Sends |text| to the runtime as the engine's; false when the runtime is not connected.
  bool Inject(const std::string& text);
  // Sends the runtime a message one byte over the size a transport accepts.
  bool InjectOversized(const std::string& session, const std::string& frame_id);
  // The reply to the next command of |method| the runtime sends is dropped.
  void SwallowNextReplyTo(const std::string& method);
  int swallowed_replies();
  // The reply to the next command of |method| waits in the relay until ReleaseHeldReply().
  void HoldNextReplyTo(const std::string& method);
  // True while a reply is held.
  bool holds_reply();
  // Sends the held reply on; false when none is held or the runtime is not connected.
  bool ReleaseHeldReply();
  // While paused the relay reads nothing the runtime sends (its socket fills up).
  void PauseReading();
  void ResumeReading();
  // While held, the runtime's acknowledgements of pictures are kept from the engine (which
  // sends no more pictures while three wait for theirs); released, they go on, in order.
  void HoldAcknowledgements();
  bool ReleaseAcknowledgements();
  // Runs |script| in the last attached page as the engine's own client, paused or not; its
  // reply never reaches the runtime. False when the engine is not connected.
  bool EvaluateInPage(const std::string& script);
  // Screencast pictures the relay passed to the runtime so far.
  int pictures_sent();
  // Pictures of the page that sent the last one, of its newest screencast, whose
  // acknowledgement has not reached the engine.
  int unacknowledged_pictures();

 private:
  void Serve();
  void RelayToEngine();
  void RelayToRuntime();
  // Notes what the runtime asked, to find pages and replies to swallow; false when the command
  // is held back.
  bool PassCommand(const std::string& text);
  // False when the reply is to be swallowed.
  bool PassReply(const std::string& text);
  // With |mutex_| held: an acknowledgement goes to the engine.
  void CountAckLocked(const Json& ack);

  static constexpr int kOwnIds = 1 << 30;  // the relay's own commands: far above any id of the runtime's

  SOCKET listener_ = INVALID_SOCKET;
  std::wstring endpoint_file_;
  unsigned short engine_port_ = 0;
  std::string engine_path_;
  std::string path_;  // the browser path the relay answers
  cef_standin::engine::WebSocket runtime_;
  cef_standin::engine::WebSocket engine_;
  std::thread server_;
  std::thread to_runtime_;

  std::mutex mutex_;  // guards everything below
  std::condition_variable changed_;
  bool connected_ = false;
  bool paused_ = false;
  bool stopping_ = false;
  std::string swallow_method_;
  int swallow_id_ = 0;
  int swallowed_ = 0;
  std::string hold_method_;
  int hold_id_ = 0;
  std::string held_reply_;
  bool holding_acks_ = false;
  std::vector<std::string> held_acks_;
  int pictures_sent_ = 0;
  std::string picture_session_;  // the page that sent the last picture
  int screencast_ = 0;           // ... its screencast
  int unacknowledged_ = 0;
  int next_own_id_ = kOwnIds;
  int attach_id_ = 0;
  std::string attach_target_;
  std::string page_session_;
  std::string page_target_;

  FaultyEngine(const FaultyEngine&) = delete;
  FaultyEngine& operator=(const FaultyEngine&) = delete;
};

}  // namespace browser_tests

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_FAULTY_ENGINE_H_
