#!/usr/bin/perl
# The workload of regex_text.js in Perl, timed beside it by run_bench.py. Kestrin's "\n" is
# a line break of CR LF, so the text here has them too.
use strict;
use warnings;

my @names = qw(alpha beta gamma delta epsilon);
my @lines;
for my $i (0 .. 1499) {
  push @lines, "item $i: $names[$i % 5] value " . ($i * 37 % 1000) . ", price " . ($i % 97) .
               " JPY; mail $names[($i * 3) % 5]\@example." . ($i % 2 ? "org" : "com");
}
my $text = join("\r\n", @lines) . "\r\n";
$text = $text . $text while length($text) < 11000000;
(my $r = $text) =~ s/(\d+)/<$1>/g;
my $replaced = length $r;
my $n = () = $text =~ /\d+/g;
my $letters = () = $text =~ /[a-z]+/g;
$n += $letters;
$n++ if $text =~ /price \d+ JPY/;
my $parts = () = split /\r\n/, $text, -1;
print length($text) . " $n $replaced $parts\n";
