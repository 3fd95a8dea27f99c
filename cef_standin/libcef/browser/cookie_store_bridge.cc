/*
 * Maps the public cookie manager objects to the net::CookieStore behind them. A manager with a
 * folder is opened by path, while one without a folder gets a memory store from a mutex-guarded
 * map, so repeated lookups share the same cookies.
 */
#include "libcef/browser/cookie_store_bridge.h"

#include <map>
#include <mutex>

#include "libcef/cookie_manager_impl.h"

namespace cef_standin {

std::shared_ptr<net::CookieStore> CookieStoreBridge::ForContext(CefRefPtr<CefRequestContext> context) {
  if (!context)
    return nullptr;
  CefRefPtr<CefCookieManager> manager;
  CefRefPtr<CefRequestContextHandler> handler = context->GetHandler();
  if (handler)
    manager = handler->GetCookieManager();
  if (!manager)
    manager = context->GetDefaultCookieManager(nullptr);
  return ForManager(manager);
}

std::shared_ptr<net::CookieStore> CookieStoreBridge::ForManager(CefRefPtr<CefCookieManager> manager) {
  // The cast gives null both for a null manager and for a CefCookieManager that is some other
  // implementation; neither has a store to reach.
  CookieManagerImpl* impl = dynamic_cast<CookieManagerImpl*>(manager.get());
  if (!impl)
    return nullptr;
  scoped_refptr<CookieStore> store = impl->store();
  const std::wstring path = store->path();
  if (path.empty())
    return ForMemoryStore(store.get());
  return net::CookieStore::Open(path, store->persist_session_cookies());
}

namespace {

std::mutex& MemoryStoresMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<const CookieStore*, std::shared_ptr<net::CookieStore> >& MemoryStores() {
  static auto* stores = new std::map<const CookieStore*, std::shared_ptr<net::CookieStore> >();
  return *stores;
}

}  // namespace

// One memory store per in-memory manager store, kept until CefShutdown.
std::shared_ptr<net::CookieStore> CookieStoreBridge::ForMemoryStore(const CookieStore* store) {
  std::lock_guard<std::mutex> lock(MemoryStoresMutex());
  // Indexing inserts a null entry on first use, which is filled below while the lock is still
  // held, so two threads cannot create two stores for one key.
  std::shared_ptr<net::CookieStore>& memory = MemoryStores()[store];
  if (!memory)
    memory = net::CookieStore::CreateInMemory();
  return memory;
}

// Drops only the map's references: a memory store that someone else still shares lives on until
// released there.
void CookieStoreBridge::ForgetMemoryStores() {
  std::lock_guard<std::mutex> lock(MemoryStoresMutex());
  MemoryStores().clear();
}

}  // namespace cef_standin
