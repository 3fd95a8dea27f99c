/*
 * Keeps one atomic count for the process; each Made needs one matching Gone, or Any stays true.
 */
#include "libcef/process/renderer_side_routers.h"

#include <atomic>

namespace cef_standin {

namespace {

std::atomic<int> g_live{0};

}  // namespace

void RendererSideRouters::Made() {
  ++g_live;
}

void RendererSideRouters::Gone() {
  --g_live;
}

bool RendererSideRouters::Any() {
  return g_live.load() > 0;
}

}  // namespace cef_standin
