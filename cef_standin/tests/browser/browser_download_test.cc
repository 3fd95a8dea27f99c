// Downloads the engine saves: attachments and download links, the
// handler's say, the Save As dialog, progress, names from the server made
// safe, and files that are whole or not there at all (also in the runtime's
// own folder the engine writes into).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "cef_standin/browser_test_api.h"
#include "support/browser_host_frame.h"
#include "support/browser_owned_dialog.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"
#include "support/temp_folder.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;
using test_support::TempFolder;

// Drives real downloads from a local test server through a browser and checks what the client was
// told against what is on disk. Each test routes a reply, sets the recording client's answer
// (continue or not, target path, dialog) before navigating, then pumps messages until the client
// reports completion or cancellation. Only after that are the target folder and the runtime's own
// folder inspected. Bodies are a repeating alphabet that depends on the size alone, so a test can
// rebuild the expected bytes by asking for the same size again.
Reply Attachment(const std::string& disposition, size_t size) {
  Reply reply;
  reply.headers.emplace_back("Content-Type", "application/octet-stream");
  if (!disposition.empty())
    reply.headers.emplace_back("Content-Disposition", disposition);
  for (size_t i = 0; i < size; ++i)
    reply.body.push_back(static_cast<char>('a' + i % 26));
  return reply;
}

// What is left in the folder the engine saves this process's downloads into.
std::vector<std::wstring> RuntimeFolderFiles() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, temp);
  // GetTempPathW ends its result with a backslash, so the folder name is appended directly. The
  // process id in the name keeps other processes' downloads out of the result.
  return TempFolder::FileNames(std::wstring(temp) + L"cef_standin_downloads_" + std::to_wstring(GetCurrentProcessId()));
}

// Returns the name from the last OnBeforeDownload event, or an empty string when the client was
// never asked.
std::string SuggestedName(CefRefPtr<RecordingClient> client) {
  std::string suggested;
  for (const Event& event : client->Events()) {
    if (event.name == "OnBeforeDownload")
      suggested = event.detail;
  }
  return suggested;
}

class BrowserDownloadTest : public BrowserTestFixture {
 protected:
  void SetUp() override {
    BrowserTestFixture::SetUp();
    server().Route("/report", Attachment("attachment; filename*=UTF-8''%E6%8A%A5%E8%A1%A8.bin", 700 * 1024));
    server().Route("/page", Reply::Html("<title>page</title>"));
  }

  // Loads /page, then navigates to |path| and waits for that navigation.
  CefRefPtr<CefBrowser> DownloadFrom(HostFrame& frame, CefRefPtr<RecordingClient> client, const std::string& path) {
    CefRefPtr<CefBrowser> browser = CreateLoadedBrowser(frame, client, server().Url("/page"));
    if (!browser)
      return nullptr;
    EXPECT_TRUE(api::Navigate(browser->GetIdentifier(), server().Url(path)));
    // The count covers the browser's whole life: /page is load 1 and the navigation to the path is
    // load 2. A navigation that turns into a download must therefore also end as a load, or this
    // times out. EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 2, 10000));
    return browser;
  }
};

TEST_F(BrowserDownloadTest, AnAttachmentIsSavedWholeWithProgress) {
  TempFolder folder;
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  client->continue_download = true;
  client->download_path = folder.Child(L"saved.bin");
  CefRefPtr<CefBrowser> browser = DownloadFrom(frame, client, "/report");
  ASSERT_TRUE(PumpUntil("the download complete", [&client] { return client->download_complete; }));

  // These bytes are the UTF-8 form of the percent-encoded filename* in the /report route, so the
  // name must arrive decoded and not be taken from the URL.
  EXPECT_EQ("\xE6\x8A\xA5\xE8\xA1\xA8.bin", SuggestedName(client));
  EXPECT_EQ(server().Requests().back().path, "/report");
  EXPECT_EQ(Attachment("", 700 * 1024).body, TempFolder::ReadFile(folder.Child(L"saved.bin")));
  // The exact listing also proves that no partial or temporary file is left beside the saved one.
  EXPECT_EQ((std::vector<std::wstring>{L"saved.bin"}), TempFolder::FileNames(folder.path()));
  EXPECT_TRUE(RuntimeFolderFiles().empty());
  // Under way (as far as the engine has got), then complete.
  ASSERT_GE(client->download_percent.size(), 2u);
  // Neighbouring reports may be equal, since progress can be announced without the percentage
  // moving, but it must not go back.
  for (size_t i = 1; i < client->download_percent.size(); ++i)
    EXPECT_LE(client->download_percent[i - 1], client->download_percent[i]);
  EXPECT_EQ(100, client->download_percent.back());
  EXPECT_EQ(folder.Child(L"saved.bin"), client->download_full_path);
  // The page the download came from stays.
  api::BrowserInfo info;
  ASSERT_TRUE(api::FindBrowser(browser->GetIdentifier(), &info));
  EXPECT_EQ(server().Url("/page"), info.url);
}

TEST_F(BrowserDownloadTest, ATypeThePageCannotShowIsADownloadToo) {
  // The empty disposition leaves that header out, so application/octet-stream alone has to make
  // this a download.
  server().Route("/blob", Attachment("", 10));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  DownloadFrom(frame, client, "/blob");
  EXPECT_EQ(1, client->Count("OnBeforeDownload"));
  // Never continued: dropped, and what the engine saved goes too.
  EXPECT_TRUE(
      PumpUntil("no file left in the runtime's folder", [](Seen& seen) { return seen(RuntimeFolderFiles()).empty(); }));
  // Callbacks still queued are run first; otherwise the zero count below could pass merely because
  // an update had not arrived yet.
  DrainRuntimeTasks();
  EXPECT_EQ(0, client->Count("OnDownloadUpdated"));
}

TEST_F(BrowserDownloadTest, ATransferThatBreaksOffLeavesNoFile) {
  Reply cut = Attachment("attachment; filename=cut.bin", 300 * 1024);
  // The server stops after 100 KB of a 300 KB body, so the download begins normally and fails
  // midway. Cancellation is the expected report, never completion.
  cut.cut_after = 100 * 1024;
  server().Route("/cut", cut);
  TempFolder folder;
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  client->continue_download = true;
  client->download_path = folder.Child(L"cut.bin");
  DownloadFrom(frame, client, "/cut");
  ASSERT_TRUE(PumpUntil(
      "the download cancelled", [&client] { return client->download_canceled; }, 30000));
  EXPECT_FALSE(client->download_complete);
  EXPECT_TRUE(TempFolder::FileNames(folder.path()).empty());
  EXPECT_TRUE(
      PumpUntil("no file left in the runtime's folder", [](Seen& seen) { return seen(RuntimeFolderFiles()).empty(); }));
}

TEST_F(BrowserDownloadTest, NamesFromTheServerAreMadeSafe) {
  struct Case {
    std::string name;  // as the server sends it, percent-encoded UTF-8 in filename*
    std::string suggested;
  };
  // Path separators become underscores and the leading dots go, so "..\..\x.exe" turns into
  // "_.._x.exe". Windows device names get an underscore in front, with or without an extension.
  // The long name is cut to 124 letters plus ".txt", 128 characters in all, keeping the extension.
  // Invisible direction controls, which could make "exe" display elsewhere in the name, each
  // become an underscore.
  const Case cases[] = {
      {"..%5C..%5Cx.exe", "_.._x.exe"},
      {"..%2F..%2Fx.exe", "_.._x.exe"},
      {"CON", "_CON"},
      {"nul.txt", "_nul.txt"},
      {std::string(1000, 'a') + ".txt", std::string(124, 'a') + ".txt"},
      {"report%E2%80%AEfdp.exe", "report_fdp.exe"},
      {"%E2%80%AB%E2%81%A6x.exe", "__x.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suggested);
    // The route is replaced for each case, and a new client starts with no events, so the count of
    // one and the suggested name belong to this case alone.
    server().Route("/named", Attachment("attachment; filename*=UTF-8''" + c.name, 10));
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    DownloadFrom(frame, client, "/named");
    EXPECT_TRUE(PumpUntil("OnBeforeDownload calls == 1",
                          [&client](Seen& seen) { return seen(client->Count("OnBeforeDownload")) == 1; }));
    EXPECT_EQ(c.suggested, SuggestedName(client));
    CloseAllBrowsers();
  }
}

TEST_F(BrowserDownloadTest, ALinkWithTheDownloadAttributeIsSavedUnderItsName) {
  Reply text;
  text.headers.emplace_back("Content-Type", "text/plain");
  text.body = "shown as text when opened, saved when linked for download";
  server().Route("/notes.txt", text);
  // The link is pinned to the top left corner at 200 by 100 pixels, so a click at (50, 50) hits it
  // without asking the page for its layout.
  server().Route("/links", Reply::Html("<a download=\"\xE5\x90\x8D\xE5\x8D\x95.txt\" href=\"/notes.txt\" "
                                       "style=\"position:absolute;left:0;top:0;width:200px;height:100px\">x</a>"));
  TempFolder folder;
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  client->continue_download = true;
  client->download_path = folder.Child(L"notes.txt");
  // The second load here is the /links page itself; the download starts only with the click below.
  CefRefPtr<CefBrowser> browser = DownloadFrom(frame, client, "/links");
  HWND window = browser->GetHost()->GetWindowHandle();
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  ASSERT_TRUE(PumpUntil("the download complete", [&client] { return client->download_complete; }));
  // The reply has no Content-Disposition, so this name can only come from the link's download
  // attribute, not from "notes.txt" in the URL.
  EXPECT_EQ("\xE5\x90\x8D\xE5\x8D\x95.txt", SuggestedName(client));
  EXPECT_EQ(text.body, TempFolder::ReadFile(folder.Child(L"notes.txt")));
  // The page stays, and no load is left open.
  api::BrowserInfo info;
  ASSERT_TRUE(api::FindBrowser(browser->GetIdentifier(), &info));
  EXPECT_EQ(server().Url("/links"), info.url);
  EXPECT_TRUE(PumpUntil("the page's load to end", [&browser] { return !browser->IsLoading(); }));
}

TEST_F(BrowserDownloadTest, AFailedWriteLeavesNothingUnderTheFinalName) {
  TempFolder folder;
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  client->continue_download = true;
  // The parent folder is never created, so the file cannot be put in place although the transfer
  // itself succeeds.
  client->download_path = folder.Child(L"missing-folder\\saved.bin");
  DownloadFrom(frame, client, "/report");
  ASSERT_TRUE(PumpUntil("the download cancelled", [&client] { return client->download_canceled; }));
  EXPECT_TRUE(TempFolder::FileNames(folder.path()).empty());
}

// The file-name box of an open Save As dialog, once it shows the proposed
// name (the dialog has initialised itself then).
HWND WaitForFileNameBox(HWND* dialog) {
  HWND box = nullptr;
  // Runs on the answering thread. Reading the text length sends a message to the dialog's thread,
  // so that thread must be pumping. The dialog handle is meaningful to the caller only when a box
  // is returned.
  const bool shown = WaitFor(
      "the Save As dialog shown",
      [&] {
        *dialog = FindWindowW(kDialogClass, nullptr);
        box = *dialog ? GetDlgItem(*dialog, 0x47C) : nullptr;
        return box && GetWindowTextLengthW(box) > 0;
      },
      15000);
  return shown ? box : nullptr;
}

// Answers the Save As dialog from another thread: a file name and OK, or
// Cancel.
void AnswerSaveDialog(const std::wstring& file_name, bool accept) {
  HWND dialog = nullptr;
  HWND name_box = WaitForFileNameBox(&dialog);
  if (!name_box)
    return;
  // The text is sent, so it is in the box before OK is queued; the button command is posted, so
  // this thread does not wait for the dialog to close.
  if (accept)
    SendMessageW(name_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file_name.c_str()));
  PostMessageW(dialog, WM_COMMAND, accept ? IDOK : IDCANCEL, 0);
}

TEST_F(BrowserDownloadTest, TheSaveAsDialogChoosesOrCancels) {
  struct Case {
    const char* name;
    bool accept;
  };
  const Case cases[] = {{"accepted", true}, {"cancelled", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    client->continue_download = true;
    client->download_dialog = true;
    client->download_path = folder.Child(L"proposed.bin");
    // Started before the navigation, because the dialog can hold up the test's thread once it
    // opens and someone else has to answer it. The path is copied into the thread.
    std::thread answer(AnswerSaveDialog, folder.Child(L"chosen.bin"), c.accept);
    DownloadFrom(frame, client, "/report");
    // EXPECT and not ASSERT: returning early would destroy a thread that has not been joined,
    // which ends the whole process.
    EXPECT_TRUE(PumpUntil(
        "the download complete or cancelled",
        [&client] { return client->download_complete || client->download_canceled; }, 20000));
    answer.join();
    EXPECT_EQ(c.accept, client->download_complete);
    // "proposed.bin" is expected in neither case: accepting saves under the name typed into the
    // dialog, and cancelling leaves the folder empty.
    const std::vector<std::wstring> expected =
        c.accept ? std::vector<std::wstring>{L"chosen.bin"} : std::vector<std::wstring>{};
    EXPECT_EQ(expected, TempFolder::FileNames(folder.path()));
  }
}

}  // namespace
}  // namespace browser_tests
