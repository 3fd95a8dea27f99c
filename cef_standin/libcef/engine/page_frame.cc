#include "libcef/engine/page_frame.h"

#include <objbase.h>
#include <wincodec.h>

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
  T* object_ = nullptr;
};

}  // namespace

std::shared_ptr<const PageFrame> PageFrame::Decode(const std::string& base64_image) {
  std::string image;
  if (!DecodeBase64(base64_image, &image) || image.empty())
    return nullptr;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> source;
  ComPtr<IWICFormatConverter> converter;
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
