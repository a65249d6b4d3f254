// The colour table that stands in for the system's logical palette (HPALETTE): entries of
// red, green and blue that graphics hand to each other by handle. A table never changes once
// made, so whoever holds a handle keeps the colours it was given; a graphic whose colours
// change makes a new table. A null handle is no palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kgui {

struct TPaletteEntry {
  uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
  bool operator==(const TPaletteEntry&) const = default;
};

struct TColorTable {
  std::vector<TPaletteEntry> entries;
};

using HPALETTE = std::shared_ptr<const TColorTable>;

// A palette holding the entries.
HPALETTE CreatePalette(std::span<const TPaletteEntry> entries);
// Copies up to `count` entries from index `start` on into `out`; the number copied (0 for a
// null palette or a start past its end).
size_t GetPaletteEntries(const HPALETTE& palette, size_t start, size_t count, TPaletteEntry* out);

}  // namespace kgui
