// What changed between two pictures of a page: the window repaints only that.
#include "libcef/engine/page_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cef_standin::engine::PageFrame;
using cef_standin::engine::PageRect;

// Fills every byte with 0xFF and packs rows without padding, so 40 by 30 takes 4800 bytes. Two
// blanks of one size are identical, which leaves Mark as the only source of a difference.
PageFrame Blank(int width, int height) {
  PageFrame frame;
  frame.width = width;
  frame.height = height;
  frame.bgra.assign(static_cast<size_t>(width) * height * 4, 0xFF);
  return frame;
}

// With a width of 40, pixel (5, 7) is number 285 and its second byte sits at 1141. One changed
// channel has to count as a changed pixel. Nothing checks the range, so callers keep x and y
// inside the frame.
void Mark(PageFrame* frame, int x, int y) {
  frame->bgra[(static_cast<size_t>(y) * frame->width + x) * 4 + 1] = 0x10;  // green only
}

// Right and bottom are exclusive: the single pixel (5, 7) gives 5, 7, 6, 8.
TEST(PageFrameTest, TheChangedAreaHoldsEveryChangedPixelAndNoMore) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int> > changed;
    PageRect expected;
  } cases[] = {
      {"nothing changed", {}, PageRect{}},
      {"one pixel", {{5, 7}}, PageRect{5, 7, 6, 8}},
      {"the corners", {{0, 0}, {39, 29}}, PageRect{0, 0, 40, 30}},
      {"two far apart", {{3, 20}, {30, 4}}, PageRect{3, 4, 31, 21}},
      {"a row's ends", {{0, 10}, {39, 10}}, PageRect{0, 10, 40, 11}},
      {"one column", {{12, 2}, {12, 3}, {12, 28}}, PageRect{12, 2, 13, 29}},
  };
  const PageFrame before = Blank(40, 30);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    PageFrame after = Blank(40, 30);
    for (const auto& pixel : test.changed)
      Mark(&after, pixel.first, pixel.second);
    const PageRect area = PageFrame::ChangedArea(before, after);
    EXPECT_EQ(test.expected.left, area.left);
    EXPECT_EQ(test.expected.top, area.top);
    EXPECT_EQ(test.expected.right, area.right);
    EXPECT_EQ(test.expected.bottom, area.bottom);
    EXPECT_EQ(test.changed.empty(), area.empty());
  }
}

// One extra column shifts every later row in the buffer, so the expected area is the whole of the
// second picture.
TEST(PageFrameTest, AnotherSizeChangesTheWholePicture) {
  const PageRect area = PageFrame::ChangedArea(Blank(40, 30), Blank(41, 30));
  EXPECT_EQ(0, area.left);
  EXPECT_EQ(0, area.top);
  EXPECT_EQ(41, area.right);
  EXPECT_EQ(30, area.bottom);
}

TEST(PageFrameTest, AreasJoinIntoTheRectangleHoldingBoth) {
  const PageRect joined = PageRect{2, 3, 4, 5}.Union(PageRect{10, 1, 11, 4});
  EXPECT_EQ(2, joined.left);
  EXPECT_EQ(1, joined.top);
  EXPECT_EQ(11, joined.right);
  EXPECT_EQ(5, joined.bottom);
  // An empty rectangle must add nothing: counting it as a point at 0, 0 would pull left from 1 to
  // 0.
  const PageRect with_empty = PageRect{}.Union(PageRect{1, 1, 2, 2});
  EXPECT_EQ(1, with_empty.left);
  EXPECT_EQ(2, with_empty.bottom);
}

}  // namespace
