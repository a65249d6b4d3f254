// The windows that can open smaller than they were built, for the room the screen has.
#pragma once

#include <QSize>

namespace kestrin::app {

// A window that can open smaller than it was built when the screen has no room for it whole:
// the client size at which its controls still all show (its lists, grids and pictures show less).
class ShrinkableWindow {
public:
  virtual ~ShrinkableWindow() = default;
  virtual QSize smallest_client_size() const = 0;
};

}  // namespace kestrin::app
