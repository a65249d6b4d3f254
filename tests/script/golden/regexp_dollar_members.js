// The engine's RegExp after matches: its dollar members read by name, by hasKey, in for-in,
// through with, by getKeys (also one held from before), after a script set or removed one.
"ab12cd".match(/(\d)(\d)/);
println(RegExp.$0 + "|" + RegExp.$1 + "|" + RegExp.$2 + "|" + RegExp.$3);
"x9".replace(/x(\d)/, "y");
println(RegExp.hasKey("$1") + " " + RegExp.$1);
var keys = "";
for (var k in RegExp) keys = keys + k + "=" + RegExp[k] + ";";
println(keys);
/q(r)/.test("qr");
RegExp.$1 = "set";
println(RegExp.$1);
/s(t)/.test("st");
println(RegExp.$1);
RegExp.removeKey("$2");
println(RegExp.hasKey("$2"));
"m5n6".match(/(\d)\D(\d)/);
println(RegExp.hasKey("$2") + " " + RegExp.$2);
println(RegExp.getKeys());
println(RegExp.getProperties());
var gk = RegExp.getKeys;
RegExp.removeKey("$3");
"a1".match(/a(1)/);
println(gk());
with (RegExp) { println($1 + $0); }
"zz".match(/(y)?z/);
println("[" + RegExp.$1 + "][" + RegExp.lastParen + "]");
var re = new RegExp("(o)(p)");
re.test("op");
println(re.$1 + re.$2 + " " + RegExp.$2);
re.test("no");
println(re.$1 + re.$2 + " " + RegExp.$2);
switch ("k7") { case /k(\d)/: println("case " + RegExp.$1); break; }
"w".match(/(w)/);
RegExp.$1 = function () { return 1; };
"v".match(/(v)/);
println(RegExp.getMethods());
println(typeof RegExp.$1);
