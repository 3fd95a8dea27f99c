/*
 * Tracks the open dialog by number: Open issues the next one, and Answer and Reset set open_ back
 * to 0, so an answer carrying an older number fails IsOpen.
 */
#include "libcef/browser/host/page_dialogs.h"

#include "libcef/browser/dialogs/default_js_dialog.h"

namespace cef_standin {

PageDialogs::Type PageDialogs::TypeOf(const std::string& engine_type) {
  if (engine_type == "confirm")
    return Type::kConfirm;
  if (engine_type == "prompt")
    return Type::kPrompt;
  if (engine_type == "beforeunload")
    return Type::kBeforeUnload;
  return Type::kAlert;
}

int PageDialogs::Open(Type type) {
  open_ = ++last_;
  type_ = type;
  return open_;
}

bool PageDialogs::Answer(int dialog, Type* type) {
  if (!IsOpen(dialog))
    return false;
  open_ = 0;
  *type = type_;
  return true;
}

void PageDialogs::Reset() {
  open_ = 0;
  // The pointer stays set here; EndDefault is what replaces it with the previous box.
  if (default_dialog_)
    default_dialog_->Cancel();
}

DefaultJsDialog* PageDialogs::ShowDefault(DefaultJsDialog* box) {
  DefaultJsDialog* previous = default_dialog_;
  default_dialog_ = box;
  return previous;
}

}  // namespace cef_standin
