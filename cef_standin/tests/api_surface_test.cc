// The public headers offer no operation the 2623 API lacks where a client could notice.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "include/cef_base.h"

namespace {

// Copies of these are made on purpose only: not passed or returned by value, nor made from a
// handle or a C structure without saying so.
static_assert(!std::is_convertible<const CefWindowInfo&, CefWindowInfo>::value, "implicit copy");
static_assert(!std::is_convertible<const cef_window_info_t&, CefWindowInfo>::value, "implicit from C");
static_assert(std::is_constructible<CefWindowInfo, const CefWindowInfo&>::value, "explicit copy");
static_assert(std::is_copy_assignable<CefWindowInfo>::value, "copy assignment");
static_assert(!std::is_convertible<const CefMainArgs&, CefMainArgs>::value, "implicit copy");
static_assert(!std::is_convertible<HINSTANCE, CefMainArgs>::value, "implicit from a handle");
static_assert(std::is_constructible<CefMainArgs, const CefMainArgs&>::value, "explicit copy");

class Counted : public CefBase {
 public:
  Counted() = default;

 private:
  IMPLEMENT_REFCOUNTING(Counted);
};

TEST(ApiSurfaceTest, MovingACefRefPtrCopiesItAndTheSourceKeepsItsObject) {
  Counted* object = new Counted;
  CefRefPtr<Counted> source(object);
  CefRefPtr<Counted> constructed(std::move(source));
  CefRefPtr<Counted> assigned;
  assigned = std::move(constructed);
  EXPECT_EQ(object, source.get());
  EXPECT_EQ(object, constructed.get());
  EXPECT_EQ(object, assigned.get());

  source = nullptr;  // Assigning a pointer goes through the converting constructor.
  constructed = nullptr;
  EXPECT_TRUE(assigned->HasOneRef());
}

}  // namespace
