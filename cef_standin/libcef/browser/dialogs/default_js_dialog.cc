/*
 * Shows a modal native dialog built at run time from an empty template. Run blocks in the system's
 * dialog loop; WM_INITDIALOG leads to Build, which measures the message, creates the controls and
 * sizes the window. A button or Cancel() leads to Finish, which stores the prompt's text and ends
 * the loop with the button id that Run turns into its result.
 */
#include "libcef/browser/dialogs/default_js_dialog.h"

#include <algorithm>
#include <vector>

namespace cef_standin {

namespace {

// Sizes in pixels of the dialog's client area.
constexpr int kMargin = 12;
constexpr int kTextWidth = 380;
constexpr int kMaxTextHeight = 480;
constexpr int kInputHeight = 24;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;

void PushString(std::vector<WORD>* words, const wchar_t* text) {
  for (; *text; ++text)
    words->push_back(static_cast<WORD>(*text));
  words->push_back(0);
}

// A dialog template with no controls (they are laid out to the text when it opens), in the
// system's dialog font under a name that also has Chinese glyphs.
std::vector<WORD> EmptyTemplate() {
  const DWORD style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // The fixed head of a DLGTEMPLATE as 16-bit words: style (two), extended style (two), control
  // count, then x, y, width and height. The size is provisional, as Build replaces it.
  std::vector<WORD> words = {LOWORD(style), HIWORD(style), 0, 0, 0 /* controls */, 0, 0, 100, 50};
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  PushString(&words, L"");
  // DS_SETFONT requires the point size and then the face name directly after the title.
  words.push_back(9);
  PushString(&words, L"Microsoft YaHei UI");
  return words;
}

}  // namespace

DefaultJsDialog::DefaultJsDialog(Kind kind,
                                 const std::wstring& title,
                                 const std::wstring& message,
                                 const std::wstring& input)
    : kind_(kind), title_(title), message_(message), input_(input) {}

// Only IDOK counts as yes, so a dialog that could not be created answers like Cancel.
bool DefaultJsDialog::Run(HWND owner) {
  const std::vector<WORD> dialog_template = EmptyTemplate();
  const INT_PTR button =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialog_template.data()),
                              owner && IsWindow(owner) ? owner : nullptr, DialogProc, reinterpret_cast<LPARAM>(this));
  // The window is gone, so a later Cancel() must find no handle to act on.
  dialog_ = nullptr;
  return button == IDOK;
}

void DefaultJsDialog::Cancel() {
  if (dialog_)
    Finish(IDCANCEL);
}

INT_PTR CALLBACK DefaultJsDialog::DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    // Keeps the object that Run passed in with the window, for the messages that follow.
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    reinterpret_cast<DefaultJsDialog*>(lparam)->Build(dialog);
    return FALSE;  // focus was set on the right control
  }
  // Some messages arrive before WM_INITDIALOG, when no object is stored yet.
  auto* self = reinterpret_cast<DefaultJsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self || message != WM_COMMAND)
    return FALSE;
  // Escape and the close box also arrive as IDCANCEL, so they need no handling of their own.
  const int id = LOWORD(wparam);
  if (id != IDOK && id != IDCANCEL)
    return FALSE;
  self->Finish(id);
  return TRUE;
}

void DefaultJsDialog::Build(HWND dialog) {
  dialog_ = dialog;
  SetWindowTextW(dialog, title_.c_str());
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  RECT text = {0, 0, kTextWidth, 0};
  HDC dc = GetDC(dialog);
  HGDIOBJ old_font = SelectObject(dc, font);
  // DT_CALCRECT draws nothing and only extends the rectangle to the wrapped text's height. The
  // dialog's font must be selected first, or the measure would not fit what the control shows.
  DrawTextW(dc, message_.empty() ? L" " : message_.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old_font);
  ReleaseDC(dialog, dc);
  // Keeps the text area between 26 and 480 pixels: a 16-pixel line gets 26, and a 700-pixel
  // message is cut to 480 so that the buttons stay within reach.
  const int text_height = std::min<int>(std::max<int>(text.bottom, kButtonHeight), kMaxTextHeight);
  int y = kMargin;
  AddControl(L"STATIC", message_, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kMessageId,
             RECT{kMargin, y, kMargin + kTextWidth, y + text_height});
  y += text_height + kMargin;
  HWND focus = nullptr;
  if (kind_ == Kind::kPrompt) {
    focus = AddControl(L"EDIT", input_, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kInputId,
                       RECT{kMargin, y, kMargin + kTextWidth, y + kInputHeight});
    // Selects the whole default text, so that typing replaces it.
    SendMessageW(focus, EM_SETSEL, 0, -1);
    y += kInputHeight + kMargin;
  }
  const bool two_buttons = kind_ != Kind::kAlert;
  // Buttons are placed from the right edge: the first at 12 + 380 - 88 = 304. With two, Cancel or
  // Stay takes that place and OK or Leave moves to 304 - 88 - 6 = 210.
  int x = kMargin + kTextWidth - kButtonWidth;
  if (two_buttons) {
    AddControl(L"BUTTON", kind_ == Kind::kLeave ? L"Stay" : L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL,
               RECT{x, y, x + kButtonWidth, y + kButtonHeight});
    x -= kButtonWidth + kMargin / 2;
  }
  HWND ok = AddControl(L"BUTTON", kind_ == Kind::kLeave ? L"Leave" : L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                       RECT{x, y, x + kButtonWidth, y + kButtonHeight});
  SetFocus(focus ? focus : ok);
  // The frame around a client area that holds it all, centred on the owner (or the screen).
  RECT frame = {0, 0, kTextWidth + 2 * kMargin, y + kButtonHeight + kMargin};
  // Grows the client size to the outer size that SetWindowPos expects. An alert with a 26-pixel
  // text has its button at y = 50, hence a client area of 404 by 88.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE, 0);
  RECT around = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (owner && IsWindowVisible(owner) && !IsIconic(owner))
    GetWindowRect(owner, &around);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // The sum of opposite edges less the size, halved, centres the dialog: an owner from 100 to 900
  // and a width of 420 give x = 290. The lower bound of 0 keeps the caption from starting off the
  // primary screen's top or left.
  SetWindowPos(dialog, nullptr, std::max<int>(0, (around.left + around.right - width) / 2),
               std::max<int>(0, (around.top + around.bottom - height) / 2), width, height, SWP_NOZORDER);
}

HWND DefaultJsDialog::AddControl(const wchar_t* window_class,
                                 const std::wstring& text,
                                 DWORD style,
                                 int id,
                                 const RECT& place) {
  // For a child window the menu parameter carries the control id, which comes back in WM_COMMAND
  // and finds the edit in Finish.
  HWND control = CreateWindowExW(0, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                 place.right - place.left, place.bottom - place.top, dialog_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  // A window created by hand starts with the system font, not the dialog's.
  SendMessageW(control, WM_SETFONT, SendMessageW(dialog_, WM_GETFONT, 0, 0), FALSE);
  return control;
}

// Reads the edit before EndDialog, while the control still exists. Any other outcome leaves
// |input_| at the default text.
void DefaultJsDialog::Finish(int button) {
  if (button == IDOK && kind_ == Kind::kPrompt) {
    HWND edit = GetDlgItem(dialog_, kInputId);
    // One extra character makes room for the terminator that GetWindowTextW writes; the resize
    // then trims to the count it copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(edit, &text[0], static_cast<int>(text.size()))));
    input_ = text;
  }
  EndDialog(dialog_, button);
}

}  // namespace cef_standin
