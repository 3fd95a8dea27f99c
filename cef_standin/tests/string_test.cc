// CefString conversions, ownership and the structure wrappers.
#include <gtest/gtest.h>

#include <string>

#include "include/cef_base.h"

namespace {

// The expected text is compared for ill-formed input as well; well_formed is only the expected
// success value of the conversion.
struct Utf8Case {
  const char* name;
  std::string utf8;
  std::wstring utf16;
  bool well_formed;
};

TEST(CefStringTest, Utf8ToUtf16ReplacesIllFormedInputAndKeepsTheRest) {
  // Each U+FFFD stands for the longest run that could still begin a valid sequence, or else for
  // one byte. E5 AE is a good start cut short, so it gives one; C0 can never begin a sequence, so
  // C0 80 gives two, and ED A0 80 gives three. The embedded nul needs an explicit length of 3, or
  // the literal would end at "a". Literals are split before "b" because a hex escape would swallow
  // it as another digit.
  const Utf8Case cases[] = {
      {"empty", "", L"", true},
      {"ascii", "abc", L"abc", true},
      {"chinese", "\xE5\xAE\x8B\xE4\xBD\x93", L"\x5B8B\x4F53", true},
      {"outside the BMP", "\xF0\x9F\x98\x80", L"\xD83D\xDE00", true},
      {"embedded nul", std::string("a\0b", 3), std::wstring(L"a\0b", 3), true},
      {"invalid byte",
       "a\xFF"
       "b",
       L"a\xFFFD"
       L"b",
       false},
      {"truncated sequence", "\xE5\xAE", L"\xFFFD", false},
      {"truncated then ascii",
       "\xE5\xAE"
       "z",
       L"\xFFFD"
       L"z",
       false},
      {"overlong nul",
       "a\xC0\x80"
       "b",
       L"a\xFFFD\xFFFD"
       L"b",
       false},
      {"encoded surrogate", "\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD", false},
      {"lone continuation", "\x80", L"\xFFFD", false},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    cef_string_t converted = {};
    int ok = cef_string_utf8_to_utf16(c.utf8.data(), c.utf8.size(), &converted);
    EXPECT_EQ(c.well_formed, ok != 0);
    // Wrapping the structure's address only attaches to it, so the converted text still has to be
    // cleared by hand below.
    EXPECT_EQ(c.utf16, CefString(&converted).ToWString());
    cef_string_clear(&converted);
    // The constructor has no way to report ill-formed input, yet must yield the same replaced
    // text.
    EXPECT_EQ(c.utf16, CefString(c.utf8).ToWString());
  }
}

struct Utf16Case {
  const char* name;
  std::wstring utf16;
  std::string utf8;
};

TEST(CefStringTest, Utf16ToUtf8ReplacesLoneSurrogates) {
  // EF BF BD is U+FFFD in UTF-8. A surrogate counts as paired only when a high one comes directly
  // before a low one, so the reversed pair gives two replacements.
  const Utf16Case cases[] = {
      {"chinese", L"\x5237\x65B0", "\xE5\x88\xB7\xE6\x96\xB0"},
      {"pair", L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"high at end", L"a\xD800", "a\xEF\xBF\xBD"},
      {"high then letter",
       L"\xD800"
       L"b",
       "\xEF\xBF\xBD"
       "b"},
      {"lone low",
       L"\xDC00"
       L"b",
       "\xEF\xBF\xBD"
       "b"},
      {"reversed pair", L"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Utf16Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.utf8, CefString(c.utf16).ToString());
  }
}

TEST(CefStringTest, AttachedStringWritesIntoTheStructureItDoesNotOwn) {
  CefSettings settings;
  // The temporary wrapper writes through to the field, so the text outlives it.
  CefString(&settings.locale) = "zh-CN";
  EXPECT_EQ(L"zh-CN", std::wstring(settings.locale.str, settings.locale.length));
  CefString(&settings.locale) = "en-US";  // replaces (and frees) the old contents
  EXPECT_EQ("en-US", CefString(&settings.locale).ToString());

  CefString attached(&settings.locale);
  EXPECT_FALSE(attached.IsOwner());
  // Copied before the field is emptied, so a shared buffer would show up in the check that
  // follows.
  CefSettings copy(settings);
  CefString(&settings.locale) = "";
  EXPECT_EQ("en-US", CefString(&copy.locale).ToString());  // copies own their strings
  EXPECT_TRUE(CefString(&settings.locale).empty());
}

TEST(CefStringTest, EmptyAndNullStringsAreSafe) {
  CefString empty;
  EXPECT_NE(nullptr, empty.c_str());
  EXPECT_EQ(L"", std::wstring(empty.c_str()));
  EXPECT_EQ("", empty.ToString());
  EXPECT_EQ(CefString(static_cast<const char*>(nullptr)), empty);
  EXPECT_EQ(CefString(""), CefString(L""));
  EXPECT_LT(CefString("a"), CefString("b"));
  EXPECT_EQ(CefString("\xE5\x88\xB7"), CefString(L"\x5237"));
}

TEST(CefStructTest, WrappersStartWithCefDefaults) {
  CefPopupFeatures features;
  EXPECT_TRUE(features.menuBarVisible && features.statusBarVisible && features.toolBarVisible &&
              features.locationBarVisible && features.scrollbarsVisible && features.resizable);
  EXPECT_EQ(nullptr, features.additionalFeatures);

  CefSettings settings;
  EXPECT_EQ(sizeof(cef_settings_t), settings.size);
  EXPECT_EQ(0, settings.no_sandbox);

  CefWindowInfo info;
  RECT rect = {10, 20, 110, 220};
  info.SetAsChild(nullptr, rect);
  EXPECT_EQ(0x56010000u, info.style);
  // The rectangle is given by its edges but stored as a size: 110 - 10 = 100 wide and 220 - 20 =
  // 200 high.
  EXPECT_EQ(CefRect(10, 20, 100, 200), CefRect(info.x, info.y, info.width, info.height));
}

}  // namespace
