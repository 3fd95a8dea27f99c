// What the engine sends, read without throwing: messages whose text was cut
// inside a surrogate pair or holds broken UTF-8 are repaired (U+FFFD) rather
// than refused, and fields of the wrong type, missing or out of range give
// the reader's fallback.
#include <gtest/gtest.h>

#include <string>

#include "libcef/engine/json_read.h"

namespace cef_standin {
namespace engine {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

struct RepairCase {
  const char* name;
  std::string message;
  std::string title;  // "" with |parsed| false: the message is no JSON even repaired
  bool parsed;
};

TEST(JsonReadTest, MessagesWithIllFormedTextArriveRepaired) {
  const RepairCase kCases[] = {
      {"well-formed", R"({"title":"a\u00e9b"})",
       "a\xC3\xA9"
       "b",
       true},
      {"a pair", R"({"title":"\ud83d\ude00"})", "\xF0\x9F\x98\x80", true},
      {"a lone high surrogate at the end", R"({"title":"abc\ud800"})", "abc" + kReplacement, true},
      {"a lone high surrogate before text", R"({"title":"\uD800x"})", kReplacement + "x", true},
      {"a lone low surrogate", R"({"title":"\udc00"})", kReplacement, true},
      {"two highs", R"({"title":"\ud800\ud83d\ude00"})", kReplacement + "\xF0\x9F\x98\x80", true},
      {"reversed pair", R"({"title":"\ude00\ud83d"})", kReplacement + kReplacement, true},
      {"an escaped backslash before u", R"({"title":"\\ud800"})", "\\ud800", true},
      {"broken UTF-8", std::string("{\"title\":\"a\xC3(b\"}"), "a" + kReplacement + "(b", true},
      {"cut-off UTF-8 at the end", std::string("{\"title\":\"\xE4\xB8\"}"), kReplacement, true},
      {"no JSON", R"({"title":)", "", false},
      {"a truncated escape", R"({"title":"\ud8"})", "", false},
  };
  for (const RepairCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Json message = ParseMessage(c.message);
    EXPECT_EQ(c.parsed, !message.is_discarded());
    EXPECT_EQ(c.title, Text(message, "title"));
  }
}

TEST(JsonReadTest, EveryMessageOfALongTextCutAnywhereIsRead) {
  // A page's text of characters outside the basic plane, cut by the engine at every place.
  std::string pairs;
  for (int i = 0; i < 20; ++i)
    pairs += "\\ud83d\\ude00";
  for (size_t cut = 0; cut <= pairs.size(); cut += 6) {
    const Json message = ParseMessage("{\"id\":7,\"result\":{\"value\":\"" + pairs.substr(0, cut) + "\"}}");
    ASSERT_FALSE(message.is_discarded()) << cut;
    EXPECT_EQ(7, Int(message, "id"));
  }
}

struct FieldCase {
  const char* name;
  const char* message;
  std::string text;
  int number;
  long long big;
  bool flag;
};

TEST(JsonReadTest, FieldsOfTheWrongTypeMissingOrOutOfRangeGiveTheFallback) {
  const FieldCase kCases[] = {
      {"as expected", R"({"a":{"s":"x","n":5,"b":true}})", "x", 5, 5, true},
      {"missing", R"({"a":{}})", "fallback", -1, -1, false},
      {"no object on the way", R"({"a":[1,2]})", "fallback", -1, -1, false},
      {"the message is a string", R"("a")", "fallback", -1, -1, false},
      {"wrong types", R"({"a":{"s":1,"n":"5","b":"true"}})", "fallback", -1, -1, false},
      {"null", R"({"a":{"s":null,"n":null,"b":null}})", "fallback", -1, -1, false},
      {"objects", R"({"a":{"s":{},"n":{},"b":{}}})", "fallback", -1, -1, false},
      {"a fraction is cut off", R"({"a":{"n":-7.9}})", "fallback", -7, -7, false},
      {"beyond an int", R"({"a":{"n":4294967296}})", "fallback", -1, 4294967296LL, false},
      {"beyond every integer", R"({"a":{"n":1e300}})", "fallback", -1, -1, false},
      {"beyond a 64-bit integer", R"({"a":{"n":18446744073709551615}})", "fallback", -1, -1, false},
      {"overflowing to infinity", R"({"a":{"n":1e999}})", "fallback", -1, -1, false},
  };
  for (const FieldCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Json message = ParseMessage(c.message);
    EXPECT_EQ(c.text, Text(message, "/a/s", "fallback"));
    EXPECT_EQ(c.number, Int(message, "/a/n", -1));
    EXPECT_EQ(c.big, Integer(message, "/a/n", -1));
    EXPECT_EQ(c.flag, Flag(message, "/a/b", false));
    EXPECT_TRUE(Object(message, "/a/s").is_object());
    EXPECT_TRUE(Array(message, "a/s").is_array());
  }
}

}  // namespace
}  // namespace engine
}  // namespace cef_standin
