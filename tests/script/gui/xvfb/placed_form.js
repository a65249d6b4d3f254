// A script's form under a window manager: the script places it and reads where its client
// area lies on the screen right after show; the test compares that with what the X server
// says once the window stands framed. Escape ends the run.
var f = new VCLForm(true);
f.Caption = "Kestrin placed form";
f.setBounds(420, 120, 300, 200);
f.onKeyDown = function (sender, key) {
  if (key.number == 27) terminate();
};
f.show();
var at = f.clientToScreen({x: 0, y: 0});
println("client " + at.x + " " + at.y);
println("form " + f.Left + " " + f.Top);
println("ready");
eventLoop();
