/*
 * Relays DevTools messages between the runtime and a real engine, and loses, delays or adds
 * messages as a test asks. Start reads the engine's endpoint file and writes one of its own,
 * through which the runtime connects here instead. Serve takes that single connection and connects
 * on to the engine; its thread then carries commands while a second one carries replies. |mutex_|
 * guards the orders and counters shared with the test, and messages are sent after it is released.
 */
#include "support/faulty_engine.h"

#include <ws2tcpip.h>

#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "libcef/engine/message_transport.h"
#include "tests/support/files.h"

namespace browser_tests {

namespace {

using Json = FaultyEngine::Json;

// Limit for the runtime's WebSocket handshake. The destructor joins the serving thread, so it can
// have to wait this long if the handshake is still open.
constexpr unsigned kUpgradeTimeoutMs = 10000;

// What the relay reads of a message; anything that is not a JSON object reads as nothing.
Json Parse(const std::string& text) {
  // The false turns off exceptions: bad JSON gives a discarded value, which becomes an empty
  // object. No rule matches that, so the text is relayed unchanged.
  Json message = Json::parse(text, nullptr, false);
  return message.is_object() ? message : Json::object();
}

int IdOf(const Json& message) {
  auto id = message.find("id");
  // 0 stands for "no id", which is how PassReply tells events from replies.
  return id != message.end() && id->is_number_integer() ? id->get<int>() : 0;
}

std::string TextAt(const Json& message, const Json::json_pointer& path) {
  // contains() has to come first, since at() throws when the path is missing.
  return message.contains(path) && message.at(path).is_string() ? message.at(path).get<std::string>() : std::string();
}

int IntAt(const Json& message, const Json::json_pointer& path) {
  return message.contains(path) && message.at(path).is_number_integer() ? message.at(path).get<int>() : 0;
}

}  // namespace

FaultyEngine::FaultyEngine() = default;

FaultyEngine::~FaultyEngine() {
  bool connected;
  {
    // Held only for the flags: the relay threads need this mutex to finish, so shutting down and
    // joining under it would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    paused_ = false;
    connected = connected_;
    changed_.notify_all();
  }
  if (listener_ != INVALID_SOCKET)
    closesocket(listener_);  // ends a blocked accept()
  // If Serve had not yet set |connected_|, it will see |stopping_| and shut both sides down
  // itself.
  if (connected) {
    runtime_.Shutdown();
    engine_.Shutdown();
  }
  // The order matters: the |server_| thread is what starts |to_runtime_|, so |to_runtime_| is
  // settled only once |server_| has been joined.
  for (std::thread* thread : {&server_, &to_runtime_}) {
    if (thread->joinable())
      thread->join();
  }
  if (!endpoint_file_.empty())
    DeleteFileW(endpoint_file_.c_str());
}

bool FaultyEngine::Start(const std::wstring& engine_endpoint_file, std::string* error) {
  std::istringstream lines(test_support::ReadFileBytes(engine_endpoint_file));
  std::string port_line;
  // The file has the port on its first line and the path on its second. atoi gives 0 for text that
  // is no number, which is refused too.
  if (!std::getline(lines, port_line) || !std::getline(lines, engine_path_) || std::atoi(port_line.c_str()) <= 0) {
    *error = "no running engine to relay to";
    return false;
  }
  engine_port_ = static_cast<unsigned short>(std::atoi(port_line.c_str()));
  path_ = "/devtools/browser/faulty-engine";
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(address);
  // |sin_port| is still 0, so the system picks a free port; getsockname then reads back which one
  // it was.
  if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener_, 1) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    *error = "the relay cannot listen";
    return false;
  }
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // Process id and port in the name keep relays that run at the same time from sharing a file.
  endpoint_file_ = std::wstring(temp) + L"faulty_engine_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                   std::to_wstring(ntohs(address.sin_port));
  if (!test_support::WriteFileBytes(endpoint_file_, std::to_string(ntohs(address.sin_port)) + "\n" + path_ + "\n")) {
    *error = "the relay's endpoint file cannot be written";
    // Keeps the destructor from deleting a file that this relay did not write.
    endpoint_file_.clear();
    return false;
  }
  // Started last, because Serve reads the listener, the port and the paths without a lock.
  server_ = std::thread([this] { Serve(); });
  return true;
}

void FaultyEngine::Serve() {
  const SOCKET connection = accept(listener_, nullptr, nullptr);
  if (connection == INVALID_SOCKET)
    return;
  runtime_.Accept(connection);
  std::string error;
  const bool upgraded =
      runtime_.AnswerUpgrade([this](const std::string& path) { return path == path_; }, kUpgradeTimeoutMs, &error);
  const bool reached = upgraded && engine_.Connect(engine_port_, engine_path_, &error);
  bool relaying;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Decided in one step under the lock, so a destructor running at the same time either finds
    // |connected_| set or has its |stopping_| seen here.
    relaying = connected_ = reached && !stopping_;
  }
  if (!relaying) {
    runtime_.Shutdown();
    engine_.Shutdown();
    return;
  }
  to_runtime_ = std::thread([this] { RelayToRuntime(); });
  RelayToEngine();
}

void FaultyEngine::RelayToEngine() {
  std::string text;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return !paused_ || stopping_; });
      if (stopping_)
        break;
    }
    if (!runtime_.Receive(&text))
      break;
    // A command that PassCommand keeps back is skipped without ending the loop; a failed send ends
    // it.
    if (PassCommand(text) && !engine_.SendText(text))
      break;
  }
  // The runtime went (or the engine): the other side goes with it.
  engine_.Shutdown();
  runtime_.Shutdown();
}

void FaultyEngine::RelayToRuntime() {
  std::string text;
  while (engine_.Receive(&text)) {
    if (PassReply(text) && !runtime_.SendText(text))
      break;
  }
  runtime_.Shutdown();
  engine_.Shutdown();
}

bool FaultyEngine::PassCommand(const std::string& text) {
  const Json command = Parse(text);
  const std::string method = TextAt(command, Json::json_pointer("/method"));
  std::lock_guard<std::mutex> lock(mutex_);
  if (method == "Page.screencastFrameAck") {
    // Held acknowledgements stay out of the count until they are released, so
    // unacknowledged_pictures() keeps growing meanwhile.
    if (holding_acks_) {
      held_acks_.push_back(text);
      return false;
    }
    CountAckLocked(command);
  }
  // Remembers the request, because the reply carries the new session but not the target. As this
  // branch comes first, an attach command can't be picked for swallowing or holding.
  if (method == "Target.attachToTarget") {
    attach_id_ = IdOf(command);
    // The command still reaches the engine; just its reply is lost. Clearing the method makes this
    // a one-time order. If the same method is also set to be held, the next such command is the
    // one held.
    attach_target_ = TextAt(command, Json::json_pointer("/params/targetId"));
  } else if (!swallow_method_.empty() && method == swallow_method_) {
    swallow_id_ = IdOf(command);
    swallow_method_.clear();
  } else if (!hold_method_.empty() && method == hold_method_) {
    hold_id_ = IdOf(command);
    hold_method_.clear();
  }
  return true;
}

bool FaultyEngine::PassReply(const std::string& text) {
  const Json message = Parse(text);
  const int id = IdOf(message);
  std::lock_guard<std::mutex> lock(mutex_);
  if (id == 0) {
    if (TextAt(message, Json::json_pointer("/method")) == "Page.screencastFrame") {
      ++pictures_sent_;
      const std::string session = TextAt(message, Json::json_pointer("/sessionId"));
      const int screencast = IntAt(message, Json::json_pointer("/params/sessionId"));
      // A new screencast starts its count afresh. With 3 pictures sent and 1 acknowledged the
      // count is 2; the first picture of another screencast resets it to 0 and then makes it 1.
      if (session != picture_session_ || screencast != screencast_) {
        picture_session_ = session;
        screencast_ = screencast;
        unacknowledged_ = 0;
      }
      ++unacknowledged_;
    }
    return true;
  }
  // The runtime never sent these commands, so it must not see their replies.
  if (id >= kOwnIds)
    return false;  // the relay's own command
  if (id == swallow_id_) {
    swallow_id_ = 0;
    ++swallowed_;
    return false;
  }
  if (id == hold_id_) {
    hold_id_ = 0;
    held_reply_ = text;
    return false;
  }
  if (id == attach_id_) {
    const std::string session = TextAt(message, Json::json_pointer("/result/sessionId"));
    // A failed attach has no session in its reply and leaves the earlier page in place.
    if (!session.empty()) {
      page_session_ = session;
      page_target_ = attach_target_;
    }
  }
  return true;
}

std::string FaultyEngine::page_session() {
  std::lock_guard<std::mutex> lock(mutex_);
  return page_session_;
}

std::string FaultyEngine::page_target() {
  std::lock_guard<std::mutex> lock(mutex_);
  return page_target_;
}

// Sends to the runtime as if the engine had spoken. The text skips PassReply, so it is neither
// counted nor held. False before the relay is connected.
bool FaultyEngine::Inject(const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!connected_)
      return false;
  }
  return runtime_.SendText(text);
}

bool FaultyEngine::InjectOversized(const std::string& session, const std::string& frame_id) {
  // A commit of the main frame at an address that makes the message too long: were it read,
  // the browser's address would change.
  const std::string head = "{\"method\":\"Page.frameNavigated\",\"sessionId\":" + Json(session).dump() +
                           ",\"params\":{\"frame\":{\"id\":" + Json(frame_id).dump() +
                           ",\"loaderId\":\"oversized\",\"url\":\"http://oversized.invalid/";
  const std::string tail = "\",\"securityOrigin\":\"http://oversized.invalid\",\"mimeType\":\"text/html\"}}}";
  const size_t size = static_cast<size_t>(cef_standin::engine::MessageTransport::kMaxMessageBytes) + 1;
  std::string message;
  message.reserve(size);
  message += head;
  // Pads the URL so that the whole message is exactly one byte over the limit: for a limit of 1000
  // with 150 bytes of head and 90 of tail, 761 are added.
  message.append(size - head.size() - tail.size(), 'x');
  message += tail;
  return Inject(message);
}

// True means that the command was sent, not that the script ran or succeeded; PassReply drops the
// reply. Needs a page session from an earlier attach.
bool FaultyEngine::EvaluateInPage(const std::string& script) {
  Json command;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!connected_ || page_session_.empty())
      return false;
    command = {{"id", next_own_id_++},
               {"method", "Runtime.evaluate"},
               {"params", {{"expression", script}}},
               {"sessionId", page_session_}};
  }
  return engine_.SendText(command.dump());
}

int FaultyEngine::pictures_sent() {
  std::lock_guard<std::mutex> lock(mutex_);
  return pictures_sent_;
}

// Call with |mutex_| held. Late acknowledgements of an earlier screencast don't match and leave
// the count alone.
void FaultyEngine::CountAckLocked(const Json& ack) {
  if (TextAt(ack, Json::json_pointer("/sessionId")) == picture_session_ &&
      IntAt(ack, Json::json_pointer("/params/sessionId")) == screencast_)
    --unacknowledged_;
}

int FaultyEngine::unacknowledged_pictures() {
  std::lock_guard<std::mutex> lock(mutex_);
  return unacknowledged_;
}

void FaultyEngine::HoldAcknowledgements() {
  std::lock_guard<std::mutex> lock(mutex_);
  holding_acks_ = true;
}

bool FaultyEngine::ReleaseAcknowledgements() {
  std::vector<std::string> held;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_acks_ = false;
    // Takes the list out under the lock, so the sends below run without it and keep the order in
    // which the acknowledgements came.
    held.swap(held_acks_);
    for (const std::string& ack : held)
      CountAckLocked(Parse(ack));
  }
  for (const std::string& ack : held) {
    if (!engine_.SendText(ack))
      return false;
  }
  return true;
}

void FaultyEngine::SwallowNextReplyTo(const std::string& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  swallow_method_ = method;
}

int FaultyEngine::swallowed_replies() {
  std::lock_guard<std::mutex> lock(mutex_);
  return swallowed_;
}

void FaultyEngine::HoldNextReplyTo(const std::string& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  hold_method_ = method;
}

bool FaultyEngine::holds_reply() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !held_reply_.empty();
}

bool FaultyEngine::ReleaseHeldReply() {
  std::string reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken out in a block of its own because Inject locks |mutex_| again, and std::mutex can't be
    // locked twice by one thread.
    reply.swap(held_reply_);
  }
  return !reply.empty() && Inject(reply);
}

// Takes effect before the next read. If the relay is already waiting in Receive, one more command
// still gets through.
void FaultyEngine::PauseReading() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = true;
}

void FaultyEngine::ResumeReading() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = false;
  changed_.notify_all();
}

}  // namespace browser_tests
