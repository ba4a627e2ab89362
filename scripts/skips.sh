#!/usr/bin/env bash
# tested NAME BUILD COMMAND...: runs COMMAND, which tests the build tree
# BUILD, and says each test or case that skipped, with the reason that
# tests/skips.txt declares; in CI, a skip it does not declare fails. Where it
# fails, tested_why says why. KNJIGA_CI_SKIPS and KNJIGA_CI_PASSED, where
# set, name files that collect the skips and the tests that passed.

# declared BUILD SKIP: the reason that BUILD's expected-skips gives for SKIP.
declared() {
  local what reason
  [ -f "$1/expected-skips" ] || return 1
  while IFS= read -r what; do
    reason=${what#*# } what=${what%% #*}
    what=${what%"${what##*[! ]}"} # without the blanks before the #
    case $2 in "$what" | "$what: "*) echo "$reason"; return 0 ;; esac
  done <"$1/expected-skips"
  return 1
}

tested() {
  local - name=$1 build=$2 log cases status=0 skip reason undeclared=() first
  set -o pipefail
  shift 2
  log=$(mktemp) cases=$(mktemp)
  KNJIGA_SKIPS=$cases "$@" 2>&1 | tee "$log" || status=$?
  while IFS= read -r skip; do
    echo "skipped: $name $skip" >>"${KNJIGA_CI_SKIPS:-/dev/null}"
    if reason=$(declared "$build" "$skip"); then
      echo "skipped: $name $skip (declared: $reason)"
    else
      echo "skipped: $name $skip (NOT DECLARED in tests/skips.txt)"
      undeclared+=("$skip")
    fi
  done < <(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Skipped)$/\1/p' "$log" | tee "$log.tests"
           # a test that skipped whole says why too: once is enough.
           grep -v -F -f <(sed 's/$/: /' "$log.tests") "$cases" || true)
  sed -n "s/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.* *Passed .*/$name \1/p" "$log" \
    >>"${KNJIGA_CI_PASSED:-/dev/null}"
  tested_why="failed: $(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (\(Failed\|Timeout\|Not Run\))$/\1/p' \
    "$log" | paste -sd ' ')"
  [ "$tested_why" != "failed: " ] || tested_why="status $status"
  # The first failing case's own line says why.
  first=$(awk '/^FAIL: / { out = substr($0, 7); n = 1; next }
    n && n < 4 && /^  / { out = out " " substr($0, 3); n++; next } n { exit } END { print out }' "$log")
  [ -z "$first" ] || tested_why="$tested_why; first ${first:0:400}"
  rm -f "$log" "$log.tests" "$cases"
  if [ ${#undeclared[@]} -gt 0 ] && [ -n "${CI:-}" ]; then
    tested_why="skipped what tests/skips.txt does not declare for it: $(printf '%s; ' "${undeclared[@]}")"
    echo "FAILED: $name: $tested_why"
    [ "$status" != 0 ] || status=1
  fi
  return $status
}
