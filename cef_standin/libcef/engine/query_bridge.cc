#include "libcef/engine/query_bridge.h"

namespace cef_standin {
namespace engine {

// In the page's world. Queries go to the relay as window events (what the page's own scripts
// could send that way is no more than they can ask through cefQuery). Wrong arguments throw, as
// the renderer's router does; a callback that throws does not keep the other answers from their
// callbacks (its exception is rethrown on its own).
const PageScript QueryBridge::kRendererSide = {
    nullptr,
    "(() => { const dispatch = EventTarget.prototype.dispatchEvent.bind(window), Custom = CustomEvent;"
    " const send = (text) => dispatch(new Custom('cefstandinquery', {detail: text}));"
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
    " const answer = (answers) => { if (!Array.isArray(answers)) return;"
    "  for (const [id, success, first, second] of answers) {"
    "   const q = pending.get(id); if (!q) continue;"
    "   if (!success || !q.persistent) pending.delete(id);"
    "   try { if (success) { if (q.ok) q.ok(first); } else if (q.failed) q.failed(first, second); }"
    "   catch (e) { setTimeout(() => { throw e; }); } } };"
    " addEventListener('cefstandinqueryanswer', (e) => answer(e.detail));"
    " for (const [name, value] of [['cefQuery', query], ['cefQueryCancel', cancel]])"
    "   Object.defineProperty(window, name, {value: value});"
    "})();"};

// In the runtime's world: passes the page's queries to the runtime, and the runtime's answers
// (run in this script context) back to the page's world.
const PageScript QueryBridge::kRelay = {
    "cefStandinQuery",
    "(() => { const send = window.cefStandinQuery;"
    " addEventListener('cefstandinquery', (e) => { if (typeof e.detail === 'string') send(e.detail); });"
    " window.cefStandinQueryAnswer = (answers) =>"
    "   dispatchEvent(new CustomEvent('cefstandinqueryanswer', {detail: answers}));"
    "})();"};

std::string QueryBridge::AnswerScript(const Json& answers) {
  return "window.cefStandinQueryAnswer && window.cefStandinQueryAnswer(" +
         answers.dump(-1, ' ', false, Json::error_handler_t::replace) + ")";
}

}  // namespace engine
}  // namespace cef_standin
