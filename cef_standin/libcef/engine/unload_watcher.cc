/*
 * Two scripts that report a document's first before-unload handler. The page side wraps the
 * window's addEventListener and onbeforeunload, and calls the originals so handlers still work; a
 * handler from the markup passes through neither, so it looks at the property again at
 * DOMContentLoaded and load. The flag "told" limits it to one event, which the relay turns into a
 * call of its binding.
 */
#include "libcef/engine/unload_watcher.h"

namespace cef_standin {
namespace engine {

// The window's own addEventListener and onbeforeunload shadow the shared
// ones for the window alone; other targets are left as they are.
const PageScript UnloadWatcher::kPageSide = {
    nullptr,
    "(() => { const dispatch = EventTarget.prototype.dispatchEvent.bind(window), Custom = CustomEvent;"
    " let told = false;"
    " const tell = () => { if (!told) { told = true; dispatch(new Custom('cefstandinunload')); } };"
    " const add = window.addEventListener;"
    " Object.defineProperty(window, 'addEventListener', {configurable: true, writable: true,"
    "   value: function addEventListener(type, ...rest) {"
    "     if (type === 'beforeunload') tell(); return add.call(this, type, ...rest); }});"
    " const property = Object.getOwnPropertyDescriptor(window, 'onbeforeunload') ||"
    "   Object.getOwnPropertyDescriptor(Window.prototype, 'onbeforeunload');"
    " if (property && property.set) Object.defineProperty(window, 'onbeforeunload', {configurable: true,"
    "   enumerable: property.enumerable, get: property.get,"
    "   set: function(handler) { if (handler) tell(); property.set.call(this, handler); }});"
    " const look = () => { if (window.onbeforeunload) tell(); };"
    " add.call(window, 'DOMContentLoaded', look); add.call(window, 'load', look);"
    "})();"};

// The listener removes itself after the first event, so even a repeated event is reported once per
// document; the payload is empty because the call alone is the message.
const PageScript UnloadWatcher::kRelay = {"cefStandinUnload",
                                          "(() => { const report = window.cefStandinUnload;"
                                          " addEventListener('cefstandinunload', () => report(''), {once: true});"
                                          "})();"};

}  // namespace engine
}  // namespace cef_standin
