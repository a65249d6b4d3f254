// A description as the designer writes one with linked actions, their short cuts, radio menu
// items, a tool button's menu item and a list view's icon options, with Japanese captions:
// the script reads each setting back through the wrappers, the links act, and the saved
// text holds the lines and reads back to the same text.
var desc = [
  "object Form1: TForm",
  "  Caption = '設計'",
  "  OnEndDock = FormEndDock",
  "  object Button1: TButton",
  "    Action = ActOpen",
  "    TabOrder = 0",
  "    WordWrap = True",
  "    OnEndDock = Button1EndDock",
  "  end",
  "  object CheckBox1: TCheckBox",
  "    Action = ActOpen",
  "    Caption = '自分の'",
  "    TabOrder = 1",
  "  end",
  "  object ListView1: TListView",
  "    ColumnClick = False",
  "    IconOptions.AutoArrange = True",
  "    TabOrder = 2",
  "  end",
  "  object TreeView1: TTreeView",
  "    SortType = stText",
  "    TabOrder = 3",
  "    OnGetSelectedIndex = TreeView1GetSelectedIndex",
  "  end",
  "  object ToolBar1: TToolBar",
  "    TabOrder = 4",
  "    object ToolButton1: TToolButton",
  "      MenuItem = Large1",
  "    end",
  "  end",
  "  object PopupMenu1: TPopupMenu",
  "    object Small1: TMenuItem",
  "      AutoCheck = True",
  "      Caption = '小'",
  "      Checked = True",
  "      GroupIndex = 1",
  "      RadioItem = True",
  "    end",
  "    object Large1: TMenuItem",
  "      AutoCheck = True",
  "      Caption = '大'",
  "      GroupIndex = 1",
  "      RadioItem = True",
  "    end",
  "  end",
  "  object ActionList1: TActionList",
  "    object ActOpen: TAction",
  "      Caption = '開く'",
  "      Category = 'File'",
  "      SecondaryShortCuts.Strings = (",
  "        'Shift+F5')",
  "      ShortCut = 16463",
  "    end",
  "  end",
  "end"];
var text = desc.join("\r\n") + "\r\n";
var f = new VCLForm();
f.loadFromText(text);
println("actions: " + (f.Button1.Action === f.ActOpen) + " " + (f.Button1.action === f.ActOpen) + ", " +
        f.Button1.Caption + ", " + f.CheckBox1.Caption + ", short cuts " + f.ActOpen.ShortCut + " " +
        f.ActOpen.SecondaryShortCuts.commaText + ", category " + f.ActOpen.Category);
println("kept: WordWrap " + f.Button1.WordWrap + ", IconOptions " + f.ListView1.IconOptions.AutoArrange + " " +
        f.ListView1.IconOptions.WrapText + ", MenuItem " + f.ToolButton1.MenuItem + ", ColumnClick " +
        f.ListView1.ColumnClick);
var clicks = 0;
f.ActOpen.onExecute = function (s) { clicks++; };
f.Button1.onClick = function () { println("the button's own onClick runs"); };
f.Button1.click();
f.CheckBox1.Checked = true;
println("the action ran " + clicks + " times");
f.Large1.click();
println("radio items after a click on " + f.Large1.Caption + ": " + f.Small1.Checked + " " + f.Large1.Checked);
var nodes = f.TreeView1.Items;
nodes.add(null, "pear"); nodes.add(null, "apple"); nodes.add(null, "fig");
println("the tree in text order: " + nodes.item(0).Text + " " + nodes.item(1).Text + " " + nodes.item(2).Text);
nodes.clear();
f.Small1.click();
var saved = f.saveToText();

var lines = ["    Action = ActOpen", "    WordWrap = True", "    OnEndDock = Button1EndDock", "    ColumnClick = False",
             "    IconOptions.AutoArrange = True", "    SortType = stText",
             "    OnGetSelectedIndex = TreeView1GetSelectedIndex", "      MenuItem = Large1", "      RadioItem = True",
             "      Category = 'File'", "        'Shift+F5')", "      ShortCut = 16463"];
var missing = [];
for (var i = 0; i < lines.length; i++) if (saved.indexOf(lines[i] + "\n") < 0) missing.push(lines[i]);
println("designer lines missing from the saved text: " + missing.length + (missing.length ? ": " + missing : ""));
var g = new VCLForm();
g.loadFromText(saved);
println("saved, loaded and saved again, the same text: " + (g.saveToText() == saved));
println("Japanese captions read back: " + g.Caption + " " + g.CheckBox1.Caption + " " + g.Small1.Caption + " " +
        g.ActOpen.Caption);
