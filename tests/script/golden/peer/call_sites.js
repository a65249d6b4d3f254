// One call site or name node met again and again with different things: a method call on
// strings and on objects by turns, a var declared in the program and in a function, a
// replacement function that replaces again, running sums that change kind, string equality,
// and arrays sorted with and without a compare function.
var values = ["abc", { match: function (re) { return "own"; } }, "xbz", "b", { match: function () { return 7; } }];
var seen = "";
for (var i = 0; i < values.length * 2; i++) {
  var m = values[i % values.length].match(/b/);
  seen = seen + m + " ";
}
println(seen);
var texts = ["one", "two", "three"];
var joined = "";
for (var k = 0; k < 6; k++) joined = joined + texts[k % 3].toString() + texts[k % 3].valueOf().length + "|";
println(joined);

var x = 0;
function declares(n) {
  for (var j = 0; j < n; j++) { var x = j * 2; }
  return x;
}
for (var r = 0; r < 4; r++) { var x = r * 10; declares(r + 1); }
println(x + " " + declares(3) + " " + declares(1));

println("a-b-c".replace(/\w/g, function (c) { return "x-y".replace(/-/g, "[" + c + "]"); }));
println("2024-01-15 07:30".replace(/(\d+)-(\d+)-(\d+) (\S+)/, function (all, y, mo, d, t) {
  return t.replace(/(\d+):(\d+)/, "$2.$1") + " " + d.replace(/0/, "_") + "/" + mo + "/" + y;
}));

var sum = 0, big = 2147483646, text = 1;
for (var q = 0; q < 5; q++) {
  sum = sum + q;
  sum = sum + 0.5;
  big = big + 1;
}
text = text + 2;
text = text + "a";
text = text + 3;
println(sum + " " + big + " " + text);

var words = ["WARN", "ERROR", "INFO", "WARN"];
var counts = "";
for (var w = 0; w < words.length; w++) {
  var word = words[w];
  counts = counts + (word == "WARN") + (word != "ERROR") + (word === "INFO") + (word !== "WARN") + ("1" == 1) + " ";
}
println(counts);

var a = [5, 3, 9, 1];
var b = [5, 3, 9, 1];
a.sort(function (p, q) { return p - q; });
b.sort(function (p, q) { return q - p; });
a.sort(function (p, q) { return q - p; });
println(a + " " + b + " " + [3, 1, 2].sort());
