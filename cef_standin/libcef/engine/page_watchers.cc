#include "libcef/engine/page_watchers.h"

namespace cef_standin {
namespace engine {

// Only the main frame's regions count. app-region is not inherited, so each element is looked at; a burst of
// changes costs one look, at most every 100 ms, and the last state is what
// is reported. A window a page opened keeps its script context when its
// first document replaces the initial empty one (same origin): scripts for
// new documents do not run again, so each document is watched from its
// DOMContentLoaded, which reaches the window's listeners.
const PageScript PageWatchers::kRegionsWatcher = {
    "cefStandinRegions",
    "(() => { if (window !== window.top) return; let last = null, timer = 0;"
    " const report = () => { timer = 0; const regions = [];"
    "   for (const el of document.querySelectorAll('*')) {"
    "     const kind = getComputedStyle(el).appRegion;"
    "     if (kind !== 'drag' && kind !== 'no-drag') continue;"
    "     const box = el.getBoundingClientRect();"
    "     regions.push([Math.round(box.left), Math.round(box.top), Math.round(box.width), Math.round(box.height),"
    "                   kind === 'drag' ? 1 : 0]); }"
    "   const text = JSON.stringify(regions);"
    "   if (text !== last) { last = text; window.cefStandinRegions(text); } };"
    " const soon = () => { if (!timer) timer = setTimeout(report, 100); };"
    " let watched = null;"
    " const watch = () => { if (watched === document) return; watched = document;"
    "   new MutationObserver(soon).observe(document, {subtree: true, childList: true, attributes: true,"
    "                                                 characterData: true});"
    "   new ResizeObserver(soon).observe(document.documentElement);"
    "   report(); };"
    " addEventListener('resize', soon); addEventListener('scroll', soon, true);"
    " addEventListener('transitionend', soon, true); addEventListener('animationend', soon, true);"
    " addEventListener('DOMContentLoaded', watch); if (document.readyState !== 'loading') watch();"
    "})();"};

// The page's world: geolocation calls wait here for the runtime's decision. The gate asks the
// isolated world through a window event; the runtime's answer comes back the same way.
const PageScript PageWatchers::kLocationGate = {
    nullptr,
    "(() => { const geo = navigator.geolocation; if (!geo) return;"
    " const get = geo.getCurrentPosition.bind(geo), watch = geo.watchPosition.bind(geo),"
    "       clear = geo.clearWatch.bind(geo);"
    " const dispatch = EventTarget.prototype.dispatchEvent.bind(window), Custom = CustomEvent;"
    " const waiting = new Map(), watches = new Map(); let next = 1;"
    " addEventListener('cefstandinlocationgo', (e) => {"
    "   const go = waiting.get(e.detail); waiting.delete(e.detail); if (go) go(); });"
    " const ask = (go) => { const id = next++; waiting.set(id, go);"
    "   dispatch(new Custom('cefstandinlocation', {detail: id})); };"
    " geo.getCurrentPosition = function(ok, fail, options) { ask(() => get(ok, fail, options)); };"
    " geo.watchPosition = function(ok, fail, options) { const mine = next++;"
    "   ask(() => { if (watches.has(mine)) watches.set(mine, watch(ok, fail, options)); });"
    "   watches.set(mine, null); return mine; };"
    " geo.clearWatch = function(mine) { const engine = watches.get(mine); watches.delete(mine);"
    "   if (engine !== null && engine !== undefined) clear(engine); };"
    "})();"};

// The runtime's world: passes the gate's requests on, and lets a decided one go.
const PageScript PageWatchers::kLocationRelay = {
    "cefStandinLocation",
    "(() => { const send = window.cefStandinLocation;"
    " addEventListener('cefstandinlocation', (e) => {"
    "   if (Number.isSafeInteger(e.detail) && e.detail > 0) send(String(e.detail)); });"
    " window.cefStandinLocationGo = (id) =>"
    "   dispatchEvent(new CustomEvent('cefstandinlocationgo', {detail: id}));"
    "})();"};

std::string PageWatchers::LocationGo(long long request_id) {
  return "window.cefStandinLocationGo && window.cefStandinLocationGo(" + std::to_string(request_id) + ")";
}

}  // namespace engine
}  // namespace cef_standin
