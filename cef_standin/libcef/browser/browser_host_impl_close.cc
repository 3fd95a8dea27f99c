// The closing sequence, as the real runtime: the page's before-unload say
// when it has a handler (the engine runs it, and its dialog may ask the
// person), else DoClose at once inside CloseBrowser; then WM_CLOSE to the
// top-level window, and OnBeforeClose inside the browser window's
// WM_DESTROY. Tests may choose an order with every step deferred.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/browser/browser_registry.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/engine/engine_host.h"
#include "libcef/process/runtime_observer.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

bool CloseStepsDeferred() {
  RuntimeObserver* observer = RuntimeObserver::Get();
  return observer && observer->CloseStepsDeferred();
}

}  // namespace

void BrowserHostImpl::CloseBrowser(bool force_close) {
  const CloseSource source = force_close ? CloseSource::kForce : CloseSource::kHost;
  if (ThreadRegistry::Get().CurrentlyOn(TID_UI) && !CloseStepsDeferred()) {
    RequestClose(source);  // As the real runtime: inside the call.
    return;
  }
  CefRefPtr<BrowserHostImpl> self = this;
  ThreadRegistry::Get().Post(TID_UI, new FunctionTask([self, source] { self->RequestClose(source); }), 0);
}

void BrowserHostImpl::RequestClose(CloseSource source) {
  if (!window_)
    return;  // the window is gone; OnBeforeClose is on its way
  const bool page_answers_first = page_ && !terminated_ && (close_.has_unload_handler() || CloseStepsDeferred());
  switch (close_.OnCloseRequested(source, page_answers_first)) {
    case CloseSequence::Step::kNothing:
      return;
    case CloseSequence::Step::kAskPage:
      page_->CloseAfterUnload();  // OnUnloadAgreed goes on when the page went
      return;
    case CloseSequence::Step::kCloseWindow:
      ContinueClose();  // the engine's page goes with the window
      return;
    case CloseSequence::Step::kDestroyWindow:
      DestroyWindowNow();
      return;
  }
}

void BrowserHostImpl::OnUnloadAgreed() {
  if (!close_.OnUnloadAgreed())
    return;
  CloseEnginePage();  // the engine closed it
  ContinueClose();
}

void BrowserHostImpl::OnUnloadRefused() {
  if (close_.OnUnloadRefused())
    RequestClose(CloseSource::kHost);
}

void BrowserHostImpl::OnPageClosedItself() {
  if (terminated_ || close_.window_closing())
    return;
  terminated_ = true;  // nothing of the page is left to ask
  CloseEnginePage();
  if (IsLoading())
    EndLoad();
  ResetDialogs();
  RequestClose(CloseSource::kPage);
}

void BrowserHostImpl::ContinueClose() {
  close_.OnWindowCloseBegins();
  CefRefPtr<CefLifeSpanHandler> handler = LifeSpanHandler();
  if (handler)
    if (RuntimeObserver* observer = RuntimeObserver::Get())
      observer->OnLifeSpanCallback("DoClose", id_);
  const bool client_closes = handler && handler->DoClose(this);
  if (!window_)
    return;  // DoClose destroyed the window itself
  if (client_closes) {
    close_.OnClientCloses();
    return;
  }
  HWND top_level = GetAncestor(window_handle(), GA_ROOT);
  PostMessageW(top_level ? top_level : window_handle(), WM_CLOSE, 0, 0);
}

void BrowserHostImpl::DestroyWindowNow() {
  if (window_ && window_->hwnd())
    DestroyWindow(window_->hwnd());
}

void BrowserHostImpl::OnPageWindowDestroyed() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    hwnd_ = nullptr;
  }
  close_.OnWindowDestroyed();
  if (!CloseStepsDeferred()) {
    FinishClose();  // As the real runtime: inside the window's WM_DESTROY.
    return;
  }
  // Posted, so OnBeforeClose comes after the destroy sequence has unwound.
  CefRefPtr<BrowserHostImpl> self = this;
  if (!ThreadRegistry::Get().Post(TID_UI, new FunctionTask([self] { self->FinishClose(); }), 0))
    FinishClose();
}

void BrowserHostImpl::FinishClose() {
  if (!close_.OnFinished())
    return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    is_loading_ = false;
  }
  ResetDialogs();
  window_.reset();
  CloseEnginePage();
  OnScriptContextReleased(-1);  // the page's queries end with it
  CloseDevToolsBrowsers();
  if (inspected_id_ != 0) {
    if (CefRefPtr<BrowserHostImpl> inspected = BrowserRegistry::Get().Find(inspected_id_))
      inspected->DevToolsGone();
    if (engine::EngineHost* engine = engine::EngineHost::Current())
      engine->devtools_relay().Revoke(id_);  // the tools' address dies with them
  }
  if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpanHandler()) {
    if (RuntimeObserver* observer = RuntimeObserver::Get())
      observer->OnLifeSpanCallback("OnBeforeClose", id_);
    handler->OnBeforeClose(this);
  }
  BrowserRegistry::Get().Remove(id_);
  ReleaseReferences();
}

void BrowserHostImpl::ReleaseReferences() {
  HeldRef<CefClient, HeldKind::kClient> client;
  HeldRef<CefRequestContext, HeldKind::kContext> context;
  CefRefPtr<FrameImpl> frame;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    client = client_;
    client_.Reset(nullptr);
    context = request_context_;
    request_context_.Reset(nullptr);
    frame = main_frame_;
  }
  if (cookie_store_)
    cookie_store_->Save(false);  // what the page's scripts set since its last load
  cookie_store_ = nullptr;
  if (frame)
    frame->Detach();
  // |client|, |context| and the frame's hold on this browser go here.
}

}  // namespace cef_standin
