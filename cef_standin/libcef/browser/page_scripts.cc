/*
 * Recognises a script that is nothing but one alert call with a literal string, and shows its text
 * in a dialog. Run() has ParseAlert() peel the script down to the literal and unescape it, then
 * ShowAlert() offers the dialog to the client's handler before falling back to a message box. A
 * script that does not parse is silently ignored by Run().
 */
#include "libcef/browser/page_scripts.h"

#include <cwctype>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/js_dialog_callback_impl.h"
#include "libcef/net/url.h"

namespace cef_standin {

namespace {

// Strips white space at both ends but semicolons only at the end, so "alert('a'); " loses its
// terminator.
std::wstring Trim(const std::wstring& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::iswspace(text[begin]))
    ++begin;
  while (end > begin && (std::iswspace(text[end - 1]) || text[end - 1] == L';'))
    --end;
  return text.substr(begin, end - begin);
}

// Unescapes a JavaScript string literal body; false on a stray quote.
bool UnescapeLiteral(const std::wstring& body, wchar_t quote, std::wstring* text) {
  text->clear();
  for (size_t i = 0; i < body.size(); ++i) {
    wchar_t c = body[i];
    // An escaped quote never reaches this test, because the backslash branch consumes it together
    // with its backslash. A bare one means more than a single literal: alert('a' + 'b') begins and
    // ends with a quote, but its body a' + 'b is refused here.
    if (c == quote)
      return false;
    if (c == L'\\' && i + 1 < body.size()) {
      c = body[++i];
      if (c == L'n')
        c = L'\n';
      else if (c == L't')
        c = L'\t';
    }
    text->push_back(c);
  }
  return true;
}

}  // namespace

bool PageScripts::ParseAlert(const std::wstring& script, std::wstring* text) {
  std::wstring call = Trim(script);
  if (call.compare(0, 7, L"window.") == 0)
    call.erase(0, 7);
  if (call.compare(0, 5, L"alert") != 0)
    return false;
  // What follows the name must start with a parenthesis after trimming, so "alert ('x')" passes
  // and "alertBox('x')" does not.
  call = Trim(call.substr(5));
  if (call.size() < 4 || call.front() != L'(' || call.back() != L')')
    return false;
  const std::wstring literal = Trim(call.substr(1, call.size() - 2));
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (literal.size() < 2 || (literal.front() != L'\'' && literal.front() != L'"') ||
      literal.back() != literal.front())
    return false;
  return UnescapeLiteral(literal.substr(1, literal.size() - 2), literal.front(), text);
}

void PageScripts::Run(CefRefPtr<BrowserHostImpl> browser, const std::wstring& script) {
  std::wstring text;
  if (ParseAlert(script, &text))
    ShowAlert(browser, text);
}

void PageScripts::ShowAlert(CefRefPtr<BrowserHostImpl> browser, const std::wstring& text) {
  const std::wstring origin = net::Url::Parse(browser->GetMainFrame()->GetURL().ToWString()).Origin();
  CefRefPtr<CefClient> client = browser->client();
  CefRefPtr<CefJSDialogHandler> handler = client ? client->GetJSDialogHandler() : nullptr;
  if (handler) {
    bool suppress = false;
    CefRefPtr<JsDialogCallbackImpl> callback = new JsDialogCallbackImpl();
    // True means the client shows its own dialog, and suppress means none is shown; in both cases
    // the message box and OnDialogClosed() are skipped.
    if (handler->OnJSDialog(browser.get(), origin, CefString(), JSDIALOGTYPE_ALERT, text, CefString(),
                            callback.get(), suppress) ||
        suppress)
      return;
  }
  HWND window = browser->window_handle();
  HWND owner = window ? GetAncestor(window, GA_ROOT) : nullptr;
  const std::wstring title = origin.empty() ? L"JavaScript Alert" : L"JavaScript Alert - " + origin;
  // Blocks until the user closes the box, while its own message loop keeps dispatching window
  // messages; the browser reference held by this call lasts throughout.
  MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
  if (handler)
    handler->OnDialogClosed(browser.get());
}

}  // namespace cef_standin
