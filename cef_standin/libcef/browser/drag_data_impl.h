// What an external drag carries: a link, a fragment or files.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DRAG_DATA_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DRAG_DATA_IMPL_H_
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "include/cef_drag_data.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

// A reference-counted, mutex-guarded record of a drag, handed out through the CefDragData
// interface. The contents live in a single Data struct so that Clone can copy them in one
// assignment and a new field is carried along by itself. Setters pass a captureless lambda to
// Change, which takes a plain function pointer, so the new value has to travel as the separate
// string argument. A new object starts empty and writable; SetReadOnly is not part of the
// overridden interface, so code needs this concrete type to call it. The counter member tracks the
// object's lifetime among the browser objects.
class DragDataImpl : public CefDragData {
 public:
  DragDataImpl() = default;

  void SetReadOnly(bool read_only);

  CefRefPtr<CefDragData> Clone() override;
  bool IsReadOnly() override;
  bool IsLink() override;
  bool IsFragment() override;
  bool IsFile() override;
  CefString GetLinkURL() override;
  CefString GetLinkTitle() override;
  CefString GetLinkMetadata() override;
  CefString GetFragmentText() override;
  CefString GetFragmentHtml() override;
  CefString GetFragmentBaseURL() override;
  CefString GetFileName() override;
  bool GetFileNames(std::vector<CefString>& names) override;
  void SetLinkURL(const CefString& url) override;
  void SetLinkTitle(const CefString& title) override;
  void SetLinkMetadata(const CefString& data) override;
  void SetFragmentText(const CefString& text) override;
  void SetFragmentHtml(const CefString& html) override;
  void SetFragmentBaseURL(const CefString& base_url) override;
  void ResetFileContents() override;
  void AddFile(const CefString& path, const CefString& display_name) override;

 private:
  struct Data {
    bool read_only = false;
    std::wstring link_url;
    std::wstring link_title;
    std::wstring link_metadata;
    std::wstring fragment_text;
    std::wstring fragment_html;
    std::wstring fragment_base_url;
    std::vector<std::wstring> files;
  };
  // Changes |data_| unless read-only.
  void Change(void (*apply)(Data*, const std::wstring&), const std::wstring& value);

  std::mutex mutex_;
  Data data_;
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;

  IMPLEMENT_REFCOUNTING(DragDataImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DRAG_DATA_IMPL_H_
