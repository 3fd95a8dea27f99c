// C++ wrappers of the C structures. A wrapper starts zeroed (plus the
// defaults its traits give), copies its strings when copied and frees them
// when destroyed.
#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
#pragma once

#include <cstring>

#include "include/internal/cef_string.h"
#include "include/internal/cef_string_list.h"
#include "include/internal/cef_types.h"

// Wraps a C structure described by |traits| (init, clear, set).
template <class traits>
class CefStructBase : public traits::struct_type {
 public:
  // Lets code outside the template, and the derived classes, name the wrapped C structure without
  // going through the traits type.
  typedef typename traits::struct_type struct_type;

  // Init() does the real work; attached_to_ starts null, which marks the object as the owner of
  // its values, so the destructor will free them.
  CefStructBase() : attached_to_(nullptr) { Init(); }
  // While attached, this object holds a byte copy of the source structure, so both point at the
  // same strings and freeing them here would leave the source with dangling pointers. The virtual
  // destructor also adds a vtable pointer, so a wrapper is larger than its C structure and an
  // array of wrappers can't be treated as an array of structures.
  virtual ~CefStructBase() {
    // Only clear this object's data if it isn't currently attached to a structure.
    if (!attached_to_)
      Clear(this);
  }

  // Written out because the implicit copy constructor would copy string pointers and attached_to_
  // as they are, and two objects would then free the same memory. The new object starts unattached
  // even when r is attached.
  CefStructBase(const CefStructBase& r) : traits::struct_type() {
    // Init() has to come before the assignment, because a traits::set may look at the target's old
    // contents: CefPopupFeaturesTraits::set frees any list pointer that isn't null.
    Init();
    *this = r;
  }
  // Not explicit, so a plain C structure can be passed where a wrapper is expected; a temporary
  // holding its own copy is then built. Init() also sets attached_to_, which has no initializer
  // here.
  CefStructBase(const struct_type& r) {  // NOLINT(runtime/explicit)
    Init();
    *this = r;
  }

  // Clear this object's values.
  void Reset() {
    // Clear() must run while the pointers are still there. Init() zeroes the structure without
    // freeing, so the reverse order would leak the strings.
    Clear(this);
    // Brings back the defaults from traits::init as well as the zeroes, and ends any attachment.
    Init();
  }

  // Attach to the source structure's existing values. DetachTo() can be called
  // to insert the values back into the existing structure.
  void AttachTo(struct_type& source) {
    // Values this object owns are freed before they are overwritten. If it is already attached,
    // the values belong to the earlier source and are left alone.
    if (!attached_to_)
      Clear(this);
    // The cast limits the copy to the C structure part, leaving the vtable pointer and
    // attached_to_ untouched. Pointers are copied, not the text behind them, so the source must
    // outlive the attachment. Later changes to plain fields here reach the source only through
    // DetachTo().
    std::memcpy(static_cast<struct_type*>(this), &source, sizeof(struct_type));
    attached_to_ = &source;
  }

  // Relinquish ownership of values to the target structure.
  void DetachTo(struct_type& target) {
    // A target other than the attached source has values of its own, which are freed before being
    // overwritten. For the attached source that step is skipped, since its pointers may be the
    // very ones about to be handed back. The target must be a valid structure, either zeroed or
    // filled, because Clear() reads its pointers.
    if (attached_to_ != &target)
      Clear(&target);
    // Moves the pointers without duplicating any string. From here on the target is responsible
    // for freeing them.
    std::memcpy(&target, static_cast<struct_type*>(this), sizeof(struct_type));
    // Forgets the pointers without freeing them, as the target now holds them, and leaves this
    // object unattached with default values, ready for reuse.
    Init();
  }

  // Set this object's values. If |copy| is true the source structure's values
  // will be copied instead of referenced.
  void Set(const struct_type& source, bool copy) { traits::set(&source, this, copy); }

  // Needed beside the overload below: without it the compiler would generate a memberwise
  // assignment that shares string pointers and overwrites attached_to_. The cast selects the
  // structure overload, so both forms go through traits::set.
  CefStructBase& operator=(const CefStructBase& s) { return operator=(static_cast<const struct_type&>(s)); }

  // Makes a deep copy by passing true for copy. attached_to_ is not changed, so assigning to an
  // attached object doesn't detach it.
  CefStructBase& operator=(const struct_type& s) {
    Set(s, true);
    return *this;
  }

 protected:
  // Puts the object in its starting state. It never frees anything, so callers must first have
  // cleared or handed over the old values, as Reset() and DetachTo() do.
  void Init() {
    // Zeroing comes before traits::init, which sets only the fields whose default isn't zero. The
    // size is that of the C structure, so the wrapper's vtable pointer survives.
    std::memset(static_cast<struct_type*>(this), 0, sizeof(struct_type));
    attached_to_ = nullptr;
    traits::init(this);
  }

  // Static and given a plain structure, so that DetachTo() can use it on a foreign target as well
  // as on this object's own values.
  static void Clear(struct_type* s) { traits::clear(s); }

  // The structure given to AttachTo(), or null when this object owns its values. It is not owned
  // and is used only for comparison and as a flag; nothing is written through it.
  struct_type* attached_to_;
};

// Traits for a structure copied by plain assignment. CefStructBase still calls all three
// functions, so init and clear must exist even though they do nothing, and set ignores its copy
// flag because no strings are handled.
struct CefPointTraits {
  typedef cef_point_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefPoint : public CefStructBase<CefPointTraits> {
 public:
  typedef CefStructBase<CefPointTraits> parent;

  CefPoint() : parent() {}
  CefPoint(const cef_point_t& r) : parent(r) {}  // NOLINT(runtime/explicit)
  CefPoint(const CefPoint& r) : parent(r) {}     // NOLINT(runtime/explicit)
  CefPoint(int x_val, int y_val) : parent() { Set(x_val, y_val); }
  // The default calls the base assignment, which goes through the traits and leaves attached_to_
  // alone. It hides the base overload for cef_point_t, so assigning a C structure first converts
  // it through the constructor above.
  CefPoint& operator=(const CefPoint& r) = default;

  // Both coordinates must be zero or negative: (0, 0) and (-4, -2) are empty, while (0, 5) is not.
  // This differs from CefRect and CefSize, where one such dimension is enough.
  bool IsEmpty() const { return x <= 0 && y <= 0; }
  // Hides the base Set(source, copy) for callers holding a CefPoint; that one needs the parent::
  // qualifier. The base assignment still finds its own version, since the call is resolved inside
  // the base class.
  void Set(int x_val, int y_val) {
    x = x_val;
    y = y_val;
  }
};

// The C structure converts to CefPoint implicitly, so this also compares a cef_point_t, at the
// cost of a temporary.
inline bool operator==(const CefPoint& a, const CefPoint& b) {
  return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const CefPoint& a, const CefPoint& b) {
  return !(a == b);
}

struct CefRectTraits {
  typedef cef_rect_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefRect : public CefStructBase<CefRectTraits> {
 public:
  typedef CefStructBase<CefRectTraits> parent;

  CefRect() : parent() {}
  CefRect(const cef_rect_t& r) : parent(r) {}  // NOLINT(runtime/explicit)
  CefRect(const CefRect& r) : parent(r) {}     // NOLINT(runtime/explicit)
  CefRect(int x_val, int y_val, int width_val, int height_val) : parent() { Set(x_val, y_val, width_val, height_val); }
  CefRect& operator=(const CefRect& r) = default;

  // Only the dimensions count, not the position: a rectangle at (5, 5) sized 0 by 10 is empty.
  // Negative sizes are stored by Set() unchanged and count as empty here.
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  void Set(int x_val, int y_val, int width_val, int height_val) {
    x = x_val;
    y = y_val;
    width = width_val;
    height = height_val;
  }

  // True when the point lies inside (right and bottom edges excluded).
  bool Contains(int point_x, int point_y) const {
    // For x 10, y 20, width 100 and height 50 the points run from (10, 20) to (109, 69), so (110,
    // 30) is outside. With a zero width or height no point can match.
    return point_x >= x && point_x < x + width && point_y >= y && point_y < y + height;
  }
  bool Contains(const CefPoint& point) const { return Contains(point.x, point.y); }
};

// Compares all four fields exactly, so two empty rectangles at different positions are not equal.
inline bool operator==(const CefRect& a, const CefRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const CefRect& a, const CefRect& b) {
  return !(a == b);
}

struct CefSizeTraits {
  typedef cef_size_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefSize : public CefStructBase<CefSizeTraits> {
 public:
  typedef CefStructBase<CefSizeTraits> parent;

  CefSize() : parent() {}
  CefSize(const cef_size_t& r) : parent(r) {}  // NOLINT(runtime/explicit)
  CefSize(const CefSize& r) : parent(r) {}     // NOLINT(runtime/explicit)
  CefSize(int width_val, int height_val) : parent() { Set(width_val, height_val); }
  CefSize& operator=(const CefSize& r) = default;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  void Set(int width_val, int height_val) {
    width = width_val;
    height = height_val;
  }
};

// Sizes that are both empty can still differ: 0 by 5 is not equal to 0 by 7.
inline bool operator==(const CefSize& a, const CefSize& b) {
  return a.width == b.width && a.height == b.height;
}
inline bool operator!=(const CefSize& a, const CefSize& b) {
  return !(a == b);
}

struct CefDraggableRegionTraits {
  typedef cef_draggable_region_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefDraggableRegion : public CefStructBase<CefDraggableRegionTraits> {
 public:
  typedef CefStructBase<CefDraggableRegionTraits> parent;

  CefDraggableRegion() : parent() {}
  CefDraggableRegion(const cef_draggable_region_t& r) : parent(r) {}  // NOLINT
  CefDraggableRegion(const CefDraggableRegion& r) : parent(r) {}      // NOLINT
  CefDraggableRegion(const cef_rect_t& bounds_val, bool draggable_val) : parent() { Set(bounds_val, draggable_val); }
  CefDraggableRegion& operator=(const CefDraggableRegion& r) = default;

  // Here the bool is the draggable flag, not the copy flag of the base Set() that this hides. The
  // two signatures look alike, so check which structure is being passed.
  void Set(const cef_rect_t& bounds_val, bool draggable_val) {
    bounds = bounds_val;
    draggable = draggable_val;
  }
};

inline bool operator==(const CefDraggableRegion& a, const CefDraggableRegion& b) {
  // The draggable values are reduced to zero or non-zero before comparison, so 1 and 2 count as
  // the same, as C code may store any non-zero value for true.
  return a.bounds.x == b.bounds.x && a.bounds.y == b.bounds.y && a.bounds.width == b.bounds.width &&
         a.bounds.height == b.bounds.height && (a.draggable != 0) == (b.draggable != 0);
}
inline bool operator!=(const CefDraggableRegion& a, const CefDraggableRegion& b) {
  return !(a == b);
}

struct CefScreenInfoTraits {
  typedef cef_screen_info_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

// A plain typedef is enough where no helper methods are wanted; construction, copying and clean-up
// all come from CefStructBase.
typedef CefStructBase<CefScreenInfoTraits> CefScreenInfo;

struct CefKeyEventTraits {
  typedef cef_key_event_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

typedef CefStructBase<CefKeyEventTraits> CefKeyEvent;

struct CefMouseEventTraits {
  typedef cef_mouse_event_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

typedef CefStructBase<CefMouseEventTraits> CefMouseEvent;

struct CefPopupFeaturesTraits {
  typedef cef_popup_features_t struct_type;

  // Runs after the structure was zeroed, so fields not named here, such as fullscreen, dialog and
  // the xSet group, start as false.
  static inline void init(struct_type* s) {
    s->menuBarVisible = true;
    s->statusBarVisible = true;
    s->toolBarVisible = true;
    s->locationBarVisible = true;
    s->scrollbarsVisible = true;
    s->resizable = true;
  }

  // Frees the list held by the structure, which may be absent. Resetting the pointer means a
  // second clear finds nothing to free.
  static inline void clear(struct_type* s) {
    if (s->additionalFeatures)
      cef_string_list_free(s->additionalFeatures);
    s->additionalFeatures = nullptr;
  }

  // The copy flag is ignored: the list is duplicated even when the caller asks for a reference, so
  // source and target each free their own.
  static inline void set(const struct_type* src, struct_type* target, bool) {
    // The old list has to go before the pointer is replaced, or it would leak. This reads the
    // target, which is why it must be initialized beforehand.
    if (target->additionalFeatures)
      cef_string_list_free(target->additionalFeatures);
    // A missing list stays null instead of becoming an empty one.
    target->additionalFeatures = src->additionalFeatures ? cef_string_list_copy(src->additionalFeatures) : nullptr;

    target->x = src->x;
    target->xSet = src->xSet;
    target->y = src->y;
    target->ySet = src->ySet;
    target->width = src->width;
    target->widthSet = src->widthSet;
    target->height = src->height;
    target->heightSet = src->heightSet;
    target->menuBarVisible = src->menuBarVisible;
    target->statusBarVisible = src->statusBarVisible;
    target->toolBarVisible = src->toolBarVisible;
    target->locationBarVisible = src->locationBarVisible;
    target->scrollbarsVisible = src->scrollbarsVisible;
    target->resizable = src->resizable;
    target->fullscreen = src->fullscreen;
    target->dialog = src->dialog;
  }
};

typedef CefStructBase<CefPopupFeaturesTraits> CefPopupFeatures;

struct CefSettingsTraits {
  typedef cef_settings_t struct_type;

  // Records the structure's size as compiled here. The other fields keep the zeroes from Init().
  static inline void init(struct_type* s) { s->size = sizeof(struct_type); }

  // Must name each string member of the structure. A string added to the structure also has to be
  // added here and in set, or it will leak or be lost on copying.
  static inline void clear(struct_type* s) {
    cef_string_clear(&s->browser_subprocess_path);
    cef_string_clear(&s->cache_path);
    cef_string_clear(&s->user_data_path);
    cef_string_clear(&s->user_agent);
    cef_string_clear(&s->product_version);
    cef_string_clear(&s->locale);
    cef_string_clear(&s->log_file);
    cef_string_clear(&s->javascript_flags);
    cef_string_clear(&s->resources_dir_path);
    cef_string_clear(&s->locales_dir_path);
    cef_string_clear(&s->accept_language_list);
  }

  // The size member is deliberately absent from the list below: the target keeps the value that
  // init gave it. Plain fields are assigned whatever copy says; the flag matters only for the
  // strings.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    target->single_process = src->single_process;
    target->no_sandbox = src->no_sandbox;
    cef_string_set(src->browser_subprocess_path.str, src->browser_subprocess_path.length,
                   &target->browser_subprocess_path, copy);
    target->multi_threaded_message_loop = src->multi_threaded_message_loop;
    target->windowless_rendering_enabled = src->windowless_rendering_enabled;
    target->command_line_args_disabled = src->command_line_args_disabled;
    cef_string_set(src->cache_path.str, src->cache_path.length, &target->cache_path, copy);
    cef_string_set(src->user_data_path.str, src->user_data_path.length, &target->user_data_path, copy);
    target->persist_session_cookies = src->persist_session_cookies;
    target->persist_user_preferences = src->persist_user_preferences;
    cef_string_set(src->user_agent.str, src->user_agent.length, &target->user_agent, copy);
    cef_string_set(src->product_version.str, src->product_version.length, &target->product_version, copy);
    cef_string_set(src->locale.str, src->locale.length, &target->locale, copy);
    cef_string_set(src->log_file.str, src->log_file.length, &target->log_file, copy);
    target->log_severity = src->log_severity;
    cef_string_set(src->javascript_flags.str, src->javascript_flags.length, &target->javascript_flags, copy);
    cef_string_set(src->resources_dir_path.str, src->resources_dir_path.length, &target->resources_dir_path, copy);
    cef_string_set(src->locales_dir_path.str, src->locales_dir_path.length, &target->locales_dir_path, copy);
    target->pack_loading_disabled = src->pack_loading_disabled;
    target->remote_debugging_port = src->remote_debugging_port;
    target->uncaught_exception_stack_size = src->uncaught_exception_stack_size;
    target->context_safety_implementation = src->context_safety_implementation;
    target->ignore_certificate_errors = src->ignore_certificate_errors;
    target->background_color = src->background_color;
    cef_string_set(src->accept_language_list.str, src->accept_language_list.length, &target->accept_language_list,
                   copy);
  }
};

typedef CefStructBase<CefSettingsTraits> CefSettings;

struct CefRequestContextSettingsTraits {
  typedef cef_request_context_settings_t struct_type;

  static inline void init(struct_type* s) { s->size = sizeof(struct_type); }

  static inline void clear(struct_type* s) {
    cef_string_clear(&s->cache_path);
    cef_string_clear(&s->accept_language_list);
  }

  // As with CefSettings, size is not carried over from the source. A plain field added to the
  // structure must be added here too, since nothing copies the structure as a whole.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    cef_string_set(src->cache_path.str, src->cache_path.length, &target->cache_path, copy);
    target->persist_session_cookies = src->persist_session_cookies;
    target->persist_user_preferences = src->persist_user_preferences;
    target->ignore_certificate_errors = src->ignore_certificate_errors;
    cef_string_set(src->accept_language_list.str, src->accept_language_list.length, &target->accept_language_list,
                   copy);
  }
};

typedef CefStructBase<CefRequestContextSettingsTraits> CefRequestContextSettings;

struct CefBrowserSettingsTraits {
  typedef cef_browser_settings_t struct_type;

  static inline void init(struct_type* s) { s->size = sizeof(struct_type); }

  static inline void clear(struct_type* s) {
    cef_string_clear(&s->standard_font_family);
    cef_string_clear(&s->fixed_font_family);
    cef_string_clear(&s->serif_font_family);
    cef_string_clear(&s->sans_serif_font_family);
    cef_string_clear(&s->cursive_font_family);
    cef_string_clear(&s->fantasy_font_family);
    cef_string_clear(&s->default_encoding);
    cef_string_clear(&s->accept_language_list);
  }

  // Copies field by field, because assigning the whole structure would share the string pointers
  // between source and target, and both would then free them.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    target->windowless_frame_rate = src->windowless_frame_rate;
    cef_string_set(src->standard_font_family.str, src->standard_font_family.length, &target->standard_font_family,
                   copy);
    cef_string_set(src->fixed_font_family.str, src->fixed_font_family.length, &target->fixed_font_family, copy);
    cef_string_set(src->serif_font_family.str, src->serif_font_family.length, &target->serif_font_family, copy);
    cef_string_set(src->sans_serif_font_family.str, src->sans_serif_font_family.length, &target->sans_serif_font_family,
                   copy);
    cef_string_set(src->cursive_font_family.str, src->cursive_font_family.length, &target->cursive_font_family, copy);
    cef_string_set(src->fantasy_font_family.str, src->fantasy_font_family.length, &target->fantasy_font_family, copy);
    target->default_font_size = src->default_font_size;
    target->default_fixed_font_size = src->default_fixed_font_size;
    target->minimum_font_size = src->minimum_font_size;
    target->minimum_logical_font_size = src->minimum_logical_font_size;
    cef_string_set(src->default_encoding.str, src->default_encoding.length, &target->default_encoding, copy);
    target->remote_fonts = src->remote_fonts;
    target->javascript = src->javascript;
    target->javascript_open_windows = src->javascript_open_windows;
    target->javascript_close_windows = src->javascript_close_windows;
    target->javascript_access_clipboard = src->javascript_access_clipboard;
    target->javascript_dom_paste = src->javascript_dom_paste;
    target->caret_browsing = src->caret_browsing;
    target->plugins = src->plugins;
    target->universal_access_from_file_urls = src->universal_access_from_file_urls;
    target->file_access_from_file_urls = src->file_access_from_file_urls;
    target->web_security = src->web_security;
    target->image_loading = src->image_loading;
    target->image_shrink_standalone_to_fit = src->image_shrink_standalone_to_fit;
    target->text_area_resize = src->text_area_resize;
    target->tab_to_links = src->tab_to_links;
    target->local_storage = src->local_storage;
    target->databases = src->databases;
    target->application_cache = src->application_cache;
    target->webgl = src->webgl;
    target->background_color = src->background_color;
    cef_string_set(src->accept_language_list.str, src->accept_language_list.length, &target->accept_language_list,
                   copy);
  }
};

typedef CefStructBase<CefBrowserSettingsTraits> CefBrowserSettings;

struct CefURLPartsTraits {
  typedef cef_urlparts_t struct_type;

  // Nothing to add after zeroing: a null pointer with length zero is already the empty state of
  // each string.
  static inline void init(struct_type*) {}

  static inline void clear(struct_type* s) {
    cef_string_clear(&s->spec);
    cef_string_clear(&s->scheme);
    cef_string_clear(&s->username);
    cef_string_clear(&s->password);
    cef_string_clear(&s->host);
    cef_string_clear(&s->port);
    cef_string_clear(&s->origin);
    cef_string_clear(&s->path);
    cef_string_clear(&s->query);
  }

  // Each part is copied on its own and nothing is parsed or rebuilt, so changing host or path
  // later does not update spec.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    cef_string_set(src->spec.str, src->spec.length, &target->spec, copy);
    cef_string_set(src->scheme.str, src->scheme.length, &target->scheme, copy);
    cef_string_set(src->username.str, src->username.length, &target->username, copy);
    cef_string_set(src->password.str, src->password.length, &target->password, copy);
    cef_string_set(src->host.str, src->host.length, &target->host, copy);
    cef_string_set(src->port.str, src->port.length, &target->port, copy);
    cef_string_set(src->origin.str, src->origin.length, &target->origin, copy);
    cef_string_set(src->path.str, src->path.length, &target->path, copy);
    cef_string_set(src->query.str, src->query.length, &target->query, copy);
  }
};

typedef CefStructBase<CefURLPartsTraits> CefURLParts;

struct CefTimeTraits {
  typedef cef_time_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefTime : public CefStructBase<CefTimeTraits> {
 public:
  typedef CefStructBase<CefTimeTraits> parent;

  CefTime() : parent() {}
  CefTime(const cef_time_t& r) : parent(r) {}  // NOLINT(runtime/explicit)
  CefTime(const CefTime& r) : parent(r) {}     // NOLINT(runtime/explicit)
  // Both numeric constructors are explicit, so a number never turns into a time unnoticed. An int
  // argument is ambiguous between the two unless time_t is itself int, so cast it to the type
  // meant.
  explicit CefTime(time_t r) : parent() { SetTimeT(r); }
  explicit CefTime(double r) : parent() { SetDoubleT(r); }
  CefTime& operator=(const CefTime& r) = default;

  // The object can be passed as a cef_time_t pointer because the wrapper derives from that
  // structure; the C function fills the fields in place.
  void SetTimeT(time_t r) { cef_time_from_timet(r, this); }
  time_t GetTimeT() const {
    // Starts at zero because the conversion's outcome isn't checked: if nothing is written, the
    // caller gets 0, which can't be told apart from the epoch itself.
    time_t time = 0;
    cef_time_to_timet(this, &time);
    return time;
  }

  // Seconds since the epoch, with fractions.
  void SetDoubleT(double r) { cef_time_from_doublet(r, this); }
  double GetDoubleT() const {
    // Same fallback as GetTimeT(): 0 comes back if the conversion writes nothing.
    double time = 0;
    cef_time_to_doublet(this, &time);
    return time;
  }

  void Now() { cef_time_now(this); }

  // Milliseconds from this time to |other|.
  long long Delta(const CefTime& other) {
    long long delta = 0;
    // The order of the arguments sets the direction, with this object as the starting point;
    // swapping them would reverse it.
    cef_time_delta(this, &other, &delta);
    return delta;
  }
};

struct CefCookieTraits {
  typedef cef_cookie_t struct_type;

  static inline void init(struct_type*) {}

  // Only the four strings need freeing; the time fields are plain values, as CefTimeTraits shows.
  static inline void clear(struct_type* s) {
    cef_string_clear(&s->name);
    cef_string_clear(&s->value);
    cef_string_clear(&s->domain);
    cef_string_clear(&s->path);
  }

  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    cef_string_set(src->name.str, src->name.length, &target->name, copy);
    cef_string_set(src->value.str, src->value.length, &target->value, copy);
    cef_string_set(src->domain.str, src->domain.length, &target->domain, copy);
    cef_string_set(src->path.str, src->path.length, &target->path, copy);
    target->secure = src->secure;
    target->httponly = src->httponly;
    target->creation = src->creation;
    target->last_access = src->last_access;
    // The flag and the time are copied independently, so expires is carried over even when
    // has_expires is zero. Check the flag before using the time.
    target->has_expires = src->has_expires;
    target->expires = src->expires;
  }
};

typedef CefStructBase<CefCookieTraits> CefCookie;

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
