// What one accumulation of a region's pixels reads (the image, the sampling, the geometry,
// the box, mask and region tests) and the bin sums it fills.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/curved_plate.h"
#include "analysis/geometry.h"
#include "analysis/integration_area.h"

namespace kestrin {

struct ImageStore;

enum class RegionTest { None, Band, Sector };

// What a pixel's samples are binned by: Flat, Fine (nine sub-positions) and Curved give
// 2theta bins of begin + i step, split between two bins; Distance gives the tilt-corrected
// distance, bin i at i pixels, split; RoundedDistance the untilted distance, each pixel
// wholly into its nearest bin.
enum class Sampling { Flat, Fine, Curved, Distance, RoundedDistance };

// Everything one accumulation reads, copied out of the shared state once per run.
struct AngleScan {
  const ImageStore* image = nullptr;
  Sampling sampling = Sampling::Flat;
  DetectorGeometry geometry;
  CurvedPlate curved;
  double begin = 0, step = 1;
  int32_t x1 = 0, x2 = -1, y1 = 0, y2 = -1;  // inclusive box
  const uint8_t* mask = nullptr;    // non-null: leave out pixels whose mask byte is not 0
  std::shared_ptr<const std::vector<uint8_t>> mask_storage;  // keeps a merged mask alive
  const uint8_t* levels = nullptr;  // non-null: leave out pixels of display level 0
  RegionTest region = RegionTest::None;
  BandTest band;
  SectorTest sector;
};

// Bin sums: weight and weighted intensity per bin, bins 0..size-1.
struct AngleSums {
  std::vector<double> weight, sum;
  explicit AngleSums(int32_t bins = 0) : weight(size_t(bins), 0.0), sum(size_t(bins), 0.0) {}
  int32_t bins() const { return int32_t(weight.size()); }
};

}  // namespace kestrin
