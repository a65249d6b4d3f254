// Sorted list boxes, check-list boxes and combo boxes, Sorted read from a description or
// set by the script: each line added goes to its place in the order without case (after the
// lines equal to it), add answers that place, and setting Sorted sorts what is there.
var kept = [];  // the described forms live as long as the run
function described(cls) {
  var d = new VCLForm();
  kept.push(d);
  d.loadFromText("object D: TForm\r\n  object L: " + cls + "\r\n    Sorted = True\r\n  end\r\nend\r\n");
  return d.L;
}
function scripted(cls) {
  var l = cls == "TListBox" ? new VCLListBox(f) : cls == "TCheckListBox" ? new VCLCheckListBox(f) : new VCLComboBox(f);
  l.Sorted = true;
  return l;
}
var f = new VCLForm();
var classes = ["TListBox", "TCheckListBox", "TComboBox"];
var makers = [["from a description", described], ["set by the script", scripted]];
for (var c = 0; c < classes.length; c++) {
  for (var m = 0; m < makers.length; m++) {
    var l = makers[m][1](classes[c]);
    var places = [];
    var lines = ["zebra", "aardvark", "Mango", "mango", "Zebra", "kiwi"];
    for (var i = 0; i < lines.length; i++) places.push(l.Items.add(lines[i]));
    println(classes[c] + " " + makers[m][0] + ": " + l.Items.commaText + " (added at " + places.join(",") + ")");
  }
  var late = scripted(classes[c]);
  late.Sorted = false;
  late.Items.add("pear");
  late.Items.add("fig");
  late.Sorted = true;
  println(classes[c] + " sorted later: " + late.Items.commaText);
}
