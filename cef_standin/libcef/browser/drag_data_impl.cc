/*
 * Keeps what a drag carries in one Data record that one mutex guards, so getters and setters may
 * be called from different threads. The setters funnel through Change, which drops the edit once
 * the record is read-only; the getters return copies made under the lock. A producer therefore
 * fills the object first and calls SetReadOnly(true) last, and Clone gives whoever needs to edit a
 * writable copy.
 */
#include "libcef/browser/drag_data_impl.h"

namespace cef_standin {

// Works whatever the present flag is, unlike the content setters, so a read-only object can also
// be made writable again.
void DragDataImpl::SetReadOnly(bool read_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  data_.read_only = read_only;
}

// The flag is tested under the same lock as the write, so no edit can slip in after
// SetReadOnly(true) has returned. A refused edit is silent. The apply functions run with the mutex
// held and must not call back into this object, because std::mutex is not recursive.
void DragDataImpl::Change(void (*apply)(Data*, const std::wstring&), const std::wstring& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!data_.read_only)
    apply(&data_, value);
}

CefRefPtr<CefDragData> DragDataImpl::Clone() {
  CefRefPtr<DragDataImpl> copy = new DragDataImpl();
  std::lock_guard<std::mutex> lock(mutex_);
  copy->data_ = data_;
  // The flag came along with the other fields, so it is cleared here; the copy's own mutex is not
  // needed while nobody else has the copy.
  copy->data_.read_only = false;
  return copy.get();
}

bool DragDataImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.read_only;
}

bool DragDataImpl::IsLink() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !data_.link_url.empty();
}

// A link wins over a fragment: with a link URL set this is false even if text or markup is
// present. IsFile is independent of both.
bool DragDataImpl::IsFragment() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.link_url.empty() && (!data_.fragment_text.empty() || !data_.fragment_html.empty());
}

bool DragDataImpl::IsFile() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !data_.files.empty();
}

CefString DragDataImpl::GetLinkURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.link_url;
}

CefString DragDataImpl::GetLinkTitle() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.link_title;
}

CefString DragDataImpl::GetLinkMetadata() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.link_metadata;
}

CefString DragDataImpl::GetFragmentText() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.fragment_text;
}

CefString DragDataImpl::GetFragmentHtml() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.fragment_html;
}

CefString DragDataImpl::GetFragmentBaseURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.fragment_base_url;
}

CefString DragDataImpl::GetFileName() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (data_.files.empty())
    return CefString();
  const std::wstring& path = data_.files.front();
  // Keeps what follows the last slash of either kind: in C:\docs\a.txt that slash is at index 7,
  // so the name starts at 8 and is a.txt. A path without a slash is returned whole, and one ending
  // in a slash gives an empty name.
  return path.substr(path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/") + 1);
}

// Replaces what the caller's vector held, so it comes back empty, with false, when there are no
// files.
bool DragDataImpl::GetFileNames(std::vector<CefString>& names) {
  std::lock_guard<std::mutex> lock(mutex_);
  names.assign(data_.files.begin(), data_.files.end());
  return !names.empty();
}

void DragDataImpl::SetLinkURL(const CefString& url) {
  Change([](Data* d, const std::wstring& v) { d->link_url = v; }, url.ToWString());
}

void DragDataImpl::SetLinkTitle(const CefString& title) {
  Change([](Data* d, const std::wstring& v) { d->link_title = v; }, title.ToWString());
}

void DragDataImpl::SetLinkMetadata(const CefString& data) {
  Change([](Data* d, const std::wstring& v) { d->link_metadata = v; }, data.ToWString());
}

void DragDataImpl::SetFragmentText(const CefString& text) {
  Change([](Data* d, const std::wstring& v) { d->fragment_text = v; }, text.ToWString());
}

void DragDataImpl::SetFragmentHtml(const CefString& html) {
  Change([](Data* d, const std::wstring& v) { d->fragment_html = v; }, html.ToWString());
}

void DragDataImpl::SetFragmentBaseURL(const CefString& base_url) {
  Change([](Data* d, const std::wstring& v) { d->fragment_base_url = v; }, base_url.ToWString());
}

void DragDataImpl::ResetFileContents() {}

void DragDataImpl::AddFile(const CefString& path, const CefString& display_name) {
  Change([](Data* d, const std::wstring& v) { d->files.push_back(v); }, path.ToWString());
}

}  // namespace cef_standin
