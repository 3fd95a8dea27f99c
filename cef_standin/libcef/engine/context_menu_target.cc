#include "libcef/engine/context_menu_target.h"

#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

// Listens on the window, after the page's own listeners have had the event.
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
    "     subFrame: window !== window.top, frameUrl: location.href,"
    "     link: link ? link.href : '', linkText: link ? link.textContent : '',"
    "     image: image ? (image.currentSrc || image.src) : '', selection: selectionIn(t), editable,"
    "     canUndo: editable && enabled('undo'), canRedo: editable && enabled('redo')}));"
    " });"
    "})();"};

const char kSelectionScript[] =
    "(() => { const t = document.activeElement;"
    " if (t && (t.tagName === 'TEXTAREA' || t.tagName === 'INPUT')) {"
    "   try { return t.value.substring(t.selectionStart, t.selectionEnd); } catch (e) { return ''; } }"
    " return String(window.getSelection()); })()";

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

bool ContextMenuTarget::Parse(const std::string& report, ContextMenuTarget* target) {
  const Json json = Json::parse(report, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object())
    return false;
  target->x = json.value("x", 0);
  target->y = json.value("y", 0);
  target->in_sub_frame = json.value("subFrame", false);
  target->frame_url = json.value("frameUrl", std::string());
  target->link_url = json.value("link", std::string());
  target->link_text = json.value("linkText", std::string());
  target->image_url = json.value("image", std::string());
  target->selection = json.value("selection", std::string());
  target->editable = json.value("editable", false);
  target->can_undo = json.value("canUndo", false);
  target->can_redo = json.value("canRedo", false);
  return true;
}

}  // namespace engine
}  // namespace cef_standin
