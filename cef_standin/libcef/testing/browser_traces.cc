/*
 * Keeps two in-memory logs per browser id, one of process messages flattened to text and one of
 * scripts, so that a test can read back later what happened. Writers append under one mutex and
 * readers get a copy made under the same mutex, so both may run on different threads. Entries stay
 * in order of arrival.
 */
#include "libcef/testing/browser_traces.h"

namespace cef_standin {

namespace {

// An argument of another type, such as a list or a null, still leaves a "?" so the later ones keep
// their position. Doubles get six decimals: "zoom" with true, 3 and 0.5 gives "zoom true 3
// 0.500000".
std::string MessageText(CefRefPtr<CefProcessMessage> message) {
  std::string text = message->GetName().ToString();
  CefRefPtr<CefListValue> arguments = message->GetArgumentList();
  for (size_t i = 0; arguments && i < arguments->GetSize(); ++i) {
    switch (arguments->GetType(i)) {
      case VTYPE_BOOL:
        text += arguments->GetBool(i) ? " true" : " false";
        break;
      case VTYPE_INT:
        text += " " + std::to_string(arguments->GetInt(i));
        break;
      case VTYPE_DOUBLE:
        text += " " + std::to_string(arguments->GetDouble(i));
        break;
      case VTYPE_STRING:
        text += " " + arguments->GetString(i).ToString();
        break;
      default:
        text += " ?";
        break;
    }
  }
  return text;
}

}  // namespace

BrowserTraces& BrowserTraces::Get() {
  static BrowserTraces* traces = new BrowserTraces();  // lives as long as the module
  return *traces;
}

void BrowserTraces::AddMessage(int browser_id, CefRefPtr<CefProcessMessage> message) {
  // Built before locking, so no call into the message object runs while the mutex is held.
  const std::string text = MessageText(message);
  std::lock_guard<std::mutex> lock(mutex_);
  messages_[browser_id].push_back(text);
}

std::vector<std::string> BrowserTraces::Messages(int browser_id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // find, unlike operator[], adds no entry for an unknown id.
  auto found = messages_.find(browser_id);
  return found == messages_.end() ? std::vector<std::string>() : found->second;
}

void BrowserTraces::AddScript(int browser_id, const std::wstring& script) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_[browser_id].push_back(script);
}

std::vector<std::wstring> BrowserTraces::Scripts(int browser_id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = scripts_.find(browser_id);
  return found == scripts_.end() ? std::vector<std::wstring>() : found->second;
}

}  // namespace cef_standin
