// Assignment between TKsDIB and the platform's bitmap (TBitmap), both ways: size, depth,
// colours and pixels.
#pragma once

#include "image/display/dib_convert.h"
#include "platform/gui/bitmap.h"

namespace kestrin {
class TKsDIB;
}  // namespace kestrin

namespace kestrin::app {

// The DIB's Assign from a bitmap: new storage of the bitmap's size (rows bottom-up), of its
// depth (16 and 32 bits per pixel become 24), with the full colour count of that depth (the
// bitmap's colours first, the rest black) and its pixels; then the palette and change
// notifications. An empty bitmap raises EKsDIBInvalidDIBPara "TKsInternalDIB.CreateDIB:
// Invalid Parameters" and leaves the DIB as it was.
void assign_bitmap(TKsDIB& dib, const kgui::TBitmap& bitmap);

// The DIB's AssignTo a bitmap: the bitmap takes the DIB's height, width and the pixel format
// of its depth, its own colours as palette (whatever its palette mode) and its pixels, run
// lengths decoded.
void assign_to_bitmap(const TKsDIB& dib, kgui::TBitmap& bitmap);

// The bitmap pixel format for a DIB's: 1Bit pf1bit, 4Bit and 4BitRLE pf4bit, 8Bit and 8BitRLE
// pf8bit, 24Bit pf24bit. Any other value is the assertion (EKsDIBAssertion) "TKsDIB.AssignTo:
// Illegal PixelFormat".
kgui::TPixelFormat bitmap_pixel_format(KsPixelFormat format);

}  // namespace kestrin::app
