// Editing in the page: the frame's Undo/Cut/Copy/... and the context menu's
// editing commands. The engine's clipboard is its own, so copy and paste
// go through the system's clipboard here, as a person expects.
#include "libcef/browser/browser_host_impl.h"

#include <cstring>
#include <string>

#include "libcef/browser/browser_registry.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/engine/engine_page.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

// Gives an empty string both when the clipboard can't be opened and when it holds no Unicode text,
// so the caller needs one check.
std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner))
    return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Copied while locked, as the pointer is good only until GlobalUnlock; the clipboard owns
      // the handle, so it isn't freed here.
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

// The command goes unescaped into a quoted script string: pass plain names such as "delete", since
// a quote would end the string early.
void BrowserHostImpl::EditInPage(const char* command) {
  if (page_)
    page_->Evaluate(std::string("document.execCommand('") + command + "')");
}

void BrowserHostImpl::CopySelection(bool then_delete) {
  if (!page_)
    return;
  const int id = id_;
  // The answer comes by callback, so only the id is captured: a browser gone by then is simply not
  // found.
  page_->ReadSelection([id, then_delete](const std::string& text) {
    ThreadRegistry::Get().Post(TID_UI, new FunctionTask([id, then_delete, text] {
                                 CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id);
                                 // With nothing selected, the clipboard keeps what it had and
                                 // nothing is deleted.
                                 if (!browser || text.empty())
                                   return;
                                 browser->PutOnClipboard(ToUtf16(text));
                                 if (then_delete)
                                   browser->EditInPage("delete");
                               }),
                               0);
  });
}

void BrowserHostImpl::PasteClipboard() {
  const std::wstring text = ClipboardText(window_handle());
  if (page_ && !text.empty())
    page_->InsertText(ToUtf8(text));
}

void BrowserHostImpl::PutOnClipboard(const CefString& text) {
  const std::wstring chars = text.ToWString();
  if (chars.empty() || !OpenClipboard(window_handle()))
    return;
  // Drops the old contents in every format and makes the opening window the owner.
  EmptyClipboard();
  // The extra character is the terminating null CF_UNICODETEXT needs: "abc" takes 4 * 2 = 8 bytes.
  const size_t bytes = (chars.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = GlobalLock(data)) {
      memcpy(target, chars.c_str(), bytes);
      GlobalUnlock(data);
      if (!SetClipboardData(CF_UNICODETEXT, data))
        GlobalFree(data);  // the clipboard owns it only once set
    } else {
      GlobalFree(data);
    }
  }
  CloseClipboard();
}

}  // namespace cef_standin
