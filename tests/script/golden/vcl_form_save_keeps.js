// saveToText keeps what loadFromText read: the event bindings of the form and its children,
// the design positions of timers, dialogs and menus, a list view's columns (an empty list of
// them too) and a list view's item data. A handler the script assigns does not change a
// binding; columns the script adds are saved. Saved and loaded again, the text is the same.
var desc =
  "object Main: TForm\r\n" +
  "  Caption = 'Bindings'\r\n" +
  "  OnCreate = MainCreate\r\n" +
  "  OnClose = MainClose\r\n" +
  "  object Button1: TButton\r\n" +
  "    Caption = 'Go'\r\n" +
  "    OnClick = Button1Click\r\n" +
  "    OnKeyDown = Button1KeyDown\r\n" +
  "  end\r\n" +
  "  object ListView1: TListView\r\n" +
  "    Left = 8\r\n" +
  "    Top = 40\r\n" +
  "    Columns = <\r\n" +
  "      item\r\n" +
  "        Caption = 'File'\r\n" +
  "        Width = 120\r\n" +
  "      end\r\n" +
  "      item\r\n" +
  "        Alignment = taRightJustify\r\n" +
  "        AutoSize = True\r\n" +
  "        Caption = 'Bytes'\r\n" +
  "        MinWidth = 40\r\n" +
  "      end>\r\n" +
  "    Items.Data = {\r\n" +
  "      0100000001000000FFFFFFFFFFFFFFFF00000000000000000161}\r\n" +
  "    ViewStyle = vsReport\r\n" +
  "    OnColumnClick = ListView1ColumnClick\r\n" +
  "  end\r\n" +
  "  object ListView2: TListView\r\n" +
  "    Left = 8\r\n" +
  "    Top = 140\r\n" +
  "    Columns = <>\r\n" +
  "  end\r\n" +
  "  object Timer1: TTimer\r\n" +
  "    Interval = 250\r\n" +
  "    OnTimer = Timer1Timer\r\n" +
  "    Left = 16\r\n" +
  "    Top = 200\r\n" +
  "  end\r\n" +
  "  object OpenDialog1: TOpenDialog\r\n" +
  "    Left = 48\r\n" +
  "    Top = 200\r\n" +
  "  end\r\n" +
  "  object FindDialog1: TFindDialog\r\n" +
  "    OnFind = FindDialog1Find\r\n" +
  "    Left = 80\r\n" +
  "    Top = 200\r\n" +
  "  end\r\n" +
  "  object PopupMenu1: TPopupMenu\r\n" +
  "    Left = 112\r\n" +
  "    Top = 200\r\n" +
  "    object Item1: TMenuItem\r\n" +
  "      Caption = 'Item'\r\n" +
  "      OnClick = Item1Click\r\n" +
  "    end\r\n" +
  "  end\r\n" +
  "end\r\n";
var f = new VCLForm();
f.loadFromText(desc);
var columns = f.ListView1.Columns;
println("columns read: " + columns.Count + ", " + columns[0].Caption + " " + columns[0].Width + ", " +
        columns[1].Caption + " " + columns[1].Alignment + " AutoSize " + columns[1].AutoSize + " MinWidth " +
        columns[1].MinWidth + "; none in the second list: " + f.ListView2.Columns.Count);

// The script's own handler sits beside the binding, which stays as it was read.
var clicks = 0;
f.Button1.onClick = function (sender) { clicks++; };
f.Button1.click();
println("the script's handler ran " + clicks + " time");

var saved = f.saveToText();
println(saved);
var g = new VCLForm();
g.loadFromText(saved);
println("loaded again, saved the same: " + (g.saveToText() == saved));

// A column the script adds is saved with the others.
var added = f.ListView1.Columns.add();
added.Caption = "Date";
added.Width = 80;
var more = f.saveToText();
var at = more.indexOf("Caption = 'Date'");
println("the added column is saved: " + (at > more.indexOf("Caption = 'Bytes'") && at > 0));

// A binding must be a name.
new VCLForm().loadFromText("object F: TForm\r\n  OnClick = 'Form1Click'\r\nend\r\n");
