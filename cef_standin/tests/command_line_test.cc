// CefCommandLine parsing (Windows quoting rules) and writing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "include/cef_command_line.h"

namespace {

// A command line and what parsing should make of it; switch names are listed without dashes and in
// lower case.
struct ParseCase {
  const wchar_t* text;
  std::wstring program;
  std::map<std::wstring, std::wstring> switches;
  std::vector<std::wstring> arguments;
};

// Copies the switches into plain wide strings, so that whole maps can be compared and printed by
// the test framework.
std::map<std::wstring, std::wstring> SwitchesOf(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::SwitchMap switches;
  command_line->GetSwitches(switches);
  std::map<std::wstring, std::wstring> result;
  for (auto& item : switches)
    result[item.first.ToWString()] = item.second.ToWString();
  return result;
}

std::vector<std::wstring> ArgumentsOf(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::ArgumentList arguments;
  command_line->GetArguments(arguments);
  std::vector<std::wstring> result;
  for (auto& argument : arguments)
    result.push_back(argument.ToWString());
  return result;
}

TEST(CommandLineTest, ParsesWithWindowsQuotingRules) {
  // Backslashes matter only before a quote. Three and a quote, as after the a in the fourth row,
  // give one backslash and a literal quote; the two before the quote that ends c give one
  // backslash, and that quote closes the argument. A bare "--" ends the switches, so
  // "--not-a-switch" is an argument. "-" and "--=x" have no switch name and are arguments too. The
  // value starts after the first "=", keeping "Value=2" whole, and a repeated switch keeps its
  // last value.
  const ParseCase cases[] = {
      {L"prog.exe --type=renderer --no-sandbox", L"prog.exe", {{L"type", L"renderer"}, {L"no-sandbox", L""}}, {}},
      {L"\"C:\\Program Files\\app.exe\" -Single a \"b c\"",
       L"C:\\Program Files\\app.exe",
       {{L"single", L""}},
       {L"a", L"b c"}},
      {L"prog --name=\"va lue\" -- --not-a-switch x", L"prog", {{L"name", L"va lue"}}, {L"--not-a-switch", L"x"}},
      {L"prog a\\\\\\\"b \"c\\\\\" d", L"prog", {}, {L"a\\\"b", L"c\\", L"d"}},
      {L"prog --KEY=Value=2", L"prog", {{L"key", L"Value=2"}}, {}},
      {L"prog - --=x \"\"", L"prog", {}, {L"-", L"--=x", L""}},
      {L"prog --lang=zh-CN --lang=en", L"prog", {{L"lang", L"en"}}, {}},
      {L"   ", L"", {}, {}},
      {L"", L"", {}, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << CefString(c.text).ToString() << "\"");
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
    ASSERT_TRUE(command_line);
    command_line->InitFromString(c.text);
    EXPECT_EQ(c.program, command_line->GetProgram().ToWString());
    EXPECT_EQ(c.switches, SwitchesOf(command_line));
    EXPECT_EQ(c.arguments, ArgumentsOf(command_line));
    // Looks each switch up by name as well, since the map compared above comes from a different
    // call.
    for (auto& item : c.switches) {
      EXPECT_TRUE(command_line->HasSwitch(item.first));
      EXPECT_EQ(item.second, command_line->GetSwitchValue(item.first).ToWString());
    }
  }
}

// Writes values that are hard to quote, then reads them back once from the string and once from
// argv; both must give the same switches and arguments.
TEST(CommandLineTest, StringAndArgvRoundTripAwkwardValues) {
  CefRefPtr<CefCommandLine> original = CefCommandLine::CreateCommandLine();
  original->SetProgram(L"C:\\Program Files\\client.exe");
  original->AppendSwitch("no-proxy-server");
  // The name is given with its dashes here and without them elsewhere. The value has spaces and
  // ends in a backslash, which would escape the closing quote if the writer did not double it.
  original->AppendSwitchWithValue("--user-data-dir", "C:\\dir with space\\");
  original->AppendSwitchWithValue("quote", "say \"hi\"");
  original->AppendSwitchWithValue("locale", "\xE4\xB8\xAD\xE6\x96\x87");
  original->AppendArgument("plain");
  // An empty argument survives only if it is written as a pair of quotes.
  original->AppendArgument("");
  // Added as an argument, so it has to come back as one and not among the switches.
  original->AppendArgument("--looks-like-a-switch");
  original->AppendArgument("trailing\\");
  original->AppendArgument("tab\there");

  CefRefPtr<CefCommandLine> parsed = CefCommandLine::CreateCommandLine();
  parsed->InitFromString(original->GetCommandLineString());
  EXPECT_EQ(original->GetProgram(), parsed->GetProgram());
  EXPECT_EQ(SwitchesOf(original), SwitchesOf(parsed));
  EXPECT_EQ(ArgumentsOf(original), ArgumentsOf(parsed));
  // Writing the parsed line again must give the same text, so the written form is stable.
  EXPECT_EQ(original->GetCommandLineString(), parsed->GetCommandLineString());

  std::vector<CefString> argv;
  original->GetArgv(argv);
  std::vector<std::string> utf8;
  for (auto& arg : argv)
    utf8.push_back(arg.ToString());
  // The pointers are taken in a second loop, once utf8 is complete: growing the vector moves its
  // strings and could leave earlier c_str() pointers dangling.
  std::vector<const char*> pointers;
  for (auto& arg : utf8)
    pointers.push_back(arg.c_str());
  CefRefPtr<CefCommandLine> from_argv = CefCommandLine::CreateCommandLine();
  from_argv->InitFromArgv(static_cast<int>(pointers.size()), pointers.data());
  EXPECT_EQ(SwitchesOf(original), SwitchesOf(from_argv));
  EXPECT_EQ(ArgumentsOf(original), ArgumentsOf(from_argv));
}

TEST(CommandLineTest, GlobalCommandLineIsReadOnlyAndItsCopyIsNot) {
  CefRefPtr<CefCommandLine> global = CefCommandLine::GetGlobalCommandLine();
  ASSERT_TRUE(global);
  EXPECT_TRUE(global->IsReadOnly());
  // Kept to show that the refused change leaves the whole text as it was, not just the one switch.
  CefString before = global->GetCommandLineString();
  global->AppendSwitch("added-to-read-only");
  EXPECT_FALSE(global->HasSwitch("added-to-read-only"));
  EXPECT_EQ(before, global->GetCommandLineString());

  CefRefPtr<CefCommandLine> copy = global->Copy();
  EXPECT_FALSE(copy->IsReadOnly());
  // The same call that had no effect on the global object must work on its copy.
  copy->AppendSwitch("added-to-copy");
  EXPECT_TRUE(copy->HasSwitch("added-to-copy"));
}

}  // namespace
