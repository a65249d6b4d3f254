// Where windows open: candidate spots around the windows to keep clear, the first one that
// fits on the screen; else a scan of the screen for the spot that covers the least.
#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/image_form.h"
#include "app/form_lookup.h"
#include "platform/gui/app.h"
#include "platform/gui/form.h"

namespace kestrin::app {

namespace {

constexpr int kGap = 8;
constexpr int kCascadeStep = 28;
constexpr int kScanStep = 8;  // the grid of the screen scan, in pixels

bool fits(const QRect& r, const std::vector<QRect>& keep_clear, const QRect& screen) {
  if (!screen.contains(r)) return false;
  return std::none_of(keep_clear.begin(), keep_clear.end(), [&r](const QRect& k) { return k.intersects(r); });
}

// Beside, below, left of and above each rectangle, then the screen's corner.
std::vector<QPoint> candidates(QSize size, const std::vector<QRect>& keep_clear, const QRect& screen) {
  std::vector<QPoint> out;
  for (const QRect& k : keep_clear) {
    out.emplace_back(k.right() + 1 + kGap, k.top());
    out.emplace_back(k.left(), k.bottom() + 1 + kGap);
    out.emplace_back(k.left() - kGap - size.width(), k.top());
    out.emplace_back(k.left(), k.top() - kGap - size.height());
  }
  out.push_back(screen.topLeft());
  return out;
}

// The positions of the screen scan: a grid, its last row and column flush with the
// screen's right and bottom edges.
std::vector<int> scan_positions(int first, int last) {
  std::vector<int> out;
  for (int p = first; p < last; p += kScanStep) out.push_back(p);
  out.push_back(std::max(first, last));
  return out;
}

QPoint onto_screen(QPoint p, QSize size, const QRect& screen) {
  return {std::clamp(p.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())),
          std::clamp(p.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()))};
}

// How much of each rectangle to keep clear a window at `at` covers, in their order.
std::vector<int64_t> covered(const QRect& at, const std::vector<QRect>& keep_clear) {
  std::vector<int64_t> out;
  for (const QRect& k : keep_clear) {
    const QRect both = k.intersected(at);
    out.push_back(int64_t(both.width()) * both.height());
  }
  return out;
}

// The spot on the screen that covers the least of the first rectangle, then of the next:
// the candidates first, then the scan, the earlier spot winning a tie.
QPoint least_covering_spot(QSize size, const std::vector<QRect>& keep_clear, const QRect& screen, int cascade) {
  std::vector<QPoint> spots;
  for (const QPoint& p : candidates(size, keep_clear, screen))
    spots.push_back(onto_screen(p + QPoint(cascade, cascade) * kCascadeStep, size, screen));
  for (int y : scan_positions(screen.top(), screen.bottom() + 1 - size.height()))
    for (int x : scan_positions(screen.left(), screen.right() + 1 - size.width())) spots.emplace_back(x, y);
  QPoint best = spots.front();
  std::vector<int64_t> least = covered(QRect(best, size), keep_clear);
  for (const QPoint& p : spots) {
    std::vector<int64_t> c = covered(QRect(p, size), keep_clear);
    if (c < least) least = std::move(c), best = p;
  }
  return best;
}

QWidget* shown_widget(const kgui::TForm* form) {
  QWidget* w = form ? form->widget() : nullptr;
  return w && w->isVisible() ? w : nullptr;
}

}  // namespace

QSize fit_on_screen(QSize size, const QRect& screen) {
  return {std::min(size.width(), screen.width()), std::min(size.height(), screen.height())};
}

QPoint clear_spot(QSize size, const std::vector<QRect>& keep_clear, const QRect& screen, int cascade) {
  size = fit_on_screen(size, screen);
  const std::vector<QPoint> spots = candidates(size, keep_clear, screen);
  for (int steps = std::max(cascade, 0); steps >= 0; --steps)
    for (const QPoint& p : spots) {
      const QPoint at = p + QPoint(steps, steps) * kCascadeStep;
      if (fits(QRect(at, size), keep_clear, screen)) return at;
    }
  return least_covering_spot(size, keep_clear, screen, std::max(cascade, 0));
}

QRect bounds_of(const kgui::TForm& form) { return {form.left(), form.top(), form.width(), form.height()}; }

QRect available_screen() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

namespace {

// The frame the window manager drew around the main window; none without one.
std::optional<QMargins> drawn_frame() {
  const kgui::TApplication* app = kgui::TApplication::instance();
  const QWidget* main = shown_widget(app ? app->mainForm() : nullptr);
  if (!main || main->frameGeometry() == main->geometry()) return std::nullopt;
  const QRect frame = main->frameGeometry(), inner = main->geometry();
  return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                  frame.bottom() - inner.bottom());
}

}  // namespace

QMargins frame_margins() {
  if (const std::optional<QMargins> drawn = drawn_frame()) return *drawn;
  const int border = kgui::kFormFrameWidth / 2;
  return {border, kgui::kFormFrameHeight - border, border, border};
}

QRect frame_of(const kgui::TForm& form) {
  const QWidget* w = form.widget();
  if (!w) return bounds_of(form);
  // Qt places a window by its frame's corner (the form's Left and Top); its size is the
  // inside's.
  const QMargins m = frame_margins();
  return {form.left(), form.top(), w->width() + m.left() + m.right(), w->height() + m.top() + m.bottom()};
}

std::vector<QRect> windows_to_keep_clear(const kgui::TForm& form) {
  const kgui::TApplication* app = kgui::TApplication::instance();
  const kgui::TForm* main = app ? app->mainForm() : nullptr;
  if (!main || &form == main) return {};
  std::vector<QRect> keep = {frame_of(*main)};
  const TfrmImage* image = form_of<TfrmImage>();
  if (!image || &form == image) return keep;
  const QRect frame = frame_of(*image);
  const QMargins m = frame_margins();
  const QPoint inside = frame.topLeft() + QPoint(m.left(), m.top());
  const kgui::TPanel& controls = *image->pnlButtons;
  keep.emplace_back(inside + QPoint(controls.left(), controls.top()), QSize(controls.width(), controls.height()));
  keep.emplace_back(frame.left(), frame.top(), frame.width(), std::max(m.top(), 1));  // the title bar
  keep.push_back(frame);
  return keep;
}

void move_clear_of(kgui::TForm& form, const std::vector<QRect>& keep_clear, int cascade) {
  const QRect screen = available_screen();
  QRect own = frame_of(form);
  // Made smaller only on a screen where a window manager frames the windows: without one
  // (offscreen) the screen is nominal.
  const QSize fitted = drawn_frame() ? fit_on_screen(own.size(), screen) : own.size();
  if (fitted != own.size()) {
    form.setBounds(form.left(), form.top(), form.width() - (own.width() - fitted.width()),
                   form.height() - (own.height() - fitted.height()));
    own.setSize(fitted);
  }
  if (fits(own, keep_clear, screen)) return;
  const QPoint at = clear_spot(own.size(), keep_clear, screen, cascade);
  form.setLeft(at.x());
  form.setTop(at.y());
}

void place_windows(const std::vector<kgui::TForm*>& forms, kgui::TForm& image_window) {
  int cascade = 0;
  move_clear_of(image_window, windows_to_keep_clear(image_window));
  for (kgui::TForm* f : forms) {
    if (f == forms.front() || f == &image_window) continue;
    move_clear_of(*f, windows_to_keep_clear(*f), cascade++);
  }
}

void place_on_first_show(kgui::TForm& form) {
  static int cascade = 0;
  const kgui::TApplication* app = kgui::TApplication::instance();
  move_clear_of(form, windows_to_keep_clear(form), app && &form == app->mainForm() ? 0 : cascade++);
}

}  // namespace kestrin::app
