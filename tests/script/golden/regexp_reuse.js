// RegExp objects that scripts never see: a literal whose method is called (each call as on a
// new RegExp), and the patterns that String methods are given as literals or texts, nested
// in a replacement function; the engine's RegExp shows each as before.
function dollars() {
  var t = "";
  for (var d = 0; d < 4; d++) t = t + "|" + RegExp["$" + d];
  return t;
}
function show(label, v) { println(label + " = [" + v + "] " + RegExp.lastMatch + dollars() + " input " + RegExp.input); }

// A literal's test in a loop: no turn sees the match of the turn before.
var subjects = ["xab", "zz", "b"];
for (var i = 0; i < subjects.length; i++) show("test " + subjects[i], /(a)?(b)/.test(subjects[i]));
for (var i = 0; i < subjects.length; i++) show("exec " + subjects[i], /(a)?(b)/g.exec(subjects[i]));
// exec() without an argument reads the input the engine's RegExp shows.
show("exec of the last input", /b/.exec());

// A replacement function that matches and replaces with patterns of its own.
show("nested", "a1b22".replace(/\d+/g, function (m) { return "<" + m.replace(/(\d)/g, "$1.") + ":" + "x9".match(/\d/) + ">"; }));
show("template", "2024-12-12".replace(/(\d+)-(\d+)/, "$2/$1"));
show("template by text", "a.b.c".replace("\\.", "g", "-"));
show("no match", "abc".replace(/(z)/, "y"));
show("search", "one two two".search("two", "g"));
show("failed search", "abc".search(/x/));
show("split", "a,b;c".split(/[,;]/));
show("match of a text", "k1 k22 k333".match("k(\\d+)", "g"));
