// One painted frame of a page: top-down 32-bit BGRA pixels, decoded from
// the image the engine sends (PNG or JPEG, base64) with WIC. Immutable once
// made, so the decoding thread and the UI thread share it.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_PAGE_FRAME_H_
#define CEF_STANDIN_LIBCEF_ENGINE_PAGE_FRAME_H_
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cef_standin {
namespace engine {

// A rectangle of a frame's pixels, right and bottom excluded.
struct PageRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool empty() const { return right <= left || bottom <= top; }
  PageRect Union(const PageRect& other) const;
};

struct PageFrame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bgra;  // width * height * 4 bytes

  PageRect Whole() const { return PageRect{0, 0, width, height}; }
  // The smallest rectangle holding every pixel that differs; all of |after| when the sizes differ.
  static PageRect ChangedArea(const PageFrame& before, const PageFrame& after);

  // Null when |base64_image| is not a decodable image. The calling thread
  // must have COM initialised.
  static std::shared_ptr<const PageFrame> Decode(const std::string& base64_image);
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_PAGE_FRAME_H_
