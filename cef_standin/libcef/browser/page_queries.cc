/*
 * Translates between the JSON of the page's script and the process messages of the query router.
 * FromPage() checks a payload strictly and builds a query or cancel message, CancelAll() builds a
 * cancel for a whole context, and ToPage() turns a router answer back into a JSON array. The
 * context id travels as argument 0 and the request id as argument 1 in both directions, which is
 * how an answer finds its way back.
 */
#include "libcef/browser/page_queries.h"

#include <climits>

#include "libcef/common/process_message_impl.h"
#include "libcef/common/utf_conversion.h"

namespace cef_standin {

namespace {

// The router's default function names, which the page's script side uses.
const wchar_t kQueryMessage[] = L"cefQueryMsg";
const wchar_t kCancelMessage[] = L"cefQueryCancelMsg";

// A request id the page's script gives: a positive int.
bool ReadId(const engine::Json& payload, const char* key, int* id) {
  const auto found = payload.find(key);
  if (found == payload.end() || !found->is_number_integer())
    return false;
  const long long value = found->get<long long>();
  // The range is checked before the cast to int: 4294967297 would otherwise be cut down to 1 and
  // name another request.
  if (value <= 0 || value > INT_MAX)
    return false;
  *id = static_cast<int>(value);
  return true;
}

}  // namespace

CefRefPtr<CefProcessMessage> PageQueries::FromPage(const std::string& payload, int context_id) {
  // With exceptions off, malformed text gives a discarded value, which then fails the is_object()
  // test below.
  const engine::Json parsed = engine::Json::parse(payload, nullptr, false);
  int id = 0;
  if (!parsed.is_object() || context_id <= 0)
    return nullptr;
  // From context 3, {"cancel":7} becomes a cancel message with the arguments 3, 7. An object with
  // more keys falls through to the query check and is refused there.
  if (parsed.size() == 1 && ReadId(parsed, "cancel", &id)) {
    CefRefPtr<CefProcessMessage> cancel = new ProcessMessageImpl(kCancelMessage);
    cancel->GetArgumentList()->SetInt(0, context_id);
    cancel->GetArgumentList()->SetInt(1, id);
    return cancel;
  }
  const auto request = parsed.find("request");
  const auto persistent = parsed.find("persistent");
  if (parsed.size() != 3 || !ReadId(parsed, "query", &id) || request == parsed.end() || !request->is_string() ||
      persistent == parsed.end() || !persistent->is_boolean())
    return nullptr;
  CefRefPtr<CefProcessMessage> query = new ProcessMessageImpl(kQueryMessage);
  CefRefPtr<CefListValue> arguments = query->GetArgumentList();
  arguments->SetInt(0, context_id);
  arguments->SetInt(1, id);
  arguments->SetString(2, ToUtf16(request->get<std::string>()));
  arguments->SetBool(3, persistent->get<bool>());
  return query;
}

CefRefPtr<CefProcessMessage> PageQueries::CancelAll(int context_id) {
  CefRefPtr<CefProcessMessage> cancel = new ProcessMessageImpl(kCancelMessage);
  cancel->GetArgumentList()->SetInt(0, context_id);
  // ReadId() accepts positive ids only, so -1 cannot be mistaken for a single request of the page.
  cancel->GetArgumentList()->SetInt(1, -1);
  return cancel;
}

bool PageQueries::ToPage(CefRefPtr<CefProcessMessage> message, int* context_id, engine::Json* answer) {
  CefRefPtr<CefListValue> arguments = message->GetArgumentList();
  // Queries and answers share one message name. The type of argument 2 separates them: a query has
  // its request string there, an answer its success flag.
  if (message->GetName().ToWString() != kQueryMessage || !arguments || arguments->GetSize() < 4 ||
      arguments->GetType(0) != VTYPE_INT || arguments->GetType(1) != VTYPE_INT || arguments->GetType(2) != VTYPE_BOOL)
    return false;
  *context_id = arguments->GetInt(0);
  const int id = arguments->GetInt(1);
  if (arguments->GetBool(2)) {
    *answer = engine::Json::array({id, true, arguments->GetString(3).ToString()});
    return true;
  }
  // A failure carries a code and a text, one argument more than a success: 3, 7, false, 404, "no"
  // gives context 3 and the array [7, false, 404, "no"].
  if (arguments->GetSize() < 5)
    return false;
  *answer = engine::Json::array({id, false, arguments->GetInt(3), arguments->GetString(4).ToString()});
  return true;
}

}  // namespace cef_standin
