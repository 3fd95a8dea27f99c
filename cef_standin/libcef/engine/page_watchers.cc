#include "libcef/engine/page_watchers.h"

namespace cef_standin {
namespace engine {

// app-region is not inherited, so each element is looked at; a burst of
// changes costs one look, at most every 100 ms, and the last state is what
// is reported. A window a page opened keeps its script context when its
// first document replaces the initial empty one (same origin): scripts for
// new documents do not run again, so each document is watched from its
// DOMContentLoaded, which reaches the window's listeners.
const PageScript PageWatchers::kRegionsWatcher = {
    "cefStandinRegions",
    "(() => { let last = null, timer = 0;"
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

const PageScript PageWatchers::kLocationGate = {
    "cefStandinLocation",
    "(() => { const geo = navigator.geolocation; if (!geo) return;"
    " const get = geo.getCurrentPosition.bind(geo), watch = geo.watchPosition.bind(geo),"
    "       clear = geo.clearWatch.bind(geo);"
    " const waiting = new Map(), watches = new Map(); let next = 1;"
    " Object.defineProperty(window, 'cefStandinLocationGo', {value: (id) => {"
    "   const go = waiting.get(id); waiting.delete(id); if (go) go(); }});"
    " const ask = (go) => { const id = next++; waiting.set(id, go);"
    "   window.cefStandinLocation(JSON.stringify({id: id, url: location.href})); };"
    " geo.getCurrentPosition = function(ok, fail, options) { ask(() => get(ok, fail, options)); };"
    " geo.watchPosition = function(ok, fail, options) { const mine = next++;"
    "   ask(() => { if (watches.has(mine)) watches.set(mine, watch(ok, fail, options)); });"
    "   watches.set(mine, null); return mine; };"
    " geo.clearWatch = function(mine) { const engine = watches.get(mine); watches.delete(mine);"
    "   if (engine !== null && engine !== undefined) clear(engine); };"
    "})();"};

std::string PageWatchers::LocationGo(const std::string& request_id) {
  return "window.cefStandinLocationGo && window.cefStandinLocationGo(" + request_id + ")";
}

}  // namespace engine
}  // namespace cef_standin
