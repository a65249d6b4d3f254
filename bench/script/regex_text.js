// Regex over one text: generated lines joined and doubled to 11 MB; once over the whole text
// a global replace with a template, two global matches counted, a test and a split at the
// line ends.
var names = ["alpha", "beta", "gamma", "delta", "epsilon"];
var lines = [];
for (var i = 0; i < 1500; i++)
  lines.push("item " + i + ": " + names[i % 5] + " value " + (i * 37 % 1000) + ", price " + (i % 97) +
             " JPY; mail " + names[(i * 3) % 5] + "@example." + (i % 2 ? "org" : "com"));
var text = lines.join("\n") + "\n";
while (text.length < 11000000) text = text + text;
var replaced = text.replace(/(\d+)/g, "<$1>").length;
var n = text.match(/\d+/g).length + text.match(/[a-z]+/g).length;
if (/price \d+ JPY/.test(text)) n++;
var parts = text.split(/\n/).length;
print(text.length + " " + n + " " + replaced + " " + parts);
