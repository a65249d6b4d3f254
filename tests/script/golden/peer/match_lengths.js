// Lengths of texts that matches cut and replacements build, in subjects and templates with
// and without double-byte characters (half-width katakana are one byte each).
var subjects = ["abc-xyz", "ｱｲｳ-ｴｵ", "日本語-テキスト", "ab日-ｶc"];
var out = "";
for (var i = 0; i < subjects.length; i++) {
  var s = subjects[i];
  var m = s.match(/.-./);
  out = out + m[0].length + " " + s.match(/-.*/)[0].length + " ";
  out = out + s.replace(/-/, "+").length + " " + s.replace(/-/, "ｶｷ").length + " " + s.replace(/-/, "漢字").length + " ";
  out = out + s.replace(/(.)-(.)/, "$2$1").length + " " + s.replace(/-/, "").length + "|";
}
println(out);
