// A browser's page in the engine: a target of the engine, attached with a
// flat session. Its frames (screencast), title changes, termination and the
// documents it asks for come back as PageEvents through the sink given at
// creation (on the connection's thread). The runtime serves the page's
// documents itself (Fetch domain): a document the runtime loaded is handed
// to the engine as is, and a navigation the page starts on its own (a link,
// a form) is held back and reported, so the runtime loads it its way.
//
// Every method may be called from any thread; commands made before the
// session exists wait for it, in order.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PAGE_H_
#define CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PAGE_H_
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "libcef/engine/json.h"
#include "libcef/engine/page_frame.h"

namespace cef_standin {
namespace engine {

class DevToolsConnection;

struct PageEvent {
  enum class Kind {
    kFrame,               // |frame| painted
    kTitle,               // the document's title became |text|
    kTerminated,          // the page (or the whole engine) is gone
    kDocumentRequested,   // the page navigates to |url| (|method|, |body|)
    kExternalNavigation,  // the page asked for |url|, of a scheme the engine cannot show
    kDialog,              // the page of |url| opened a dialog of type |method| ("alert", "confirm", "prompt",
                          // "beforeunload") with |text| (|body|: the prompt's default); it waits for AnswerDialog
    kUnloadAgreed,        // after CloseAfterUnload the page agreed to go, and went
    kMainFrameNavigated,  // the main frame has a new document
    kRegions,             // the page's draggable regions, |text|: JSON [[x, y, width, height, draggable], ...]
    kLocationRequested,   // the page at |url| asks for its position; |text|: the request's id, for AnswerLocation
  };
  Kind kind;
  std::shared_ptr<const PageFrame> frame;
  std::string text;
  std::string url;
  std::string method;
  std::string body;
};

// A document the runtime loaded, for the engine to show.
struct ServedDocument {
  int status = 200;
  std::vector<std::pair<std::string, std::string> > headers;
  std::string body;
};

class EnginePage : public std::enable_shared_from_this<EnginePage> {
 public:
  using Sink = std::function<void(const PageEvent& event)>;

  // Opens a page of |width| x |height| on |background| (ARGB). Null when
  // there is no engine.
  static std::shared_ptr<EnginePage> Open(int width, int height, unsigned background, Sink sink);
  ~EnginePage();

  // Shows |document| as the page at |url| (the engine asks for it, and is
  // answered with it).
  void Show(const std::string& url, const ServedDocument& document);
  // Shows |url| as the engine itself loads it (about:blank, data: URLs).
  void Navigate(const std::string& url);
  void Reload(bool ignore_cache);
  void Resize(int width, int height);
  void Evaluate(const std::string& script);
  // Input, in the page's coordinates (CSS pixels = window pixels).
  void DispatchMouse(const Json& event);
  void DispatchKey(const Json& event);
  // Ends the page; no event follows.
  void Close();

  // Answers the dialog the page waits on.
  void AnswerDialog(bool accept, const std::string& prompt_text);
  // Closes the page the way a person closing it would: its before-unload
  // runs first (a dialog may ask); kUnloadAgreed follows when it went.
  void CloseAfterUnload();
  // Lets the request |request_id| of the page at |origin| on: the engine's
  // permission for the origin becomes |allow|, then the page asks the
  // engine for its position (the runtime's fixed one, or a permission error).
  void AnswerLocation(const std::string& request_id, const std::string& origin, bool allow);

 private:
  EnginePage(DevToolsConnection* connection, Sink sink);

  void Attach(const std::string& browser_context, int width, int height, unsigned background);
  void OnAttached(const std::string& target_id, const std::string& session);
  // The page's domain answered: its set-up goes.
  void OnReady(const std::string& session);
  // The set-up is answered: the commands made so far go, in order.
  void OnSetUp(const std::string& session);
  void Command(const std::string& method, Json params);
  void OnEvent(const std::string& method, const Json& params);
  void OnScreencastFrame(const Json& params);
  void OnRequestPaused(const Json& params);
  void OnBindingCalled(const Json& params);
  void OnDialogOpening(const Json& params);
  void OnDetached(const std::string& method);
  void Emit(const PageEvent& event);

  DevToolsConnection* const connection_;  // lives as long as the engine, longer than its pages

  std::mutex mutex_;  // guards everything below
  Sink sink_;         // null once closed
  std::string target_id_;
  std::string attached_session_;
  std::string session_;                                 // once ready; commands wait until then
  std::vector<std::pair<std::string, Json> > setup_;    // sent once attached
  std::vector<std::pair<std::string, Json> > waiting_;  // commands made before the set-up is done
  std::map<std::string, ServedDocument> documents_;     // by URL without fragment
  std::pair<int, int> size_;
  std::string browser_context_;
  bool closed_ = false;
  bool unloading_ = false;  // CloseAfterUnload asked: the page's going is its answer

  EnginePage(const EnginePage&) = delete;
  EnginePage& operator=(const EnginePage&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PAGE_H_
