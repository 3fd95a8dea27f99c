/*
 * Decodes an extended dialog template in one forward pass: the header, the font if the style has
 * one, then the items. Each read moves the shared reader on, so the order of the statements is the
 * layout of the format. Running out of data is noticed through reader.ok(), tested before each
 * item and once at the end.
 */
#include "dialog_template.h"

#include <cwctype>

#include "tests/support/byte_reader.h"

namespace {

// A first word of 0xFFFF announces an ordinal in the next word. Any other word is already the
// string's first character, or its terminator when the field is empty, so the reader goes back and
// reads it again.
NameOrOrdinal ReadNameOrOrdinal(ByteReader& reader) {
  NameOrOrdinal field;
  const size_t start = reader.offset();
  if (reader.U16() == 0xFFFF) {
    field.is_ordinal = true;
    field.ordinal = reader.U16();
  } else {
    reader.Seek(start);
    field.name = reader.WideString();
  }
  return field;
}

}  // namespace

std::optional<DialogTemplateEx> ParseDialogTemplateEx(const void* data, size_t size) {
  ByteReader reader(data, size);
  DialogTemplateEx dialog;
  dialog.version = reader.U16();
  dialog.signature = reader.U16();
  if (dialog.version != 1 || dialog.signature != 0xFFFF)
    return std::nullopt;
  dialog.help_id = reader.U32();
  dialog.ex_style = reader.U32();
  dialog.style = reader.U32();
  const uint16_t item_count = reader.U16();
  dialog.x = reader.I16();
  dialog.y = reader.I16();
  dialog.cx = reader.I16();
  dialog.cy = reader.I16();
  dialog.menu = ReadNameOrOrdinal(reader);
  dialog.window_class = ReadNameOrOrdinal(reader);
  dialog.title = reader.WideString();
  constexpr uint32_t kSetFont = 0x40;  // DS_SETFONT (DS_SHELLFONT includes it)
  if (dialog.style & kSetFont) {
    dialog.point_size = reader.U16();
    dialog.weight = reader.U16();
    dialog.italic = reader.U8();
    dialog.charset = reader.U8();
    dialog.typeface = reader.WideString();
  }
  // The count comes from the data, so ok() also ends the loop when the items run out early.
  for (uint16_t i = 0; i < item_count && reader.ok(); ++i) {
    reader.Align(4);  // every item starts on a DWORD boundary
    DialogItemEx item;
    item.help_id = reader.U32();
    item.ex_style = reader.U32();
    item.style = reader.U32();
    item.x = reader.I16();
    item.y = reader.I16();
    item.cx = reader.I16();
    item.cy = reader.I16();
    item.id = reader.U32();
    item.window_class = ReadNameOrOrdinal(reader);
    item.title = ReadNameOrOrdinal(reader);
    item.extra_count = reader.U16();
    reader.Skip(item.extra_count);
    dialog.items.push_back(item);
  }
  if (!reader.ok())
    return std::nullopt;
  dialog.parsed_size = reader.offset();
  return dialog;
}

std::wstring ControlClassName(const NameOrOrdinal& window_class) {
  if (window_class.is_ordinal) {
    static const wchar_t* const kPredefined[] = {L"button", L"edit", L"static", L"listbox", L"scrollbar", L"combobox"};
    // The subtraction is unsigned: 0x82 gives 2, "static", while 0x7F wraps to a huge index and
    // becomes "#127".
    const unsigned index = window_class.ordinal - 0x80u;
    return index < 6 ? kPredefined[index] : L"#" + std::to_wstring(window_class.ordinal);
  }
  std::wstring lower = window_class.name;
  for (wchar_t& c : lower)
    c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return lower;
}
