// TKsDIB storage, copy on write, palette entries, scan lines, conversions, and the BMP and
// clipboard streams.
#include "image/display/ksdib.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <utility>

#include "base/byte_reader.h"
#include "base/runtime_errors.h"
#include "base/text_file.h"
#include "image/display/dib_halftone.h"

namespace kestrin {

namespace {

// Pixel blocks of this size or more are refused as corrupt rather than allocated (so a row
// stride always fits an Int32).
constexpr uint64_t kMaxBitsBytes = uint64_t(1) << 31;
// Rows that a header places this far beyond the end of its file mean a corrupt header
// rather than a cut file.
constexpr uint64_t kMaxMissingBytes = uint64_t(64) << 20;

// The depths a bitmap can be created at or a core header may declare; 16 and 32 bits are accepted
// only by the info header reader, which expands them to 24.
bool valid_bit_count(int32_t b) { return b == 1 || b == 4 || b == 8 || b == 24; }

}  // namespace

// Makes zero-filled rows of stride × |height| bytes where UseFMO says, so UseFMO must be set
// before the call. The size test runs in 64 bits: at 24 bits, width 65536 gives a stride of
// 196608, and 10923 rows reach 2,147,549,184 bytes, which is refused.
void TKsInternalDIB::CreateDIB(int32_t width, int32_t height, int32_t color_count, int32_t bit_count) {
  const int32_t rows = height < 0 ? -height : height;
  if (width <= 0 || height == 0 || color_count < 0 || color_count > 256 || !valid_bit_count(bit_count) ||
      uint64_t(row_bytes(bit_count, width)) * uint64_t(rows) >= kMaxBitsBytes)
    throw EKsDIBInvalidDIBPara("TKsInternalDIB.CreateDIB: Invalid Parameters");
  // The block is made before the header is touched, so a failed allocation leaves the header and
  // colour table as they were.
  bits = DibBits(size_t(row_bytes(bit_count, width)) * size_t(rows), UseFMO);
  header = BitmapInfoHeader{};
  header.biWidth = width;
  // The sign is kept (negative means top-down storage), while Height below holds the plain row
  // count.
  header.biHeight = height;
  header.biBitCount = uint16_t(bit_count);
  // biClrUsed takes color_count, but every colour entry is reset to black below.
  header.biClrUsed = uint32_t(color_count);
  colors.fill(RGBQuad{});
  Width = width;
  Height = rows;
  // Raised so the owner's next UpdatePaletteModified reports the new all-black table.
  palette_modified = true;
}

TKsDIB::TKsDIB() : dib_(std::make_shared<TKsInternalDIB>()) {
  // Set before CreateDIB, which allocates where UseFMO says.
  dib_->UseFMO = DefaultUseFMO;
  dib_->CreateDIB(1, 1, 256, 8);
}

// Copies share the storage: the shared count rises above 1, and each writer calls UniqueDIB before
// changing pixels, colours or header. Handlers and the modified flags keep their defaults.
TKsDIB::TKsDIB(const TKsDIB& other)
    : TKsGraphic(),
      dib_(other.dib_),
      conversion_mode_(other.conversion_mode_),
      mono_color_(other.mono_color_),
      palette_mode_(other.palette_mode_) {}

// A null source resets to a fresh 1×1 8-bit bitmap; any other source is shared, not copied.
void TKsDIB::Assign(const TKsDIB* source) {
  if (source == this) return;
  if (!source) {
    replace_storage(1, 1, 256, 8);
  } else {
    dib_ = source->dib_;
    mono_color_ = source->mono_color_;
    conversion_mode_ = source->conversion_mode_;
    palette_mode_ = source->palette_mode_;
    // The shared storage may hold another palette, so the flag is raised directly.
    palette_modified_ = true;
  }
  // Changed rather than ChangedStorage: after sharing, the count is at least 2 and
  // UpdatePaletteModified would throw EKsDIBAssertion.
  Changed();
}

// fill writes the new storage before it is published, so if CreateDIB or fill throws, dib_ and the
// picture are unchanged.
void TKsDIB::AssignNew(int32_t width, int32_t height, int32_t bit_count, const std::function<void(DibInfo&)>& fill) {
  auto fresh = std::make_shared<TKsInternalDIB>();
  fresh->UseFMO = dib_->UseFMO;
  // Colour count 0: biClrUsed stays 0 unless fill sets it.
  fresh->CreateDIB(width, height, 0, bit_count);
  fill(*fresh);
  dib_ = std::move(fresh);
  // The fresh storage is held only by dib_ now, which UpdatePaletteModified requires.
  ChangedStorage();
}

void TKsDIB::Changed() {
  modified_ = true;
  if (OnChange) OnChange(*this);
}

void TKsDIB::ChangedStorage() {
  // Runs first so handlers called by Changed already see palette_modified_; it needs storage used
  // by this bitmap alone.
  UpdatePaletteModified();
  Changed();
}

void TKsDIB::UpdatePalette() {
  // The cached handle belongs to the storage, so it is dropped only when no other bitmap shares
  // it; Palette() rebuilds it from the colour table on demand.
  if (dib_.use_count() != 1) throw EKsDIBAssertion("TKsInternalDIB.UpdatePalette: RefCount Must be 1");
  dib_->palette.reset();
  dib_->palette_modified = true;
}

void TKsDIB::UpdatePaletteModified() {
  if (dib_.use_count() != 1) throw EKsDIBAssertion("TKsDIB.UpdatePaletteModified RefCount Must be 1");
  // Moves the storage's flag to the bitmap once: the storage flag is cleared, so a second call
  // does nothing until the storage is marked again.
  if (!dib_->palette_modified) return;
  dib_->palette_modified = false;
  palette_modified_ = true;
}

void TKsDIB::take_block(DibInfo&& block) {
  auto fresh = std::make_shared<TKsInternalDIB>();
  // The converter's header, colours and pixels are moved in; UseFMO is set after the move, so the
  // current bitmap's choice overrides the block's own.
  static_cast<DibInfo&>(*fresh) = std::move(block);
  fresh->UseFMO = dib_->UseFMO;
  fresh->Width = fresh->width();
  fresh->Height = fresh->rows();
  // Raised so the following ChangedStorage reports the palette as modified.
  fresh->palette_modified = true;
  dib_ = std::move(fresh);
}

void TKsDIB::progress(TProgressStage stage, int percent) {
  if (OnProgress) OnProgress(*this, stage, percent, progress_text_);
}

void TKsDIB::SetPixelFormat(KsPixelFormat format) {
  const KsPixelFormat from = PixelFormat();
  // Same format: no conversion and no Changed.
  if (from == format) return;
  // Only reducing conversions report progress; step stays empty for the others.
  const bool reporting = is_reducing(from, format);
  ProgressStep step;
  if (reporting) {
    // step is called once per unit of work; percent is count × 100 / total, so the 8th call of 16
    // reports 50.
    progress_total_ = depth_of(format) == 4 ? 16 : 256;
    progress_count_ = 0;
    progress_text_ = std::string("PixelFormat ") + pixel_format_name(from) + " -> " + pixel_format_name(format);
    progress(psStarting, 0);
    step = [this] { progress(psRunning, ++progress_count_ * 100 / progress_total_); };
  }
  // The storage is replaced only after the conversion returns, so a throwing conversion leaves the
  // picture as it was and sends no psEnding.
  take_block(convert_pixel_format(*dib_, format, conversion_mode_, mono_color_, step));
  ChangedStorage();
  if (reporting) progress(psEnding, 100);
}

void TKsDIB::ConvertToHalfTone() {
  // The result goes through take_block, so it keeps the current UseFMO; the old storage lives on
  // only while another bitmap shares it.
  take_block(kestrin::ConvertToHalfTone(*dib_));
  ChangedStorage();
}

void TKsDIB::ConvertToHalfToneBW() {
  take_block(kestrin::ConvertToHalfToneBW(*dib_));
  ChangedStorage();
}

// New blank storage: old pixels and colours are not carried over, so SetWidth, SetHeight and
// SetBitCount clear the picture.
void TKsDIB::replace_storage(int32_t width, int32_t height, int32_t colors, int32_t bits) {
  auto fresh = std::make_shared<TKsInternalDIB>();
  fresh->UseFMO = dib_->UseFMO;
  fresh->CreateDIB(width, height, colors, bits);
  dib_ = std::move(fresh);
}

void TKsDIB::SetWidth(int32_t w) {
  if (w < 1) throw EKsDIBInvalidDIBPara("TKsDIB.SetWidth: Invalid Width");
  // Compared with the cached width; only a different width allocates anew.
  if (w == dib_->Width) return;
  // The signed biHeight is passed, so the row order is kept.
  replace_storage(w, dib_->header.biHeight, int32_t(dib_->header.biClrUsed), dib_->header.biBitCount);
  ChangedStorage();
}

void TKsDIB::SetHeight(int32_t h) {
  if (h == 0) throw EKsDIBInvalidDIBPara("TKsDIB.SetHeight: Invalid Height");
  // Compared with the signed biHeight, so changing -5 to 5 counts as a change: rows become
  // bottom-up and the pixels are cleared.
  if (h == dib_->header.biHeight) return;
  replace_storage(dib_->Width, h, int32_t(dib_->header.biClrUsed), dib_->header.biBitCount);
  ChangedStorage();
}

void TKsDIB::SetBitCount(int32_t bits) {
  if (!valid_bit_count(bits)) throw EKsDIBInvalidDIBPara("TKsDIB.SetBitCount: Invalid BitCount");
  // Runs even when the depth is unchanged; the palette size becomes the full count of the depth (0
  // for 24 bits).
  replace_storage(dib_->Width, dib_->header.biHeight, color_count_of(bits), bits);
  ChangedStorage();
}

void TKsDIB::SetPaletteSize(int32_t n) {
  // A 24-bit bitmap may have no colour table (0..256); an indexed one needs 1..256 entries.
  if (dib_->header.biBitCount == 24) {
    if (n < 0 || n > 256) throw EKsDIBPaletteIndexRange("TKsDIB.SetPaletteSize: Palette Index is Out of Range 1");
  } else if (n < 1 || n > 256) {
    throw EKsDIBPaletteIndexRange("TKsDIB.SetPaletteSize: Palette Index is Out of Range 2");
  }
  if (uint32_t(n) == dib_->header.biClrUsed) return;
  UniqueDIB();
  // Written only after UniqueDIB, so bitmaps sharing the old storage keep their size; entries past
  // the old size keep whatever the table held.
  dib_->header.biClrUsed = uint32_t(n);
  dib_->header.biClrImportant = 0;
  UpdatePalette();
  ChangedStorage();
}

TColor TKsDIB::Color(int index) const {
  // Any of the 256 entries can be read, including those past biClrUsed.
  if (index < 0 || index > 255) throw EKsDIBPaletteIndexRange("TKsDIB.GetColors: Palette Index is Out of Range");
  const RGBQuad& q = dib_->colors[size_t(index)];
  return rgb_to_color(q.red, q.green, q.blue);
}

void TKsDIB::SetColor(int index, TColor c) {
  if (index < 0 || index > 255) throw EKsDIBPaletteIndexRange("TKsDIB.GetColors: Palette Index is Out of Range");
  // UniqueDIB before the write and UpdatePalette after it, so the handle Palette() rebuilds holds
  // the new colour. An entry at or past biClrUsed is stored, but SaveToBytes writes only the first
  // biClrUsed.
  UniqueDIB();
  const TColor rgb = ColorToRGB(c);
  dib_->colors[size_t(index)] = RGBQuad{color_blue(rgb), color_green(rgb), color_red(rgb), 0};
  UpdatePalette();
  ChangedStorage();
}

namespace {

// A palette of colour-table entries; running out of memory for it is reported as `failure`.
template <typename Quads>
kgui::HPALETTE palette_of(const Quads& quads, size_t count, const char* failure) {
  // Only std::bad_alloc becomes EOutOfResources; other errors pass through unchanged.
  try {
    std::vector<kgui::TPaletteEntry> entries(count);
    for (size_t i = 0; i < count; ++i) entries[i] = {quads[i].red, quads[i].green, quads[i].blue, 0};
    return kgui::CreatePalette(entries);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(failure);
  }
}

}  // namespace

kgui::HPALETTE TKsDIB::Palette() const {
  // Modes 1 and 2 return palettes made once per process, both on the first call in either mode,
  // shared by every bitmap; the colour table is not used.
  if (palette_mode_ == 1 || palette_mode_ == 2) {
    static const kgui::HPALETTE color = palette_of(halftone_palette(), 215, "TKsDIB.GetPalette: Cannot Make Palette(1)");
    static const kgui::HPALETTE bw = palette_of(halftone_bw_palette(), 2, "TKsDIB.GetPalette: Cannot Make Palette(1)");
    return palette_mode_ == 1 ? color : bw;
  }
  // Otherwise the palette is made lazily from the first biClrUsed colours and cached in the
  // storage, so bitmaps sharing storage share the handle. With biClrUsed 0 nothing is made and the
  // cache is returned as it stands.
  const size_t used = std::min<size_t>(dib_->header.biClrUsed, 256);
  if (!dib_->palette && used > 0)
    dib_->palette = palette_of(dib_->colors, used, "GetPaletteFromDIBInfos: Cannot Make Palette");
  return dib_->palette;
}

void TKsDIB::SetPalette(const kgui::HPALETTE& palette) {
  std::array<kgui::TPaletteEntry, 256> entries;
  // Up to 256 entries are read; a larger palette is cut to its first 256.
  const size_t n = kgui::GetPaletteEntries(palette, 0, entries.size(), entries.data());
  // An indexed bitmap without colours would be saved without its colour table.
  if ((palette && n == 0) || (!palette && dib_->header.biBitCount != 24))
    throw EKsDIBInvalidPalette("TKsDIB.SetPalette: Invalid Palette");
  // Checked before UniqueDIB, so an invalid palette changes nothing.
  UniqueDIB();
  for (size_t i = 0; i < n; ++i) dib_->colors[i] = RGBQuad{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  // The table size becomes n; entries past n keep their old colours.
  dib_->header.biClrUsed = uint32_t(n);
  UpdatePalette();
  // The given handle becomes the cache only when it was read whole; a cut palette is rebuilt from
  // the table by Palette().
  if (palette && palette->entries.size() == n) dib_->palette = palette;
  ChangedStorage();
}

uint8_t* TKsDIB::ScanLine(int32_t y) {
  // Write access: shared storage is copied first, so writes do not show through other bitmaps,
  // then the palette flag is taken over. Unshared storage skips both.
  if (dib_.use_count() > 1) {
    UniqueDIB();
    UpdatePaletteModified();
  }
  return const_cast<uint8_t*>(std::as_const(*this).ScanLine(y));
}

const uint8_t* TKsDIB::ScanLine(int32_t y) const {
  const auto& h = dib_->header;
  // Only uncompressed blocks have rows at the stride; RLE data is refused.
  if (h.biCompression != 0) throw EKsDIBBadDIBType("TKsDIB.GetScanLine: Bad DIB Type");
  if (y < 0 || y >= dib_->Height) throw EKsDIBPixelPositionRange("TKsDIB.GetScanLine: y is Out of Range");
  // y counts from the top of the picture: in bottom-up storage with Height 10, y = 0 is stored row
  // 9.
  const int32_t row = h.biHeight > 0 ? dib_->Height - 1 - y : y;
  return dib_->row(row);
}

void TKsDIB::UniqueDIB() {
  // The copy duplicates header, colours and cached handle; the DibBits copy makes a new block
  // where the original lived (heap or mapping).
  if (dib_.use_count() > 1) dib_ = std::make_shared<TKsInternalDIB>(*dib_);
}

void TKsDIB::SetTopDown(bool top_down) {
  if (dib_->header.biCompression != BI_RGB) throw EKsDIBBadDIBType("TKsDIB.SetTopDown: Bad DIB Type");
  // Nothing to do when the storage already has the wanted order.
  if ((dib_->header.biHeight < 0) == top_down) return;
  UniqueDIB();
  const size_t stride = dib_->stride();
  std::vector<uint8_t> spare(stride);
  // Rows are swapped in pairs from both ends; the middle row of an odd height stays. Flipping the
  // rows and negating biHeight together keeps the picture ScanLine shows the same.
  for (int32_t low = 0, high = dib_->Height - 1; low < high; ++low, --high) {
    std::memcpy(spare.data(), dib_->row(low), stride);
    std::memcpy(dib_->row(low), dib_->row(high), stride);
    std::memcpy(dib_->row(high), spare.data(), stride);
  }
  dib_->header.biHeight = -dib_->header.biHeight;
}

void register_ksdib_picture_format(kgui::PictureFormats& formats) {
  formats.registerFormat({"dib", "Device Independent Bitmap", TKsDIB::CF_DIB, [] { return std::make_unique<TKsDIB>(); }});
}

namespace {

// Finds the shift that brings the mask's highest set bit into 128..255 (negative: left).
int mask_shift(uint32_t mask) {
  // Example: mask 0x7C00 has its top bit at 14, shift 7, and 0x7C00 >> 7 = 0xF8; mask 0x001F has
  // its top bit at 4, shift -3, so it moves left to 0xF8. A zero mask gives -7; expand_to_24
  // refuses zero masks first.
  int high = 31;
  while (high > 0 && !(mask & (1u << high))) --high;
  return high - 7;
}

uint32_t shifted(uint32_t v, int s) { return s >= 0 ? v >> s : v << -s; }

// Converts 16- or 32-bit rows to 24-bit rows by the channel masks.
DibBits convert_to_24(const DibBits& src, int32_t width, int32_t rows, int bits, const uint32_t masks[3]) {
  // Rows are padded to 4 bytes: a 16-bit row 3 pixels wide takes 8 bytes, its 24-bit row 12.
  const size_t src_stride = (size_t(bits / 8) * size_t(width) + 3) & ~size_t(3);
  const size_t dst_stride = (size_t(3) * size_t(width) + 3) & ~size_t(3);
  // The result lives where the source does and starts zero-filled.
  DibBits dst(dst_stride * size_t(rows), src.mapped());
  int shift[3];
  uint32_t m[3];
  for (int c = 0; c < 3; ++c) {
    shift[c] = mask_shift(masks[c]);
    // m is the channel's full value after the shift, the divisor that scales it to 0..255: with
    // mask 0x7C00, value 0x7C00 gives 248 × 255 / 248 = 255 and 0x4000 gives 128 × 255 / 248 =
    // 131.
    m[c] = shifted(masks[c], shift[c]);
  }
  for (int32_t y = 0; y < rows; ++y) {
    const size_t row = size_t(y) * src_stride;
    uint8_t* out = dst.data() + size_t(y) * dst_stride;
    for (int32_t x = 0; x < width; ++x) {
      const size_t o = row + size_t(x) * size_t(bits / 8);
      if (o + size_t(bits / 8) > src.size()) return dst;  // short data: the rest stays 0
      // Pixels are little-endian; the top byte of a 32-bit pixel is widened to uint32_t so the
      // shift by 24 stays unsigned.
      uint32_t p = bits == 16 ? uint32_t(src[o] | src[o + 1] << 8)
                              : uint32_t(src[o] | src[o + 1] << 8 | src[o + 2] << 16 | uint32_t(src[o + 3]) << 24);
      // Stored blue, green, red; masks are given red, green, blue.
      for (int c = 0; c < 3; ++c) out[size_t(x) * 3 + size_t(2 - c)] = uint8_t(shifted(p & masks[c], shift[c]) * 255 / m[c]);
    }
  }
  return dst;
}

[[noreturn]] void bad_dib(const char* what) {
  throw EKsDIBInvalidDIB(std::string("TKsInternalDIB.LoadFromStream: ") + what);
}

// Where a header says the colour table lies, and the channel masks of BI_BITFIELDS.
struct ColorTable {
  uint32_t masks[3] = {0, 0, 0};
  // at is the file offset of the table; entry_size is 4 for info headers and 3 for core headers.
  size_t at = 0, entries = 0, entry_size = 4;
  size_t end() const { return at + entry_size * entries; }  // the least offset of the pixels
};

// The 40-byte info header, then the masks under BI_BITFIELDS.
ColorTable read_info_header(const ByteReader& r, BitmapInfoHeader& h) {
  // Offsets count from the file's start: the header begins at 14, so biWidth is at 18.
  if (!r.has(14, 40)) bad_dib("Invalid Width or Height");
  h.biWidth = *r.i32le(18);
  h.biHeight = *r.i32le(22);
  h.biPlanes = *r.u16le(26);
  h.biBitCount = *r.u16le(28);
  h.biCompression = *r.u32le(30);
  h.biSizeImage = *r.u32le(34);
  h.biXPelsPerMeter = *r.i32le(38);
  h.biYPelsPerMeter = *r.i32le(42);
  h.biClrUsed = *r.u32le(46);
  h.biClrImportant = *r.u32le(50);
  if (h.biXPelsPerMeter == 0) h.biXPelsPerMeter = 3780;
  if (h.biYPelsPerMeter == 0) h.biYPelsPerMeter = 3780;
  const int b = h.biBitCount;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) bad_dib("Invalid BitCout");
  // 0 means the full table of the depth: 2, 16 or 256 entries, none for 16, 24 and 32 bits.
  if (h.biClrUsed == 0) h.biClrUsed = uint32_t(color_count_of(b));
  ColorTable t;
  t.at = 54;
  // Compression 3 puts three 32-bit masks (red, green, blue) after the header, moving the table
  // from 54 to 66.
  if (h.biCompression == 3) {
    if (!r.has(54, 12)) bad_dib("Invalid Masks");
    t.masks[0] = *r.u32le(54);
    t.masks[1] = *r.u32le(58);
    t.masks[2] = *r.u32le(62);
    t.at += 12;
  }
  // The declared count is kept even above 256, so table.end() covers every entry the file
  // declares.
  t.entries = h.biClrUsed;
  return t;
}

// The 12-byte core header: unsigned 16-bit sizes, three bytes per colour.
ColorTable read_core_header(const ByteReader& r, BitmapInfoHeader& h) {
  // Core sizes are unsigned 16-bit, so the height is never negative and rows are bottom-up; other
  // fields keep BitmapInfoHeader's defaults.
  if (!r.has(14, 12)) bad_dib("Invalid Width or Height");
  h.biWidth = *r.u16le(18);
  h.biHeight = *r.u16le(20);
  h.biBitCount = *r.u16le(24);
  if (!valid_bit_count(h.biBitCount)) bad_dib("Invalid BitCount");
  h.biClrUsed = uint32_t(color_count_of(h.biBitCount));
  ColorTable t;
  t.at = 26;
  t.entries = h.biClrUsed;
  t.entry_size = 3;
  return t;
}

// The pixel data: bfSize - bfOffBits bytes as declared, as far as the file holds them.
// Compressed data has no row size to fall back on: with no usable size field it is
// biSizeImage bytes, or the rest of the file. Uncompressed rows are stride x height bytes
// whatever the size fields say. Data that the headers place beyond the end of the file
// means a cut file, which is refused (rows far beyond it mean a corrupt header). The block
// is a mapping when `mapped`.
DibBits pixel_bytes(std::span<const uint8_t> bmp, const BitmapInfoHeader& h, uint32_t bfSize, uint32_t bfOffBits,
                    int32_t rows, bool mapped) {
  // Computed in 64 bits, so a huge width cannot wrap before the 2 GiB test.
  const uint64_t stored_stride = uint64_t(((uint64_t(h.biBitCount) * uint64_t(h.biWidth) + 31) / 32) * 4);
  if (stored_stride * uint64_t(rows) >= kMaxBitsBytes) bad_dib("Invalid Width or Height");
  const bool uncompressed = h.biCompression == 0 || h.biCompression == 3;
  // The bytes from bfOffBits to the file's end; 0 when bfOffBits lies at or past the end.
  const size_t available = bfOffBits < bmp.size() ? bmp.size() - bfOffBits : 0;
  size_t declared = bfSize > bfOffBits ? size_t(bfSize - bfOffBits) : 0;
  if (!uncompressed && declared == 0) declared = h.biSizeImage ? size_t(h.biSizeImage) : available;
  size_t size = std::min(declared, available);
  // 16- and 32-bit pixels are expanded as plain rows whatever the compression field says.
  if (uncompressed || h.biBitCount == 16 || h.biBitCount == 32) {
    // Example, 8-bit RGB, width 10, height 4: stride 12, rows 48 bytes. With 40 bytes after
    // bfOffBits the file is 8 short and refused as cut; more than 64 MiB short is reported as a
    // bad size.
    const size_t row_bytes = size_t(stored_stride * uint64_t(rows));
    if (row_bytes > available && row_bytes - available > kMaxMissingBytes) bad_dib("Invalid Width or Height");
    if (row_bytes > available) bad_dib("Pixel Data is Cut Short");
    // row_bytes ≤ available by now, so size never exceeds available and the copy stays inside the
    // file.
    size = std::max(size, row_bytes);
  } else if (declared > available) {
    // Compressed data declared past the file's end is refused; shorter data uses only the declared
    // bytes.
    bad_dib("Pixel Data is Cut Short");
  }
  DibBits data(size, mapped);
  // bmp.size() - available is bfOffBits whenever bfOffBits lies inside the file.
  if (size) std::memcpy(data.data(), bmp.data() + (bmp.size() - available), size);
  return data;
}

// 16- and 32-bit pixels become 24-bit ones, by the file's masks or the default ones.
void expand_to_24(DibBits& data, BitmapInfoHeader& h, uint32_t masks[3], int32_t rows) {
  if (h.biCompression != 3) {
    // Without BI_BITFIELDS the masks are a default 5-5-5 layout for 16 bits and 8-8-8 for 32 bits.
    if (h.biBitCount == 16) { masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F; }
    else { masks[0] = 0xFF0000; masks[1] = 0x00FF00; masks[2] = 0x0000FF; }
  }
  // Zero masks are refused: mask_shift and the division need a set bit.
  if (!masks[0] || !masks[1] || !masks[2]) bad_dib("Invalid Masks");
  data = convert_to_24(data, h.biWidth, rows, h.biBitCount, masks);
  h.biBitCount = 24;
  h.biCompression = 0;
  h.biSizeImage = 0;
}

}  // namespace

void TKsDIB::LoadFromBytes(const std::vector<uint8_t>& bmp) {
  load_bmp(bmp);
  ChangedStorage();
}

void TKsDIB::load_bmp(std::span<const uint8_t> bmp) {
  ByteReader r(bmp);
  // Every dereferenced read below follows a has() test covering it; these 18 bytes hold the file
  // header and the header size field.
  if (!r.has(0, 18) || *r.u16le(0) != 19778)
    throw EKsDIBInvalidDIBFile("TKsInternalDIB.LoadFromFile: File type is invalid");
  const uint32_t bfSize = *r.u32le(2);
  const uint32_t bfOffBits = *r.u32le(10);
  const uint32_t header_size = *r.u32le(14);

  // New storage is built and swapped in only at the end, so a throw leaves the current picture and
  // any sharing bitmap untouched.
  auto fresh = std::make_shared<TKsInternalDIB>();
  fresh->UseFMO = dib_->UseFMO;
  BitmapInfoHeader& h = fresh->header;
  ColorTable table;
  if (header_size == 40) table = read_info_header(r, h);
  else if (header_size == 12) table = read_core_header(r, h);
  else bad_dib("Invalid Bitmap Header Size");
  // bfOffBits must not point into header, masks or declared table: an 8-bit info header with 256
  // colours needs at least 54 + 1024 = 1078.
  if (bfOffBits < table.end()) throw EKsDIBInvalidDIB("TKsInternalDIB.LoadFromFile: bfOffBits is too small");
  // At most 256 entries are read, stopping at the first one cut off by the file's end; the rest
  // stay black. Both entry sizes start blue, green, red.
  for (size_t i = 0; i < table.entries && i < 256; ++i) {
    const size_t o = table.at + i * table.entry_size;
    if (!r.has(o, table.entry_size)) break;
    fresh->colors[i] = RGBQuad{bmp[o], bmp[o + 1], bmp[o + 2], 0};
  }
  // Clamped only after the offset test, so a header declaring 300 colours still needs bfOffBits of
  // at least 54 + 1200.
  if (h.biClrUsed > 256) h.biClrUsed = 256;
  // INT32_MIN is refused because negating it overflows.
  if (h.biWidth < 1 || h.biHeight == 0 || h.biHeight == INT32_MIN) bad_dib("Invalid Width or Height");

  const int32_t rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  DibBits data = pixel_bytes(bmp, h, bfSize, bfOffBits, rows, fresh->UseFMO);
  // 16- and 32-bit data is expanded to 24 bits; BI_BITFIELDS at any other depth is refused.
  if (h.biBitCount == 16 || h.biBitCount == 32) expand_to_24(data, h, table.masks, rows);
  else if (h.biCompression == 3) bad_dib("Invalid biBitCount");
  // The stored header is the 40-byte info header whichever form the file used.
  h.biSize = 40;
  h.biPlanes = 1;
  fresh->bits = std::move(data);
  fresh->Width = h.biWidth;
  fresh->Height = rows;
  fresh->palette_modified = true;
  dib_ = std::move(fresh);
}

namespace {

// The packed DIB of a storage (header, biClrUsed colours, bits) at `at` in a new block of
// at + its size bytes.
std::vector<uint8_t> packed_dib(const DibInfo& d, size_t at) {
  const auto& h = d.header;
  // At most 256 colours are written, and biClrUsed is written as that count.
  const uint32_t colors = std::min<uint32_t>(h.biClrUsed, 256);
  // Zero-filled, so the `at` bytes in front and each entry's reserved byte stay 0.
  std::vector<uint8_t> out(at + 40 + 4 * colors + d.bits.size(), 0);
  uint8_t* p = out.data() + at;
  put_u32le(p, 40);
  put_u32le(p + 4, uint32_t(h.biWidth));
  // The signed height is written as its bit pattern, so a top-down bitmap stays top-down.
  put_u32le(p + 8, uint32_t(h.biHeight));
  put_u16le(p + 12, 1);
  put_u16le(p + 14, h.biBitCount);
  put_u32le(p + 16, h.biCompression);
  put_u32le(p + 20, h.biSizeImage);
  put_u32le(p + 24, uint32_t(h.biXPelsPerMeter));
  put_u32le(p + 28, uint32_t(h.biYPelsPerMeter));
  put_u32le(p + 32, colors);
  put_u32le(p + 36, h.biClrImportant);
  for (uint32_t i = 0; i < colors; ++i) {
    const RGBQuad& q = d.colors[i];
    p[40 + 4 * i] = q.blue;
    p[41 + 4 * i] = q.green;
    p[42 + 4 * i] = q.red;
  }
  if (!d.bits.empty()) std::memcpy(p + 40 + 4 * colors, d.bits.data(), d.bits.size());
  return out;
}

// The bytes of the colour table and channel masks that follow a packed DIB's header;
// nothing when the header is not one of the two known sizes or is cut short.
std::optional<size_t> packed_table_size(std::span<const uint8_t> packed) {
  const ByteReader r(packed);
  const auto size = r.u32le(0);
  // The size must be 40 or 12 and the whole header present, or there is nothing to measure.
  if (!size || (*size != 40 && *size != 12) || !r.has(0, *size)) return std::nullopt;
  // A core header's bit count is at offset 10; three bytes per colour, none for 24 bits.
  if (*size == 12) return size_t(3) * size_t(color_count_of(*r.u16le(10)));
  const uint32_t used = *r.u32le(32);
  // biClrUsed is at 32, else the full table of the bit count at 14; compression 3 at 16 adds 12
  // bytes of masks. Example: 8-bit, biClrUsed 0, BI_RGB gives 1024.
  const size_t entries = used ? used : size_t(color_count_of(*r.u16le(14)));
  return (*r.u32le(16) == 3 ? 12 : 0) + 4 * entries;
}

}  // namespace

std::vector<uint8_t> TKsDIB::SaveToBytes() const {
  std::vector<uint8_t> out = packed_dib(*dib_, 14);
  // Pixels start after file header, info header and at most 256 four-byte colours: 1078 for a full
  // 8-bit table, 54 for 24 bits without one.
  const uint32_t off = 54 + 4 * std::min<uint32_t>(dib_->header.biClrUsed, 256);
  put_u16le(out.data(), 19778);
  put_u32le(out.data() + 2, uint32_t(out.size()));
  put_u32le(out.data() + 10, off);
  return out;
}

std::vector<uint8_t> TKsDIB::SaveToClipboardFormat(uint16_t& format) const {
  // The format is always CF_DIB: the packed DIB without a file header.
  format = CF_DIB;
  return packed_dib(*dib_, 0);
}

// The packed DIB is read as the BMP file it would be: a file header in front of it.
void TKsDIB::LoadFromClipboardFormat(uint16_t format, const std::vector<uint8_t>* data) {
  if (format != CF_DIB || !data)
    throw EInvalidGraphic("TKsDIB.LoadFromClipboardFormat: Invalid Clipboard Format or No Data");
  // The table size tells where the pixels start, which a packed DIB does not state.
  const std::optional<size_t> table = packed_table_size(*data);
  const size_t header = table ? *ByteReader(*data).u32le(0) : 0;
  if (!table || header + *table > data->size())
    throw EKsDIBInvalidDIB("TKsDIB.LoadFromClipboardFormat: Invalid Clipboard Data");
  // bfSize is the copy's full size, so everything after the table counts as pixel data.
  std::vector<uint8_t> bmp(14 + data->size());
  put_u16le(bmp.data(), 19778);
  put_u32le(bmp.data() + 2, uint32_t(bmp.size()));
  // bfOffBits points just past header, masks and table, so load_bmp's offset test holds exactly:
  // 14 + 40 + 1024 = 1078 for a 256-colour info header.
  put_u32le(bmp.data() + 10, uint32_t(14 + header + *table));
  std::memcpy(bmp.data() + 14, data->data(), data->size());
  load_bmp(bmp);
  ChangedStorage();
}

void TKsDIB::LoadFromFile(const std::string& path) {
  std::string bytes, error;
  // Read errors are raised as EKsDIBInvalidDIBFile carrying the reader's message.
  if (!read_file_bytes(path, bytes, &error))
    throw EKsDIBInvalidDIBFile("TKsInternalDIB.LoadFromFile: " + error);
  load_bmp(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ChangedStorage();
}

void TKsDIB::SaveToFile(const std::string& path) const {
  // The same bytes as SaveToBytes; write errors become a plain EKsDIBError.
  auto bytes = SaveToBytes();
  std::string error;
  if (!write_file_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
    throw EKsDIBError("TKsDIB.SaveToFile: " + error);
}

}  // namespace kestrin
