#!/usr/bin/env bash
# Helpers for the test scripts, which drive the built program black-box:
# sourced with the command that runs the program as the script's arguments
# (its path, behind an emulator such as wine for a cross build).
[ $# -gt 0 ] || { echo "usage: bash $0 [EMULATOR...] PROGRAM" >&2; exit 99; }
prog=("$@")
# A program named alone runs as its build tree says: behind the emulator
# that its "emulator" file names, one argument a line (none: natively).
if [ $# = 1 ] && [ -s "$(dirname "$1")/emulator" ]; then
  mapfile -t prog <"$(dirname "$1")/emulator"
  prog+=("$1")
fi
export WINEDEBUG=${WINEDEBUG:--all}
# The tests preload libraries (stdbuf's, bsd-stdio, closed-stdout) ahead of
# a sanitizer's runtime, which would rather be loaded first.
export ASAN_OPTIONS=${ASAN_OPTIONS:-verify_asan_link_order=0}
# Which standard library and system the program was built for, as
# "library/system" (libc++/Linux, say), and how many bits its addresses
# have: the few answers that differ by them are stated for each. The build
# tree says so beside the program (its "toolchain" file), for a script run
# by hand; KNJIGA_TOOLCHAIN and KNJIGA_BITS say it for a program elsewhere.
built=$(dirname "${prog[${#prog[@]} - 1]}")/toolchain
if [ -f "$built" ]; then
  { read -r toolchain; read -r bits; } <"$built"
fi
toolchain=${KNJIGA_TOOLCHAIN:-${toolchain:-unknown/unknown}}
bits=${KNJIGA_BITS:-${bits:-unknown}}
tmp=$(mktemp -d) || exit 99
trap 'rm -rf "$tmp"' EXIT
# The prompt and the two complaints, read from the manual page's
# DESCRIPTION, which is their home (tests/facts.py reads the rest).
page=$(dirname "${BASH_SOURCE[0]}")/../man/knjiga.1.in
# shellcheck disable=SC2034 # the scripts that source this use them
{ IFS= read -r prompt; IFS= read -r too_large; IFS= read -r far_too_large; } < <(
  awk '/^\.SH/ { d = $2 == "DESCRIPTION" }
    d && sub(/^\.RB \\\(lq "/, "") && sub(/" \\\(rq$/, "") { gsub(/\\ /, " "); print }
    d && prev == ".TP" && sub(/^\.B /, "") { print }
    { prev = $0 }' "$page")
[ -n "$far_too_large" ] || { echo "FAIL: no prompt and complaints read from $page"; exit 1; }
prompt="$prompt\n"
# page_quote WORDS: the text that the manual page quotes next after a line
# with WORDS. Where libc++ loses a read's reason, the program says $lost;
# wine words some errors $wine_says.
page_quote() {
  awk -v words="$1" 'index($0, words) { found = 1 }
    found && sub(/^\.RB \\\(lq "/, "") && sub(/" \\\(rq.?$/, "") { print; exit }' "$page"
}
lost=$(page_quote "loses the read's own reason")
wine_says=$(page_quote 'Under wine')
if [ -z "$lost" ] || [ -z "$wine_says" ]; then echo "FAIL: no quoted error messages read from $page"; exit 1; fi
# The byte that ends the input on Windows, as a printf format.
ctrl_z=$(sed -n 's/.*the byte 0x\([0-9A-F][0-9A-F]\) (Ctrl-Z).*/\1/p' "$page")
[ -n "$ctrl_z" ] || { echo "FAIL: no Ctrl-Z byte read from $page"; exit 1; }
ctrl_z=\\$(printf %03o "0x$ctrl_z")
failures=0

# launch SOURCE [PREFIX...]: runs the program behind PREFIX with standard
# input from the path SOURCE (a pipe where it is <(COMMAND)), or from $tmp/in
# through a pipe where SOURCE is -, keeping its output, error and status, and where rest is set, what it
# left of the file SOURCE in $tmp/rest; once more where the emulator did not
# start it (PLATFORMS.md).
launch() {
  local source=$1 try
  shift
  for try in 1 2; do
    : >"$tmp/rest"
    if [ "$source" = - ]; then
      # shellcheck disable=SC2002 # a pipe, not the file, on standard input
      cat "$tmp/in" | "$@" "${prog[@]}" >"$tmp/out" 2>"$tmp/err"
      status=$?
    else
      # shellcheck disable=SC2094 # the rest of the input, kept apart
      { "$@" "${prog[@]}" >"$tmp/out" 2>"$tmp/err"; status=$?
        [ -z "${rest:-}" ] || cat >"$tmp/rest"; } <"$source"
    fi
    [ ${#prog[@]} -gt 1 ] && [ $status = 1 ] && [ ! -s "$tmp/out" ] && [ ! -s "$tmp/err" ] &&
      [ $try = 1 ] || return 0
    echo "note: the emulator did not start the program; running it again"
  done
}

# feed INPUT: runs the program with INPUT (a printf format) on a pipe. The
# input is kept in $tmp/in, for check to show.
feed() {
  printf -- "$1" >"$tmp/in"
  given=$tmp/in
  launch -
}

# fail WHY: a failed case, said.
fail() {
  failures=$((failures + 1))
  echo "FAIL: $*"
}

# stated PATTERN ANSWER...: the ANSWER of the first PATTERN that matches the
# toolchain; with none, a text that no run can match.
stated() {
  while [ $# -ge 2 ]; do
    # shellcheck disable=SC2254 # PATTERN is a glob
    case $toolchain in $1) printf '%s' "$2"; return ;; esac
    shift 2
  done
  printf '(no answer stated for %s)' "$toolchain"
}

# string_max: the longest string of the program's C++ library, which
# string-max beside the program says, run as the program is.
string_max() {
  "${prog[@]:0:${#prog[@]}-1}" "$(dirname "${prog[${#prog[@]} - 1]}")/string-max"
}

windows() { [[ $toolchain == */Windows ]]; }

# faulty CALL FILE FAULT [TRACED]: sets `faulty` to the strace command that
# makes the system call CALL on FILE fail as FAULT says (strace's
# inject=CALL:FAULT), logging it and the calls TRACED to $tmp/strace. A
# native 32-bit program seeks with _llseek, and qemu with lseek: a seek is
# named both ways. Wine runs a program in a process that it starts. A
# sanitizer's leak check, which traces the program too, is left out.
faulty() {
  local calls=$1 follow=()
  [ "$calls" != lseek ] || calls='lseek,?_llseek'
  ! windows || follow=(-f)
  rm -f "$tmp/strace"
  # shellcheck disable=SC2034 # the scripts that source this use it
  faulty=(env "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0" timeout -k 5 60 strace "${follow[@]}" -o "$tmp/strace" -qq -P "$2"
          -e "trace=$calls${4:+,$4}" -e "inject=$calls:$3")
}

# injectable CASE: whether strace is here to inject a fault; where it is
# not, the case CASE skips, saying so.
injectable() { command -v strace >/dev/null || { skip_case "$1: no strace"; return 1; }; }

# from_file [PREFIX...]: runs the program, behind PREFIX (strace, say), on
# the file $tmp/in, and keeps what it left of the file in $tmp/rest.
from_file() {
  given=$tmp/in
  rest=yes launch "$tmp/in" "$@"
}

# injected NAME: the case NAME fails unless strace's log shows its fault.
injected() {
  grep -q -e '(INJECTED)' -e '(DELAYED)' "$tmp/strace" 2>/dev/null ||
    fail "$1: the fault never reached the program"
}

# Text mode on Windows writes each line end as CR LF.
line_ends() { if windows; then sed -z 's/\n/\r\n/g'; else cat; fi; }

# escaped FILE: the first 200 bytes of FILE as a quoted string, with C's
# escapes for line ends, tabs and bytes that are not printable ASCII.
escaped() {
  head -c 201 "$1" | od -An -v -tu1 | awk '
    { for (i = 1; i <= NF; i++) if (++n <= 200) {
        c = $i
        if (c == 10) s = s "\\n"; else if (c == 13) s = s "\\r"; else if (c == 9) s = s "\\t"
        else if (c == 39 || c == 92) s = s "\\" sprintf("%c", c)
        else if (c >= 32 && c < 127) s = s sprintf("%c", c)
        else s = s sprintf("\\%03o", c) } }
    END { printf "\047%s\047%s\n", s, (n > 200 ? "..." : "") }'
}

# check NAME STATUS OUT ERR: compares the last run's exit status, standard
# output and standard error (bytes given as printf formats) with what is due.
# An OUT of - says that standard output went elsewhere: it is not compared.
check() {
  # The input of the run, where feed or from_file made it.
  local input=${given:-} streams=(err) f differ=()
  given=
  [ "$3" = - ] || { streams=(out err); printf -- "$3" | line_ends >"$tmp/want.out"; }
  printf -- "$4" | line_ends >"$tmp/want.err"
  for f in "${streams[@]}"; do cmp -s "$tmp/want.$f" "$tmp/$f" || differ+=("$f"); done
  if [ "$status" = "$2" ] && [ ${#differ[@]} = 0 ]; then
    echo "ok: $1"
    return
  fi
  fail "$1: status $status, expected $2"
  [ -z "$input" ] || echo "  input      $(escaped "$input")"
  for f in "${differ[@]}"; do
    printf '  std%s     %s\n  expected   %s\n' "$f" "$(escaped "$tmp/$f")" "$(escaped "$tmp/want.$f")"
  done
}

# left NAME REST: the last run left REST (a printf format) of its file, as
# the run kept it in $tmp/rest.
left() {
  cmp -s "$tmp/rest" <(printf -- "$2") ||
    fail "$1: left $(escaped "$tmp/rest"), expected $(printf -- "$2" | escaped /dev/stdin)"
}

# skip WHY: the whole test cannot run here (status 77); skip_case WHY: one
# case cannot. Either is said, and where KNJIGA_SKIPS names a file (as CI
# sets it), added to it as "TEST: WHY", so that no skip goes unseen.
skip_case() {
  echo "skip: $*"
  [ -z "${KNJIGA_SKIPS:-}" ] || echo "$(basename "$0" .sh): $*" >>"$KNJIGA_SKIPS"
}
skip() { skip_case "$@"; exit 77; }

finish() {
  echo "$failures failed"
  [ "$failures" -eq 0 ]
}
