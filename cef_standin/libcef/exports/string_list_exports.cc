// cef_string_list_t: a std::vector<CefString> behind an opaque pointer.
#include <vector>

#include "include/internal/cef_string_list.h"

namespace {
typedef std::vector<CefString> StringList;
// The cast is unchecked: |list| must come from cef_string_list_alloc or cef_string_list_copy.
StringList* AsList(cef_string_list_t list) {
  return static_cast<StringList*>(list);
}
}  // namespace

extern "C" {

CEF_EXPORT cef_string_list_t cef_string_list_alloc() {
  return new StringList();
}

CEF_EXPORT size_t cef_string_list_size(cef_string_list_t list) {
  return list ? AsList(list)->size() : 0;
}

CEF_EXPORT int cef_string_list_value(cef_string_list_t list, size_t index, cef_string_t* value) {
  // A bad index returns 0 and leaves |value| alone.
  if (!list || !value || index >= AsList(list)->size())
    return 0;
  const CefString& item = (*AsList(list))[index];
  // Copied, so |value| stays valid when the list is changed or freed; the caller clears it.
  return cef_string_utf16_set(item.c_str(), item.length(), value, true);
}

CEF_EXPORT void cef_string_list_append(cef_string_list_t list, const cef_string_t* value) {
  if (list)
    AsList(list)->push_back(CefString(value));
}

CEF_EXPORT void cef_string_list_clear(cef_string_list_t list) {
  if (list)
    AsList(list)->clear();
}

CEF_EXPORT void cef_string_list_free(cef_string_list_t list) {
  // Destroys the strings too; a null |list| is harmless to delete.
  delete AsList(list);
}

CEF_EXPORT cef_string_list_t cef_string_list_copy(cef_string_list_t list) {
  // The copy has its own elements and must be freed separately.
  return list ? new StringList(*AsList(list)) : nullptr;
}

}  // extern "C"
