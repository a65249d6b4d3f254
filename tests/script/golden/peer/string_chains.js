// Chains of + that build a text from pieces: the running result grows, the pieces and every
// text a variable, an array or an earlier result holds stay as they were.
var base = "ab";
var one = base + "c";
var two = one + "d" + one;
println(base + " " + one + " " + two);
var kept = [];
var line = "";
for (var i = 0; i < 4; i++) {
  line = "item " + i + ": " + (i * 37 % 1000) + ", " + (i / 4) + " " + -i + ";";
  kept.push(line);
  kept.push(line + "!" + line);
}
println(kept.join("|"));
var x = "q";
var y = x + x + x;
println(x + " " + y + " " + (y + y));
var n = 5;
println(n + 1 + "z" + n + 1);
println("" + 2147483647 + -2147483648 + 0.5 + 0.125);
var long = "<";
for (var k = 0; k < 3; k++)
  long = long + k + "a" + "b" + "c" + "d" + "e" + "f" + "g" + "h" + "i" + "j" + "k" + "l" + "m" + "n" + "o" +
         "p" + "q" + "r" + "s" + "t" + "u" + "v" + "w" + "x" + "y" + "z" + "0" + "1" + "2" + "3" + "4" + "5" + k;
println(long);
println(long.length);
function piece(t) { return t + "-"; }
var parts = piece("a") + piece("b") + piece(piece("c"));
println(parts);
var same = "s";
same = same + same;
same = same + same + same;
println(same);
