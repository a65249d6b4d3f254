// Methods called on regular-expression literals: each runs as on a new RegExp of the literal,
// and the engine's RegExp shows its match; the same literal again inside a replacement
// function, a literal in a loop, and a pattern that does not compile, last.
println(/a(b)(c)?/.test("xabz") + " " + RegExp.$1 + "|" + RegExp.$2 + "|" + RegExp.lastMatch + "|" + RegExp.index);
println(/(\d)(\d)/g.exec("12 34 56"));
println(RegExp.$0 + " " + RegExp.$1 + " " + RegExp.$2 + " " + RegExp.input + " " + RegExp.leftContext + "|" + RegExp.rightContext);
println(/x/.exec());
println(/(\w+)/.replace("ab cd", "<$1>"));
println(/(\w+)/g.replace("ab cd", function (m, g, p, s) { return /c/.test(m) + "[" + g + p + "]" + RegExp.$1; }));
println(/,/.split("a,b,,c"));
println(/,/.split("a,b,,c", 2));
println(/z/.test());
var r = /q(.)/;
println(r.test("aqb") + " " + r.$1 + " " + RegExp.$1);
println(/a/.source + " " + /a/g.global);
try { println(/a/.nomethod("x")); } catch (e) { println("caught " + e); }
println(/a/.hasKey("exec") + " " + /a/.toString());
println(/(a)|(b)/.exec("b") + " " + RegExp.$1 + "|" + RegExp.$2 + "|" + RegExp.lastParen);
for (var i = 0; i < 3; i++) println(/(\d+)/g.test("n" + i) + RegExp.$1 + /x(\d)/.exec("x" + i));
println(/(/.test("y"));
