#!/usr/bin/perl
# The workload of regex_log.js in Perl, timed beside it by run_bench.py.
use strict;
use warnings;

my @levels = qw(INFO WARN ERROR DEBUG INFO);
my @messages = ("disk /dev/sda1 at 91% of 512 GB", "user alice logged in from 10.0.3.7 port 52214",
                "request GET /api/items/123 took 45 ms", "connection reset by peer 10.0.0.5:443",
                "cache hit ratio 0.87 over 3000 keys");
my @two = map { sprintf "%02d", $_ } 0 .. 59;
my @lines;
for my $i (0 .. 99999) {
  if ($i % 50 == 49) { push @lines, "    at worker " . ($i % 7) . " frame " . ($i % 13) }
  else {
    push @lines, "2026-03-$two[1 + $i % 28] $two[$i % 24]:$two[$i % 60]:$two[($i * 7) % 60] " .
                 "$levels[$i % 5] " . $messages[($i * 3) % 5] . " #$i";
  }
}
my ($matched, $errors, $warnings, $text, $replaced) = (0, 0, 0, 0, 0);
for my $line (@lines) {
  if ($line =~ /^(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d) (DEBUG|INFO|WARN|ERROR) (.*)$/) {
    $matched++;
    if ($7 eq "ERROR") { $errors++ }
    elsif ($7 eq "WARN") { $warnings++ }
    $text += length $&;
  }
  (my $r = $line) =~ s/^(\d+)-(\d+)-(\d+) (\S+) ([A-Z]+)/$3\/$2\/$1 $4 [$5]/;
  $replaced += length $r;
}
print scalar(@lines) . " $matched $errors $warnings $text $replaced\n";
