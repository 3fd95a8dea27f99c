// A browser client with no handlers but its life span: the least a program
// can give the runtime. The floor programs and figures use it.
#ifndef BENCHMARKS_BARE_CLIENT_H_
#define BENCHMARKS_BARE_CLIENT_H_
#pragma once

#include "include/cef_app.h"
#include "include/cef_client.h"
#include "include/cef_life_span_handler.h"

class BareClient : public CefClient, public CefLifeSpanHandler {
 public:
  // |quit_on_close|: the browser's end ends the message loop (a program of one browser).
  explicit BareClient(bool quit_on_close) : quit_on_close_(quit_on_close) {}

  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  // The first browser is the program's; later ones are its page's popups.
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override {
    if (!browser_ && !closed_)
      browser_ = browser;
  }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    if (!browser_ || !browser->IsSame(browser_))
      return;
    browser_ = nullptr;
    closed_ = true;
    if (quit_on_close_)
      CefQuitMessageLoop();
  }

  CefRefPtr<CefBrowser> browser() const { return browser_; }
  bool closed() const { return closed_; }

 private:
  const bool quit_on_close_;
  CefRefPtr<CefBrowser> browser_;
  bool closed_ = false;

  IMPLEMENT_REFCOUNTING(BareClient);
};

#endif  // BENCHMARKS_BARE_CLIENT_H_
