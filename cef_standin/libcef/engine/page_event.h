// What a page in the engine reports to its browser: one small type per
// kind, so that every field means one thing. Made on the connection's
// thread, handled on the UI thread (std::visit).
#ifndef CEF_STANDIN_LIBCEF_ENGINE_PAGE_EVENT_H_
#define CEF_STANDIN_LIBCEF_ENGINE_PAGE_EVENT_H_
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "libcef/engine/held_popup.h"

namespace cef_standin {
namespace engine {

using HeaderList = std::vector<std::pair<std::string, std::string> >;

namespace event {

// A newer picture waits: EnginePage::TakePicture().
struct NewPicture {};
// The main frame's document has the title |title|.
struct Title {
  std::string title;
};
// The page (or the whole engine) is gone.
struct Terminated {};
// The page asked for |url|, of a scheme the engine cannot show.
struct ExternalNavigation {
  std::string url;
};
// The main frame asks for a document; held until EnginePage::AnswerDocumentRequest(request_id).
struct DocumentRequested {
  std::string request_id;
  std::string url;
  std::string method;
  HeaderList headers;
  bool redirect = false;
};
// The main frame shows |url|: a new document with its HTTP |status|, or a move within the same one.
struct Committed {
  std::string url;
  int status = 0;
  bool same_document = false;
};
// The main frame's document failed with |error| ("net::ERR_..."), or was stopped (|cancelled|).
struct LoadFailed {
  std::string error;
  bool cancelled = false;
};
// The main frame stopped loading; |text| is its visible text, and the history where it stands.
struct LoadStopped {
  std::string text;
  bool can_go_back = false;
  bool can_go_forward = false;
};
// The response to |url| is a download, not a page; the engine saves it (DownloadBegan follows).
struct DownloadResponse {
  std::string url;
  HeaderList headers;
};
// |url| asks for credentials; held until EnginePage::AnswerAuth(request_id).
struct AuthRequired {
  std::string request_id;
  std::string url;
  std::string host;
  int port = 0;
  std::string realm;
  std::string scheme;  // as the engine names it
};
// The page at |url| opened a dialog; it waits for EnginePage::AnswerDialog.
struct Dialog {
  std::string url;
  std::string type;  // "alert", "confirm", "prompt", "beforeunload"
  std::string message;
  std::string default_prompt;
};
// After CloseAfterUnload the page agreed to go, and went.
struct UnloadAgreed {};
// After RefuseUnload the engine's close has ended: a new one may ask.
struct UnloadRefused {};
// The main frame has a new document.
struct MainFrameNavigated {};
// The main frame's document has a before-unload handler.
struct UnloadHandler {};
// The main frame's draggable regions, JSON [[x, y, width, height, draggable], ...].
struct Regions {
  std::string payload;
};
// The frame at |url| asks for its position; |request_id| is for EnginePage::AnswerLocation.
struct LocationRequested {
  std::string request_id;
  std::string url;
};
// The page wants its context menu: |target| says what is under the pointer, in the frame at
// |frame_url|.
struct ContextMenu {
  std::string target;
  std::string frame_url;
  bool in_sub_frame = false;
};
// The page opened a window, held in the engine until decided.
struct Popup {
  std::shared_ptr<HeldPopup> popup;
};
// The page closed itself (window.close()); its before-unload had agreed.
struct ClosedByPage {};
// The engine saves |url| as the download |guid|, suggesting |suggested_name|.
struct DownloadBegan {
  std::string guid;
  std::string url;
  std::string suggested_name;
};
// The download |guid| has |received| of |total| bytes (negative: unknown); |state| is
// "inProgress", "completed" (the file is whole) or "canceled" (also failed).
struct DownloadProgress {
  std::string guid;
  std::string state;
  long long received = 0;
  long long total = -1;
};
// The page's router sent |payload| (QueryBridge's) from script context |context_id|.
struct Query {
  std::string payload;
  int context_id = 0;
};
// Script context |context_id| is gone (-1: every context of the page).
struct ContextReleased {
  int context_id = 0;
};
// A drag started in the page and waits; |drag_data| is the engine's DragData (JSON).
struct DragIntercepted {
  std::string drag_data;
};

}  // namespace event

using PageEvent = std::variant<event::NewPicture,
                               event::Title,
                               event::Terminated,
                               event::ExternalNavigation,
                               event::DocumentRequested,
                               event::Committed,
                               event::LoadFailed,
                               event::LoadStopped,
                               event::DownloadResponse,
                               event::AuthRequired,
                               event::Dialog,
                               event::UnloadAgreed,
                               event::UnloadRefused,
                               event::MainFrameNavigated,
                               event::UnloadHandler,
                               event::Regions,
                               event::LocationRequested,
                               event::ContextMenu,
                               event::Popup,
                               event::ClosedByPage,
                               event::DownloadBegan,
                               event::DownloadProgress,
                               event::Query,
                               event::ContextReleased,
                               event::DragIntercepted>;

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_PAGE_EVENT_H_
