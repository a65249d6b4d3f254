// The pixels of the current image that integrations and searches leave out: the mask's
// while OmitGreen is on, and the pixels whose file value was no finite number.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrin {

struct ImageData;

// One byte per pixel, nonzero where a pixel is left out; `bytes` is null when none is. When
// both kinds are present the map is a merged copy that `owned` keeps alive, so a holder of
// the value may use `bytes` for as long as it keeps the value.
struct ExcludedPixels {
  const uint8_t* bytes = nullptr;
  std::shared_ptr<const std::vector<uint8_t>> owned;
};
ExcludedPixels excluded_pixels(const ImageData& image);

}  // namespace kestrin
