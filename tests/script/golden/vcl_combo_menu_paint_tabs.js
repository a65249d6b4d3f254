// What scripts may write and hear besides the common wrapper surface: a combo box's Text (a
// drop-down box takes any text, a list selects the item of that text or none), a menu
// item's MenuIndex (moves it among its siblings; out of range to the first or last place,
// nothing without a parent), the form's "onPaint" and the tab and page controls'
// "onGetImageIndex" (asked when a tab comes into the row, the tab's number or the page's
// ImageIndex first; a new caption or active page asks nothing).
var f = new VCLForm();
f.setBounds(0, 0, 200, 150);
var c = new VCLComboBox(f);
c.Items.add("one"); c.Items.add("two");
c.Text = "typed";
println("drop-down: " + c.Text);
c.Style = "csDropDownList";
c.Text = "two";
println("list: " + c.Text + " " + c.ItemIndex);
c.Text = "none";
println("list, no such item: [" + c.Text + "] " + c.ItemIndex);
var ev = f.getEvents().join(",");
println("form lists onPaint: " + ((","+ev+",").indexOf(",onPaint,") >= 0));
var t = new VCLTabControl(f);
println("tabs list onGetImageIndex: " + ((","+t.getEvents().join(",")+",").indexOf(",onGetImageIndex,") >= 0));
t.onGetImageIndex = function (s, tab, image) {
  println("GetImageIndex " + tab + " " + image.number);
  image.number = 10 + tab;
};
t.tabs.add("a"); t.tabs.add("b"); t.tabs.insert(0, "c");
var pc = new VCLPageControl(f);
pc.onGetImageIndex = function (s, tab, image) { println("page GetImageIndex " + tab + " " + image.number); };
var p1 = new VCLTabSheet(pc); p1.Caption = "x"; p1.PageControl = pc;
var p2 = new VCLTabSheet(); p2.ImageIndex = 5; p2.PageControl = pc;
pc.ActivePageIndex = 1;
p1.Caption = "y";
var paints = 0;
f.onPaint = function (s) { paints++; };
f.show();
doEvents();
f.repaint();
println("painted: " + (paints > 0));
var mm = new VCLMainMenu();
var top = new VCLMenuItem(); top.Caption = "File";
mm.items.add(top);
var a = new VCLMenuItem(); a.Caption = "A";
var b = new VCLMenuItem(); b.Caption = "B";
var cc = new VCLMenuItem(); cc.Caption = "C";
top.add(a, b, cc);
function order() { var s = ""; for (var i = 0; i < top.Count; i++) s += top[i].Caption; return s; }
a.MenuIndex = 2; println(order() + " " + a.MenuIndex);
a.MenuIndex = -5; println(order() + " " + a.MenuIndex);
cc.MenuIndex = 99; println(order() + " " + cc.MenuIndex);
var loose = new VCLMenuItem(); loose.MenuIndex = 3; println("no parent: " + loose.MenuIndex);
