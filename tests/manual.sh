#!/usr/bin/env bash
# The manual page formats without a warning, breaks no word, doubles no space
# in a quoted text and points only to its own sections. Its text for Windows,
# where a build makes one, holds each section, with CR LF line ends.
[ $# -ge 1 ] || { echo "usage: bash $0 PAGE [TEXT]" >&2; exit 99; }
command -v man >/dev/null || { echo "SKIP: man is not installed"; exit 77; }
# reads FILE: FILE, a formatted page, breaks no word and spaces no quote.
reads() {
  ! grep -nE -e '[[:alpha:]](-|‐)\r?$' -e '["“][^"”]*[^.]  [^"”]*["”]' "$1" ||
    { echo "FAIL: $2 breaks a word across lines, or doubles a space in a quoted text (above)"; exit 1; }
}
# As a terminal shows it, and as lintian formats it.
for width in 80 120; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=$width man --warnings -E UTF-8 -l -Tutf8 "$1" 2>&1 >"${TMPDIR:-/tmp}/page.$$")
  [ -z "$warnings" ] || { echo "FAIL: at $width columns: $warnings"; exit 1; }
  reads "${TMPDIR:-/tmp}/page.$$" "man at $width columns"
done
rm -f "${TMPDIR:-/tmp}/page.$$"
awk '/^\.S[HS] / { sub(/^\.S[HS] "?/, ""); sub(/"$/, ""); head[$0] } /[ (](see|as in)$/ { getline
  to[/^\.BR "/ ? substr($0, 6, index(substr($0, 6), "\"") - 1) : $2] }
  END { for (t in to) if (!(t in head)) { print "FAIL: it points to no section " t; bad = 1 }; exit bad }' "$1" || exit 1
echo "ok: no warnings, no word broken, no quote spaced, no section missing"
[ $# -gt 1 ] || exit 0
reads "$2" "$2"
sed -n 's/^\.SH "*\([^"]*\)"*$/\1/p' "$1" | while IFS= read -r section; do
  grep -qx "$section"$'\r' "$2" || { echo "FAIL: $2 has no section $section"; exit 1; }
done || exit 1
! grep -qv $'\r$' "$2" || { echo "FAIL: $2 has a line without CR LF"; exit 1; }
echo "ok: $2 holds every section, with CR LF line ends"
# Each table takes one line of the text a row, its cells two spaces apart or
# more: groff before 1.23 put a blank line inside one (cmake/documents.cmake).
awk -F '\t' 'NR == FNR { if (/^\.TS/) { n = 0; next }
    if (/^\.TE/) { heading[++tables] = first; rows[tables] = n; next }
    if (n == 0 && !/\t/ && !/^_$/) next
    gsub(/\\e/, "\\"); gsub(/\\-/, "-")
    if (++n == 1) first = $1
    cells[tables + 1, n] = 0
    for (c = 1; c <= NF; c++) cells[tables + 1, n] += $c != ""
    next }
  { sub(/\r$/, ""); sub(/^ +/, ""); text[++lines] = $0 }
  END { for (t = 1; t <= tables; t++) {
      for (l = last + 1; l <= lines && index(text[l], heading[t] "  ") != 1; l++) ;
      last = l
      for (n = 0; l + n <= lines && text[l + n] != ""; n++) ;
      if (n != rows[t]) { print "FAIL: the table under " heading[t] " takes " n " lines of " rows[t]; bad = 1 }
      for (r = 1; r <= n; r++) if (split(text[l + r - 1], f, /  +/) != cells[t, r]) {
        print "FAIL: cells not two spaces apart: " text[l + r - 1]; bad = 1 } }
    exit bad }' "$1" "$2" || exit 1
echo "ok: each table of $2 takes a line a row, its cells two spaces apart"
