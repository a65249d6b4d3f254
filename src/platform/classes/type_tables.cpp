// Identifier tables of the class library's enumeration, set and colour types.
#include "platform/classes/type_tables.h"

#include "platform/classes/persistent.h"

namespace kgui {

// An ordinal inside the identifier list gives its name, so enumToText(alignType(), 5) is
// "alClient". Any other value, negative or too large, comes back as its decimal text: 7 gives "7"
// and -1 gives "-1".
std::string enumToText(const EnumInfo& type, int64_t ord) {
  if (ord >= 0 && ord < static_cast<int64_t>(type.idents.size()))
    return type.idents[static_cast<size_t>(ord)];
  return std::to_string(ord);
}

// The search is linear and compares each name through sameText. The index of the first match is
// the ordinal. An empty or unknown text finds nothing and gives nullopt.
std::optional<int64_t> textToEnum(const EnumInfo& type, std::string_view text) {
  for (size_t i = 0; i < type.idents.size(); ++i)
    if (sameText(type.idents[i], text)) return static_cast<int64_t>(i);
  return std::nullopt;
}

// The mask is read from bit 0 upward, so members always come out in ordinal order, whatever order
// they were set in.
static std::string joinSet(const EnumInfo& type, uint32_t bits, std::string_view sep) {
  std::string out;
  // The index stops at 32 because the mask has only 32 bits, and shifting 1u by 32 or more is
  // undefined. Mask bits above the last identifier are dropped without notice.
  for (size_t i = 0; i < type.idents.size() && i < 32; ++i) {
    if (!(bits & (1u << i))) continue;
    // The separator goes only between names. An empty mask therefore gives an empty string.
    if (!out.empty()) out += sep;
    out += type.idents[i];
  }
  return out;
}

// With anchorKindType() and bits 0b0011, the result is "[akLeft, akTop]". An empty set gives "[]".
std::string setToText(const EnumInfo& type, uint32_t bits) {
  return "[" + joinSet(type, bits, ", ") + "]";
}

// Same join with a bare comma and no brackets, so an empty set gives "".
std::string setToNames(const EnumInfo& type, uint32_t bits) { return joinSet(type, bits, ","); }

// Example: "[akLeft, akTop]". The '[' is skipped, the tokens "akLeft" and "akTop" are found, and
// the result is bits 0b0011 = 3. A name given twice sets the same bit again.
uint32_t textToSet(const EnumInfo& type, std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // Only one '[', and only after the leading blanks, is skipped. A '[' later in the text is read
  // as part of a name.
  if (i < text.size() && text[i] == '[') ++i;
  uint32_t bits = 0;
  // ']' counts as a separator, so a closing bracket simply ends the last token.
  auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == ']'; };
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !separator(text[i])) ++i;
    // This is reached only at the end of the text, once the trailing separators have been skipped.
    // It stops the loop before an empty name would be looked up.
    if (i == start) break;
    // A name the type does not know is ignored. So is an ordinal of 32 or more, which the mask
    // cannot hold.
    if (auto ord = textToEnum(type, text.substr(start, i - start)); ord && *ord < 32)
      bits |= 1u << *ord;
  }
  return bits;
}

// The first entry with the value wins. In cursorIdents(), crSizeAll is listed before crSize, so
// the value crSizeAll turns back into "crSizeAll".
std::optional<std::string> intToIdent(const IdentMap& map, int64_t value) {
  for (const auto& [name, v] : map.entries)
    if (v == value) return name;
  return std::nullopt;
}

// Names are compared through sameText, so any name in the list is accepted, including a second
// name for the same value, such as "crSize".
std::optional<int64_t> identToInt(const IdentMap& map, std::string_view ident) {
  for (const auto& [name, v] : map.entries)
    if (sameText(name, ident)) return v;
  return std::nullopt;
}

// Each generated function owns a function-local static. The EnumInfo is built on the first call,
// with thread-safe initialisation as C++ guarantees, and the same reference is returned on every
// later call. The arguments fill name, idents and, when present, set_name.
#define KGUI_ENUM(fn, ...)            \
  const EnumInfo& fn() {              \
    static const EnumInfo info{__VA_ARGS__}; \
    return info;                      \
  }

// The position in each list is the ordinal that the text conversions use. Where the header
// declares the enum, the list follows its order: alClient is 5 both in TAlign and in alignType().
// A fourth argument names the set type.
KGUI_ENUM(booleanType, "Boolean", {"False", "True"})
KGUI_ENUM(alignType, "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient",
                                "alCustom"})
KGUI_ENUM(anchorKindType, "TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}, "TAnchors")
KGUI_ENUM(shiftStateType, "TShiftStateElem",
          {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"},
          "TShiftState")
KGUI_ENUM(mouseButtonType, "TMouseButton", {"mbLeft", "mbRight", "mbMiddle"})
KGUI_ENUM(closeActionType, "TCloseAction", {"caNone", "caHide", "caFree", "caMinimize"})
KGUI_ENUM(dragModeType, "TDragMode", {"dmManual", "dmAutomatic"})
KGUI_ENUM(dragStateType, "TDragState", {"dsDragEnter", "dsDragLeave", "dsDragMove"})
KGUI_ENUM(checkBoxStateType, "TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"})
KGUI_ENUM(fontStyleType, "TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
          "TFontStyles")
KGUI_ENUM(fontPitchType, "TFontPitch", {"fpDefault", "fpVariable", "fpFixed"})
KGUI_ENUM(borderIconType, "TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"},
          "TBorderIcons")
KGUI_ENUM(formBorderStyleType, "TFormBorderStyle",
          {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"})
KGUI_ENUM(positionType, "TPosition",
          {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
           "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"})
KGUI_ENUM(windowStateType, "TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"})
KGUI_ENUM(bevelCutType, "TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"})
KGUI_ENUM(alignmentType, "TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"})
KGUI_ENUM(textLayoutType, "TTextLayout", {"tlTop", "tlCenter", "tlBottom"})
KGUI_ENUM(comboBoxStyleType, "TComboBoxStyle",
          {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"})
KGUI_ENUM(editCharCaseType, "TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"})
KGUI_ENUM(scrollBarKindType, "TScrollBarKind", {"sbHorizontal", "sbVertical"})
KGUI_ENUM(scrollStyleType, "TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"})
KGUI_ENUM(openOptionType, "TOpenOption",
          {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
           "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
           "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn",
           "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames", "ofOldStyleDialog",
           "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
           "ofDontAddToRecent", "ofForceShowHidden"},
          "TOpenOptions")
KGUI_ENUM(gridOptionType, "TGridOption",
          {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
           "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
           "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"},
          "TGridOptions")
KGUI_ENUM(biDiModeType, "TBiDiMode",
          {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"})
KGUI_ENUM(imeModeType, "TImeMode",
          {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata", "imKata",
           "imChinese", "imSHanguel", "imHanguel"})
KGUI_ENUM(formStyleType, "TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"})
KGUI_ENUM(defaultMonitorType, "TDefaultMonitor", {"dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm"})
KGUI_ENUM(scrollBarStyleType, "TScrollBarStyle", {"ssRegular", "ssFlat", "ssHotTrack"})
KGUI_ENUM(listBoxStyleType, "TListBoxStyle",
          {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"})
KGUI_ENUM(tabPositionType, "TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"})
KGUI_ENUM(tabStyleType, "TTabStyle", {"tsTabs", "tsButtons", "tsFlatButtons"})
KGUI_ENUM(progressBarOrientationType, "TProgressBarOrientation", {"pbHorizontal", "pbVertical"})
KGUI_ENUM(udOrientationType, "TUDOrientation", {"udHorizontal", "udVertical"})
KGUI_ENUM(sortTypeType, "TSortType", {"stNone", "stData", "stText", "stBoth"})
KGUI_ENUM(resizeStyleType, "TResizeStyle", {"rsNone", "rsLine", "rsUpdate", "rsPattern"})
KGUI_ENUM(menuBreakType, "TMenuBreak", {"mbNone", "mbBreak", "mbBarBreak"})
KGUI_ENUM(iconArrangementType, "TIconArrangement", {"iaTop", "iaLeft"})
KGUI_ENUM(fontDialogOptionType, "TFontDialogOption",
          {"fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly", "fdForceFontExist", "fdNoFaceSel",
           "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp",
           "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton"},
          "TFontDialogOptions")

#undef KGUI_ENUM

const IdentMap& colorIdents() {
  // An immediately invoked lambda builds the map once, on the first call. It starts from the fixed
  // entries and then appends the system colours.
  static const IdentMap map = [] {
    IdentMap m{"TColor", {{"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000},
                          {"clOlive", 0x008080}, {"clNavy", 0x800000}, {"clPurple", 0x800080},
                          {"clTeal", 0x808000}, {"clGray", 0x808080}, {"clSilver", 0xC0C0C0},
                          {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
                          {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
                          {"clWhite", 0xFFFFFF}, {"clNone", 0x1FFFFFFF},
                          {"clDefault", 0x20000000}}};
    // System colours are 0x80000000 + the system colour index; TColor is a signed 32-bit
    // value, so they read negative (clBtnFace = -2147483633).
    static const char* const system[] = {
        "clScrollBar", "clBackground", "clActiveCaption", "clInactiveCaption", "clMenu",
        "clWindow", "clWindowFrame", "clMenuText", "clWindowText", "clCaptionText",
        "clActiveBorder", "clInactiveBorder", "clAppWorkSpace", "clHighlight",
        "clHighlightText", "clBtnFace", "clBtnShadow", "clGrayText", "clBtnText",
        "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow", "cl3DLight", "clInfoText",
        "clInfoBk"};
    // The system colours come after the standard ones, in the index order of the array. The value
    // is formed unsigned and then narrowed to int32_t, so clScrollBar (i = 0) is stored as
    // -2147483648. Lookups must pass the same negative value.
    for (int i = 0; i < static_cast<int>(std::size(system)); ++i)
      m.entries.emplace_back(system[i], static_cast<int32_t>(0x80000000u + static_cast<uint32_t>(i)));
    return m;
  }();
  return map;
}

// The values come from the TCursorShape enumerators, so they follow that enum. crSize repeats
// crSizeAll's value, which makes it an accepted name but never the name given back for that value.
const IdentMap& cursorIdents() {
  static const IdentMap map{
      "TCursor",
      {{"crDefault", crDefault},   {"crNone", crNone},         {"crArrow", crArrow},
       {"crCross", crCross},       {"crIBeam", crIBeam},       {"crSizeNESW", crSizeNESW},
       {"crSizeNS", crSizeNS},     {"crSizeNWSE", crSizeNWSE}, {"crSizeWE", crSizeWE},
       {"crUpArrow", crUpArrow},   {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
       {"crNoDrop", crNoDrop},     {"crHSplit", crHSplit},     {"crVSplit", crVSplit},
       {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait}, {"crNo", crNo},
       {"crAppStart", crAppStart}, {"crHelp", crHelp},         {"crHandPoint", crHandPoint},
       {"crSizeAll", crSizeAll},   {"crSize", crSizeAll}}};
  // Built on the first call, like the other tables, and shared by every caller.
  return map;
}

}  // namespace kgui
