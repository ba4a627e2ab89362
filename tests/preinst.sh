#!/usr/bin/env bash
# Each scripts/ARCH.preinst, run as dpkg runs it, on the processors that its
# "# refuses:" lines name, which it refuses, naming an archive to take
# instead, and on those of its "# takes:" lines, which it takes.
#   bash tests/preinst.sh [PREINST...]    (by default every scripts/*.preinst)
here=$(dirname "$0")/..
[ $# -gt 0 ] || set -- "$here"/scripts/*.preinst
[ -f "$1" ] || { echo "FAIL: no preinst: $*"; exit 1; }
tmp=$(mktemp -d) || exit 99
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { failures=$((failures + 1)); echo "FAIL: $*"; }
# The archives the release makes for Linux, one per target.
archives=$(cd "$here" && . scripts/facts.sh && for t in "${targets[@]}"; do columns "$t"; printf '|%s' "$cpu"; done)
archives="knjiga-@VERSION@-linux-(${archives#|})\\.tar\\.gz instead"

# run PREINST ACTION MACHINE WANT: runs it as dpkg would on MACHINE.
run() {
  printf '#!/bin/sh\necho %s\n' "$3" >"$tmp/uname"
  chmod +x "$tmp/uname"
  PATH=$tmp:$PATH sh "$1" "$2" >"$tmp/out" 2>"$tmp/err"
  status=$?
  if [ "$4" = refuse ]; then
    [ $status = 1 ] && grep -q "processor is $3:" "$tmp/err" && grep -Eq -- "$archives" "$tmp/err"
  else
    [ $status = 0 ] && [ ! -s "$tmp/err" ]
  fi && [ ! -s "$tmp/out" ] && { echo "ok: $(basename "$1") $2 on $3: it must $4 it, and does"; return; }
  fail "$(basename "$1") $2 on $3: it must $4 it: status $status: $(cat "$tmp/out" "$tmp/err")"
}

for preinst; do
  refused=$(sed -n 's/^# refuses: *//p' "$preinst")
  taken=$(sed -n 's/^# takes: *//p' "$preinst")
  if [ -z "$refused" ] || [ -z "$taken" ]; then
    fail "$preinst names no processors that it refuses, or none that it takes"
    continue
  fi
  for machine in $refused; do
    run "$preinst" install "$machine" refuse
    run "$preinst" upgrade "$machine" refuse
    run "$preinst" abort-upgrade "$machine" take
  done
  for machine in $taken; do
    run "$preinst" install "$machine" take
  done
done
echo "$failures failed"
[ $failures -eq 0 ]
