#!/usr/bin/env bash
# The manual page formats without a single warning. Its text for Windows,
# where a build makes one, holds each of its sections, with CR LF line ends.
[ $# -ge 1 ] || { echo "usage: bash $0 PAGE [TEXT]" >&2; exit 99; }
command -v man >/dev/null || { echo "SKIP: man is not installed"; exit 77; }
# As a terminal shows it, and as lintian formats it.
for width in 80 120; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=$width man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "FAIL: at $width columns: $warnings"; exit 1; }
done
echo "ok: no warnings"
[ $# -gt 1 ] || exit 0
sed -n 's/^\.SH "*\([^"]*\)"*$/\1/p' "$1" | while IFS= read -r section; do
  grep -qx "$section"$'\r' "$2" || { echo "FAIL: $2 has no section $section"; exit 1; }
done || exit 1
! grep -qv $'\r$' "$2" || { echo "FAIL: $2 has a line without CR LF"; exit 1; }
echo "ok: $2 holds every section, with CR LF line ends"
# Each table takes one line of the text a row: groff before 1.23 put a blank
# line inside one (cmake/documents.cmake).
awk -F '\t' 'NR == FNR { if (/^\.TS/) { n = 0; next }
    if (/^\.TE/) { heading[++tables] = first; rows[tables] = n; next }
    if (n == 0 && !/\t/ && !/^_$/) next
    gsub(/\\e/, "\\"); gsub(/\\-/, "-")
    if (++n == 1) first = $1
    next }
  { sub(/\r$/, ""); sub(/^ +/, ""); text[++lines] = $0 }
  END { for (t = 1; t <= tables; t++) {
      for (l = last + 1; l <= lines && index(text[l], heading[t] "  ") != 1; l++) ;
      last = l
      for (n = 0; l + n <= lines && text[l + n] != ""; n++) ;
      if (n != rows[t]) { print "FAIL: the table under " heading[t] " takes " n " lines of " rows[t]; bad = 1 } }
    exit bad }' "$1" "$2" || exit 1
echo "ok: each table of $2 takes a line a row"
