// Reads the resources of both builds of client.exe back through Win32, the way the shell and
// Windows itself use them: strings, the menu bar, the about box, the icons, the version
// information and the application manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client_exes.h"
#include "dialog_template.h"
#include "resource.h"
#include "tests/support/byte_reader.h"

// The shell refers to resources by these names; the numbers are fixed by what other programs
// and the window class see.
static_assert(IDS_APP_TITLE == 103 && IDD_ABOUTBOX == 103 && IDC_CEFCLIENT == 109);
// The tests below use the bare numbers, so a renumbered resource.h stops the build here.
static_assert(IDI_CEFCLIENT == 107 && IDI_SMALL == 108);
static_assert(IDM_REFRESH == 32774 && IDM_ABOUT == 32775);
static_assert(IDC_ABOUT_ICON == 2 && IDC_STATIC == -1);

namespace {

// A view into the loaded module, not a copy: it owns nothing and is valid only until the module is
// freed. Null data with size 0 stands for a resource that was not found.
struct ResourceBytes {
  const unsigned char* data = nullptr;
  size_t size = 0;
};

// A failure at any step gives the same empty result, so callers need to check only data. Nothing
// has to be released, as LoadResource and LockResource merely locate bytes in the module.
ResourceBytes FindResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
  ResourceBytes bytes;
  HRSRC info = FindResourceW(module, name, type);
  if (!info)
    return bytes;
  HGLOBAL loaded = LoadResource(module, info);
  if (!loaded)
    return bytes;
  bytes.data = static_cast<const unsigned char*>(LockResource(loaded));
  bytes.size = bytes.data ? SizeofResource(module, info) : 0;
  return bytes;
}

// "#107" for a numbered resource or type, the name itself otherwise.
std::wstring ResourceLabel(const wchar_t* name) {
  // Win32 passes a number in place of the string pointer, with all but the low 16 bits zero. Such
  // a value must not be read as text.
  if (IS_INTRESOURCE(name)) {
    return L"#" + std::to_wstring(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
  }
  return name;
}

// Every (type, name) of the module, each with the number of languages it comes in.
using ResourceIndex = std::map<std::wstring, std::map<std::wstring, int>>;

// Three nested Win32 enumerations: each type lists its names, and each name lists its languages.
// The address of index travels through all of them as the LONG_PTR parameter, and only the
// innermost callback writes to it.
ResourceIndex EnumerateResources(HMODULE module) {
  struct Walk {
    static BOOL CALLBACK Language(HMODULE, LPCWSTR type, LPCWSTR name, WORD, LONG_PTR param) {
      // A missing entry is created as 0, so the first language makes it 1 and a second one 2.
      ++(*reinterpret_cast<ResourceIndex*>(param))[ResourceLabel(type)][ResourceLabel(name)];
      // TRUE asks Windows to go on with the next entry; FALSE would end the enumeration.
      return TRUE;
    }
    static BOOL CALLBACK Name(HMODULE m, LPCWSTR type, LPWSTR name, LONG_PTR param) {
      EnumResourceLanguagesW(m, type, name, &Walk::Language, param);
      return TRUE;
    }
    static BOOL CALLBACK Type(HMODULE m, LPWSTR type, LONG_PTR param) {
      EnumResourceNamesW(m, type, &Walk::Name, param);
      return TRUE;
    }
  };
  ResourceIndex index;
  EnumResourceTypesW(module, &Walk::Type, reinterpret_cast<LONG_PTR>(&index));
  return index;
}

// Attributes of every element `<tag ...>` in an XML text (enough for a manifest).
std::vector<std::map<std::string, std::string>> XmlElements(const std::string& xml, const std::string& tag) {
  // Searches for the opening text of the tag and collects the quoted values after each hit. For
  // `<a x="1" y='2'>` and the tag "a" the result is one map, x to 1 and y to 2.
  std::vector<std::map<std::string, std::string>> elements;
  const std::string open = "<" + tag;
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    size_t pos = at + open.size();
    // Without this test "assembly" would also match "assemblyIdentity".
    if (pos >= xml.size() ||
        !(std::isspace(static_cast<unsigned char>(xml[pos])) || xml[pos] == '/' || xml[pos] == '>')) {
      continue;  // a longer tag name that starts the same way
    }
    std::map<std::string, std::string> attributes;
    const size_t end = xml.find('>', pos);
    for (;;) {  // name = "value" pairs up to the end of the tag
      const size_t name_begin = xml.find_first_not_of(" \t\r\n", pos);
      const size_t eq = xml.find('=', pos);
      // With no '=' left, npos is passed on and find_first_of returns npos too, which ends the
      // loop below.
      const size_t quote = xml.find_first_of("\"'", eq == std::string::npos ? eq : eq + 1);
      // A quote beyond the closing '>' belongs to a later element.
      if (quote == std::string::npos || quote > end)
        break;
      // The value ends at the same kind of quote that opened it, so it may contain the other kind.
      const size_t close = xml.find(xml[quote], quote + 1);
      if (close == std::string::npos)
        break;
      // Cuts blanks between the name and the '=', so `level = "x"` is stored under "level".
      const size_t name_end = xml.find_last_not_of(" \t\r\n", eq - 1) + 1;
      attributes[xml.substr(name_begin, name_end - name_begin)] = xml.substr(quote + 1, close - quote - 1);
      pos = close + 1;
    }
    // An element without attributes still adds an empty map, so the size of the result is the
    // number of elements.
    elements.push_back(attributes);
  }
  return elements;
}

// Styles read better in hexadecimal when a comparison fails.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(value));
  return text;
}

// FALSE for every message leaves all handling to the dialog manager, so the test sees the box just
// as the template describes it.
INT_PTR CALLBACK PassiveDialogProc(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

// Runs every test once for each entry of kClientExes. SetUp loads the executable as data, and the
// tests read through module_, or through path_ where the Win32 call takes a file name.
class ClientResourcesTest : public ::testing::TestWithParam<ClientExe> {
 protected:
  // A skip or a failed ASSERT here keeps the test body from running, so the tests may rely on
  // module_ being loaded.
  void SetUp() override {
    path_ = ClientExePath(GetParam().build);
    if (path_.empty())
      GTEST_SKIP() << "CLIENT32_EXE is empty: the shipped build is not checked";
    ASSERT_NE(GetFileAttributesW(path_.c_str()), INVALID_FILE_ATTRIBUTES)
        << Utf8(path_) << " is missing; build it first (presets win32 and win64)";
    // Loaded as data, the file runs no code and needs none of its DLLs, and its machine type need
    // not match the test program's. The image-resource flag maps it laid out as an image, which
    // the resource functions can read.
    module_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "LoadLibraryExW(" << Utf8(path_) << ") failed, error " << GetLastError();
  }

  void TearDown() override {
    // TearDown also runs after SetUp has skipped or failed, when module_ is still null.
    if (module_)
      FreeLibrary(module_);
  }

  std::wstring path_;
  HMODULE module_ = nullptr;
};

// Nothing but the resources the product names: menu 109, dialog 103, strings 103 and 109 (one
// string block), icons 107 and 108 with one image each, the version information and one
// manifest; every one in a single language.
TEST_P(ClientResourcesTest, HoldsExactlyTheProductsResources) {
  ResourceIndex index = EnumerateResources(module_);

  // operator[] adds an empty map when there are no images at all, so the size check then fails
  // with 0. This insertion is why index is not const.
  std::map<std::wstring, int>& images = index[ResourceLabel(RT_ICON)];
  EXPECT_EQ(images.size(), 2u) << "one image for each of the two icons";
  for (const auto& [name, languages] : images)
    EXPECT_EQ(languages, 1) << Utf8(name);
  // The numbers of the single images are not fixed, only their count, so they are taken out before
  // the exact comparison.
  index.erase(ResourceLabel(RT_ICON));

  // Strings are stored in blocks of 16, and the block's number is id / 16 + 1: both 103 and 109
  // give 7. Map equality also fails on any extra type, name or language.
  const ResourceIndex expected = {
      {ResourceLabel(RT_GROUP_ICON), {{L"#107", 1}, {L"#108", 1}}},
      {ResourceLabel(RT_MENU), {{L"#109", 1}}},
      {ResourceLabel(RT_DIALOG), {{L"#103", 1}}},
      {ResourceLabel(RT_STRING), {{L"#7", 1}}},  // the block of strings 96..111
      {ResourceLabel(RT_VERSION), {{L"#1", 1}}},
      {ResourceLabel(RT_MANIFEST), {{L"#1", 1}}},
  };
  EXPECT_EQ(index, expected);
}

TEST_P(ClientResourcesTest, StringsReadBack) {
  const std::map<UINT, std::wstring> expected = {
      {103, L"Mornix桌面客户端"},  // frame title
      {109, L"CEFCLIENT"},         // frame window class
  };
  // The whole block 96..111: the two strings, and no other.
  for (UINT id = 96; id < 112; ++id) {
    wchar_t buffer[100] = {};
    // LoadStringW returns the number of characters without the terminator, and 0 for an id that
    // has no string.
    const int length = LoadStringW(module_, id, buffer, 100);
    const auto want = expected.find(id);
    if (want == expected.end()) {
      EXPECT_EQ(length, 0) << "unexpected string " << id;
    } else {
      EXPECT_EQ(std::wstring(buffer, static_cast<size_t>(length)), want->second) << "string " << id;
    }
  }
}

TEST_P(ClientResourcesTest, MenuBarHasTwoCommandsAndNoPopups) {
  HMENU menu = LoadMenuW(module_, MAKEINTRESOURCEW(109));
  ASSERT_NE(menu, nullptr);
  struct Item {
    UINT id;
    const wchar_t* text;
  };
  const Item kItems[] = {{32774, L"刷新(&F5)"}, {32775, L"关于"}};
  // An ASSERT, because the loop below relies on both positions being there.
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  for (UINT pos = 0; pos < 2; ++pos) {
    wchar_t text[64] = {};
    // Built anew for each item: GetMenuItemInfoW overwrites cch with the length of the text, and a
    // leftover value would cut the next text short.
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STATE;
    info.dwTypeData = text;
    info.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(menu, pos, TRUE, &info)) << "item " << pos;
    EXPECT_EQ(info.wID, kItems[pos].id) << "item " << pos;
    EXPECT_EQ(std::wstring(text), kItems[pos].text) << "item " << pos;
    EXPECT_EQ(info.hSubMenu, nullptr) << "item " << pos << " must be a command, not a popup";
    EXPECT_EQ(info.fType, static_cast<UINT>(MFT_STRING)) << "item " << pos;
    // MFS_ENABLED is 0, so this also rules out a checked, greyed or default item.
    EXPECT_EQ(info.fState, static_cast<UINT>(MFS_ENABLED)) << "item " << pos;
  }
  // A menu that belongs to no window is not freed by Windows.
  DestroyMenu(menu);
}

TEST_P(ClientResourcesTest, AboutBoxTemplate) {
  const ResourceBytes bytes = FindResourceBytes(module_, MAKEINTRESOURCEW(103), RT_DIALOG);
  ASSERT_NE(bytes.data, nullptr);
  const auto dialog = ParseDialogTemplateEx(bytes.data, bytes.size);
  ASSERT_TRUE(dialog.has_value()) << "dialog 103 is not a complete DLGTEMPLATEEX";
  // Up to three bytes may follow as padding to a DWORD boundary; more would mean data that the
  // parser did not account for.
  EXPECT_LE(bytes.size - dialog->parsed_size, 3u) << "bytes after the last control";

  // WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER
  EXPECT_EQ(Hex(dialog->style), Hex(0x00C808C0));
  EXPECT_EQ(Hex(dialog->ex_style), Hex(0));
  EXPECT_EQ(dialog->help_id, 0u);
  EXPECT_EQ(dialog->x, 22);
  EXPECT_EQ(dialog->y, 17);
  EXPECT_EQ(dialog->cx, 184);
  EXPECT_EQ(dialog->cy, 71);
  // A field is empty only if it is neither an ordinal nor a non-empty name, so both forms are
  // ruled out.
  EXPECT_FALSE(dialog->menu.is_ordinal || !dialog->menu.name.empty()) << "no menu";
  EXPECT_FALSE(dialog->window_class.is_ordinal || !dialog->window_class.name.empty()) << "the standard dialog class";
  EXPECT_EQ(dialog->title, L"关于");
  // Positions and sizes in the template are dialog units, which Windows scales by this font, so
  // another face or size would change the box in pixels.
  EXPECT_EQ(dialog->typeface, L"宋体");
  EXPECT_EQ(dialog->point_size, 10);
  EXPECT_EQ(dialog->weight, 400);
  EXPECT_EQ(dialog->italic, 0);
  EXPECT_EQ(dialog->charset, 134);  // GB2312

  // One expected control. A null text means that the title must be the ordinal in icon; otherwise
  // icon is not looked at.
  struct Control {
    uint32_t id;
    const wchar_t* window_class;
    uint32_t style;
    uint16_t icon;  // the title is this icon resource's number, or
    const wchar_t* text;
    int16_t x, y, cx, cy;
  };
  const Control kControls[] = {
      {2, L"static", WS_CHILD | WS_VISIBLE | SS_ICON, 107, nullptr, 14, 9, 16, 16},
      {static_cast<uint32_t>(-1), L"static", WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX, 0, L"Mornix桌面客户端", 45,
       13, 119, 8},
      {IDOK, L"button", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"确定", 147, 50, 30, 14},
  };
  // The counts must agree before the loop indexes both lists with the same i.
  ASSERT_EQ(dialog->items.size(), std::size(kControls));
  for (size_t i = 0; i < std::size(kControls); ++i) {
    const Control& want = kControls[i];
    const DialogItemEx& item = dialog->items[i];
    SCOPED_TRACE("control " + std::to_string(i));
    // Extended templates store 32-bit ids, so the static text's -1 is compared as 0xFFFFFFFF.
    EXPECT_EQ(item.id, want.id);
    EXPECT_EQ(ControlClassName(item.window_class), want.window_class);
    EXPECT_EQ(Hex(item.style), Hex(want.style));
    EXPECT_EQ(Hex(item.ex_style), Hex(0));
    if (want.text) {
      EXPECT_FALSE(item.title.is_ordinal);
      EXPECT_EQ(item.title.name, want.text);
    } else {
      EXPECT_TRUE(item.title.is_ordinal);
      EXPECT_EQ(item.title.ordinal, want.icon);
    }
    EXPECT_EQ(item.x, want.x);
    EXPECT_EQ(item.y, want.y);
    EXPECT_EQ(item.cx, want.cx);
    EXPECT_EQ(item.cy, want.cy);
    EXPECT_EQ(item.extra_count, 0);
  }
}

// The dialog manager builds the about box from the template, and its icon control finds icon
// 107 in the same module.
TEST_P(ClientResourcesTest, DialogManagerBuildsTheAboutBox) {
  const ResourceBytes bytes = FindResourceBytes(module_, MAKEINTRESOURCEW(103), RT_DIALOG);
  ASSERT_NE(bytes.data, nullptr);
  HWND box = CreateDialogIndirectParamW(module_, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data), nullptr,
                                        &PassiveDialogProc, 0);
  ASSERT_NE(box, nullptr) << "error " << GetLastError();
  // The style 0x00C808C0 checked above lacks WS_VISIBLE, so creating the box does not show it.
  EXPECT_FALSE(IsWindowVisible(box));

  wchar_t text[64] = {};
  GetWindowTextW(box, text, 64);
  EXPECT_EQ(std::wstring(text), L"关于");
  HWND icon = GetDlgItem(box, 2);
  ASSERT_NE(icon, nullptr);
  EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0) << "icon control shows no icon";
  HWND ok = GetDlgItem(box, IDOK);
  ASSERT_NE(ok, nullptr);
  GetWindowTextW(ok, text, 64);
  EXPECT_EQ(std::wstring(text), L"确定");
  // The reply holds the id in its low word and a flag, DC_HASDEFID, in its high word, which LOWORD
  // cuts off.
  EXPECT_EQ(LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0)), IDOK);
  // The box is modeless, so it is ended with DestroyWindow; EndDialog is for modal ones.
  DestroyWindow(box);
}

// Follows each icon through three stages: its group directory, the image that the directory names,
// and the icons that Windows makes of it.
TEST_P(ClientResourcesTest, IconsAreSingle64PixelAlphaImages) {
  constexpr int kSize = 64;
  for (const WORD id : {107, 108}) {
    SCOPED_TRACE("icon " + std::to_string(id));
    const ResourceBytes group = FindResourceBytes(module_, MAKEINTRESOURCEW(id), RT_GROUP_ICON);
    ASSERT_NE(group.data, nullptr);
    // Each call consumes the next field, so the order matters, and a reserved byte has to be read
    // even though its value is dropped.
    ByteReader dir(group.data, group.size);
    EXPECT_EQ(dir.U16(), 0);  // reserved
    EXPECT_EQ(dir.U16(), 1);  // icon (not cursor)
    ASSERT_EQ(dir.U16(), 1) << "one image";
    EXPECT_EQ(dir.U8(), kSize);  // width
    EXPECT_EQ(dir.U8(), kSize);  // height
    EXPECT_EQ(dir.U8(), 0);      // colour count: not palettised
    dir.U8();                    // reserved
    EXPECT_EQ(dir.U16(), 1);     // planes
    EXPECT_EQ(dir.U16(), 32);    // bits per pixel
    const uint32_t image_size = dir.U32();
    const uint16_t image_id = dir.U16();
    // Confirms that the directory was long enough before image_id is used to find the image.
    ASSERT_TRUE(dir.ok());
    // Lets Windows choose from the directory; with a single entry it has to pick that one. The
    // cast is needed because the parameter is not const, though the function only reads.
    EXPECT_EQ(LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group.data), TRUE, kSize, kSize, LR_DEFAULTCOLOR),
              image_id);

    // The image: a classic DIB (not PNG), 32-bit BGRA rows and then the 1-bit AND mask.
    const ResourceBytes image = FindResourceBytes(module_, MAKEINTRESOURCEW(image_id), RT_ICON);
    ASSERT_NE(image.data, nullptr);
    ASSERT_EQ(image.size, image_size);
    // Mask rows are padded to four bytes. 64 pixels at one bit each take 8 bytes, so no padding is
    // added.
    constexpr size_t kMaskStride = 8;
    // 40 bytes of header, 64 * 64 * 4 = 16384 of colour and 64 * 8 = 512 of mask make 16936.
    ASSERT_EQ(image.size, 40u + kSize * kSize * 4 + kSize * kMaskStride);
    ByteReader header(image.data, image.size);
    EXPECT_EQ(header.U32(), 40u);   // BITMAPINFOHEADER
    EXPECT_EQ(header.U32(), 64u);   // width
    EXPECT_EQ(header.U32(), 128u);  // height of colour rows plus mask rows
    EXPECT_EQ(header.U16(), 1);     // planes
    EXPECT_EQ(header.U16(), 32);    // bits per pixel
    EXPECT_EQ(header.U32(), 0u);    // BI_RGB

    // Alpha does the edges: clear corners, opaque middle, partly covered pixels between, and
    // the mask marks exactly the fully clear pixels. Rows are stored bottom-up.
    const unsigned char* pixels = image.data + 40;
    const unsigned char* mask = pixels + kSize * kSize * 4;
    int partial = 0;
    int mask_mismatches = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // y counts from the top of the picture, so y = 0 is the last stored row, 63.
        const int row = kSize - 1 - y;
        // Four bytes a pixel in the order blue, green, red, alpha, hence the + 3.
        const unsigned alpha = pixels[(row * kSize + x) * 4 + 3];
        // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1 under 0x80 >> 2 =
        // 0x20.
        const bool masked = (mask[row * kMaskStride + x / 8] & (0x80 >> (x % 8))) != 0;
        if (alpha > 0 && alpha < 255)
          ++partial;
        // Counts differences both ways: a clear pixel that is not masked, and a masked one that is
        // not clear.
        if (masked != (alpha == 0))
          ++mask_mismatches;
      }
    }
    // Takes coordinates from the top left and flips the row as the loop does: (0, 0) reads byte
    // (63 * 64 + 0) * 4 + 3 = 16131.
    auto alpha_at = [&](int x, int y) { return static_cast<unsigned>(pixels[((kSize - 1 - y) * kSize + x) * 4 + 3]); };
    EXPECT_EQ(alpha_at(0, 0), 0u);
    EXPECT_EQ(alpha_at(kSize - 1, kSize - 1), 0u);
    EXPECT_EQ(alpha_at(kSize / 2, kSize / 2), 255u);
    // Six rows below the top edge at mid-width the shape must already be solid.
    EXPECT_EQ(alpha_at(kSize / 2, 6), 255u);
    EXPECT_GT(partial, 0) << "no anti-aliased edge";
    EXPECT_EQ(mask_mismatches, 0);

    // Windows turns it into icons of the sizes it asks for (small, normal, large).
    for (const int size : {16, 32, 64}) {
      HICON icon =
          static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
      ASSERT_NE(icon, nullptr) << size << " px, error " << GetLastError();
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP colour{};
      ASSERT_NE(info.hbmColor, nullptr);
      GetObjectW(info.hbmColor, sizeof(colour), &colour);
      EXPECT_EQ(colour.bmWidth, size);
      EXPECT_EQ(colour.bmHeight, size);
      // GetIconInfo hands out new copies of both bitmaps, which the caller must delete;
      // DestroyIcon does not free them.
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      DestroyIcon(icon);
    }
  }
}

TEST_P(ClientResourcesTest, VersionInformation) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path_.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  // The results of VerQueryValueW below point into this buffer, so it has to outlive them and must
  // not be resized.
  std::vector<unsigned char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path_.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u);  // 1.1
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u);  // .0.0
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010001u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
  // Only the flags whose bit is set in the mask are valid, so the others are left out of the
  // check.
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "no debug or pre-release flag";
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  WORD* translation = nullptr;
  ASSERT_TRUE(
      VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  // Each language takes two 16-bit words, the language and its code page, so 4 bytes are one pair.
  ASSERT_EQ(length, 4u) << "exactly one language";
  EXPECT_EQ(translation[0], 0x0804);  // Chinese (Simplified, PRC)
  EXPECT_EQ(translation[1], 1200);    // Unicode

  const std::pair<const wchar_t*, const wchar_t*> kStrings[] = {
      {L"FileVersion", L"1.1.0.0"},
      {L"ProductVersion", L"1.1.0.0"},
      {L"InternalName", L"client"},
      {L"OriginalFilename", L"client.exe"},
      {L"FileDescription", L"Mornix桌面客户端"},
      {L"ProductName", L"Mornix桌面客户端"},
  };
  for (const auto& [key, want] : kStrings) {
    // The table is named by language and code page in hexadecimal: 0804, then 04b0, which is 1200.
    // They are the two values checked above, so a change of either needs a change here.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\080404b0\\") + key;
    wchar_t* value = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << Utf8(key);
    EXPECT_EQ(std::wstring(value), want) << Utf8(key);
  }
}

TEST_P(ClientResourcesTest, ManifestAsksForCommonControls6AsInvokerAndNamesWindowsVersions) {
  // Id 1 is where Windows looks for the manifest of an executable when it starts a process.
  const ResourceBytes bytes = FindResourceBytes(module_, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(bytes.data, nullptr);
  // The size is given because resource data has no terminator.
  const std::string xml(reinterpret_cast<const char*>(bytes.data), bytes.size);

  // An application's own identity uses the same element, so the right one is found by its name.
  // The count() test comes first because at() throws for a missing attribute.
  const auto identities = XmlElements(xml, "assemblyIdentity");
  const auto controls = std::find_if(identities.begin(), identities.end(), [](const auto& a) {
    return a.count("name") && a.at("name") == "Microsoft.Windows.Common-Controls";
  });
  ASSERT_NE(controls, identities.end()) << "no dependency on the common controls";
  const std::map<std::string, std::string> kIdentity = {
      {"type", "win32"},
      {"name", "Microsoft.Windows.Common-Controls"},
      {"version", "6.0.0.0"},
      {"processorArchitecture", "*"},
      {"publicKeyToken", "6595b64144ccf1df"},
      {"language", "*"},
  };
  // Equality of the maps also fails on an additional attribute, not just on a missing or different
  // one.
  EXPECT_EQ(*controls, kIdentity);

  const auto levels = XmlElements(xml, "requestedExecutionLevel");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0], (std::map<std::string, std::string>{{"level", "asInvoker"}, {"uiAccess", "false"}}));

  // A set, so the order of the entries does not matter, and the ids are lowered because their
  // hexadecimal digits may be written in either case.
  std::set<std::string> supported;
  for (const auto& os : XmlElements(xml, "supportedOS")) {
    if (os.count("Id"))
      supported.insert(Lower(os.at("Id")));
  }
  const std::set<std::string> kWindowsVersions = {
      "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10
  };
  EXPECT_EQ(supported, kWindowsVersions);
}

// The loader's own manifest parser accepts it: an activation context can be made from it.
TEST_P(ClientResourcesTest, ManifestMakesAnActivationContext) {
  ACTCTXW request{};
  request.cbSize = sizeof(request);
  // The source is an executable, so the resource name must say which manifest in it to use, and
  // Windows ignores that field unless this flag is set.
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = path_.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);
  HANDLE context = CreateActCtxW(&request);
  // CreateActCtxW reports failure with INVALID_HANDLE_VALUE, not with null.
  ASSERT_NE(context, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  ReleaseActCtx(context);
}

// The label becomes the end of the test's name, as in
// Builds/ClientResourcesTest.StringsReadBack/x86_64, so it may contain only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Builds, ClientResourcesTest, ::testing::ValuesIn(kClientExes), [](const auto& p) {
  return std::string(p.param.label);
});

}  // namespace
