// Chains of + whose first text gets room for all the pieces to come, and integer
// operators on numbers: the texts a chain starts from stay as they were, counted texts
// keep their character counts, pieces that are neither texts nor numbers still go
// through the operator rules, and the integer operators convert as before.
var ja = "日本";
var counted = ja.length;
var t = ja + "語" + 7 + "x";
println(ja + " " + counted + " " + t + " " + t.length);
var u = t + ja + t + 0.5;
println(t + " " + u + " " + u.length);
var list = [1, 2];
var mixed = "a" + list + "b" + true + 3 + list + 4.25 + "c";
println(list + " " + mixed + " " + mixed.length);
var numeric = 1 + 2 + "s" + 1 + 2;
println(numeric);
var again = mixed;
again = again + "!" + again.length;
println(mixed + " " + again);
var rows = [];
var left = [7, -7, 7.6, -7.6, 2147483647, 0];
var right = [3, -1, 2.5, 31];
for (var i = 0; i < left.length; i++)
  for (var j = 0; j < right.length; j++) {
    var a = left[i], b = right[j];
    rows.push(a + " " + b + ": " + (a % b) + " " + (a << b) + " " + (a >> b) + " " + (a >>> b) + " " + (a & b) +
              " " + (a | b) + " " + (a ^ b));
  }
println(rows.join("\n"));
println((i * 3 % 5) + " " + (i % 2 == 0) + " " + (-7 % 3 == -1));
