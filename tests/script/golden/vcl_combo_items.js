// Items reaching a combo box by code choose none of them and leave the edit part's text as
// it was, whatever the style and however they come (add, insert, text, addStrings, a form
// description); a chosen item stays chosen as items come before it; a description's Text
// is the text and chooses no item, its ItemIndex chooses one.
function state(c) { return "ItemIndex " + c.ItemIndex + ", Text [" + c.Text + "]"; }
var f = new VCLForm();
var more = new Strings();
more.add("three");
more.add("four");
var ways = [
  ["add", function (c) { c.Items.add("one"); c.Items.add("two"); }],
  ["insert", function (c) { c.Items.insert(0, "one"); c.Items.insert(0, "two"); }],
  ["text", function (c) { c.Items.text = "one\r\ntwo\r\n"; }],
  ["addStrings", function (c) { c.Items.addStrings(more); }]
];
var styles = ["csDropDown", "csDropDownList", "csSimple"];
for (var s = 0; s < styles.length; s++) {
  for (var w = 0; w < ways.length; w++) {
    var c = new VCLComboBox(f);
    c.Style = styles[s];
    c.onChange = function () { println("onChange (never from code)"); };
    ways[w][1](c);
    println(styles[s] + " " + ways[w][0] + ": " + state(c));
    if (styles[s] != "csDropDownList") {
      c.Text = "typed";
      ways[w][1](c);
      println(styles[s] + " " + ways[w][0] + " after Text = 'typed': " + state(c));
    }
  }
}
var chosen = new VCLComboBox(f);
chosen.Items.add("b");
chosen.ItemIndex = 0;
chosen.Items.insert(0, "a");
println("b chosen, a inserted before it: " + state(chosen));

function described(lines) {
  var d = new VCLForm();
  d.loadFromText("object D: TForm\r\n  object C: TComboBox\r\n" + lines +
                 "    Items.Strings = (\r\n      'one'\r\n      'two')\r\n  end\r\nend\r\n");
  return d;
}
var cases = [
  ["no Text", ""],
  ["Text = 'typed'", "    Text = 'typed'\r\n"],
  ["Text = 'two'", "    Text = 'two'\r\n"],
  ["ItemIndex = 1", "    ItemIndex = 1\r\n    Text = 'two'\r\n"],
  ["csDropDownList, Text = 'two'", "    Style = csDropDownList\r\n    Text = 'two'\r\n"]
];
for (var i = 0; i < cases.length; i++) {
  var d = described(cases[i][1]);
  println("described, " + cases[i][0] + ": " + state(d.C));
}
