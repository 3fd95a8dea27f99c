/*
 * Runs a loopback listener and hands each accepted socket to a FrontEndLink, which asks back
 * through InspectionOfPath what its request path may reach. Admit stores path entries and starts
 * the listener when none is open; Revoke erases the entries of one tools browser and ends the
 * links that came by them. One thread accepts, while mutex_ guards the admissions and links it
 * shares with callers and link callbacks. Links are let go outside that lock, because their
 * callbacks take it too. Stopping is final: stopped_ is never reset.
 */
#include "libcef/engine/devtools_relay.h"

#include "libcef/engine/front_end_link.h"
#include "libcef/engine/random_token.h"

namespace cef_standin {
namespace engine {

DevToolsRelay::~DevToolsRelay() {
  // Needed even if nobody called Stop(): destroying a std::thread that is still joinable ends the
  // process.
  Stop();
}

std::string DevToolsRelay::Admit(const std::string& target,
                                 int tools_id,
                                 std::function<void(const std::string&)> inspected_url) {
  std::string token;
  if (target.empty() || !MakeRandomToken(&token))
    return std::string();
  std::lock_guard<std::mutex> lock(mutex_);
  // Opened under the lock, so two first callers cannot both bind. A failed Listen() leaves
  // listener_ invalid, and the next call tries again.
  if (stopped_ || (listener_ == INVALID_SOCKET && !Listen()))
    return std::string();
  admitted_["/" + token] = Admission{target, tools_id, std::move(inspected_url)};
  return "127.0.0.1:" + std::to_string(port_) + "/" + token;
}

void DevToolsRelay::Revoke(int tools_id) {
  std::vector<std::string> paths;
  std::vector<std::shared_ptr<FrontEndLink> > ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto entry = admitted_.begin(); entry != admitted_.end();) {
      if (entry->second.tools_id == tools_id) {
        paths.push_back(entry->first);
        entry = admitted_.erase(entry);
      } else {
        ++entry;
      }
    }
    // Taken under the same lock that erased the entries; links that finished by themselves are
    // swept up too.
    ended = TakeLinks(false, paths);
  }
  ended.clear();  // joined outside the lock: a link's last reply may be asking for it
}

void DevToolsRelay::Stop() {
  std::vector<std::shared_ptr<FrontEndLink> > ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    admitted_.clear();
    ended.swap(links_);
    if (stop_event_)
      SetEvent(stop_event_);
  }
  for (const std::shared_ptr<FrontEndLink>& link : ended)
    link->End();
  ended.clear();
  // The acceptor waits on both events and reads listener_ without the lock, so it must be gone
  // before any of them is closed.
  if (acceptor_.joinable())
    acceptor_.join();
  if (listener_ != INVALID_SOCKET) {
    closesocket(listener_);
    WSACleanup();
  }
  listener_ = INVALID_SOCKET;
  if (stop_event_)
    CloseHandle(stop_event_);
  if (accept_event_)
    WSACloseEvent(accept_event_);
  // Cleared so that a second Stop(), such as the destructor's after an explicit one, finds nothing
  // to close again.
  stop_event_ = accept_event_ = nullptr;
}

bool DevToolsRelay::Listen() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
    return false;
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // The port stays 0, so bind picks a free one; getsockname writes it back here for port_.
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(address);
  HANDLE accept_event = WSACreateEvent();
  if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      accept_event == WSA_INVALID_EVENT || WSAEventSelect(listener, accept_event, FD_ACCEPT) != 0) {
    if (listener != INVALID_SOCKET)
      closesocket(listener);
    if (accept_event != WSA_INVALID_EVENT)
      WSACloseEvent(accept_event);
    WSACleanup();
    return false;
  }
  listener_ = listener;
  port_ = ntohs(address.sin_port);
  accept_event_ = accept_event;
  stop_event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Started last, since the thread copies the event handles as it begins.
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void DevToolsRelay::AcceptLoop() {
  const HANDLE waits[] = {stop_event_, accept_event_};
  for (;;) {
    // When both events are set the lower index is reported, so stopping wins over waiting
    // connections. A failed wait ends the thread as well.
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
      return;  // stopped
    WSANETWORKEVENTS happened;
    WSAEnumNetworkEvents(listener_, accept_event_, &happened);  // resets the event
    for (;;) {
      SOCKET connection = accept(listener_, nullptr, nullptr);
      if (connection == INVALID_SOCKET)
        break;  // no more waiting (the listener does not block)
      // An accepted socket inherits the listener's event selection: undone, and blocking again.
      WSAEventSelect(connection, nullptr, 0);
      u_long blocking = 0;
      // Works only after the event selection is undone: Winsock refuses to make a socket blocking
      // while one is active.
      ioctlsocket(connection, FIONBIO, &blocking);
      std::shared_ptr<FrontEndLink> link = std::make_shared<FrontEndLink>(engine_, connection);
      // Declared outside the locked block, so the finished links are destroyed after the lock is
      // released.
      std::vector<std::shared_ptr<FrontEndLink> > finished;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_)
          return;  // |link| closes the connection as it goes
        finished = TakeLinks(true, {});
        links_.push_back(link);
      }
      // Started without the lock, as the callback takes it. The callback holds a bare pointer to
      // this relay.
      link->Start([this](const std::string& path) { return InspectionOfPath(path); });
    }
  }
}

FrontEndLink::Inspection DevToolsRelay::InspectionOfPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = admitted_.find(path);
  if (found == admitted_.end())
    return FrontEndLink::Inspection();
  // Copied out under the lock, so a later Revoke() cannot pull the entry away from the link using
  // it.
  return FrontEndLink::Inspection{found->second.target, found->second.inspected_url};
}

std::vector<std::shared_ptr<FrontEndLink> > DevToolsRelay::TakeLinks(bool only_finished,
                                                                     const std::vector<std::string>& paths) {
  std::vector<std::shared_ptr<FrontEndLink> > taken;
  for (auto link = links_.begin(); link != links_.end();) {
    bool take = (*link)->finished();
    for (const std::string& path : paths)
      take = take || (!only_finished && (*link)->path() == path);
    if (!take) {
      ++link;
      continue;
    }
    (*link)->End();
    taken.push_back(std::move(*link));
    link = links_.erase(link);
  }
  return taken;
}

}  // namespace engine
}  // namespace cef_standin
