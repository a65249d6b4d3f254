// Regex over log lines: 100,000 generated lines of a date, a level and a message, some of
// them continuation lines without a date. Per line a match with groups, whose level is
// counted, and a replace that rewrites the date with a template.
var levels = ["INFO", "WARN", "ERROR", "DEBUG", "INFO"];
var messages = ["disk /dev/sda1 at 91% of 512 GB", "user alice logged in from 10.0.3.7 port 52214",
                "request GET /api/items/123 took 45 ms", "connection reset by peer 10.0.0.5:443",
                "cache hit ratio 0.87 over 3000 keys"];
var two = [];
for (var d = 0; d < 60; d++) two.push(d < 10 ? "0" + d : "" + d);
var lines = [];
for (var i = 0; i < 100000; i++) {
  if (i % 50 == 49) lines.push("    at worker " + (i % 7) + " frame " + (i % 13));
  else lines.push("2026-03-" + two[1 + i % 28] + " " + two[i % 24] + ":" + two[i % 60] + ":" + two[(i * 7) % 60] +
                  " " + levels[i % 5] + " " + messages[(i * 3) % 5] + " #" + i);
}
var matched = 0, errors = 0, warnings = 0, text = 0, replaced = 0;
for (var k = 0; k < lines.length; k++) {
  var line = lines[k];
  // Kestrin shows the groups of the last match in RegExp.$1 to $9 (duktape and mujs do
  // not: their counts of levels stay 0).
  var m = line.match(/^(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d) (DEBUG|INFO|WARN|ERROR) (.*)$/);
  if (m) {
    matched++;
    if (RegExp.$7 == "ERROR") errors++;
    else if (RegExp.$7 == "WARN") warnings++;
    text = text + m[0].length;
  }
  replaced = replaced + line.replace(/^(\d+)-(\d+)-(\d+) (\S+) ([A-Z]+)/, "$3/$2/$1 $4 [$5]").length;
}
print(lines.length + " " + matched + " " + errors + " " + warnings + " " + text + " " + replaced);
