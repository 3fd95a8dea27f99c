/*
 * Turns a line of text into one action on a browser and a text reply. Run splits the line into
 * words, picks the action by the first word and checks the number of words, then calls the browser
 * directly or hands over to Popup, Message or State. The bool tells whether the command was
 * carried out, and the reply holds the result or the reason for refusal.
 */
#include "libcef/testing/page_commands.h"

#include <sstream>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/testing/browser_info.h"
#include "libcef/testing/test_popups.h"

namespace cef_standin {

namespace {

// The whole text must be one number that fits an int: "12" passes, while "12px" fails because
// reading stops before the end. An empty text fails too.
bool ParseInt(const std::string& text, int* value) {
  std::istringstream in(text);
  return static_cast<bool>(in >> *value) && in.eof();
}

}  // namespace

std::vector<std::string> PageCommands::Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word)
    words.push_back(word);
  return words;
}

// Leading spaces are skipped first, so they are not taken for the gap after the verb: " title Big
// news" starts at 1, has its gap at 6 and gives "Big  news". A command of one word gives an empty
// string.
std::string PageCommands::Rest(const std::string& command) {
  const size_t start = command.find_first_not_of(' ');
  const size_t space = command.find(' ', start == std::string::npos ? 0 : start);
  return space == std::string::npos ? std::string() : command.substr(space + 1);
}

bool PageCommands::Run(CefRefPtr<BrowserHostImpl> browser, const std::string& command, std::string* reply) {
  const std::vector<std::string> words = Words(command);
  // A blank command gets an empty verb, which matches no branch and ends as unknown.
  const std::string verb = words.empty() ? std::string() : words[0];
  *reply = "ok";
  // A known verb with the wrong number of words also falls through to the unknown command reply.
  if (verb == "navigate" && words.size() == 2) {
    browser->Navigate(ToUtf16(words[1]), BrowserHostImpl::LoadKind::kNormal);
  } else if (verb == "reload" && words.size() == 1) {
    browser->Reload();
  } else if (verb == "reload-nocache" && words.size() == 1) {
    browser->ReloadIgnoreCache();
  } else if (verb == "popup" || verb == "failing-popup") {
    // The number of words is left to Popup, which answers a wrong form with its usage text.
    return Popup(browser, words, reply);
  } else if (verb == "close" && words.size() == 1) {
    browser->RequestClose(BrowserHostImpl::CloseSource::kPage);
  } else if (verb == "title") {
    // Uses the raw text because joining the words again would lose repeated spaces. A bare "title"
    // sets an empty title.
    browser->SetPageTitle(ToUtf16(Rest(command)));
  } else if (verb == "message" && words.size() >= 2) {
    return Message(browser, words, reply);
  } else if (verb == "state" && words.size() == 1) {
    *reply = State(browser);
  } else {
    *reply = "unknown command: " + command;
    return false;
  }
  return true;
}

// popup <url> [x y width height]
// failing-popup <url> [x y width height]: allowed by the client, then never made.
bool PageCommands::Popup(CefRefPtr<BrowserHostImpl> browser,
                         const std::vector<std::string>& words,
                         std::string* reply) {
  PopupAsk request;
  int numbers[4] = {};
  // The rectangle counts only as a whole: "popup u 10 20 300 x" fails at the last number and,
  // having six words, is refused below instead of opening without a rectangle.
  const bool has_rect = words.size() == 6 && ParseInt(words[2], &numbers[0]) && ParseInt(words[3], &numbers[1]) &&
                        ParseInt(words[4], &numbers[2]) && ParseInt(words[5], &numbers[3]);
  if (words.size() != 2 && !has_rect) {
    *reply = "usage: " + words[0] + " <url> [x y width height]";
    return false;
  }
  request.url = words[1];
  if (has_rect) {
    request.features.x = numbers[0];
    request.features.y = numbers[1];
    request.features.width = numbers[2];
    request.features.height = numbers[3];
    // These flags mark the four values as given; without a rectangle they are left untouched.
    request.features.xSet = request.features.ySet = request.features.widthSet = request.features.heightSet = 1;
  }
  // Both verbs share the parsing above and differ only in this last argument.
  if (!TestPopups::Open(browser, request, words[0] == "failing-popup")) {
    *reply = "no IO thread";
    return false;
  }
  return true;
}

// message <name> [argument...]
bool PageCommands::Message(CefRefPtr<BrowserHostImpl> browser,
                           const std::vector<std::string>& words,
                           std::string* reply) {
  // Words 0 and 1 are the verb and the message name. The arguments are passed on as strings, even
  // those that look like numbers, and none can contain a blank since the line was split at blanks.
  std::vector<std::wstring> arguments;
  for (size_t i = 2; i < words.size(); ++i)
    arguments.push_back(ToUtf16(words[i]));
  *reply = browser->DeliverProcessMessage(ToUtf16(words[1]), arguments) ? "handled" : "unhandled";
  // An unhandled message is still a command carried out; only the reply tells the difference.
  return true;
}

std::string PageCommands::State(CefRefPtr<BrowserHostImpl> browser) {
  const browser_test::BrowserInfo info = BrowserInfoOf(browser);
  std::ostringstream out;
  // Flags print as 0 or 1, since the stream is not set to write them as words.
  out << "id=" << info.id << "\nurl=" << info.url << "\ntitle=" << info.title << "\nloading=" << info.is_loading
      << "\nloads=" << info.loads_finished << "\npopup=" << info.is_popup << "\nopener=" << info.opener_id
      << "\nclosing=" << info.closing;
  return out.str();
}

}  // namespace cef_standin
