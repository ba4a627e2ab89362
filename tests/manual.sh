#!/usr/bin/env bash
# The manual page formats without a single warning. Its text for Windows,
# where a build makes one, holds each of its sections, with CR LF line ends.
command -v man >/dev/null || { echo "SKIP: man is not installed"; exit 77; }
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
echo "ok: no warnings"
[ $# -gt 1 ] || exit 0
sed -n 's/^\.SH "*\([^"]*\)"*$/\1/p' "$1" | while IFS= read -r section; do
  grep -qx "$section"$'\r' "$2" || { echo "FAIL: $2 has no section $section"; exit 1; }
done || exit 1
! grep -qv $'\r$' "$2" || { echo "FAIL: $2 has a line without CR LF"; exit 1; }
echo "ok: $2 holds every section, with CR LF line ends"
