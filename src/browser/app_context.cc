/*
 * Publishes the context through a global pointer, set on construction and cleared on destruction.
 */
#include "src/browser/app_context.h"

namespace {
AppContext* g_app_context = nullptr;
}  // namespace

AppContext* AppContext::Get() {
  return g_app_context;
}

AppContext::AppContext() {
  g_app_context = this;
}

AppContext::~AppContext() {
  g_app_context = nullptr;
}
