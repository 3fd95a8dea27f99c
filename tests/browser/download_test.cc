// Downloads as a person meets them, from the order list's report link: the Save As dialog
// proposed in Documents, the file's bytes, the shell's notice "下载完成" in the page; a cancel
// that writes nothing; a large file that passes without the program's memory growing.
#include <windows.h>

#include <commdlg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "cef_standin/browser_test_api.h"
#include "tests/support/linux_processes.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;

constexpr int kFileNameBox = 0x47C;   // cmb13 of the classic Save As dialog
constexpr int kMessageText = 0xFFFF;  // the text of a message box
const wchar_t kReportName[] = L"订单报表.xlsx";
constexpr size_t kReportSize = 20000;     // the order list's report link asks for this many bytes
constexpr POINT kReportLink = {700, 30};  // its centre in the browser window

// The bytes the sample service serves for /download/<name>?size=<size>.
std::string ServedBytes(const std::string& name, size_t size) {
  std::string bytes;
  for (size_t block = 0; bytes.size() < size; ++block)
    bytes += test_support::Sha256(name + ":" + std::to_string(size) + ":" + std::to_string(block));
  return bytes.substr(0, size);
}

// What the Save As dialog showed when it opened, and how it was answered.
struct SaveAs {
  bool shown = false;
  std::wstring folder;
  std::wstring name;
};

// Reads the open Save As dialog of `owner`, then saves under `target` or, when it is empty,
// cancels.
SaveAs AnswerSaveAs(HWND owner, const std::wstring& target) {
  SaveAs seen;
  HWND dialog = test_support::WaitForOwnedDialog(owner, kFileNameBox);
  if (!dialog)
    return seen;
  seen.shown = true;
  // The dialog splits the proposed path into the folder it opens in and the file name.
  wchar_t folder[MAX_PATH] = {};
  SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
  seen.folder = folder;
  seen.name = test_support::WindowText(GetDlgItem(dialog, kFileNameBox));
  if (!target.empty())
    SetDlgItemTextW(dialog, kFileNameBox, target.c_str());
  PostMessageW(dialog, WM_COMMAND, target.empty() ? IDCANCEL : IDOK, 0);
  return seen;
}

// Reads and closes the page's alert owned by `owner`; empty when none came.
std::wstring AnswerAlert(HWND owner) {
  HWND alert = test_support::WaitForOwnedDialog(owner, kMessageText);
  if (!alert)
    return std::wstring();
  const std::wstring text = test_support::WindowText(GetDlgItem(alert, kMessageText));
  PostMessageW(alert, WM_COMMAND, IDOK, 0);
  return text;
}

class DownloadTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    root_ = manager().OpenRootWindow(CefRect(), ServiceUrl() + "/account/Login?auto=1");
    ASSERT_TRUE(PumpUntil("the frame's browser", [&] { return root_->GetBrowser() != nullptr; }));
    id_ = root_->GetBrowser()->GetIdentifier();
    ASSERT_TRUE(page::WaitForLoads(id_, 1, 15000));
    page::BrowserInfo info;
    ASSERT_TRUE(page::FindBrowser(id_, &info));
    ASSERT_EQ(info.url, ServiceUrl() + "/orders");
    frame_ = root_->GetWindowHandle();
    browser_ = root_->GetBrowser()->GetHost()->GetWindowHandle();
    RECT client = {};
    GetClientRect(browser_, &client);
    ASSERT_GT(client.right, kReportLink.x + 60) << "the report link is out of sight";
    folder_ = test_support::MakeTempFolder(L"download");
  }
  void TearDown() override {
    CloseEveryFrame();
    root_ = nullptr;
    test_support::RemoveTree(folder_);
    ShellFixture::TearDown();
  }

  // A person's click on the report link (from the hand's thread).
  void ClickReportLink() const {
    SetForegroundWindow(frame_);
    POINT point = kReportLink;
    ClientToScreen(browser_, &point);
    const DWORD kSteps[] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};  // move there, press, release
    for (DWORD flags : kSteps) {
      INPUT input = {};
      input.type = INPUT_MOUSE;
      input.mi.dx = point.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
      input.mi.dy = point.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
      input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
      SendInput(1, &input, sizeof(input));
    }
  }

  // The files the runtime's engine still holds for this process (its download folder).
  static size_t EngineFiles() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"cef_standin_downloads_" + std::to_wstring(GetCurrentProcessId());
    size_t files = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
      return 0;
    do {
      files += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
  }

  CefRefPtr<RootWindowWin> root_;
  int id_ = 0;
  HWND frame_ = nullptr;
  HWND browser_ = nullptr;
  std::wstring folder_;
};

TEST_F(DownloadTest, TheReportLinkSavesThroughSaveAsAndEndsWithTheNotice) {
  const std::wstring target = folder_ + L"\\saved.xlsx";
  SaveAs save_as;
  std::wstring notice;
  std::atomic<bool> done{false};
  std::thread hand([&] {
    ClickReportLink();
    save_as = AnswerSaveAs(frame_, target);
    notice = AnswerAlert(frame_);
    done = true;
  });
  EXPECT_TRUE(PumpUntil(
      "the person's hand to finish with the dialogs", [&] { return done.load(); }, 30000));
  hand.join();
  ASSERT_TRUE(save_as.shown);
  EXPECT_EQ(_wcsicmp(save_as.folder.c_str(), documents_folder().c_str()), 0) << save_as.folder;
  EXPECT_EQ(save_as.name, kReportName);
  EXPECT_EQ(notice, L"下载完成");
  EXPECT_EQ(test_support::ReadFileBytes(target), ServedBytes("订单报表.xlsx", kReportSize));
  EXPECT_EQ(EngineFiles(), 0u);
  // The order list stays.
  page::BrowserInfo info;
  ASSERT_TRUE(page::FindBrowser(id_, &info));
  EXPECT_EQ(info.url, ServiceUrl() + "/orders");
}

// A person's own file under the report's name waits in Documents: the cancel leaves it as it was.
TEST_F(DownloadTest, ACancelledDownloadWritesNothingAndShowsNoNotice) {
  std::ofstream((documents_folder() + L"\\" + kReportName).c_str(), std::ios::binary) << "the person's own report";
  const std::vector<std::wstring> documents_before = test_support::FolderListing(documents_folder());
  ASSERT_EQ(documents_before.size(), 1u);
  SaveAs save_as;
  std::atomic<bool> done{false};
  std::thread hand([&] {
    ClickReportLink();
    save_as = AnswerSaveAs(frame_, std::wstring());
    done = true;
  });
  EXPECT_TRUE(PumpUntil(
      "the person's hand to cancel the Save As dialog", [&] { return done.load(); }, 30000));
  hand.join();
  ASSERT_TRUE(save_as.shown);
  // The dialog's answer is handled in the task that showed it; what the engine wrote goes.
  EXPECT_TRUE(PumpUntil("no dialog left and no file in the engine's folder", [&](test_support::Seen& seen) {
    return FindWindowW(test_support::kDialogClass, nullptr) == nullptr && seen(EngineFiles()) == 0;
  }));
  ASSERT_TRUE(test_support::FlushUiTasks());
  for (const std::string& script : page::ExecutedScripts(id_))
    EXPECT_EQ(script.find("alert"), std::string::npos) << script;
  EXPECT_EQ(test_support::FolderListing(documents_folder()), documents_before) << "the proposed folder is unchanged";
}

// The engine saves the bytes as they arrive; the program only hears of the progress, so its
// memory stays where it was however large the file.
TEST_F(DownloadTest, A200MegabyteDownloadLeavesTheProgramsMemoryFlat) {
  constexpr size_t kSize = 200u * 1024 * 1024;
  constexpr size_t kBlock = 64 * 1024;  // the service repeats one block of this size
  const std::wstring target = folder_ + L"\\big.bin";
  bool answered = false;
  std::wstring notice;
  std::atomic<bool> done{false};
  const double before = test_support::OwnResidentMemoryMb();
  ASSERT_GT(before, 0.0) << "the program's memory cannot be read";
  double highest = before;
  // Sampled all along, also while the dialogs' own loops run on the UI thread.
  std::thread sampler([&] {
    for (; !done; Sleep(20))  // a sampling interval, nothing waits on it
      highest = std::max(highest, test_support::OwnResidentMemoryMb());
  });
  std::thread hand([&] {
    answered = AnswerSaveAs(frame_, target).shown;
    notice = AnswerAlert(frame_);
    done = true;
  });
  root_->GetBrowser()->GetMainFrame()->LoadURL(ServiceUrl() + "/download-bulk/big.bin?size=" + std::to_string(kSize));
  EXPECT_TRUE(PumpUntil(
      "the person's hand to finish with the dialogs", [&] { return done.load(); }, 180000));
  done = true;
  hand.join();
  sampler.join();
  EXPECT_TRUE(answered);
  EXPECT_EQ(notice, L"下载完成");
  EXPECT_LT(highest - before, 40.0) << "from " << before << " MB";
  // The file is whole: every block as the service made it.
  const std::string block = ServedBytes("big.bin", kBlock);
  std::ifstream file(target.c_str(), std::ios::binary);
  std::string read(kBlock, '\0');
  size_t total = 0, wrong = 0;
  while (file.read(&read[0], kBlock) || file.gcount() > 0) {
    const size_t got = static_cast<size_t>(file.gcount());
    wrong += read.compare(0, got, block, 0, got) != 0 ? 1 : 0;
    total += got;
  }
  EXPECT_EQ(total, kSize);
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
