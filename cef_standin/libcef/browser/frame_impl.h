// The main frame of a browser. Holds its browser until the browser has
// closed (Detach), then answers as an invalid frame.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_FRAME_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_FRAME_IMPL_H_
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_frame.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

class BrowserHostImpl;

class FrameImpl : public CefFrame {
 public:
  // A sub-frame has a name and a parent; the main frame has neither.
  FrameImpl(CefRefPtr<BrowserHostImpl> browser,
            int64 identifier,
            const std::wstring& name = std::wstring(),
            CefRefPtr<CefFrame> parent = nullptr);

  // Frame identifiers are unique in the process.
  static int64 NextIdentifier();

  // For sub-frames: the URL they show.
  void SetUrl(const std::wstring& url);

  void Detach();

  bool IsValid() override;
  void Undo() override;
  void Redo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Delete() override;
  void SelectAll() override;
  void ViewSource() override {}
  void GetSource(CefRefPtr<CefStringVisitor> visitor) override;
  void GetText(CefRefPtr<CefStringVisitor> visitor) override;
  void LoadRequest(CefRefPtr<CefRequest> request) override;
  void LoadURL(const CefString& url) override;
  void LoadString(const CefString& string_val, const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& script_url, int start_line) override;
  bool IsMain() override { return !parent_; }
  bool IsFocused() override { return IsMain(); }
  CefString GetName() override { return name_; }
  int64 GetIdentifier() override { return identifier_; }
  CefRefPtr<CefFrame> GetParent() override { return parent_; }
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;

 private:
  CefRefPtr<BrowserHostImpl> browser();
  // Runs |edit| on the UI thread with the browser, if it is still there.
  void Edit(std::function<void(CefRefPtr<BrowserHostImpl>)> edit);

  const int64 identifier_;
  const std::wstring name_;
  const CefRefPtr<CefFrame> parent_;
  std::mutex mutex_;
  std::wstring url_;  // sub-frames only
  CefRefPtr<BrowserHostImpl> browser_;
  BrowserObjectCounter<BrowserObjectKind::kFrame> counter_;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_FRAME_IMPL_H_
