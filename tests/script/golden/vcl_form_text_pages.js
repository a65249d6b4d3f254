// A form read from a description and never shown saves the same text again after it is read
// back, its page control's sheets included: every sheet lies on the client area the page
// control gives it, whatever bounds the description wrote for it.
function sheet(name, caption, bounds) {
  return "    object " + name + ": TTabSheet\r\n      Caption = '" + caption + "'\r\n" + bounds +
         "    end\r\n";
}
function form(control, sheets) {
  return "object F: TForm\r\n  Left = 0\r\n  Top = 0\r\n  Width = 500\r\n  Height = 450\r\n" +
         "  object PC: TPageControl\r\n" + control + sheets + "  end\r\nend\r\n";
}
var written = "      Left = 4\r\n      Top = 24\r\n      Width = 484\r\n      Height = 395\r\n";
var aligned = "    Left = 0\r\n    Top = 0\r\n    Width = 492\r\n    Height = 423\r\n    ActivePage = S1\r\n" +
              "    Align = alClient\r\n";
var cases = [
  ["two sheets with the designer's bounds", form(aligned, sheet("S1", "One", written) + sheet("S2", "Two", written))],
  ["the active sheet last", form(aligned.replace("S1", "S2"), sheet("S1", "One", written) + sheet("S2", "Two", written))],
  ["tabs at the bottom", form(aligned + "    TabPosition = tpBottom\r\n",
                              sheet("S1", "One", written) + sheet("S2", "Two", written))],
  ["tabs on the left, not aligned", form("    Left = 8\r\n    Top = 8\r\n    Width = 300\r\n    Height = 200\r\n" +
                                         "    TabPosition = tpLeft\r\n",
                                         sheet("S1", "One", written) + sheet("S2", "Two", written) +
                                         sheet("S3", "Three", ""))],
  ["a sheet without bounds", form(aligned, sheet("S1", "One", "") + sheet("S2", "Two", ""))]
];
for (var i = 0; i < cases.length; i++) {
  var first = new VCLForm();
  first.loadFromText(cases[i][1]);
  var saved = first.saveToText();
  var again = new VCLForm();
  again.loadFromText(saved);
  var same = again.saveToText() == saved;
  var sheets = first.PC.PageCount;
  var alike = true;
  for (var p = 1; p < sheets; p++) {
    var a = first.PC.pages(0), b = first.PC.pages(p);
    alike = alike && a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
  }
  var d = first.PC.DisplayRect;
  var s0 = first.PC.pages(0);
  var onClient = s0.Left == d.left && s0.Top == d.top && s0.Width == d.right - d.left && s0.Height == d.bottom - d.top;
  println(cases[i][0] + ": saved again the same " + same + ", " + sheets + " sheets alike " + alike +
          ", on the client area " + onClient);
}
