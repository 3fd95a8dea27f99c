// Reading what the engine (and, through it, a page) sends without ever
// throwing: a field that is missing, of another type or out of range gives
// the fallback, and a message whose text holds lone surrogates (a string the
// engine cut inside a pair) or broken UTF-8 is read with U+FFFD in their
// place instead of being refused whole.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_JSON_READ_H_
#define CEF_STANDIN_LIBCEF_ENGINE_JSON_READ_H_
#pragma once

#include <string>

#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

// The message |text| as JSON, repaired where it is not well-formed Unicode;
// a discarded value (is_discarded()) when it is no JSON even then.
Json ParseMessage(const std::string& text);
// Replaces every \u escape of a lone surrogate in the JSON |text| with \uFFFD
// and every ill-formed UTF-8 sequence with U+FFFD; false when nothing changed.
bool RepairUnicode(std::string* text);

// |path| is a key ("url") or, starting with '/', keys one in another
// ("/result/frameTree/frame/id"). The value found there, or a null value.
const Json& Field(const Json& value, const char* path);

// The string at |path|, else |fallback|.
std::string Text(const Json& value, const char* path, const std::string& fallback = std::string());
// The number at |path| as an int (a fraction is cut off), else |fallback|;
// also when it does not fit.
int Int(const Json& value, const char* path, int fallback = 0);
// The same for numbers beyond an int (byte counts).
long long Integer(const Json& value, const char* path, long long fallback = 0);
// A finite number, else |fallback|.
double Number(const Json& value, const char* path, double fallback = 0);
bool Flag(const Json& value, const char* path, bool fallback = false);
// The object or array at |path|, else an empty one.
const Json& Object(const Json& value, const char* path);
const Json& Array(const Json& value, const char* path);

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_JSON_READ_H_
