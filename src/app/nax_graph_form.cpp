// The pattern graph window: building it, its layout on resize, and one call per action into
// the graph commands.
#include "app/nax_graph_form.h"

#include <algorithm>

#include "app/form_colours.h"
#include "app/form_lookup.h"
#include "app/window_ports.h"
#include "commands/file_commands.h"
#include "commands/graph_draw.h"
#include "commands/nax_graph_commands.h"
#include "commands/parameter_controls.h"
#include "commands/print_commands.h"
#include "model/parameter_table.h"
#include "model/state.h"
#include "ports/names/nax_graph_names.h"
#include "ports/ports.h"

namespace kestrin::app {

using namespace kgui;

namespace {

// Drawn with exclusive or, so drawing the band twice in the same place gives back the picture
// under it.
constexpr TColor kRubberBandColour = rgb_to_color(64, 128, 64);
// The outer size whose layout gives the 500 x 400 graph the program starts with.
constexpr int kStartWidth = 636, kStartHeight = 705;
// kRangeTop is the range panel's top under one button row; kGraphTop is the picture's top inside
// that panel when the edits fill two rows.
constexpr int kRangeTop = 36, kGraphTop = 93, kButtonsHeight = 40;
// The button row and the range edits' rows: where they start, their steps, the gaps in them.
constexpr int kButtonLeft = 10, kButtonTop = 4, kButtonWidth = 116, kButtonGap = 6, kButtonRowStep = 32;
// kEditRowsBuilt counts the edit rows the constructor places edits on, at tops 8 and 36.
constexpr int kEditLeft = 8, kEditTop = 8, kEditGap = 10, kEditRowStep = 28, kEditRowsBuilt = 2;
constexpr int kReadoutTop = 66, kReadoutWidth = 400;
// The smallest picture the window is laid out with, and the smallest window that has it.
constexpr int kSmallestGraphPictureHeight = 60, kSmallestClientWidth = 400, kSmallestClientHeight = 440;
// How long the layout waits for the next resize of a frame drag.
constexpr int kGraphLayoutDelay = 60;

// The lefts of items of `widths` laid out from `left`, `gap` apart, a new row starting where
// the next would pass `right`; the row of each (0 for the first).
std::vector<std::pair<int, int>> wrap(const std::vector<int>& widths, int left, int gap, int right) {
  // Example: widths 116, 116 and 116 from left 10 with gap 6 and right 300 give x = 10, 132 and
  // 254. Since 254 + 116 > 300, the third goes to row 1 at 10. The first item of a row never
  // wraps, so an item too wide for the space still sits alone.
  std::vector<std::pair<int, int>> out;
  int x = left, row = 0;
  for (int w : widths) {
    if (x > left && x + w > right) x = left, ++row;
    out.emplace_back(x, row);
    x += w + gap;
  }
  return out;
}

GraphButton graph_button(TMouseButton b) {
  // Any button other than right or middle counts as left.
  return b == mbRight ? GraphButton::kRight : b == mbMiddle ? GraphButton::kMiddle : GraphButton::kLeft;
}

// The rubber band of a zoom drag: an outline combined with the picture by exclusive or, so it
// shows on every colour; it is drawn over the picture and never kept in it.
void draw_rubber_band(Canvas& c) {
  const auto band = graph_rubber_band();
  if (!band) return;
  // Exclusive-or pen and a clear brush give an outline with no fill; the polygon closes the four
  // corners.
  c.pen().mode = pmXor;
  c.pen().color = kRubberBandColour;
  c.brush().style = bsClear;
  c.polygon({{band->x1, band->y1}, {band->x2, band->y1}, {band->x2, band->y2}, {band->x1, band->y2}});
}

// Commands reach the window only through this port; each call looks the window up and does nothing
// when form_of finds none.
class GraphPort : public GraphWindowPort {
public:
  void show() override { show_window(frmNaxGraph::form); }
  void draw_nax_graph() override {
    if (TfrmNaxGraph* f = form_of<TfrmNaxGraph>()) f->drawGraph();
  }
  void draw_graph_line(int x1, int y1, int x2, int y2, int32_t colour) override {
    if (TfrmNaxGraph* f = form_of<TfrmNaxGraph>()) f->drawLine(x1, y1, x2, y2, colour);
  }
};

}  // namespace

GraphWindowPort& nax_graph_port() {
  static GraphPort port;  // process-wide: stateless, it finds the window at each call
  return port;
}

// The window starts hidden, and setBounds keeps its place while setting the start size. A resize
// only enables tmrLayout; when it fires, it disables itself, then lays the window out once and
// draws.
TfrmNaxGraph::TfrmNaxGraph(TComponent* owner) : TForm(owner) {
  setVisible(false);
  setName(std::string(frmNaxGraph::form));
  setCaption("KES for Windows (Intensity Graph)");
  setColor(kFormColour);
  setBounds(left(), top(), kStartWidth, kStartHeight);
  createButtonRow();
  createRangePanel();
  createPicture();
  createBottomPanel();
  tmrLayout = new TTimer(this);
  tmrLayout->setEnabled(false);
  tmrLayout->setInterval(kGraphLayoutDelay);
  tmrLayout->setOnTimer([this](TComponent*) {
    tmrLayout->setEnabled(false);
    FormResize();
  });
  applyLayout();  // without a draw: there is nothing to draw yet
  // OnResize is set after the first layout, so the constructor's own sizing does not start the
  // timer.
  OnResize = [this](TComponent*) { tmrLayout->setEnabled(true); };
}

void TfrmNaxGraph::createButtonRow() {
  const struct {
    ControlName name;
    const char* caption;
    void (*run)();
  } buttons[] = {
      {frmNaxGraph::pbtnLoadIntensity, "Load Intensity", &load_nax_dialog},
      {frmNaxGraph::pbtnSaveIntensity, "Save Intensity", &save_nax_dialog},
      {frmNaxGraph::pbtnDefaultRegion, "Default Region", &default_region_command},
      {frmNaxGraph::pbtnPeakSearch, "Peak Search", [] { peak_search_and_show(); }},
      {frmNaxGraph::pbtnPrintIntensity, "Print Intensity", &print_graph_command},
  };
  // These fields must stay in the same order as `buttons`.
  TPanelButton** fields[] = {&pbtnLoadIntensity, &pbtnSaveIntensity, &pbtnDefaultRegion, &pbtnPeakSearch,
                            &pbtnPrintIntensity};
  for (size_t i = 0; i < std::size(buttons); ++i) {
    // At first all five sit in one row, at lefts 10, 132, 254, 376 and 498; wrapButtons moves them
    // on later layouts.
    TPanelButton* b = make_panel_button(this, std::string(buttons[i].name.control), buttons[i].caption,
                                        kButtonLeft + int(i) * (kButtonWidth + kButtonGap), kButtonTop,
                                        kButtonWidth, 28);
    b->OnClick = [run = buttons[i].run](TComponent*) { run(); };
    *fields[i] = b;
  }
}

// The label goes at `left` and the edit follows it after label_width. The row index comes from the
// top: top 8 gives row 0 and top 36 gives row 1. Each pair is recorded in range_items_ for
// wrapRangeEdits.
TEdit* TfrmNaxGraph::addEdit(ControlName name, const char* label, int left, int top, int label_width, int width) {
  auto* l = new TLabel(this);
  l->setParent(pnlNaxBase);
  l->setBounds(left, top + 3, label_width, 16);
  l->setCaption(label);
  auto* e = new TEdit(this);
  e->setName(std::string(name.control));
  e->setParent(pnlNaxBase);
  e->setBounds(left + label_width, top, width, 21);
  // Only edits tied to a parameter take their start text from the parameter table and are watched;
  // Edit1 has its text set by its caller.
  if (const Parameter* p = parameter_of(name)) {
    e->setText(std::string(control_of(*p).start_text));
    watch_control(e, name);
  }
  e->OnKeyDown = [](TComponent*, int& key, TShiftState) { graph_range_edit_key(key); };
  range_items_.push_back({l, e, label_width, (top - kEditTop) / kEditRowStep});
  return e;
}

void TfrmNaxGraph::createRangePanel() {
  pnlNaxBase = new TPanel(this);
  pnlNaxBase->setName(std::string(frmNaxGraph::pnlNaxBase.control));
  pnlNaxBase->setParent(this);
  pnlNaxBase->setBounds(10, kRangeTop, kStartWidth - 20, 400);
  pnlNaxBase->setColor(kPanelColour);
  // Positions in the order of the range edits' names: left, top, label width, edit width.
  const int bounds[][4] = {{8, 8, 52, 70},  {140, 8, 42, 70}, {262, 8, 52, 80},
                           {404, 8, 42, 80}, {8, 36, 80, 80},  {178, 36, 70, 80}};
  // The order must match frmNaxGraph::kRangeEdits and the rows of `bounds`. The loop runs over
  // kRangeEdits's size, so that list must not exceed six entries.
  TEdit** fields[] = {&edtXBegin, &edtXEnd, &edtYBegin, &edtYEnd, &edt2ThetaBegin, &edt2ThetaEnd};
  for (size_t i = 0; i < std::size(frmNaxGraph::kRangeEdits); ++i) {
    const auto& [name, label] = frmNaxGraph::kRangeEdits[i];
    *fields[i] = addEdit(name, std::string(label).c_str(), bounds[i][0], bounds[i][1], bounds[i][2], bounds[i][3]);
  }
  // Edit1's key handler replaces the range-edit handler that addEdit set.
  Edit1 = addEdit(frmNaxGraph::Edit1, "SAMEPEAK", 338, 36, 70, 60);
  Edit1->setText(kSamePeakStartText);
  Edit1->OnKeyDown = [](TComponent*, int& key, TShiftState) { same_peak_edit_key(key); };
  lblCurValue = new TLabel(this);
  lblCurValue->setName(std::string(frmNaxGraph::lblCurValue.control));
  lblCurValue->setParent(pnlNaxBase);
  lblCurValue->setBounds(kEditLeft, kReadoutTop, kReadoutWidth, 16);
  lblCurValue->font()->setName("ＭＳ ゴシック");
  lblCurValue->setCaption("");
}

void TfrmNaxGraph::createPicture() {
  imgNaxGraph = new TPaintBox(this);
  imgNaxGraph->setName(std::string(frmNaxGraph::imgNaxGraph.control));
  imgNaxGraph->setParent(pnlNaxBase);
  // At build time the picture is 400 - 98 = 302 high; applyLayout resizes it later.
  imgNaxGraph->setBounds(5, kGraphTop, pnlNaxBase->width() - 10, pnlNaxBase->height() - 98);
  imgNaxGraph->setCursor(crCross);
  // The band is painted over the picture on each paint and is never written into it.
  imgNaxGraph->OnOverlay = draw_rubber_band;
  // Each mouse event updates the drag state first, then repaints only the band's edges.
  imgNaxGraph->OnMouseDown = [this](TComponent*, TMouseButton b, TShiftState, int x, int y) {
    graph_mouse_down(graph_button(b), x, y);
    repaintRubberBand();
  };
  imgNaxGraph->OnMouseMove = [this](TComponent*, TShiftState, int x, int y) {
    graph_mouse_move(x, y);
    repaintRubberBand();
  };
  imgNaxGraph->OnMouseUp = [this](TComponent*, TMouseButton b, TShiftState, int x, int y) {
    graph_mouse_up(graph_button(b), x, y);
    repaintRubberBand();
  };
}

void TfrmNaxGraph::createBottomPanel() {
  pnlButtons = new TPanel(this);
  pnlButtons->setName(std::string(frmNaxGraph::pnlButtons.control));
  pnlButtons->setParent(this);
  // Placed at top 705 - 40 - 30 = 635 until applyLayout moves it.
  pnlButtons->setBounds(10, kStartHeight - kButtonsHeight - 30, 330, kButtonsHeight);
  pnlButtons->setColor(kFormColour);
  pnlButtons->setBevelOuter(bvNone);
  auto add = [this](ControlName name, const char* caption, int left, int width, TNotifyEvent click) {
    TPanelButton* b = make_panel_button(this, std::string(name.control), caption, left, 6, width, 28);
    // make_panel_button places the button on the form. Here it is moved onto the panel, and its
    // bounds are set again relative to the panel.
    b->setParent(pnlButtons);  // owned by the form, placed on the panel
    b->setBounds(left, 6, width, 28);
    b->OnClick = std::move(click);
    return b;
  };
  // ReDraw takes the same path as the commands, through the port.
  pbtnReDraw = add(frmNaxGraph::pbtnReDraw, "ReDraw", 0, 90, [](TComponent*) { graph_window().draw_nax_graph(); });
  pbtnCopyClipboard =
      add(frmNaxGraph::pbtnCopyClipboard, "Copy to Clipboard", 96, 136, [](TComponent*) { copy_graph_command(); });
  pbtnClose = add(frmNaxGraph::pbtnClose, "Close", 238, 90, [this](TComponent*) { hide(); });
}

void TfrmNaxGraph::repaintRubberBand() {
  // The corners are put in order and the right and bottom edges are made exclusive. For example, a
  // drag from (50,20) to (10,40) gives {10,20,51,41}. With no band the rectangle stays empty, with
  // width 0.
  TRect now{};
  if (const auto band = graph_rubber_band())
    now = {std::min(band->x1, band->x2), std::min(band->y1, band->y2), std::max(band->x1, band->x2) + 1,
           std::max(band->y1, band->y2) + 1};
  // If the band is unchanged, nothing is invalidated.
  if (now == band_shown_) return;
  // The outline only: its four edges, where it was and where it is.
  for (const TRect& r : {band_shown_, now}) {
    // An empty rectangle means no band was shown or none is shown now.
    if (r.width() <= 0) continue;
    // Each edge is a strip 1 pixel wide. The old edges repaint without the band and the new ones
    // repaint with the overlay, and the inside of the picture is left untouched.
    imgNaxGraph->invalidateRect({r.left, r.top, r.right, r.top + 1});
    imgNaxGraph->invalidateRect({r.left, r.bottom - 1, r.right, r.bottom});
    imgNaxGraph->invalidateRect({r.left, r.top, r.left + 1, r.bottom});
    imgNaxGraph->invalidateRect({r.right - 1, r.top, r.right, r.bottom});
  }
  band_shown_ = now;
}

void TfrmNaxGraph::drawGraph() {
  Canvas& c = imgNaxGraph->canvas();
  // The callback given to draw_nax_graph pushes the drawing onto the screen by flushing the canvas
  // batch, then repainting.
  draw_nax_graph(c, imgNaxGraph->width(), imgNaxGraph->height(), [this, &c] {
    c.flushBatch();
    imgNaxGraph->repaint();
  });
}

// The line goes onto the canvas with no repaint. The pen colour is restored afterwards, so later
// drawing keeps its own colour.
void TfrmNaxGraph::drawLine(int x1, int y1, int x2, int y2, TColor colour) {
  Canvas& c = imgNaxGraph->canvas();
  const TColor pen = c.pen().color;
  c.pen().color = colour;
  c.moveTo(x1, y1);
  c.lineTo(x2, y2);
  c.pen().color = pen;
}

QSize TfrmNaxGraph::smallest_client_size() const { return {kSmallestClientWidth, kSmallestClientHeight}; }

// Returns the number of button rows used. For example, with a client width of 400 the right limit
// is 390: lefts 10, 132 and 254 fit, and 376 + 116 > 390 wraps, giving 2 rows.
int TfrmNaxGraph::wrapButtons() {
  TPanelButton* buttons[] = {pbtnLoadIntensity, pbtnSaveIntensity, pbtnDefaultRegion, pbtnPeakSearch,
                             pbtnPrintIntensity};
  const auto at = wrap(std::vector<int>(std::size(buttons), kButtonWidth), kButtonLeft, kButtonGap,
                       clientWidth() - kButtonLeft);
  for (size_t i = 0; i < at.size(); ++i)
    buttons[i]->setBounds(at[i].first, kButtonTop + at[i].second * kButtonRowStep, kButtonWidth, buttons[i]->height());
  return at.back().second + 1;
}

int TfrmNaxGraph::wrapRangeEdits() {
  int rows = 0;
  // Each row that was built is wrapped on its own, so edits of the second row never join the
  // first. The rows wrapped so far push the later rows down.
  for (int built = 0; built < kEditRowsBuilt; ++built) {
    std::vector<RangeItem*> items;
    std::vector<int> widths;
    for (RangeItem& r : range_items_)
      if (r.row == built) items.push_back(&r), widths.push_back(r.label_width + r.edit->width());
    const auto at = wrap(widths, kEditLeft, kEditGap, pnlNaxBase->width() - kEditLeft);
    for (size_t i = 0; i < items.size(); ++i) {
      // For example, with one row already used and a wrap into row 1, top = 8 + 2 × 28 = 64.
      const int top = kEditTop + (rows + at[i].second) * kEditRowStep;
      items[i]->label->setBounds(at[i].first, top + 3, items[i]->label_width, items[i]->label->height());
      items[i]->edit->setBounds(at[i].first + items[i]->label_width, top, items[i]->edit->width(), items[i]->edit->height());
    }
    rows += at.back().second + 1;
  }
  return rows;
}

bool TfrmNaxGraph::applyLayout() {
  const auto l = graph_window_layout(width(), height(), pnlButtons->height());
  // When graph_window_layout gives no layout, nothing moves and the caller draws nothing.
  if (!l) return false;
  // Rows beyond those built push the range panel and the picture down.
  const int buttons_below = (wrapButtons() - 1) * kButtonRowStep;
  pnlButtons->setTop(l->buttons_top);
  pnlNaxBase->setBounds(pnlNaxBase->left(), kRangeTop + buttons_below, l->base_width, l->base_height - buttons_below);
  // Two edit rows give 0 and three give 28, which moves the readout and the picture down.
  const int edits_below = (wrapRangeEdits() - kEditRowsBuilt) * kEditRowStep;
  lblCurValue->setBounds(kEditLeft, kReadoutTop + edits_below,
                         std::min(kReadoutWidth, pnlNaxBase->width() - 2 * kEditLeft), lblCurValue->height());
  const int picture_height = l->picture_height - buttons_below - edits_below;
  imgNaxGraph->setBounds(imgNaxGraph->left(), kGraphTop + edits_below, l->picture_width,
                         std::max(picture_height, std::min(l->picture_height, kSmallestGraphPictureHeight)));
  // The graph is told the picture's new size, so the next draw fits it.
  set_graph_size_for_picture(imgNaxGraph->width(), imgNaxGraph->height());
  return true;
}

void TfrmNaxGraph::FormResize() {
  // The graph is redrawn only when the layout was applied.
  if (applyLayout()) graph_window().draw_nax_graph();
}

}  // namespace kestrin::app
