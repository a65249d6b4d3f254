// The dialog components and filter parsing.
#include "platform/gui/dialogs.h"

#include <cctype>

#include "platform/classes/handles.h"
#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/guard.h"
#include "platform/gui/printer.h"

namespace kgui {

// ---- components ----

TOpenDialog::TOpenDialog(TComponent* owner)
    : TComponent(owner), options_(setOf({ofHideReadOnly, ofEnableSizing})) {}

const ClassInfo& TOpenDialog::staticClassInfo() {
  using T = TOpenDialog;
  // The table is built once; the FilterIndex default 1 and the Options default match the
  // constructor's values.
  static const ClassInfo info(
      "TOpenDialog", &TComponent::staticClassInfo(),
      {strProp<T>("DefaultExt", &T::defaultExt, &T::setDefaultExt),
       strProp<T>("FileName", &T::fileName, &T::setFileName),
       strProp<T>("Filter", &T::filter, &T::setFilter),
       ordProp<T, int>("FilterIndex", PropKind::Integer, &T::filterIndex, &T::setFilterIndex,
                       nullptr, 1),
       keptProp("HelpContext", PropKind::Integer),  // kept only: the dialogs have no help
       strProp<T>("InitialDir", &T::initialDir, &T::setInitialDir),
       ordProp<T, uint32_t>("Options", PropKind::Set, &T::options, &T::setOptions,
                            &openOptionType(), setOf({ofHideReadOnly, ofEnableSizing})),
       strProp<T>("Title", &T::title, &T::setTitle), eventProp<T>("OnCanClose", &T::OnCanClose),
       eventProp<T>("OnClose", &T::OnClose), eventProp<T>("OnFolderChange", &T::OnFolderChange),
       eventProp<T>("OnSelectionChange", &T::OnSelectionChange), eventProp<T>("OnShow", &T::OnShow),
       eventProp<T>("OnTypeChange", &T::OnTypeChange)});
  return info;
}

bool TOpenDialog::execute() { return run(false); }

bool TOpenDialog::run(bool save) {
  // FileName, Files and FilterIndex are saved here and restored when the dialog is cancelled.
  const std::string name = file_name_;
  const std::vector<std::string> files = files_->toVector();
  const int index = filter_index_;
  // The shown folder starts at InitialDir, so entering that same folder fires no OnFolderChange.
  shown_folder_ = initial_dir_;
  fire(OnShow, this);
  const bool chosen = dialogs().executeFile(*this, save);
  if (!chosen) {
    file_name_ = name;
    files_->clear();
    for (const std::string& f : files) files_->add(f);
    filter_index_ = index;
  }
  // OnClose fires whether or not a file was chosen.
  fire(OnClose, this);
  return chosen;
}

void TOpenDialog::enterFolder(const std::string& folder) {
  if (folder.empty() || folder == shown_folder_) return;
  shown_folder_ = folder;
  fire(OnFolderChange, this);
}

void TOpenDialog::select(const std::vector<std::string>& files) {
  if (files.empty()) return;
  // FileName follows the first selected file, and Files is replaced by the whole selection.
  file_name_ = files.front();
  files_->clear();
  for (const std::string& f : files) files_->add(f);
  fire(OnSelectionChange, this);
}

void TOpenDialog::chooseType(int filter_index) {
  // Filter indexes are 1-based; zero, negative or unchanged indexes fire nothing.
  if (filter_index <= 0 || filter_index == filter_index_) return;
  filter_index_ = filter_index;
  fire(OnTypeChange, this);
}

void TOpenDialog::showChoice(const std::vector<std::string>& files, int filter_index) {
  if (files.empty()) return;
  const std::string& first = files.front();
  // The folder is the part before the last '/': "/home/a/x.txt" enters "/home/a". A name without a
  // slash leaves the folder, and "/x.txt" gives the empty folder, which enterFolder ignores.
  const size_t slash = first.rfind('/');
  if (slash != std::string::npos) enterFolder(first.substr(0, slash));
  select(files);
  chooseType(filter_index);
}

bool TOpenDialog::confirm(const std::vector<std::string>& files, int filter_index) {
  if (files.empty()) return false;
  // Confirming sets the values directly, without OnSelectionChange or OnTypeChange.
  file_name_ = files.front();
  files_->clear();
  for (const std::string& f : files) files_->add(f);
  if (filter_index > 0) filter_index_ = filter_index;
  bool can_close = true;
  fire(OnCanClose, this, can_close);
  return can_close;
}

const ClassInfo& TSaveDialog::staticClassInfo() {
  // TSaveDialog has no properties of its own and shows its parent's.
  static const ClassInfo info("TSaveDialog", &TOpenDialog::staticClassInfo());
  return info;
}

bool TSaveDialog::execute() { return run(true); }

TFontDialog::TFontDialog(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {}

// The handle that OnApply may have been given is released with the dialog.
TFontDialog::~TFontDialog() { windowHandles().release(this); }

bool TFontDialog::execute() {
  // A copy of the font restores it when the dialog is cancelled.
  TFont before;
  before.assign(*font_);
  fire(OnShow, this);
  std::function<void()> apply;
  // The apply callback stays empty unless OnApply is assigned; the handle is looked up each time
  // Apply is pressed.
  if (OnApply) apply = [this] { fire(OnApply, this, windowHandles().handleOf(this)); };
  const bool chosen = dialogs().executeFont(*font_, apply);
  if (!chosen) font_->assign(before);
  fire(OnClose, this);
  return chosen;
}

const ClassInfo& TFontDialog::staticClassInfo() {
  static const ClassInfo info("TFontDialog", &TComponent::staticClassInfo(),
                              {classProp<TFontDialog, TFont>("Font", &TFontDialog::font),
                               keptProp("HelpContext", PropKind::Integer),
                               // Kept only: the dialog offers every font and its effects.
                               keptProp("MaxFontSize", PropKind::Integer), keptProp("MinFontSize", PropKind::Integer),
                               keptProp("Options", PropKind::Set, &fontDialogOptionType(), nullptr,
                                        PropValue(int64_t{setOf({2})})),
                               eventProp<TFontDialog>("OnApply", &TFontDialog::OnApply),
                               eventProp<TFontDialog>("OnClose", &TFontDialog::OnClose),
                               eventProp<TFontDialog>("OnShow", &TFontDialog::OnShow)});
  return info;
}

const ClassInfo& TColorDialog::staticClassInfo() {
  static const ClassInfo info("TColorDialog", &TComponent::staticClassInfo(), [] {
    // The Color property defaults to clBlack and has colorIdents() attached as its identifier map.
    auto p = ordProp<TColorDialog, TColor>("Color", PropKind::Integer, &TColorDialog::color,
                                           &TColorDialog::setColor, nullptr, clBlack);
    p.ident_map = &colorIdents();
    return std::vector<PropertyInfo>{p};
  }());
  return info;
}

const ClassInfo& TPrintDialog::staticClassInfo() {
  static const ClassInfo info("TPrintDialog", &TComponent::staticClassInfo());
  return info;
}

bool TPrintDialog::execute() { return dialogs().executePrint(printer()); }

// ---- filters ----

std::vector<FilterEntry> parseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Splitting at '|' keeps empty parts, so an empty filter gives one empty part and no entries.
  // "Text|*.txt|All|*.*" gives four parts.
  while (start <= filter.size()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<FilterEntry> out;
  // Parts are taken in pairs, so a trailing description without patterns is dropped: "A|*.a|B"
  // gives one entry.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    FilterEntry e{parts[i], {}};
    size_t s = 0;
    const std::string& pats = parts[i + 1];
    // Patterns are split at ';' and trimmed of spaces, and empty ones are dropped: "*.txt; *.log;"
    // gives "*.txt" and "*.log".
    while (s <= pats.size()) {
      size_t semi = pats.find(';', s);
      if (semi == std::string::npos) semi = pats.size();
      std::string p = pats.substr(s, semi - s);
      while (!p.empty() && p.front() == ' ') p.erase(p.begin());
      while (!p.empty() && p.back() == ' ') p.pop_back();
      if (!p.empty()) e.patterns.push_back(p);
      s = semi + 1;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// '*' tries every split of the rest of the name, including the empty one, and '?' takes exactly
// one character; other characters compare without case. "a?c.*" matches "ABC.txt": a with A, ?
// with B, c with C, the dot, then * takes "txt".
static bool matchFrom(const std::string& n, size_t i, const std::string& p, size_t j) {
  while (j < p.size()) {
    if (p[j] == '*') {
      for (size_t k = i; k <= n.size(); ++k)
        if (matchFrom(n, k, p, j + 1)) return true;
      return false;
    }
    if (i >= n.size()) return false;
    if (p[j] != '?' && std::tolower(static_cast<unsigned char>(p[j])) !=
                           std::tolower(static_cast<unsigned char>(n[i])))
      return false;
    ++i;
    ++j;
  }
  return i == n.size();
}

bool matchesPattern(const std::string& name, const std::string& pattern) {
  // "*.*" matches any name, even one without a dot such as "README", which the general matcher
  // would reject.
  if (pattern == "*.*") return true;
  return matchFrom(name, 0, pattern, 0);
}

}  // namespace kgui
