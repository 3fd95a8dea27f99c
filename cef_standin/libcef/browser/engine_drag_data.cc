/*
 * Translates the engine's JSON description of a drag into a DragDataImpl and an operations mask.
 * FromEngine walks the typed items, then the files, and locks the result at the end; Operations
 * reads the mask separately. Missing or wrongly typed fields count as empty or zero, so a
 * malformed report yields a poorer drag rather than an exception.
 */
#include "libcef/browser/engine_drag_data.h"

#include <string>

#include "libcef/common/utf_conversion.h"
#include "libcef/engine/json_read.h"

namespace cef_standin {

namespace {

// The type check matters because get<std::string>() throws on a JSON value that is not a string.
std::string Text(const engine::Json& item, const char* key) {
  const auto found = item.find(key);
  return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The first URL of a text/uri-list (lines starting with '#' are comments).
std::string FirstUri(const std::string& list) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find_first_of("\r\n", start);
    if (end == std::string::npos)
      end = list.size();
    const std::string line = list.substr(start, end - start);
    if (!line.empty() && line[0] != '#')
      return line;
    // Steps over one character only, so CRLF yields an extra empty line, which the test above
    // skips. With "#a\r\nb:c" the comment ends at 2, an empty line sits at 3, and "b:c" is
    // returned from 4.
    start = end + 1;
  }
  return std::string();
}

}  // namespace

CefRefPtr<DragDataImpl> EngineDragData::FromEngine(const engine::Json& data) {
  CefRefPtr<DragDataImpl> drag = new DragDataImpl;
  const engine::Json items = engine::Array(data, "items");
  // A value that is not an array is replaced by an empty one, since iterating a JSON object would
  // visit its members. Of two items with the same type the later one overwrites the earlier.
  for (const engine::Json& item : items.is_array() ? items : engine::Json::array()) {
    if (!item.is_object())
      continue;
    const std::string type = Text(item, "mimeType");
    const std::string value = Text(item, "data");
    if (type == "text/uri-list") {
      drag->SetLinkURL(ToUtf16(FirstUri(value)));
      drag->SetLinkTitle(ToUtf16(Text(item, "title")));
    } else if (type == "text/plain") {
      drag->SetFragmentText(ToUtf16(value));
    } else if (type == "text/html") {
      drag->SetFragmentHtml(ToUtf16(value));
      drag->SetFragmentBaseURL(ToUtf16(Text(item, "baseURL")));
    }
  }
  const engine::Json files = engine::Array(data, "files");
  for (const engine::Json& file : files.is_array() ? files : engine::Json::array()) {
    if (file.is_string())
      drag->AddFile(ToUtf16(file.get<std::string>()), CefString());
  }
  // Must come last: the setters above do nothing once the flag is set.
  drag->SetReadOnly(true);
  return drag;
}

CefDragHandler::DragOperationsMask EngineDragData::Operations(const engine::Json& data) {
  const auto mask = data.find("dragOperationsMask");
  const int bits = mask != data.end() && mask->is_number_integer() ? mask->get<int>() : 0;
  // Bits outside the known operations are dropped before the cast: 65 (64 + 1) becomes 1, copy
  // alone.
  return static_cast<CefDragHandler::DragOperationsMask>(bits & (DRAG_OPERATION_COPY | DRAG_OPERATION_LINK |
                                                                 DRAG_OPERATION_GENERIC | DRAG_OPERATION_PRIVATE |
                                                                 DRAG_OPERATION_MOVE | DRAG_OPERATION_DELETE));
}

}  // namespace cef_standin
