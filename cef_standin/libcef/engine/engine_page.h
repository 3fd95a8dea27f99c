// A browser's page in the engine: a target of the engine, attached with a
// flat session. The engine fetches and navigates; what the page does comes
// back as PageEvents (page_event.h) through the sink given at creation (on
// the connection's thread): frames (screencast), titles, each main-frame
// document request held for the runtime's decision (Fetch domain), commits,
// failures, the end of each load with the page's history, responses that
// are downloads and the engine's progress in saving them (into the
// runtime's DownloadFolder), authentication challenges, and termination.
//
// A page is attaching (its target is made and attached), then setting up
// (its set-up is sent and answered first), then ready, until it is closed.
// Every method may be called from any thread; commands made before the page
// is ready wait for it, in order.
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

#include "libcef/engine/held_popup.h"
#include "libcef/engine/json.h"
#include "libcef/engine/load_tracker.h"
#include "libcef/engine/page_event.h"
#include "libcef/engine/page_frame.h"
#include "libcef/engine/page_set_up.h"
#include "libcef/engine/picture_stream.h"
#include "libcef/engine/refused_acks.h"

namespace cef_standin {
namespace engine {

class DevToolsConnection;

class EnginePage : public std::enable_shared_from_this<EnginePage> {
 public:
  using Sink = std::function<void(const PageEvent& event)>;
  // Whether a response (status, headers) of a main-frame document is a download.
  using DownloadPolicy = std::function<bool(int status, const HeaderList& headers)>;

  // Asked once for the browser context a new page opens in; calls |ready| with it (empty: the
  // runtime's own) on any thread, now or once the context exists.
  using ContextSource = std::function<void(std::function<void(const std::string& context)> ready)>;

  // Opens a page of |width| x |height| on |background| (ARGB) in the browser context
  // |context| gives (null: the runtime's own); its target is made once the context is there,
  // and nothing waits for it meanwhile. Null when there is no engine.
  static std::shared_ptr<EnginePage> Open(int width,
                                          int height,
                                          unsigned background,
                                          const ContextSource& context,
                                          DownloadPolicy is_download,
                                          Sink sink);
  // The page of a window another page opened: the held target of |popup| is set up as Open()
  // sets up a new one, then resumed; the requests it made while held are then handled as the
  // page's own. Null when there is no engine or the window is gone or taken.
  static std::shared_ptr<EnginePage> Adopt(HeldPopup& popup,
                                           int width,
                                           int height,
                                           unsigned background,
                                           const std::string& browser_context,
                                           DownloadPolicy is_download,
                                           Sink sink);
  ~EnginePage();

  // PopupTargets: this page opened |popup|.
  void OnPopupRequested(std::shared_ptr<HeldPopup> popup);
  // PopupTargets: a window this page asked for runs, or will never be made; the page's
  // window.open has returned.
  void OnWindowDecided();

  void Navigate(const std::string& url);
  void Reload(bool ignore_cache);
  void Stop();
  // |offset| entries back (negative) or forward in the page's history.
  void GoToHistoryOffset(int offset);
  // A held main-frame document request goes on, or is aborted (the page stays).
  void AnswerDocumentRequest(const std::string& request_id, bool allow);
  // A held challenge: credentials, or none (the response shows as it came).
  void AnswerAuth(const std::string& request_id,
                  bool provide,
                  const std::string& username,
                  const std::string& password);
  // Ends the page's renderer as a crash would.
  void Crash();
  void Resize(int width, int height);
  // The newest picture not taken yet and the area changed since the one taken before; null
  // when none waits.
  std::shared_ptr<const PageFrame> TakePicture(PageRect* changed);
  // While paused the engine sends no pictures (a window no one can see); resuming brings one.
  void PausePictures(bool paused);
  // Tells the page the device's position again (DevicePosition).
  void UpdateDevicePosition();
  void Evaluate(const std::string& script);
  // Raises the page's context-menu event at (x, y), or at the focused element when x < 0; the
  // page reports event::ContextMenu unless it cancels the event.
  void RequestContextMenu(int x, int y);
  // Calls |done| (on the connection's thread) with the selected text, empty when none or gone.
  void ReadSelection(std::function<void(const std::string& text)> done);
  // Types |text| where the page's focus is, as a paste does.
  void InsertText(const std::string& text);
  // Input, in the page's coordinates (CSS pixels = window pixels).
  void DispatchMouse(const Json& event);
  void DispatchKey(const Json& event);
  // Stops the engine's download |guid| and drops what it wrote.
  void CancelDownload(const std::string& guid);
  // Ends the page; no event follows.
  void Close();
  // Runs |script| in the script context |context_id| (nothing when it is gone).
  void EvaluateInContext(const std::string& script, int context_id);
  // A step of the drag the page started (Input.dispatchDragEvent: |event| has its type, place and data).
  void DispatchDrag(const Json& event);
  // Calls |known| with the page's target id: now when it is known, else once attached (on the
  // connection's thread). Never when the page closed first.
  void WithTargetId(std::function<void(const std::string& target_id)> known);

  // Answers the dialog the page waits on.
  void AnswerDialog(bool accept, const std::string& prompt_text);
  // Closes the page the way a person closing it would: its before-unload
  // runs first (a dialog may ask); event::UnloadAgreed follows when it went.
  void CloseAfterUnload();
  // Answers the open before-unload dialog with "stay"; event::UnloadRefused follows.
  void RefuseUnload();
  // Lets the request |request_id| of the page at |origin| on: the engine's
  // permission for the origin becomes |allow|, then the page asks the
  // engine for its position (the runtime's fixed one, or a permission error).
  void AnswerLocation(const std::string& request_id, const std::string& origin, bool allow);

 private:
  EnginePage(DevToolsConnection* connection, DownloadPolicy is_download, Sink sink);
  // The page's pictures reach its sink as kFrame notices from now on.
  void StartPictures();

  // Makes the page's target in |browser_context| and attaches it, unless the page closed.
  void Attach(const std::string& browser_context);
  // What a page sends first, and its size; answered before anything else is asked of it.
  void PrepareSetUp(int width, int height, unsigned background);
  void OnWindowOpen(const Json& params);
  void OnAttached(const std::string& target_id, const std::string& session);
  // The set-up not yet sent; false once the page is closed.
  bool TakeSetUp(PageSetUp::Commands* setup);
  // The session commands go to now: empty unless the page is ready. With |mutex_| held.
  std::string ReadySessionLocked() const;
  // The page's domain answered: its set-up goes.
  void OnReady(const std::string& session);
  // A held window: the set-up goes unanswered, the page's domain with it, and the page is set up.
  void SetUpAtOnce(const std::string& session);
  // The set-up is answered: the commands made so far go, in order.
  void OnSetUp(const std::string& session);
  void Command(const std::string& method, Json params);
  void OnEvent(const std::string& method, const Json& params);
  void OnScreencastFrame(const Json& params);
  // Tells the engine a picture of |screencast| arrived; it sends no more while three wait for this.
  void AcknowledgePicture(int screencast);
  // The acknowledgements the writer refused go again, now that it takes messages.
  void ResendRefusedAcks();
  void OnRequestPaused(const Json& params);
  void OnResponsePaused(const std::string& request_id, const Json& params);
  void OnAuthRequired(const Json& params);
  void OnBindingCalled(const Json& params);
  // Keeps the frames' addresses and the runtime world's script contexts, as the engine tells them.
  void OnFrameEvent(const std::string& method, const Json& params);
  void OnContextEvent(const std::string& method, const Json& params);
  // The frame of the runtime world's script context |context_id|, with whether it is the main
  // frame and its address (a blank frame's is its parent's); false for any other context.
  bool FrameOfContext(int context_id, bool* main_frame, std::string* url);
  void OnFrameNavigated(const Json& params);
  void OnLoadingFailed(const Json& params);
  void OnLoadingStopped();
  void OnHistory(const Json& reply, event::LoadStopped stopped);
  bool IsMainFrame(const Json& params, const char* key);
  void OnDialogOpening(const Json& params);
  void OnDownloadEvent(const std::string& method, const Json& params);
  void OnDetached(const std::string& method);
  void Emit(const PageEvent& event);

  DevToolsConnection* const connection_;  // lives as long as the engine, longer than its pages
  const DownloadPolicy is_download_;
  std::shared_ptr<PictureStream> pictures_;  // set before the page is attached
  RefusedAcks refused_acks_;

  enum class State {
    kAttaching,  // the target is made and attached
    kSettingUp,  // attached: the set-up is sent, and answered before anything else goes
    kReady,      // commands go as they are made
    kClosed,     // no command goes and no event comes
  };

  std::mutex mutex_;  // guards everything below
  State state_ = State::kAttaching;
  Sink sink_;  // null once closed
  std::string target_id_;
  std::string main_frame_id_;
  std::string session_;  // once attached
  PageSetUp set_up_;
  std::pair<int, int> size_;
  LoadTracker loads_;  // the main frame's loads, as the connection's thread sees them
  std::string browser_context_;
  bool blank_entry_first_ = false;   // made on about:blank: forgotten once its first page loaded
  bool forget_blank_entry_ = false;  // ... which has committed
  // While the page waits inside window.open, a script sent to it would run nested in that call
  // (a window.open there returns null and opens nothing): scripts wait until it returned.
  int windows_pending_ = 0;
  std::vector<Json> held_scripts_;
  bool unloading_ = false;  // CloseAfterUnload asked: the page's going is its answer
  bool pictures_paused_ = false;
  std::vector<std::function<void(const std::string&)> > target_waiters_;
  // What the engine says about the page's frames and script contexts: the address of each frame,
  // and the frame of each script context of the runtime's world (the only ones with bindings).
  struct FrameInfo {
    std::string parent;  // empty for the main frame
    std::string url;
  };
  std::map<std::string, FrameInfo> frames_;
  std::map<int, std::string> world_contexts_;
  // Location requests waiting for the runtime: the relay's context and the gate's number.
  struct LocationAsk {
    int context_id;
    long long gate_id;
  };
  std::map<long long, LocationAsk> location_asks_;
  long long last_location_ask_ = 0;

  EnginePage(const EnginePage&) = delete;
  EnginePage& operator=(const EnginePage&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PAGE_H_
