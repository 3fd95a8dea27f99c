#include "libcef/engine/query_bridge.h"

namespace cef_standin {
namespace engine {

// The binding is taken off the window before any script of the page runs, so
// only this script can send. Wrong arguments throw, as the renderer's router
// does; a callback that throws does not keep the other answers from their
// callbacks (its exception is rethrown on its own).
const PageScript QueryBridge::kRendererSide = {
    "cefStandinQuery",
    "(() => { const send = window.cefStandinQuery; if (typeof send !== 'function') return;"
    " try { delete window.cefStandinQuery; } catch (e) {}"
    " const pending = new Map(); let next = 0;"
    " const invalid = (text) => { throw new TypeError('Invalid arguments; ' + text); };"
    " const query = function(q) {"
    "   if (arguments.length !== 1 || !q || typeof q !== 'object') invalid('expecting a single object');"
    "   if (typeof q.request !== 'string')"
    "     invalid(\"object member 'request' is required and must have type string\");"
    "   for (const name of ['onSuccess', 'onFailure'])"
    "     if (q[name] !== undefined && typeof q[name] !== 'function')"
    "       invalid(\"object member '\" + name + \"' must have type function\");"
    "   if (q.persistent !== undefined && typeof q.persistent !== 'boolean')"
    "     invalid(\"object member 'persistent' must have type boolean\");"
    "   const id = ++next, persistent = q.persistent === true;"
    "   pending.set(id, {ok: q.onSuccess, failed: q.onFailure, persistent: persistent});"
    "   send(JSON.stringify({query: id, request: q.request.toWellFormed(), persistent: persistent}));"
    "   return id; };"
    " const cancel = function(id) {"
    "   if (arguments.length !== 1 || !Number.isInteger(id)) invalid('expecting a single integer');"
    "   if (!pending.delete(id)) return false;"
    "   send(JSON.stringify({cancel: id})); return true; };"
    " const answer = (answers) => { for (const [id, success, first, second] of answers) {"
    "   const q = pending.get(id); if (!q) continue;"
    "   if (!success || !q.persistent) pending.delete(id);"
    "   try { if (success) { if (q.ok) q.ok(first); } else if (q.failed) q.failed(first, second); }"
    "   catch (e) { setTimeout(() => { throw e; }); } } };"
    " for (const [name, value] of [['cefQuery', query], ['cefQueryCancel', cancel],"
    "                              ['cefStandinQueryAnswer', answer]])"
    "   Object.defineProperty(window, name, {value: value});"
    "})();"};

std::string QueryBridge::AnswerScript(const Json& answers) {
  return "window.cefStandinQueryAnswer && window.cefStandinQueryAnswer(" +
         answers.dump(-1, ' ', false, Json::error_handler_t::replace) + ")";
}

}  // namespace engine
}  // namespace cef_standin
