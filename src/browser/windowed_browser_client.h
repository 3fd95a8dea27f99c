#ifndef MORNIX_SRC_BROWSER_WINDOWED_BROWSER_CLIENT_H_
#define MORNIX_SRC_BROWSER_WINDOWED_BROWSER_CLIENT_H_

#include <atomic>

#include "src/browser/browser_client.h"

// The client of a browser that draws into its own child window: the counted object.
class WindowedBrowserClient : public BrowserClient {
 public:
  WindowedBrowserClient(BrowserClientOwner* owner, const std::string& start_url);

  void AddRef() const override;
  bool Release() const override;
  bool HasOneRef() const override;

 private:
  mutable std::atomic<int32_t> ref_count_;
};

#endif  // MORNIX_SRC_BROWSER_WINDOWED_BROWSER_CLIENT_H_
