// Where windows open: candidate spots around the windows to keep clear, the first one that
// fits on the screen; else a scan of the screen for the spot that covers the least; a window
// that can be made smaller takes the largest room clear of what it must not cover instead.
#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/bg_form.h"
#include "app/cake_form.h"
#include "app/form_lookup.h"
#include "app/image_form.h"
#include "app/image_whole_form.h"
#include "app/mask_form.h"
#include "app/merge_image_form.h"
#include "app/nax_graph_form.h"
#include "app/osc_ana_form.h"
#include "app/peak_fitting_form.h"
#include "app/peak_form.h"
#include "app/spot_analyze_form.h"
#include "app/spot_form.h"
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

// A candidate spot clear of everything, with as many of the `cascade` steps as still fit.
std::optional<QPoint> clear_candidate(QSize size, const std::vector<QRect>& keep_clear, const QRect& screen,
                                      int cascade) {
  const std::vector<QPoint> spots = candidates(size, keep_clear, screen);
  for (int steps = std::max(cascade, 0); steps >= 0; --steps)
    for (const QPoint& p : spots) {
      const QPoint at = p + QPoint(steps, steps) * kCascadeStep;
      if (fits(QRect(at, size), keep_clear, screen)) return at;
    }
  return std::nullopt;
}

// The positions of a scan from `first` to `last`: a grid, its last position flush with `last`.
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

// The spot among `spots` that covers the least of the first rectangle, then of the next, the
// earlier spot winning a tie.
QPoint least_covering_of(const std::vector<QPoint>& spots, QSize size, const std::vector<QRect>& keep_clear) {
  QPoint best = spots.front();
  std::vector<int64_t> least = covered(QRect(best, size), keep_clear);
  for (const QPoint& p : spots) {
    std::vector<int64_t> c = covered(QRect(p, size), keep_clear);
    if (c < least) least = std::move(c), best = p;
  }
  return best;
}

// Every spot of a scan of `area` for a window of `size` that lies inside it.
void add_scan(std::vector<QPoint>& spots, QSize size, const QRect& area) {
  for (int y : scan_positions(area.top(), area.bottom() + 1 - size.height()))
    for (int x : scan_positions(area.left(), area.right() + 1 - size.width())) spots.emplace_back(x, y);
}

// The spot on the screen that covers the least of the first rectangle, then of the next:
// the candidates first, then the scan.
QPoint least_covering_spot(QSize size, const std::vector<QRect>& keep_clear, const QRect& screen, int cascade) {
  std::vector<QPoint> spots;
  for (const QPoint& p : candidates(size, keep_clear, screen))
    spots.push_back(onto_screen(p + QPoint(cascade, cascade) * kCascadeStep, size, screen));
  add_scan(spots, size, screen);
  return least_covering_of(spots, size, keep_clear);
}

// How many of the first `count` rectangles the window covers none of, from the first on.
size_t leading_clear(const std::vector<int64_t>& coverage, size_t count) {
  size_t n = 0;
  while (n < count && n < coverage.size() && coverage[n] == 0) ++n;
  return n;
}

// The largest window, no larger than `size` nor smaller than `smallest`, that a room of the
// screen clear of every obstacle holds, where in its room it covers the least of `rest`. The
// rooms run from the screen's edges and the obstacles' sides (a gap away) to the same.
std::optional<QRect> largest_room(QSize size, QSize smallest, const std::vector<QRect>& obstacles,
                                  const std::vector<QRect>& rest, const QRect& screen) {
  std::vector<int> lefts = {screen.left()}, rights = {screen.right()}, tops = {screen.top()},
                   bottoms = {screen.bottom()};
  for (const QRect& o : obstacles) {
    lefts.push_back(o.right() + 1 + kGap);
    rights.push_back(o.left() - 1 - kGap);
    tops.push_back(o.bottom() + 1 + kGap);
    bottoms.push_back(o.top() - 1 - kGap);
  }
  std::optional<QRect> best;
  std::vector<int64_t> best_cover;
  for (int left : lefts)
    for (int right : rights)
      for (int top : tops)
        for (int bottom : bottoms) {
          const QRect room(QPoint(left, top), QPoint(right, bottom));
          if (room.width() < smallest.width() || room.height() < smallest.height() || !screen.contains(room) ||
              !fits(room, obstacles, screen))
            continue;
          const QSize s = size.boundedTo(room.size());
          const int64_t area = int64_t(s.width()) * s.height();
          const int64_t best_area = best ? int64_t(best->width()) * best->height() : 0;
          if (area < best_area) continue;
          std::vector<QPoint> spots;
          add_scan(spots, s, room);
          const QRect at(least_covering_of(spots, s, rest), s);
          std::vector<int64_t> cover = covered(at, rest);
          if (area > best_area || cover < best_cover) best = at, best_cover = std::move(cover);
        }
  return best;
}

QWidget* shown_widget(const kgui::TForm* form) {
  QWidget* w = form ? form->widget() : nullptr;
  return w && w->isVisible() ? w : nullptr;
}

// The program's own windows, as place_windows placed them at start (compared, never used): only
// they keep clear of the other windows shown; a script's forms open as they always did.
std::vector<const kgui::TForm*>& program_windows() {
  static std::vector<const kgui::TForm*> forms;
  return forms;
}

}  // namespace

QSize fit_on_screen(QSize size, const QRect& screen) {
  return {std::min(size.width(), screen.width()), std::min(size.height(), screen.height())};
}

QPoint clear_spot(QSize size, const std::vector<QRect>& keep_clear, const QRect& screen, int cascade) {
  size = fit_on_screen(size, screen);
  if (const std::optional<QPoint> at = clear_candidate(size, keep_clear, screen, cascade)) return *at;
  return least_covering_spot(size, keep_clear, screen, std::max(cascade, 0));
}

QRect clear_frame(QSize size, QSize smallest, const KeepClear& keep, const QRect& screen, int cascade) {
  size = fit_on_screen(size, screen);
  smallest = smallest.boundedTo(size).expandedTo(QSize(1, 1));
  cascade = std::max(cascade, 0);
  std::vector<QRect> all = keep.must;
  all.insert(all.end(), keep.rather.begin(), keep.rather.end());
  if (const std::optional<QPoint> at = clear_candidate(size, all, screen, cascade)) return {*at, size};
  const QRect whole(least_covering_spot(size, all, screen, cascade), size);
  const size_t kept = leading_clear(covered(whole, all), keep.must.size());
  for (size_t n = keep.must.size(); n > kept; --n) {
    const std::vector<QRect> obstacles(all.begin(), all.begin() + std::ptrdiff_t(n));
    const std::vector<QRect> rest(all.begin() + std::ptrdiff_t(n), all.end());
    if (const std::optional<QRect> room = largest_room(size, smallest, obstacles, rest, screen)) return *room;
  }
  if (kept == keep.must.size() || smallest == size) return whole;
  const QRect small(least_covering_spot(smallest, all, screen, cascade), smallest);
  return covered(small, keep.must) < covered(whole, keep.must) ? small : whole;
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

// The smallest frame the form may open with: a shrinkable window's smallest client with the
// frame around it; any other window's own.
QSize smallest_frame(const kgui::TForm& form, QSize frame) {
  const auto* shrinkable = dynamic_cast<const ShrinkableWindow*>(&form);
  if (!shrinkable) return frame;
  const QMargins m = frame_margins();
  return shrinkable->smallest_client_size() + QSize(m.left() + m.right(), m.top() + m.bottom());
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

const kgui::TForm* window_it_belongs_to(const kgui::TForm& form) {
  if (dynamic_cast<const TfrmPeak*>(&form) || dynamic_cast<const TfrmPeakFitting*>(&form))
    return form_of<TfrmNaxGraph>();
  if (dynamic_cast<const TfrmSpot*>(&form) || dynamic_cast<const TfrmSpotAnalyze*>(&form) ||
      dynamic_cast<const TfrmOscAna*>(&form) || dynamic_cast<const TfrmBG*>(&form) ||
      dynamic_cast<const TfrmMergeImage*>(&form) || dynamic_cast<const TfrmMask*>(&form) ||
      dynamic_cast<const TfrmCake*>(&form) || dynamic_cast<const TfrmImageWhole*>(&form))
    return form_of<TfrmImage>();
  return nullptr;
}

KeepClear windows_to_keep_clear(const kgui::TForm& form) {
  const kgui::TApplication* app = kgui::TApplication::instance();
  const kgui::TForm* main = app ? app->mainForm() : nullptr;
  if (!main || &form == main) return {};
  KeepClear keep;
  keep.must.push_back(frame_of(*main));
  const TfrmImage* image = form_of<TfrmImage>();
  const bool other_than_image = image && &form != image;
  if (other_than_image) {
    const QRect frame = frame_of(*image);
    const QMargins m = frame_margins();
    const QPoint inside = frame.topLeft() + QPoint(m.left(), m.top());
    const kgui::TRect controls = image->button_panel_bounds();
    keep.must.emplace_back(inside + QPoint(controls.left, controls.top), QSize(controls.width(), controls.height()));
    keep.must.emplace_back(frame.left(), frame.top(), frame.width(), std::max(m.top(), 1));  // the title bar
  }
  const kgui::TForm* owner = window_it_belongs_to(form);
  if (owner && shown_widget(owner)) keep.must.push_back(frame_of(*owner));
  const std::vector<const kgui::TForm*>& own = program_windows();
  const bool program_window = std::find(own.begin(), own.end(), &form) != own.end();
  for (int i = 0; program_window && i < app->componentCount(); ++i) {
    const auto* other = dynamic_cast<const kgui::TForm*>(app->components(i));
    if (!other || other == &form || other == main || other == image || other == owner || !shown_widget(other))
      continue;
    const bool sibling = owner && window_it_belongs_to(*other) == owner;
    (sibling ? keep.must : keep.rather).push_back(frame_of(*other));
  }
  if (other_than_image && owner != image) keep.rather.push_back(frame_of(*image));
  return keep;
}

void move_clear_of(kgui::TForm& form, const KeepClear& keep, int cascade) {
  const QRect screen = available_screen();
  QRect own = frame_of(form);
  // Sized only on a screen where a window manager frames the windows: without one (offscreen)
  // the screen is nominal.
  const bool framed = drawn_frame().has_value();
  const auto resize = [&form, &own](int left, int top, QSize size) {
    form.setBounds(left, top, form.width() - (own.width() - size.width()), form.height() - (own.height() - size.height()));
    own = QRect(left, top, size.width(), size.height());
  };
  if (framed && fit_on_screen(own.size(), screen) != own.size())
    resize(form.left(), form.top(), fit_on_screen(own.size(), screen));
  std::vector<QRect> all = keep.must;
  all.insert(all.end(), keep.rather.begin(), keep.rather.end());
  if (fits(own, all, screen)) return;
  const QRect at = clear_frame(own.size(), framed ? smallest_frame(form, own.size()) : own.size(), keep, screen,
                               cascade);
  resize(at.left(), at.top(), framed ? at.size() : own.size());
}

void move_clear_of(kgui::TForm& form, const std::vector<QRect>& keep_clear, int cascade) {
  move_clear_of(form, KeepClear{keep_clear, {}}, cascade);
}

void place_windows(const std::vector<kgui::TForm*>& forms, kgui::TForm& image_window) {
  program_windows().assign(forms.begin(), forms.end());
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
