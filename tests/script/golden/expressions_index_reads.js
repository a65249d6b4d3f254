// Reads of one index: arrays by whole numbers (as text too), past the end (which grows the
// array), negative or fractional ones, strings, objects, null, nesting, and an index whose
// evaluation replaces the array read.
var a = [10, 20, 30];
println(a[0] + " " + a[2] + " " + a[1.0] + " " + a["1"]);
try { println(a[-1]); } catch (e) { println("caught " + e); }
try { println(a[1.5]); } catch (e) { println("caught " + e); }
println(a[5]);
println(a.length);
var s = "hello";
println(s[1] + " " + s[4]);
var o = {x: 1, 2: "two"};
println(o["x"] + " " + o[2]);
var i = 0;
println(a[i++] + " " + i);
function f() { a = [7, 8]; return 1; }
println(a[f()]);
var n = null;
try { println(n[0]); } catch (e) { println("caught " + e); }
var nested = [[1, 2], [3, 4]];
println(nested[1][0] + nested[0][1]);
try { println(a[1e10]); } catch (e) { println("caught " + e); }
println(a.length);
