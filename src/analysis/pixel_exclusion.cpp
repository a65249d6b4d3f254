// The excluded pixels of an image: the mask in use and the non-finite map, merged when both are.
#include "analysis/pixel_exclusion.h"

#include "image/formats/image_data.h"
#include "model/state.h"

namespace kestrin {

ExcludedPixels excluded_pixels(const ImageData& image) {
  const SharedState& st = state();
  const size_t pixels = size_t(image.ImageWidth) * size_t(image.ImageHeight);
  const uint8_t* mask = st.OmitGreen && st.image_mask.bytes.size() == pixels ? st.image_mask.bytes.data() : nullptr;
  if (image.non_finite.empty() || image.non_finite.size() != pixels) return {mask, nullptr};
  if (!mask) return {image.non_finite.data(), nullptr};
  auto merged = std::make_shared<std::vector<uint8_t>>(pixels);
  const uint8_t* marks = image.non_finite.data();
  uint8_t* out = merged->data();
  for (size_t i = 0; i < pixels; ++i) out[i] = uint8_t(mask[i] != 0 || marks[i] != 0);
  return {out, std::move(merged)};
}

}  // namespace kestrin
