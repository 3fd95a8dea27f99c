// C++ wrapper over the C string structures: CefStringBase and its traits.
#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
#pragma once

#include <cstring>
#include <string>

#include "include/base/cef_string16.h"
#include "include/internal/cef_string_types.h"

// Traits of a UTF-16 string (char16 is wchar_t on Windows).
struct CefStringTraitsUTF16 {
  typedef char16 char_type;
  typedef cef_string_utf16_t struct_type;
  typedef cef_string_userfree_utf16_t userfree_struct_type;

  static void clear(struct_type* s) { cef_string_utf16_clear(s); }
  static int set(const char_type* src, size_t src_size, struct_type* output, int copy) {
    return cef_string_utf16_set(src, src_size, output, copy);
  }
  static int compare(const struct_type* s1, const struct_type* s2) { return cef_string_utf16_cmp(s1, s2); }
  static userfree_struct_type userfree_alloc() { return cef_string_userfree_utf16_alloc(); }
  static void userfree_free(userfree_struct_type ufs) { cef_string_userfree_utf16_free(ufs); }
  static bool from_ascii(const char* str, size_t len, struct_type* s) {
    return cef_string_ascii_to_utf16(str, len, s) ? true : false;
  }
  // Converts through a temporary UTF-8 structure. The status of the conversion is ignored, so
  // ill-formed UTF-16 yields text with U+FFFD instead of an error.
  static std::string to_string(const struct_type* s) {
    cef_string_utf8_t cstr;
    // Zeroing gives a null dtor, so the conversion finds no old contents to free in this
    // uninitialised structure.
    std::memset(&cstr, 0, sizeof(cstr));
    cef_string_utf16_to_utf8(s->str, s->length, &cstr);
    std::string str;
    if (cstr.length > 0)
      str.assign(cstr.str, cstr.length);
    cef_string_utf8_clear(&cstr);
    return str;
  }
  static bool from_string(const std::string& str, struct_type* s) {
    return cef_string_utf8_to_utf16(str.data(), str.length(), s) ? true : false;
  }
  static std::wstring to_wstring(const struct_type* s) {
    // No conversion is needed because char16 is wchar_t here. The length test keeps a null str out
    // of the wstring constructor.
    return s->length > 0 ? std::wstring(s->str, s->length) : std::wstring();
  }
  static bool from_wstring(const std::wstring& str, struct_type* s) {
    return cef_string_utf16_set(str.data(), str.length(), s, true) ? true : false;
  }
  static base::string16 to_string16(const struct_type* s) { return to_wstring(s); }
  static bool from_string16(const base::string16& str, struct_type* s) { return from_wstring(str, s); }
};

// Traits of a wide string (UTF-16 on Windows).
struct CefStringTraitsWide {
  typedef wchar_t char_type;
  typedef cef_string_wide_t struct_type;
  typedef cef_string_userfree_wide_t userfree_struct_type;

  static void clear(struct_type* s) { cef_string_wide_clear(s); }
  static int set(const char_type* src, size_t src_size, struct_type* output, int copy) {
    return cef_string_wide_set(src, src_size, output, copy);
  }
  static int compare(const struct_type* s1, const struct_type* s2) { return cef_string_wide_cmp(s1, s2); }
  static userfree_struct_type userfree_alloc() { return cef_string_userfree_wide_alloc(); }
  static void userfree_free(userfree_struct_type ufs) { cef_string_userfree_wide_free(ufs); }
  static bool from_ascii(const char* str, size_t len, struct_type* s) {
    return cef_string_ascii_to_wide(str, len, s) ? true : false;
  }
  static std::string to_string(const struct_type* s) {
    cef_string_utf8_t cstr;
    std::memset(&cstr, 0, sizeof(cstr));
    cef_string_wide_to_utf8(s->str, s->length, &cstr);
    std::string str;
    if (cstr.length > 0)
      str.assign(cstr.str, cstr.length);
    cef_string_utf8_clear(&cstr);
    return str;
  }
  static bool from_string(const std::string& str, struct_type* s) {
    return cef_string_utf8_to_wide(str.data(), str.length(), s) ? true : false;
  }
  static std::wstring to_wstring(const struct_type* s) {
    return s->length > 0 ? std::wstring(s->str, s->length) : std::wstring();
  }
  static bool from_wstring(const std::wstring& str, struct_type* s) {
    return cef_string_wide_set(str.data(), str.length(), s, true) ? true : false;
  }
  static base::string16 to_string16(const struct_type* s) { return to_wstring(s); }
  static bool from_string16(const base::string16& str, struct_type* s) { return from_wstring(str, s); }
};

// Traits of a UTF-8 string.
struct CefStringTraitsUTF8 {
  typedef char char_type;
  typedef cef_string_utf8_t struct_type;
  typedef cef_string_userfree_utf8_t userfree_struct_type;

  static void clear(struct_type* s) { cef_string_utf8_clear(s); }
  static int set(const char_type* src, size_t src_size, struct_type* output, int copy) {
    return cef_string_utf8_set(src, src_size, output, copy);
  }
  static int compare(const struct_type* s1, const struct_type* s2) { return cef_string_utf8_cmp(s1, s2); }
  static userfree_struct_type userfree_alloc() { return cef_string_userfree_utf8_alloc(); }
  static void userfree_free(userfree_struct_type ufs) { cef_string_userfree_utf8_free(ufs); }
  static bool from_ascii(const char* str, size_t len, struct_type* s) {
    return cef_string_utf8_copy(str, len, s) ? true : false;
  }
  static std::string to_string(const struct_type* s) {
    return s->length > 0 ? std::string(s->str, s->length) : std::string();
  }
  // Copies the bytes without checking them. Ill-formed UTF-8 is kept as it is, whereas the other
  // two traits replace it with U+FFFD and return false.
  static bool from_string(const std::string& str, struct_type* s) {
    return cef_string_utf8_copy(str.data(), str.length(), s) ? true : false;
  }
  static std::wstring to_wstring(const struct_type* s) {
    cef_string_wide_t cstr;
    std::memset(&cstr, 0, sizeof(cstr));
    cef_string_utf8_to_wide(s->str, s->length, &cstr);
    std::wstring str;
    if (cstr.length > 0)
      str.assign(cstr.str, cstr.length);
    cef_string_wide_clear(&cstr);
    return str;
  }
  static bool from_wstring(const std::wstring& str, struct_type* s) {
    return cef_string_wide_to_utf8(str.data(), str.length(), s) ? true : false;
  }
  static base::string16 to_string16(const struct_type* s) { return to_wstring(s); }
  static bool from_string16(const base::string16& str, struct_type* s) { return from_wstring(str, s); }
};

// A string that either owns its structure or refers to one owned elsewhere.
//
// CefStringBase(struct_type*) attaches to an existing structure without
// owning it: assigning to such a string replaces the structure's contents
// (freeing the old ones) and whoever owns the structure frees the new ones.
// That is what `CefString(&settings.locale) = "zh-CN";` relies on.
template <class traits>
class CefStringBase {
 public:
  typedef typename traits::char_type char_type;
  typedef typename traits::struct_type struct_type;
  typedef typename traits::userfree_struct_type userfree_struct_type;

  // No structure is allocated until something is stored; a null string_ counts as the empty string
  // throughout the class.
  CefStringBase() : string_(nullptr), owner_(false) {}

  // Makes a deep copy that owns its structure, even if str only refers to one. Copying an attached
  // string therefore does not attach the copy, and an empty str leaves string_ null.
  CefStringBase(const CefStringBase& str) : string_(nullptr), owner_(false) {
    FromString(str.c_str(), str.length(), true);
  }

  CefStringBase(const std::string& src) : string_(nullptr), owner_(false) {  // NOLINT
    FromString(src);
  }
  // The bytes are read as UTF-8, and a null pointer gives an empty string; the test is needed
  // because std::string cannot be built from null.
  CefStringBase(const char* src) : string_(nullptr), owner_(false) {  // NOLINT
    if (src)
      FromString(std::string(src));
  }

  CefStringBase(const std::wstring& src) : string_(nullptr), owner_(false) {  // NOLINT
    FromWString(src);
  }
  CefStringBase(const wchar_t* src) : string_(nullptr), owner_(false) {  // NOLINT
    if (src)
      FromWString(std::wstring(src));
  }

  // Copies |src_len| code units unless |copy| is false, in which case the
  // string refers to |src|, which must outlive it.
  CefStringBase(const char_type* src, size_t src_len, bool copy) : string_(nullptr), owner_(false) {
    if (src && src_len > 0)
      FromString(src, src_len, copy);
  }

  // Refers to |src| without owning it (see the class comment).
  CefStringBase(struct_type* src) : string_(src), owner_(false) {}  // NOLINT

  // Copies the contents of |src|.
  CefStringBase(const struct_type* src) : string_(nullptr), owner_(false) {  // NOLINT
    if (src)
      FromString(src->str, src->length, true);
  }

  // For an attached string this only drops the pointer; the structure and its text stay with their
  // owner.
  virtual ~CefStringBase() { ClearAndFree(); }

  // Never null: an empty string gives a pointer to an empty literal.
  const char_type* c_str() const {
    static const char_type kEmpty[1] = {0};
    return (string_ && string_->str) ? string_->str : kEmpty;
  }

  size_t length() const { return string_ ? string_->length : 0; }
  size_t size() const { return length(); }
  bool empty() const { return (string_ == nullptr || string_->length == 0); }

  // Empty strings are settled first because string_ may be null and must not reach
  // traits::compare. Empty sorts before all other text: "" against "a" gives -1, "a" against ""
  // gives 1, and a null structure equals one of length 0.
  int compare(const CefStringBase& str) const {
    if (empty() && str.empty())
      return 0;
    if (empty())
      return -1;
    if (str.empty())
      return 1;
    return traits::compare(string_, str.GetStruct());
  }

  // Frees the text but keeps the structure and the ownership flag, so an attached string still
  // writes to the same structure afterwards.
  void clear() {
    if (string_)
      traits::clear(string_);
  }

  // Exchanges the structure pointers together with their flags and copies no text. An attachment
  // moves along: the other string then refers to the outside structure.
  void swap(CefStringBase& str) {
    struct_type* tmp_string = string_;
    bool tmp_owner = owner_;
    string_ = str.string_;
    owner_ = str.owner_;
    str.string_ = tmp_string;
    str.owner_ = tmp_owner;
  }

  bool IsOwner() const { return owner_; }

  const struct_type* GetStruct() const { return string_; }

  // Creates a missing structure first, so the result is not null. Ownership does not pass to the
  // caller, who may fill the structure in place.
  struct_type* GetWritableStruct() {
    AllocIfNeeded();
    return string_;
  }

  // Frees the contents and, if owned, the structure itself.
  void ClearAndFree() {
    if (!string_)
      return;
    if (owner_) {
      // Deleting the structure does not run its dtor pointer, so the text has to be freed while
      // the structure still exists.
      clear();
      delete string_;
    }
    string_ = nullptr;
    owner_ = false;
  }

  // Drops the current contents, then refers to str. With owner true the structure is later
  // released by delete, so it must come from new; one allocated by libcef belongs in
  // AttachToUserFree().
  void Attach(struct_type* str, bool owner) {
    ClearAndFree();
    string_ = str;
    owner_ = owner;
  }

  // Takes over the contents of a userfree string and frees its structure.
  void AttachToUserFree(userfree_struct_type str) {
    ClearAndFree();
    if (!str)
      return;
    // string_ is null after ClearAndFree(), so this creates a fresh structure instead of
    // overwriting one that belongs to somebody else.
    AllocIfNeeded();
    owner_ = true;
    std::memcpy(string_, str, sizeof(struct_type));
    // The text now belongs to string_. Wiping the source, dtor included, keeps userfree_free from
    // releasing the same text again.
    std::memset(str, 0, sizeof(struct_type));
    traits::userfree_free(str);
  }

  // Forgets the structure without freeing it. If it was owned, fetch the pointer with GetStruct()
  // first; from then on the caller has to release it.
  void Detach() {
    string_ = nullptr;
    owner_ = false;
  }

  // Moves the contents into a new userfree string owned by the caller.
  userfree_struct_type DetachToUserFree() {
    // An empty string yields null instead of an empty userfree structure, so the receiver has to
    // accept null.
    if (empty())
      return nullptr;
    userfree_struct_type str = traits::userfree_alloc();
    std::memcpy(str, string_, sizeof(struct_type));
    // The pointer and dtor now live in str. Without the wipe, ClearAndFree() would free the text
    // of an owned string that the caller is about to receive. An attached outside structure is
    // left empty.
    std::memset(string_, 0, sizeof(struct_type));
    ClearAndFree();
    return str;
  }

  bool FromString(const char_type* src, size_t src_len, bool copy) {
    if (src == nullptr || src_len == 0) {
      clear();
      return true;
    }
    AllocIfNeeded();
    return traits::set(src, src_len, string_, copy) ? true : false;
  }

  bool FromASCII(const char* str) {
    size_t len = str ? std::strlen(str) : 0;
    if (len == 0) {
      clear();
      return true;
    }
    AllocIfNeeded();
    return traits::from_ascii(str, len, string_);
  }

  // UTF-8.
  std::string ToString() const {
    if (empty())
      return std::string();
    return traits::to_string(string_);
  }

  // Reads UTF-8. With the UTF-16 and wide traits, false means that ill-formed input was replaced
  // by U+FFFD; the string is filled all the same.
  bool FromString(const std::string& str) {
    if (str.empty()) {
      clear();
      return true;
    }
    AllocIfNeeded();
    return traits::from_string(str, string_);
  }

  std::wstring ToWString() const {
    if (empty())
      return std::wstring();
    return traits::to_wstring(string_);
  }

  bool FromWString(const std::wstring& str) {
    if (str.empty()) {
      clear();
      return true;
    }
    AllocIfNeeded();
    return traits::from_wstring(str, string_);
  }

  base::string16 ToString16() const {
    if (empty())
      return base::string16();
    return traits::to_string16(string_);
  }

  bool FromString16(const base::string16& str) {
    if (str.empty()) {
      clear();
      return true;
    }
    AllocIfNeeded();
    return traits::from_string16(str, string_);
  }

  // The order is by code unit, not by language rules: "Z" (0x5A) sorts before "a" (0x61).
  bool operator<(const CefStringBase& str) const { return (compare(str) < 0); }
  bool operator<=(const CefStringBase& str) const { return (compare(str) <= 0); }
  bool operator>(const CefStringBase& str) const { return (compare(str) > 0); }
  bool operator>=(const CefStringBase& str) const { return (compare(str) >= 0); }
  bool operator==(const CefStringBase& str) const { return (compare(str) == 0); }
  bool operator!=(const CefStringBase& str) const { return (compare(str) != 0); }

  // Copies the text into the structure already in use. An attached string therefore updates the
  // outside structure and is not redirected to that of str.
  CefStringBase& operator=(const CefStringBase& str) {
    // Without the test, self-assignment would hand traits::set the very buffer that it replaces.
    if (this != &str)
      FromString(str.c_str(), str.length(), true);
    return *this;
  }
  operator std::string() const { return ToString(); }
  CefStringBase& operator=(const std::string& str) {
    FromString(str);
    return *this;
  }
  CefStringBase& operator=(const char* str) {
    FromString(std::string(str ? str : ""));
    return *this;
  }
  operator std::wstring() const { return ToWString(); }
  CefStringBase& operator=(const std::wstring& str) {
    FromWString(str);
    return *this;
  }
  CefStringBase& operator=(const wchar_t* str) {
    FromWString(std::wstring(str ? str : L""));
    return *this;
  }

 private:
  // An existing structure is reused, which keeps an attached string attached; only a new one is
  // owned.
  void AllocIfNeeded() {
    if (string_ == nullptr) {
      string_ = new struct_type;
      // The setters may free old contents through dtor, so a new structure must begin with null
      // members.
      std::memset(string_, 0, sizeof(struct_type));
      owner_ = true;
    }
  }

  struct_type* string_;
  // Tells whether string_ itself is deleted. Who frees the text is recorded apart, in the dtor of
  // the structure.
  bool owner_;
};

typedef CefStringBase<CefStringTraitsWide> CefStringWide;
typedef CefStringBase<CefStringTraitsUTF8> CefStringUTF8;
typedef CefStringBase<CefStringTraitsUTF16> CefStringUTF16;

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
