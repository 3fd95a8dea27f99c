// The page's events in order, with the cookies of each committed http(s)
// document written to the store's file before the commit is reported: the
// file is written off the UI thread, and the events behind the commit wait
// meanwhile (the UI thread goes on with everything else).
#include "libcef/browser/browser_host_impl.h"

#include <variant>

#include "libcef/browser/browser_registry.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/net/url.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

bool IsHttp(const std::string& url) {
  return net::Url::Parse(ToUtf16(url)).IsHttp();
}

}  // namespace

void BrowserHostImpl::OnEngineEvent(const engine::PageEvent& event) {
  if (close_.closed())
    return;
  if (saving_cookies_ || replaying_) {
    held_events_.push_back(event);
    return;
  }
  if (SavesCookiesFirst(event)) {
    held_events_.push_front(event);
    SaveCookiesThenGoOn();
    return;
  }
  HandleEngineEvent(event);
}

bool BrowserHostImpl::SavesCookiesFirst(const engine::PageEvent& event) {
  const auto* commit = std::get_if<engine::event::Committed>(&event);
  if (!commit || commit->same_document || !cookie_store_ || !IsHttp(commit->url))
    return false;
  if (commit_saved_) {
    commit_saved_ = false;
    return false;
  }
  return true;
}

void BrowserHostImpl::SaveCookiesThenGoOn() {
  saving_cookies_ = true;
  const int id = id_;
  const int save = ++cookie_saves_;
  auto go_on = [id, save] {
    if (CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id))
      browser->OnCookiesSaved(save);
  };
  // Always answered: the engine's reply comes, fails with the connection, or fails at the
  // connection's reply deadline, so no timer of its own lingers after the save.
  cookie_store_->SaveThen([go_on] { ThreadRegistry::Get().Post(TID_UI, new FunctionTask(go_on), 0); });
}

void BrowserHostImpl::OnCookiesSaved(int save) {
  if (!saving_cookies_ || save != cookie_saves_)
    return;
  saving_cookies_ = false;
  commit_saved_ = true;
  if (replaying_)
    return;  // the replay under way goes on with them
  replaying_ = true;
  while (!held_events_.empty() && !saving_cookies_ && !close_.closed()) {
    const engine::PageEvent event = held_events_.front();
    held_events_.pop_front();
    if (SavesCookiesFirst(event)) {
      held_events_.push_front(event);
      SaveCookiesThenGoOn();
      break;
    }
    HandleEngineEvent(event);  // may run a modal loop, in which new events queue behind these
  }
  replaying_ = false;
}

}  // namespace cef_standin
