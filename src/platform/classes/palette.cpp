// Palettes as shared, unchanging colour tables.
#include "platform/classes/palette.h"

#include <algorithm>

namespace kgui {

HPALETTE CreatePalette(std::span<const TPaletteEntry> entries) {
  return std::make_shared<const TColorTable>(TColorTable{{entries.begin(), entries.end()}});
}

size_t GetPaletteEntries(const HPALETTE& palette, size_t start, size_t count, TPaletteEntry* out) {
  if (!palette || start >= palette->entries.size()) return 0;
  // Clamps the copy to the entries left after start: with five entries, start 3 and count 10, n is
  // 2, so out needs room for n entries.
  const size_t n = std::min(count, palette->entries.size() - start);
  std::copy_n(palette->entries.begin() + std::ptrdiff_t(start), n, out);
  return n;
}

}  // namespace kgui
