// Parser of an extended dialog template (DLGTEMPLATEEX with its DLGITEMTEMPLATEEX items),
// as stored in an RT_DIALOG resource.
#ifndef MORNIX_TESTS_RESOURCES_DIALOG_TEMPLATE_H_
#define MORNIX_TESTS_RESOURCES_DIALOG_TEMPLATE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A template field that is either empty, a 16-bit ordinal or a string.
struct NameOrOrdinal {
  bool is_ordinal = false;
  uint16_t ordinal = 0;
  std::wstring name;
};

struct DialogItemEx {
  uint32_t help_id = 0;
  uint32_t ex_style = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  NameOrOrdinal window_class;
  NameOrOrdinal title;
  uint16_t extra_count = 0;
};

struct DialogTemplateEx {
  uint16_t version = 0;
  uint16_t signature = 0;
  uint32_t help_id = 0;
  uint32_t ex_style = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal window_class;
  std::wstring title;
  // Present when the style has DS_SETFONT.
  uint16_t point_size = 0;
  uint16_t weight = 0;
  uint8_t italic = 0;
  uint8_t charset = 0;
  std::wstring typeface;
  std::vector<DialogItemEx> items;
  size_t parsed_size = 0;  // bytes up to the end of the last item
};

// Nothing when the data is not a complete extended template.
std::optional<DialogTemplateEx> ParseDialogTemplateEx(const void* data, size_t size);

// The control class in lower case; the predefined ordinals 0x80..0x85 become their names.
std::wstring ControlClassName(const NameOrOrdinal& window_class);

#endif  // MORNIX_TESTS_RESOURCES_DIALOG_TEMPLATE_H_
