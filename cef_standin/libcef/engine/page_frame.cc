/*
 * Decodes a picture sent as base64 into 32-bit pixels through WIC, and works out which part of a
 * frame differs from an earlier one. Decode() makes a frame or returns null, ChangedArea()
 * compares two finished frames, and Union() joins areas so that several changes can be reported as
 * one. The code keeps no state between calls.
 */
#include "libcef/engine/page_frame.h"

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>

#include "libcef/common/base64.h"

namespace cef_standin {
namespace engine {

namespace {

// Releases a COM object at the end of a scope.
template <typename T>
class ComPtr {
 public:
  ~ComPtr() {
    if (object_)
      object_->Release();
  }
  T** out() { return &object_; }
  T* operator->() const { return object_; }
  T* get() const { return object_; }

 private:
  // Stays null until a call fills it through out(), and the destructor allows for that. out()
  // releases nothing, so it is used once per object.
  T* object_ = nullptr;
};

}  // namespace

PageRect PageRect::Union(const PageRect& other) const {
  // An empty side is skipped because its coordinates would still count: {0,0,0,0} joined with
  // {10,10,20,20} would give {0,0,20,20}.
  if (empty())
    return other;
  if (other.empty())
    return *this;
  return PageRect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                  std::max(bottom, other.bottom)};
}

PageRect PageFrame::ChangedArea(const PageFrame& before, const PageFrame& after) {
  if (before.width != after.width || before.height != after.height)
    return after.Whole();
  const size_t row_bytes = static_cast<size_t>(after.width) * 4;
  auto row = [row_bytes](const PageFrame& frame, int y) { return frame.bgra.data() + row_bytes * y; };
  // Starts inside out (left at the width, right at 0), so the first differing row sets every bound
  // and equal frames leave it empty.
  PageRect changed{after.width, after.height, 0, 0};
  for (int y = 0; y < after.height; ++y) {
    const unsigned char* old_row = row(before, y);
    const unsigned char* new_row = row(after, y);
    if (std::memcmp(old_row, new_row, row_bytes) == 0)
      continue;
    int first = 0;
    // Only columns outside the area found so far are compared. If pixels 3 and 6 differ, left is 3
    // and right 7; a later row differing at 5 stops at first = 3 and last = 6, which changes
    // neither.
    while (first < changed.left && std::memcmp(old_row + first * 4, new_row + first * 4, 4) == 0)
      ++first;
    int last = after.width - 1;
    while (last >= changed.right && std::memcmp(old_row + last * 4, new_row + last * 4, 4) == 0)
      --last;
    changed.left = std::min(changed.left, first);
    changed.right = std::max(changed.right, last + 1);
    changed.top = std::min(changed.top, y);
    changed.bottom = y + 1;
  }
  return changed.empty() ? PageRect() : changed;
}

std::shared_ptr<const PageFrame> PageFrame::Decode(const std::string& base64_image) {
  std::string image;
  if (!DecodeBase64(base64_image, &image) || image.empty())
    return nullptr;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> source;
  ComPtr<IWICFormatConverter> converter;
  // The stream reads |image| in place, so |image| is declared before the COM objects and outlives
  // them.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.out()))) ||
      FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(&image[0]), static_cast<DWORD>(image.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
      FAILED(decoder->GetFrame(0, source.out())) || FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(source.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)))
    return nullptr;
  UINT width = 0, height = 0;
  // The limit keeps the sizes below within a UINT: 16384 * 16384 * 4 is 2^30 bytes.
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 16384 || height > 16384)
    return nullptr;
  auto frame = std::make_shared<PageFrame>();
  frame->width = static_cast<int>(width);
  frame->height = static_cast<int>(height);
  frame->bgra.resize(static_cast<size_t>(width) * height * 4);
  if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(frame->bgra.size()), frame->bgra.data())))
    return nullptr;
  return frame;
}

}  // namespace engine
}  // namespace cef_standin
