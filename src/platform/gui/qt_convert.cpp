// Colour, font and key conversions to and from Qt.
#include "platform/gui/qt_convert.h"

#include <QFont>
#include <utility>

namespace kgui {

QColor toQColor(TColor c) {
  auto v = static_cast<uint32_t>(c);
  // clNone becomes fully transparent and clDefault a fixed light grey; both are matched on the raw
  // value before the ColorToRGB conversion, and every other value goes through it before its
  // channels are split.
  if (v == static_cast<uint32_t>(clNone)) return QColor(Qt::transparent);
  if (v == static_cast<uint32_t>(clDefault)) return QColor(0xF0, 0xF0, 0xF0);
  const TColor rgb = kestrin::ColorToRGB(c);
  return QColor(kestrin::color_red(rgb), kestrin::color_green(rgb), kestrin::color_blue(rgb));
}

TColor fromQColor(const QColor& c) {
  // Alpha is not passed on, so transparency does not survive a round trip through toQColor.
  return kestrin::rgb_to_color(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                               static_cast<uint8_t>(c.blue()));
}

QFont toQFont(const TFont& f) {
  QFont q(qs(f.name()));
  // The TFont height is used as a pixel size whatever its sign, and is at least 1: a height of -13
  // or 13 gives 13 pixels, and 0 gives 1.
  q.setPixelSize(std::max(1, std::abs(f.height())));
  uint32_t st = f.style();
  // Style is a bit set indexed by the fs* enumerators; each bit switches one QFont flag.
  q.setBold(st & (1u << fsBold));
  q.setItalic(st & (1u << fsItalic));
  q.setUnderline(st & (1u << fsUnderline));
  q.setStrikeOut(st & (1u << fsStrikeOut));
  return q;
}

void installFontSubstitutions() {
  const QStringList gothic{"IPAPGothic", "IPAGothic"};
  const QStringList mono_gothic{"IPAGothic"};
  const QStringList sans{"DejaVu Sans"};
  const QStringList serif{"DejaVu Serif"};
  // Each entry maps a requested family name to the list of families Qt tries in its place; names
  // that share a list share a pointer to one of the locals above, which outlive the loop.
  const std::pair<const char*, const QStringList*> table[] = {
      {"ＭＳ Ｐゴシック", &gothic}, {"MS PGothic", &gothic},  {"ＭＳ ゴシック", &mono_gothic}, {"MS ゴシック", &mono_gothic},
      {"MS Gothic", &mono_gothic},  {"MS UI Gothic", &gothic}, {"Arial", &sans},
      {"Tahoma", &sans},            {"MS Sans Serif", &sans},  {"Microsoft Sans Serif", &sans},
      {"Verdana", &sans},           {"Times New Roman", &serif},
      // The program's font for numbers has no Japanese: its Japanese text takes the Gothic.
      {"DejaVu Sans Mono", &mono_gothic}};
  // The names are UTF-8 literals, so fromUtf8 keeps the non-ASCII ones intact.
  for (const auto& [name, subs] : table) QFont::insertSubstitutions(QString::fromUtf8(name), *subs);
}

int qtShortCut(int short_cut) {
  // The low byte is the virtual key; the bits 0x2000, 0x4000 and 0x8000 above it carry Shift, Ctrl
  // and Alt.
  const int vk = short_cut & 0xFF;
  int key = 0;
  // Letters and digits use the same codes as Qt; the 24 function keys start at 112, so 116 becomes
  // Qt::Key_F1 + 4, that is F5.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) key = vk;
  else if (vk >= 112 && vk < 112 + 24) key = Qt::Key_F1 + (vk - 112);
  static const int others[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Space,
                               Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left,
                               Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Insert, Qt::Key_Delete,
                               Qt::Key_Semicolon, Qt::Key_Plus, Qt::Key_Comma, Qt::Key_Minus, Qt::Key_Period,
                               Qt::Key_Slash, Qt::Key_QuoteLeft, Qt::Key_BracketLeft, Qt::Key_Backslash,
                               Qt::Key_BracketRight, Qt::Key_Apostrophe};
  // Any other key is found by running each listed Qt key back through virtualKey and keeping the
  // first whose code matches; vk 0 is skipped so that an empty short-cut matches nothing.
  for (int k : others)
    if (!key && vk != 0 && virtualKey(k) == vk) key = k;
  if (!key) return 0;
  // Modifiers are added only to a key that mapped; for example 0x4000 | 'S' gives Qt::CTRL |
  // Qt::Key_S.
  if (short_cut & 0x2000) key |= Qt::SHIFT;
  if (short_cut & 0x4000) key |= Qt::CTRL;
  if (short_cut & 0x8000) key |= Qt::ALT;
  return key;
}

int virtualKey(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // 65..90, whatever the shift state
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  // F1..F24 map to 112..135, the inverse of the range used in qtShortCut.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Return:
    // Return and Enter share 13, and Tab and Backtab share 9; qtShortCut lists only Return and
    // Tab, so those are what a short-cut becomes.
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Bare modifier keys have codes here but are absent from qtShortCut's list, so no short-cut
    // maps to a modifier alone.
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Semicolon: return 0xBA;
    case Qt::Key_Plus:
    // Plus and Equal both give 0xBB.
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Period: return 0xBE;
    case Qt::Key_Slash: return 0xBF;
    case Qt::Key_QuoteLeft: return 0xC0;
    case Qt::Key_BracketLeft: return 0xDB;
    case Qt::Key_Backslash: return 0xDC;
    case Qt::Key_BracketRight: return 0xDD;
    case Qt::Key_Apostrophe: return 0xDE;
    default: return 0;
  }
}

TShiftState shiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  // Keyboard modifiers and held mouse buttons go into one TShiftState, each as the bit of its ss*
  // enumerator.
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= 1u << ssShift;
  if (mods & Qt::AltModifier) s |= 1u << ssAlt;
  if (mods & Qt::ControlModifier) s |= 1u << ssCtrl;
  if (buttons & Qt::LeftButton) s |= 1u << ssLeft;
  if (buttons & Qt::RightButton) s |= 1u << ssRight;
  if (buttons & Qt::MiddleButton) s |= 1u << ssMiddle;
  return s;
}

}  // namespace kgui
