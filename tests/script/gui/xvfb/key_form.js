// Keys typed into a script's edit: each key press reaches "onKeyPress" as a Number object
// holding the character code. The edit's handler puts "X" in place of "b" and drops "c"; the
// form previews the keys and puts "z" in place of "q" before the edit hears it. Return
// prints what the edit holds and ends the run.
var f = new VCLForm(true);
f.Caption = "Kestrin key form";
f.setBounds(0, 0, 200, 100);
f.KeyPreview = true;
f.onKeyPress = function (sender, key) {
  if (key.asChar == "q") key.asChar = "z";
};
var e = new VCLEdit(f);
e.setBounds(10, 10, 150, 21);
e.onKeyPress = function (sender, key) {
  var shown = key.number >= 32 ? " " + key.asChar : "";
  println("key " + key.number + shown);
  if (key.asChar == "b") key.asChar = "X";
  else if (key.asChar == "c") key.number = 0;
  else if (key.number == 13) {
    println("text " + e.Text);
    terminate();
  }
};
f.show();
e.setFocus();
println("ready");
eventLoop();
