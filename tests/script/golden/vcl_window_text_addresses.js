// The runner's main form and application window answer WM_GETTEXT with the program's title,
// "Kestrin". WM_SETTEXT and WM_GETTEXT take a text only as an address of the script's own
// ("s": a string or a Struct) or none (0): a plain number, or a number's cell, is refused with
// "invalid parameter" by sendMessage and postMessage alike, and the window keeps its text.
// Operands of "+" are evaluated right first: each result goes into a variable first.
var main = new Struct("t:64"), app = new Struct("t:64");
var n = DynaCall.sendMessage(mainFormHandle, 13, 64, main, "ls");
var m = DynaCall.sendMessage(applicationHandle, 13, 64, app, "ls");
println("main form: " + n + " " + main.t + ", application: " + m + " " + app.t);
var f = new VCLForm();
f.Caption = "Form";
var h = f.handle;
var refused = [[12, 0, 1, "", "WM_SETTEXT, lParam 1"], [13, 64, 4096, "", "WM_GETTEXT, lParam 4096"],
               [12, 0, 65, "l4", "WM_SETTEXT, lParam a 4-byte cell"],
               [13, 64, 0, "x8", "WM_GETTEXT, lParam an 8-byte cell"]];
for (var i = 0; i < refused.length; i++) {
  var r = refused[i];
  var sent = "sent", posted = "posted";
  try { DynaCall.sendMessage(h, r[0], r[1], r[2], r[3]); } catch (x) { sent = "send refused (" + x + ")"; }
  try { DynaCall.postMessage(h, r[0], r[1], r[2], r[3]); } catch (x) { posted = "post refused (" + x + ")"; }
  println(r[4] + ": " + sent + ", " + posted);
}
doEvents();
println("the caption after the refusals: " + f.Caption);
n = DynaCall.sendMessage(h, 13, 64, 0);
println("WM_GETTEXT without a buffer: " + n);
var p = DynaCall.postMessage(h, 12, 0, 0);
doEvents();
println("WM_SETTEXT of no text, posted: " + p + " [" + f.Caption + "]");
f.Caption = "Form";
n = DynaCall.sendMessage(h, 12, 0, null, "ls");
println("WM_SETTEXT of null by address: " + n + " [" + f.Caption + "]");
n = DynaCall.sendMessage(h, 12, 0, 66, "ls");
println("WM_SETTEXT of a number as text: " + n + " [" + f.Caption + "]");
//--- next run ---
var f = new VCLForm();
DynaCall.sendMessage(f.handle, 12, 0, 1);
//--- next run ---
var f = new VCLForm();
new DynaCall().postMessage(f.handle, 13, 10, 2);
