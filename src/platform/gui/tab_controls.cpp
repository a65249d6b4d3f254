// TTabControl, TPageControl and TTabSheet over a QTabBar of our own above a client area.
// QTabBar has no veto for a change, so the layer takes the tab presses itself: a press on
// another tab asks OnChanging first, and the bar itself never changes its tab on input.
#include "platform/gui/tab_controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <algorithm>

#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/guard.h"
#include "platform/gui/qt_convert.h"

namespace kgui {

const EnumInfo& hitTestType() {
  static const EnumInfo info{"THitTest",
                             {"htAbove", "htBelow", "htNowhere", "htOnItem", "htOnButton", "htOnIcon",
                              "htOnIndent", "htOnLabel", "htOnRight", "htOnStateIcon", "htToLeft", "htToRight"},
                             "THitTests"};
  return info;
}

namespace {

// Describes the THitTest names and their set type THitTests; hitTestInfoAt builds its result as a
// set of these, one bit per value shifted by the constant's value.
TRect rectOf(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

// ---- TCustomTabControl ----

TCustomTabControl::TCustomTabControl(TComponent* owner) : TWinControl(owner, new QWidget()) {
  // The bar is a child of the control's widget, so the control places it; with no focus policy the
  // keyboard stays with the control, and watch routes the bar's events through handleEvent so tab
  // presses can be taken before the bar acts on them.
  bar_ = new QTabBar(widget());
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(true);
  bar_->show();
  watch(bar_);
  setBounds(0, 0, 289, 193);
  placeBar();
}

TCustomTabControl::~TCustomTabControl() = default;

namespace {

// Left and right shapes stack the tabs vertically, so the bar's thickness is then its width rather
// than its height.
bool verticalTabs(int position) { return position == tpLeft || position == tpRight; }

}  // namespace

// The thickness of the tab row, from the bar's tabs as they are now.
int TCustomTabControl::barHeight() const {
  const QSize hint = bar_->sizeHint();
  // The thickness is at least the font height plus 8, so an empty bar still keeps a row: with a
  // font 13 pixels high and no tabs the row is 21 thick.
  return std::max(verticalTabs(tab_position_) ? hint.width() : hint.height(), bar_->fontMetrics().height() + 8);
}

void TCustomTabControl::placeBar() {
  // Sizes are clamped to zero so that a control not yet given a size yields no negative geometry.
  const int thick = barHeight(), w = std::max(0, width()), h = std::max(0, height());
  switch (tab_position_) {
    // A control shorter than the bar puts a bottom bar at the top edge rather than above it.
    case tpBottom: bar_->setGeometry(0, std::max(0, h - thick), w, thick); break;
    case tpLeft: bar_->setGeometry(0, 0, thick, h); break;
    case tpRight: bar_->setGeometry(std::max(0, w - thick), 0, thick, h); break;
    default: bar_->setGeometry(0, 0, w, thick); break;
  }
}

void TCustomTabControl::setTabPosition(int position) {
  static const QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
                                          QTabBar::RoundedEast};
  // Out-of-range values are clamped into tpTop..tpRight; the clamped value picks the bar shape,
  // then placeBar and realign move the bar and the client area to the new side.
  tab_position_ = std::clamp(position, static_cast<int>(tpTop), static_cast<int>(tpRight));
  bar_->setShape(shapes[tab_position_]);
  placeBar();
  realign();
}

std::vector<PropertyInfo> TCustomTabControl::tabRowProps() {
  using T = TCustomTabControl;
  // Shared by TTabControl and TPageControl; only TabPosition has a getter and setter here, the
  // others go through keptProp and keptEventProp.
  return {keptProp("HotTrack", PropKind::Enumeration, &booleanType()),
          keptProp("MultiLine", PropKind::Enumeration, &booleanType()),
          keptProp("Style", PropKind::Enumeration, &tabStyleType()),
          ordProp<T, int>("TabPosition", PropKind::Enumeration, &T::tabPosition, &T::setTabPosition,
                          &tabPositionType(), tpTop),
          keptProp("TabWidth", PropKind::Integer),
          keptEventProp("OnEndDock"),
          keptEventProp("OnGetSiteInfo"),
          keptEventProp("OnUnDock")};
}

void TCustomTabControl::applyFont() {
  // A new font changes the bar's thickness, so the bar is placed again after the base applies it.
  TWinControl::applyFont();
  placeBar();
}

TRect TCustomTabControl::alignRect() const {
  // The client area keeps a 4-pixel margin on three sides and the bar's thickness plus 4 on the
  // bar's side; a top bar 21 thick in a 289x193 client gives {4, 25, 285, 189}, and the max calls
  // keep right and bottom from falling below left and top.
  const int thick = barHeight() + 4;
  const int w = clientWidth(), h = clientHeight();
  switch (tab_position_) {
    case tpBottom: return {4, 4, std::max(4, w - 4), std::max(4, h - thick)};
    case tpLeft: return {thick, 4, std::max(thick, w - 4), std::max(4, h - 4)};
    case tpRight: return {4, 4, std::max(4, w - thick), std::max(4, h - 4)};
    default: return {4, thick, std::max(4, w - 4), std::max(thick, h - 4)};
  }
}

TRect TCustomTabControl::displayRect() const { return alignRect(); }

// The bar draws one row that scrolls, so there is one row when any tab exists and none otherwise.
int TCustomTabControl::rowCount() const { return bar_->count() > 0 ? 1 : 0; }

int TCustomTabControl::currentTab() const { return bar_->currentIndex(); }

// An index outside the tabs changes nothing.
void TCustomTabControl::setCurrentTab(int index) {
  // An out-of-range index returns before syncing_ is touched, so the current tab stays as it was.
  if (index < 0 || index >= bar_->count()) return;
  syncing_ = true;
  bar_->setCurrentIndex(index);
  syncing_ = false;
}

// Control coordinates are mapped into the bar's own; the result is -1 anywhere off a tab.
int TCustomTabControl::indexOfTabAt(int x, int y) const { return bar_->tabAt(bar_->mapFrom(widget(), QPoint(x, y))); }

uint32_t TCustomTabControl::hitTestInfoAt(int x, int y) const {
  uint32_t bits = 0;
  // A point on a tab reports only item and label; elsewhere the side bits combine, so (-5, -3)
  // gives htAbove and htToLeft, and a point inside but off the tabs gives htNowhere alone.
  if (indexOfTabAt(x, y) >= 0) return (1u << htOnItem) | (1u << htOnLabel);
  if (y < 0) bits |= 1u << htAbove;
  if (y >= height()) bits |= 1u << htBelow;
  if (x < 0) bits |= 1u << htToLeft;
  if (x >= width()) bits |= 1u << htToRight;
  return bits ? bits : 1u << htNowhere;
}

TRect TCustomTabControl::tabRect(int index) const {
  if (index < 0 || index >= bar_->count()) return {0, 0, 0, 0};
  // The bar's tab rectangle is in bar coordinates, so it is moved by the bar's position to come
  // out in control coordinates.
  return rectOf(bar_->tabRect(index).translated(bar_->pos()));
}

void TCustomTabControl::scrollTabs(int delta) {
  // The bar scrolls to keep its current tab in sight: show the tab delta places on.
  const int target = std::clamp(currentTab() + delta, 0, std::max(0, bar_->count() - 1));
  // With no tabs the clamp above gives 0, but nothing is selected; the check only has to come
  // before the bar is touched.
  if (bar_->count() == 0) return;
  const int keep = currentTab();
  syncing_ = true;
  // Moving to the target and straight back makes the bar scroll the target into view while the
  // current tab ends unchanged; with current 2, delta 3 and 4 tabs the target is 3.
  bar_->setCurrentIndex(target);
  bar_->setCurrentIndex(keep);
  syncing_ = false;
}

int TCustomTabControl::tabImageIndex(int tab) const {
  // Tab data holds the image index stored by updateTabImage; a tab outside the bar answers -1.
  return tab >= 0 && tab < bar_->count() ? bar_->tabData(tab).toInt() : -1;
}

void TCustomTabControl::updateTabImage(int tab) {
  // The default comes from the virtual defaultImageIndex, and an OnGetImageIndex handler may
  // change it through the reference before it is stored.
  int image = defaultImageIndex(tab);
  fire(OnGetImageIndex, this, tab, image);
  if (tab < bar_->count()) bar_->setTabData(tab, image);
}

void TCustomTabControl::updateTabImages() {
  for (int tab = 0; tab < bar_->count(); ++tab) updateTabImage(tab);
}

// Choosing the tab that is already current fires nothing; otherwise OnChanging can veto by
// clearing allow, and OnChange fires only after selectTab has run.
void TCustomTabControl::userSelectTab(int index) {
  if (index == currentTab()) return;
  bool allow = true;
  fire(OnChanging, this, allow);
  if (!allow) return;
  selectTab(index);
  fire(OnChange, this);
}

bool TCustomTabControl::handleEvent(QObject* target, QEvent* event) {
  if (target == bar_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        const int index = bar_->tabAt(me->position().toPoint());
        // Only a left press on a tab selects, yet every press and double-click on the bar is
        // consumed, so the bar itself never switches tabs on input.
        if (me->button() == Qt::LeftButton && index >= 0) userSelectTab(index);
        return true;
      }
      case QEvent::Wheel:
        return true;  // the wheel would change the tab without asking
      default:
        break;
    }
  }
  // A resize of the control moves the bar to its new edge.
  if (target == widget() && event->type() == QEvent::Resize) placeBar();
  // The bar asks for a new size when its tabs change (while it is shown; tabs changed
  // before are measured when it shows): the client area follows.
  if (target == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)) {
    placeBar();
    realign();
  }
  return TWinControl::handleEvent(target, event);
}

// ---- TTabControl ----

const ClassInfo& TTabControl::staticClassInfo() {
  using T = TTabControl;
  // The class's own properties come first, followed by the shared tab-row properties.
  static const ClassInfo info("TTabControl", &TWinControl::staticClassInfo(), [] {
    std::vector<PropertyInfo> props{classProp<T, TStrings>("Tabs", &T::tabs),
                                    ordProp<T, int>("TabIndex", PropKind::Integer, &T::tabIndex, &T::setTabIndex,
                                                    nullptr, -1),
                                    eventProp<TCustomTabControl>("OnChange", &T::OnChange),
                                    eventProp<TCustomTabControl>("OnChanging", &T::OnChanging),
                                    eventProp<TCustomTabControl>("OnGetImageIndex", &T::OnGetImageIndex)};
    for (PropertyInfo& p : tabRowProps()) props.push_back(std::move(p));
    return props;
  }());
  return info;
}

TTabControl::TTabControl(TComponent* owner) : TCustomTabControl(owner) {
  QTabBar* b = bar();
  // A new tab asks for its image; the tabs after it have new numbers, their defaults.
  auto insert = [this, b](int i, const std::string& s) {
    const int at = b->insertTab(i, qs(s));
    for (int tab = at; tab < b->count(); ++tab) updateTabImage(tab);
  };
  // The tab list works directly on the bar's tabs, so edits to Tabs show at once; clearing removes
  // from the end until none are left.
  tabs_ = std::make_unique<TCallbackStrings>(
      "TTabStrings", TCallbackStrings::Ops{[b] { return b->count(); }, [b](int i) { return ss(b->tabText(i)); },
                                           [b](int i, const std::string& s) { b->setTabText(i, qs(s)); }, insert,
                                           [b](int i) { b->removeTab(i); },
                                           [b] {
                                             while (b->count() > 0) b->removeTab(b->count() - 1);
                                           }});
}

TTabControl::~TTabControl() = default;

void TTabControl::setTabIndex(int index) { setCurrentTab(index); }

// ---- TTabSheet ----

const ClassInfo& TTabSheet::staticClassInfo() {
  using T = TTabSheet;
  static const ClassInfo info(
      "TTabSheet", &TWinControl::staticClassInfo(),
      {strProp<T>("Caption", &T::caption, &T::setCaption),
       // Scripts have no image lists, so a tab shows no image; the page control's tab asks
       // OnGetImageIndex again.
       actingProp(keptProp("ImageIndex", PropKind::Integer),
                  [](TPersistent& o, int64_t) {
                    // Setting ImageIndex makes the owning page control ask every tab's image
                    // again, so OnGetImageIndex sees the kept value as its default.
                    if (TPageControl* pc = static_cast<T&>(o).pageControl()) pc->updateTabImages();
                  }),
       keptProp("Highlighted", PropKind::Enumeration, &booleanType()),
       ordProp<T, int>("PageIndex", PropKind::Integer, &T::pageIndex, &T::setPageIndex),
       boolProp<T>("TabVisible", &T::tabVisible, &T::setTabVisible, true), eventProp<T>("OnHide", &T::OnHide),
       eventProp<T>("OnShow", &T::OnShow)});
  return info;
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner, new QWidget()) { setBounds(0, 0, 281, 165); }

TPageControl* TTabSheet::pageControl() const { return dynamic_cast<TPageControl*>(parent()); }

void TTabSheet::setParentComponent(TComponent* parent) {
  auto* pc = dynamic_cast<TPageControl*>(parent);
  // A tab sheet read from a description must land in a page control; any other parent raises
  // EComponentError naming the sheet.
  if (!pc) throw EComponentError("Tab sheet " + name() + " lies outside a page control");
  setPageControl(pc);
}

void TTabSheet::setPageControl(TPageControl* pc) {
  // The sheet is reparented only when its page control actually changes.
  if (pc != pageControl()) setParent(pc);
}

int TTabSheet::pageIndex() const {
  TPageControl* pc = pageControl();
  return pc ? pc->indexOfPage(this) : -1;
}

void TTabSheet::setPageIndex(int index) {
  if (TPageControl* pc = pageControl()) pc->movePage(this, index);
}

void TTabSheet::setTabVisible(bool v) {
  tab_visible_ = v;
  if (TPageControl* pc = pageControl()) pc->updateTabs();
}

// Only visible tabs are counted, so with pages A (visible), B (hidden) and C, C's tab index is 1;
// a hidden sheet or one outside a page control answers -1.
int TTabSheet::tabIndex() const {
  TPageControl* pc = pageControl();
  if (!pc || !tab_visible_) return -1;
  int index = 0;
  for (TTabSheet* p : pc->pages_) {
    if (p == this) return index;
    if (p->tab_visible_) ++index;
  }
  return -1;
}

void TTabSheet::applyCaption() {
  if (TPageControl* pc = pageControl()) pc->updateTabs();
}

// ---- TPageControl ----

const ClassInfo& TPageControl::staticClassInfo() {
  using T = TPageControl;
  static const ClassInfo info("TPageControl", &TWinControl::staticClassInfo(), [] {
    std::vector<PropertyInfo> props{
        refProp<T, TTabSheet>("ActivePage", &T::activePage, &T::setActivePage),
        eventProp<TCustomTabControl>("OnChange", &T::OnChange), eventProp<TCustomTabControl>("OnChanging", &T::OnChanging),
        eventProp<TCustomTabControl>("OnGetImageIndex", &T::OnGetImageIndex),
        // Written once read or set: the active page stands for it otherwise.
        writtenOnceSet(ordProp<T, int>("TabIndex", PropKind::Integer, &T::tabIndex, &T::setTabIndex))};
    for (PropertyInfo& p : tabRowProps()) props.push_back(std::move(p));
    return props;
  }());
  return info;
}

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {
  // Count and text read the bar, but every edit, insert, delete and clear throws EPropertyError,
  // since a page control's tabs follow its sheets.
  auto read_only = [] { throw EPropertyError("The tabs of a page control are read-only"); };
  tabs_ = std::make_unique<TCallbackStrings>(
      "TTabStrings",
      TCallbackStrings::Ops{[this] { return bar()->count(); }, [this](int i) { return ss(bar()->tabText(i)); },
                            [read_only](int, const std::string&) { read_only(); },
                            [read_only](int, const std::string&) { read_only(); }, [read_only](int) { read_only(); },
                            read_only});
}

TTabSheet* TPageControl::pages(int index) const {
  // An index outside the pages gives null.
  return index >= 0 && index < pageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int TPageControl::indexOfPage(const TTabSheet* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

int TPageControl::activePageIndex() const { return indexOfPage(active_); }

// An out-of-range index passes null, which leaves no page active.
void TPageControl::setActivePageIndex(int index) { setActivePage(pages(index)); }

void TPageControl::setTabIndex(int index) {
  // While a description is read the index is only kept, because the sheets it refers to may not
  // have been read yet; loaded applies it.
  if (loading()) {
    pending_tab_index_ = index;
    return;
  }
  for (TTabSheet* page : pages_)
    if (page->tabIndex() == index) setActivePage(page);
}

// The pages take the client area again: a description's bounds of a page, read after the
// page joined the control, do not stand (a form never shown would save other bounds than
// the same form read back).
void TPageControl::loaded() {
  TCustomTabControl::loaded();
  // The kept index is applied once, after all sheets are read, then cleared.
  if (pending_tab_index_) setTabIndex(*pending_tab_index_);
  pending_tab_index_.reset();
  placePages();
}

void TPageControl::placePages() {
  const TRect r = displayRect();
  // Every page, shown or not, gets the same display rectangle, so switching pages needs no move.
  for (TTabSheet* p : pages_) p->setBounds(r.left, r.top, r.width(), r.height());
}

void TPageControl::setActivePage(TTabSheet* page) {
  // A page of another control is ignored, and choosing the active page again fires no events.
  if (page && indexOfPage(page) < 0) return;
  if (page == active_) return;
  TTabSheet* old = active_;
  active_ = page;
  // The tabs and page visibility are updated before OnHide and OnShow, so handlers see the new
  // active page in place.
  updateTabs();
  if (old) fire(old->OnHide, old);
  if (page) fire(page->OnShow, page);
}

void TPageControl::movePage(TTabSheet* page, int index) {
  const int from = indexOfPage(page);
  if (from < 0) return;
  // The target index is clamped into the current pages; with three pages, moving one to 7 puts it
  // last, at 2.
  index = std::clamp(index, 0, pageCount() - 1);
  pages_.erase(pages_.begin() + from);
  pages_.insert(pages_.begin() + index, page);
  updateTabs();
}

int TPageControl::defaultImageIndex(int tab) const {
  // A tab's default image is its page's kept ImageIndex, or 0 when none is kept; a tab number
  // beyond the known tab pages is its own default.
  return tab >= 0 && static_cast<size_t>(tab) < tab_pages_.size()
             ? static_cast<int>(keptOrdinal(*tab_pages_[static_cast<size_t>(tab)], "ImageIndex", 0))
             : tab;
}

void TPageControl::childrenChanged() {
  // The pages that are still children keep their order (a page being freed is no longer
  // among the children and is only compared, never used); new child sheets come last.
  std::vector<TTabSheet*> now;
  // Holds how many surviving pages came before the removed active page, which is where its
  // successor now stands.
  int removed_active_at = -1;
  for (size_t i = 0; i < pages_.size(); ++i) {
    bool child = false;
    for (int c = 0; c < controlCount() && !child; ++c) child = controls(c) == pages_[i];
    if (child) now.push_back(pages_[i]);
    else if (pages_[i] == active_) removed_active_at = static_cast<int>(now.size());
  }
  for (int c = 0; c < controlCount(); ++c)
    if (auto* sheet = dynamic_cast<TTabSheet*>(controls(c)); sheet && std::find(now.begin(), now.end(), sheet) == now.end())
      now.push_back(sheet);
  pages_ = std::move(now);
  // Emptying tab_pages_ makes updateTabs see a change and rebuild the row.
  tab_pages_.clear();  // a new page may stand where a freed one was
  if (removed_active_at >= 0) {
    // The page after the removed one takes its place, as the platform does.
    active_ = nullptr;
    // The modulo wraps a removed last page to the first: with A, B and C and C active, removing C
    // gives position 2 in a list of two, so A becomes active.
    if (!pages_.empty()) setActivePage(pages_[static_cast<size_t>(removed_active_at) % pages_.size()]);
  } else if (!active_ && !pages_.empty()) {
    // A control that had no active page takes its first page without firing OnShow.
    active_ = pages_.front();
  }
  updateTabs();
}

// The row is built anew (and each tab asks for its image) only when other pages show tabs;
// a new caption or active page keeps it.
void TPageControl::updateTabs() {
  QTabBar* b = bar();
  std::vector<TTabSheet*> shown;
  for (TTabSheet* p : pages_)
    if (p->tabVisible()) shown.push_back(p);
  // The row is rebuilt only when the list of pages with tabs differs from the one the bar was
  // built from.
  const bool rebuilt = shown != tab_pages_;
  syncing_ = true;
  if (rebuilt) {
    while (b->count() > 0) b->removeTab(b->count() - 1);
    for (TTabSheet* p : shown) b->addTab(qs(p->caption()));
    tab_pages_ = std::move(shown);
  } else {
    for (size_t i = 0; i < tab_pages_.size(); ++i) b->setTabText(static_cast<int>(i), qs(tab_pages_[i]->caption()));
  }
  syncing_ = false;
  // With no active page the index is -1, which setCurrentTab ignores, leaving the bar's current
  // tab as it was.
  setCurrentTab(active_ ? active_->tabIndex() : -1);
  placePages();
  // Only the active page stays visible; all the others are hidden.
  for (TTabSheet* p : pages_) p->setVisible(p == active_);
  if (rebuilt) updateTabImages();
}

bool TPageControl::handleEvent(QObject* target, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // Ctrl+Tab moves forward and Ctrl+Shift+Tab (which arrives as Backtab) moves back, both asking
    // OnChanging; the key is consumed before the base sees it.
    if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && (ke->modifiers() & Qt::ControlModifier)) {
      selectNextPage(!(ke->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  const bool handled = TCustomTabControl::handleEvent(target, event);
  // The base has already moved the bar on resize, so the pages are placed after it, in the new
  // display rectangle.
  if (target == widget() && event->type() == QEvent::Resize) placePages();
  return handled;
}

void TPageControl::selectTab(int index) {
  // The index is a visible-tab index, matched against each sheet's tabIndex; no match changes
  // nothing.
  for (TTabSheet* p : pages_)
    if (p->tabIndex() == index) {
      setActivePage(p);
      return;
    }
}

TTabSheet* TPageControl::findNextPage(TTabSheet* current, bool go_forward, bool check_tab_visible) const {
  const int count = pageCount();
  if (count == 0) return nullptr;
  int start = indexOfPage(current);
  // A current page not among the pages starts from the far end, so the first step lands on the
  // first page going forward or the last going back: forward with 3 pages starts at 2 and steps to
  // 0.
  if (start < 0) start = go_forward ? count - 1 : 0;
  int i = start;
  do {
    // Each page is visited once, the start last, so a lone visible current page can come back as
    // its own next page.
    i = go_forward ? (i + 1) % count : (i + count - 1) % count;
    TTabSheet* page = pages_[static_cast<size_t>(i)];
    if (!check_tab_visible || page->tabVisible()) return page;
  } while (i != start);
  return nullptr;
}

void TPageControl::selectNextPage(bool go_forward, bool check_tab_visible) {
  TTabSheet* page = findNextPage(active_, go_forward, check_tab_visible);
  // No other page to go to means no events at all.
  if (!page || page == active_) return;
  bool allow = true;
  fire(OnChanging, this, allow);
  if (!allow) return;
  setActivePage(page);
  fire(OnChange, this);
}

}  // namespace kgui
