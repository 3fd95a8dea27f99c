/*
 * Holds the page scripts for context menus and the parser of their report. The watcher script
 * turns a contextmenu event the page did not cancel into a JSON string and hands it to its
 * binding; Parse reads that string into a ContextMenuTarget. ContextMenuRequestScript starts the
 * same path by raising the event itself. The key names in the watcher and in Parse must stay
 * equal.
 */
#include "libcef/engine/context_menu_target.h"

#include "libcef/engine/json.h"
#include "libcef/engine/json_read.h"

namespace cef_standin {
namespace engine {

// Listens on the window, in the runtime's world, after the page's own listeners have had the event.
const PageScript kContextMenuWatcher = {
    "cefStandinContextMenu",
    "(() => {"
    " const textTypes = /^(text|search|url|tel|email|password|number|date|datetime-local|month|week|time)$/;"
    " const isField = (t) => t.tagName === 'TEXTAREA' || (t.tagName === 'INPUT' && textTypes.test(t.type));"
    " const isEditable = (t) => t.isContentEditable || (isField(t) && !t.readOnly && !t.disabled);"
    " const selectionIn = (t) => { if (isField(t)) { try { return t.value.substring(t.selectionStart, "
    "t.selectionEnd); } catch (e) { return ''; } } return String(window.getSelection()); };"
    " const enabled = (c) => { try { return document.queryCommandEnabled(c); } catch (e) { return false; } };"
    " window.addEventListener('contextmenu', (e) => {"
    "   if (e.defaultPrevented) return;"
    "   const t = e.target instanceof Element ? e.target : document.documentElement;"
    "   const link = t.closest('a[href]');"
    "   const image = t.closest('img');"
    "   const editable = isEditable(t);"
    "   window.cefStandinContextMenu(JSON.stringify({x: e.clientX, y: e.clientY,"
    "     link: link ? link.href : '', linkText: link ? link.textContent : '',"
    "     image: image ? (image.currentSrc || image.src) : '', selection: selectionIn(t), editable,"
    "     canUndo: editable && enabled('undo'), canRedo: editable && enabled('redo')}));"
    " });"
    "})();"};

// Inputs without a text selection, such as checkboxes, have null selectionStart and selectionEnd,
// and substring(null, null) gives an empty string.
const char kSelectionScript[] =
    "(() => { const t = document.activeElement;"
    " if (t && (t.tagName === 'TEXTAREA' || t.tagName === 'INPUT')) {"
    "   try { return t.value.substring(t.selectionStart, t.selectionEnd); } catch (e) { return ''; } }"
    " return String(window.getSelection()); })()";

// With a negative x, y is ignored and the focused element's top left corner is used, rounded and
// kept at 0 or above: left -12.4 and top 30.6 give (0, 31). The event bubbles and is cancelable so
// that the page's listeners get it before the watcher on the window and can still suppress the
// menu.
std::string ContextMenuRequestScript(int x, int y) {
  return "((x, y) => { const focused = x < 0;"
         " const t = focused ? (document.activeElement || document.body) :"
         " (document.elementFromPoint(x, y) || document.documentElement);"
         " if (!t) return;"
         " const r = t.getBoundingClientRect();"
         " const px = focused ? Math.max(0, Math.round(r.left)) : x;"
         " const py = focused ? Math.max(0, Math.round(r.top)) : y;"
         " t.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true, composed: true,"
         " clientX: px, clientY: py, button: 2, buttons: 0}));"
         "})(" +
         std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Leaves the target untouched when it returns false. in_sub_frame and frame_url are not set here,
// so the caller has to fill them.
bool ContextMenuTarget::Parse(const std::string& report, ContextMenuTarget* target) {
  // With exceptions off, malformed text gives a discarded value, which fails the is_object() test
  // below.
  const Json json = Json::parse(report, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object())
    return false;
  target->x = Int(json, "x");
  target->y = Int(json, "y");
  target->link_url = Text(json, "link");
  target->link_text = Text(json, "linkText");
  target->image_url = Text(json, "image");
  target->selection = Text(json, "selection");
  target->editable = Flag(json, "editable");
  target->can_undo = Flag(json, "canUndo");
  target->can_redo = Flag(json, "canRedo");
  return true;
}

}  // namespace engine
}  // namespace cef_standin
