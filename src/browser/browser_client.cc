// Client core: construction, owner reports and the message router.
#include "src/browser/browser_client.h"

#include "include/wrapper/cef_helpers.h"
#include "src/browser/ui_message_loop.h"

BrowserClient::BrowserClient(BrowserClientOwner* owner, const std::string& start_url)
    : start_url_(start_url), owner_(owner), browser_count_(0) {}

BrowserClient::~BrowserClient() = default;  // Handlers leave the set only through the tear-down.

// Without a loop (the program is ending) no report reaches the owner any more, from any thread.
void BrowserClient::DetachOwner() {
  // Off the UI thread the call only posts itself and returns, so the owner is still attached until
  // the posted call has run. Clearing the pointer on the thread that makes the reports keeps a
  // detach from falling between a report's null check and its use of the owner.
  UiMessageLoop* loop = UiMessageLoop::Get();
  if (loop && !loop->CurrentlyOnUiThreadOrPost(&BrowserClient::DetachOwner, this))
    return;
  owner_ = nullptr;
}

bool BrowserClient::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                             CefProcessId source_process,
                                             CefRefPtr<CefProcessMessage> message) {
  CEF_REQUIRE_UI_THREAD();  // The router lives and goes on this thread only.
  // False tells the caller that the message was not handled, as is the case before set-up and
  // after tear-down.
  if (!message_router_)
    return false;
  return message_router_->OnProcessMessageReceived(browser, source_process, message);
}

void BrowserClient::SetUpMessageRouter() {
  // A second call keeps the existing router, so handlers aren't registered twice.
  if (message_router_)
    return;
  CefMessageRouterConfig config;
  message_router_ = CefMessageRouterBrowserSide::Create(config);
  // Passing false appends each handler, so queries are offered to them in the order of the set.
  for (CefMessageRouterBrowserSide::Handler* handler : query_handlers_)
    message_router_->AddHandler(handler, false);
}

void BrowserClient::TearDownMessageRouter() {
  for (CefMessageRouterBrowserSide::Handler* handler : query_handlers_) {
    // Removal comes before deletion because the router cancels the handler's pending queries and
    // calls it while doing so.
    message_router_->RemoveHandler(handler);
    delete handler;
  }
  // The pointers now dangle; emptying the set keeps a repeated tear-down from deleting them again.
  query_handlers_.clear();
  message_router_ = nullptr;
}

void BrowserClient::NotifyBrowserCreated(CefRefPtr<CefBrowser> browser) {
  // The pattern of all the reports below: on another thread the call is posted to the UI thread
  // with its arguments and this one returns. The owner is tested only after that hop, so a report
  // still queued when the owner detaches is dropped.
  if (!UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&BrowserClient::NotifyBrowserCreated, this, browser))
    return;
  if (owner_)
    owner_->BrowserCreated(browser);
}

void BrowserClient::NotifyBrowserClosing(CefRefPtr<CefBrowser> browser) {
  if (!UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&BrowserClient::NotifyBrowserClosing, this, browser))
    return;
  if (owner_)
    owner_->BrowserClosing(browser);
}

void BrowserClient::NotifyBrowserClosed(CefRefPtr<CefBrowser> browser) {
  if (!UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&BrowserClient::NotifyBrowserClosed, this, browser))
    return;
  if (owner_)
    owner_->BrowserClosed(browser);
}

void BrowserClient::NotifyAddress(const CefString& url) {
  if (!UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&BrowserClient::NotifyAddress, this, url))
    return;
  // The owner receives UTF-8, converted only once the call is on the UI thread.
  if (owner_)
    owner_->SetAddress(url.ToString());
}

void BrowserClient::NotifyTitle(const CefString& title) {
  if (!UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&BrowserClient::NotifyTitle, this, title))
    return;
  if (owner_)
    owner_->SetTitle(title.ToString());
}

void BrowserClient::NotifyFullscreen(bool fullscreen) {
  if (!UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&BrowserClient::NotifyFullscreen, this, fullscreen))
    return;
  if (owner_)
    owner_->SetFullscreen(fullscreen);
}

void BrowserClient::NotifyDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  if (!UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&BrowserClient::NotifyDraggableRegions, this, regions))
    return;
  if (owner_)
    owner_->SetDraggableRegions(regions);
}
