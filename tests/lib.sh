#!/usr/bin/env bash
# Helpers for the test scripts, which drive the built program black-box.
# Sourced with the command that runs the program as the script's arguments.
[ $# -gt 0 ] || { echo "usage: bash $0 [EMULATOR...] PROGRAM" >&2; exit 99; }
prog=("$@")
# A program named alone runs behind the emulator that its build tree's
# "emulator" file names, one argument a line.
if [ $# = 1 ] && [ -s "$(dirname "$1")/emulator" ]; then
  mapfile -t prog <"$(dirname "$1")/emulator"
  prog+=("$1")
fi
export WINEDEBUG=${WINEDEBUG:--all}
# The tests preload libraries (stdbuf's, bsd-stdio, closed-stdout) ahead of
# a sanitizer's runtime, which would rather be loaded first.
export ASAN_OPTIONS=${ASAN_OPTIONS:-verify_asan_link_order=0}
tmp=$(mktemp -d) || exit 99
trap 'rm -rf "$tmp"' EXIT
# The facts that the build read for the tests (tests/CMakeLists.txt): the
# program's "library/system" (libc++/Linux, say) and address bits, by which
# a few answers differ, and the texts that the manual page quotes. They are
# in the file KNJIGA_FACTS names, else in the "facts" file beside the program.
facts=${KNJIGA_FACTS:-$(dirname "${prog[${#prog[@]} - 1]}")/facts}
# shellcheck disable=SC2034 # the scripts that source this use them
toolchain='' bits='' message='' prompt='' too_large='' far_too_large='' lost='' wine_says='' ctrl_z='' seeks='' dropped=''
# shellcheck source=/dev/null
. "$facts" 2>/dev/null || { echo "FAIL: no facts file $facts (the build writes it)"; exit 1; }
for fact in toolchain bits message prompt too_large far_too_large lost wine_says ctrl_z seeks dropped; do
  [ -n "${!fact}" ] || { echo "FAIL: the build read no $fact from the documents (tests/CMakeLists.txt)"; exit 1; }
done
prompt="$prompt\n" ctrl_z=\\$(printf %03o "0x$ctrl_z")
failures=0
# error WHAT REASON: a WHAT (read, write) error's line, as the page words one.
error() { local line=${message%: *}; printf '%s: %s\n' "${line/write/$1}" "$2"; }

# launch SOURCE [PREFIX...]: runs the program behind PREFIX on the path
# SOURCE (<(COMMAND) for a pipe; - for $tmp/in through a pipe), keeping its
# output, error and status, and with rest set what it left in $tmp/rest;
# once more where the emulator did not start it (PLATFORMS.md).
launch() {
  local source=$1 try
  shift
  [ "$source" != - ] && [ "$source" != "$tmp/in" ] || given=$tmp/in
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

# feed INPUT: runs the program on a pipe of INPUT (a printf format).
feed() { printf -- "$1" >"$tmp/in" && launch -; }

fail() {
  failures=$((failures + 1))
  echo "FAIL: $*"
}

# stated PATTERN ANSWER...: the ANSWER of the first PATTERN (a glob) that
# matches the toolchain; with none, a text that no run can match.
stated() {
  while [ $# -ge 2 ]; do
    # shellcheck disable=SC2254 # PATTERN is a glob
    case $toolchain in $1) printf '%s' "$2"; return ;; esac
    shift 2
  done
  printf '(no answer stated for %s)' "$toolchain"
}

windows() { [[ $toolchain == */Windows ]]; }

# faulty CALL FILE FAULT [TRACED]: sets `faulty` to the strace command that
# makes CALL on FILE fail as strace's inject=CALL:FAULT says, logged with
# TRACED to $tmp/strace. A seek is named as qemu's and as a native 32-bit
# program's (seeks); -f follows wine's process; the leak check would trace too.
faulty() {
  local calls=$1 follow=()
  [ "$calls" != lseek ] || calls=$seeks
  ! windows || follow=(-f)
  rm -f "$tmp/strace"
  # shellcheck disable=SC2034 # the scripts that source this use it
  faulty=(env "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0" timeout -k 5 60 strace "${follow[@]}" -o "$tmp/strace" -qq -P "$2"
          -e "trace=$calls${4:+,$4}" -e "inject=$calls:$3")
}

# injectable CASE: whether strace is here; where not, CASE skips.
injectable() { command -v strace >/dev/null || { skip_case "$1: no strace"; return 1; }; }

# from_file [PREFIX...]: launch on the file $tmp/in, keeping the rest.
from_file() { rest=yes launch "$tmp/in" "$@"; }

# injected NAME: the case NAME fails unless strace's log shows its fault.
injected() {
  grep -q -e '(INJECTED)' -e '(DELAYED)' "$tmp/strace" 2>/dev/null ||
    fail "$1: the fault never reached the program"
}

# Text mode on Windows writes each line end as CR LF.
line_ends() { if windows; then sed -z 's/\n/\r\n/g'; else cat; fi; }

# escaped FILE: the first 200 bytes of FILE quoted, with C's escapes.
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

# check NAME STATUS OUT ERR: compares the last run's exit status, output and
# error with what is due (printf formats); an OUT of - is not compared.
check() {
  local input=${given:-} streams=(err) f differ=()
  given=
  [ "$3" = - ] || { streams=(out err); printf -- "$3" | line_ends >"$tmp/want.out"; }
  printf -- "$4" | line_ends >"$tmp/want.err"
  for f in "${streams[@]}"; do cmp -s "$tmp/want.$f" "$tmp/$f" || differ+=("$f"); done
  [ "$status" != "$2" ] || [ ${#differ[@]} != 0 ] || { echo "ok: $1"; return; }
  local why="status $status, expected $2"
  [ "$status" != "$2" ] || why=
  for f in "${differ[@]}"; do why+="${why:+; }std$f $(escaped "$tmp/$f"), expected $(escaped "$tmp/want.$f")"; done
  fail "$1: $why"
  [ -z "$input" ] || echo "  input $(escaped "$input")"
}

# left NAME REST: the last run left REST (a printf format) of its file.
left() {
  cmp -s "$tmp/rest" <(printf -- "$2") ||
    fail "$1: left $(escaped "$tmp/rest"), expected $(printf -- "$2" | escaped /dev/stdin)"
}

# skip_case "CASE: WHY": CASE cannot run here, for WHY; with CI set, that
# fails unless tests/CMakeLists.txt declares it. Each skip is said, and added
# to the file KNJIGA_SKIPS names. skip WHY: the whole test cannot (status 77).
skip_case() {
  local declared=KNJIGA_MAY_SKIP_${1%%: *}
  declared=${declared//[^A-Za-z0-9_]/_}
  [ -z "${CI:-}" ] || [ -n "${!declared:-}" ] ||
    { fail "$1: skipped, which tests/CMakeLists.txt does not declare for this build"; return; }
  echo "skip: $*"
  [ -z "${KNJIGA_SKIPS:-}" ] || echo "$(basename "$0" .sh): $*" >>"$KNJIGA_SKIPS"
}
skip() {
  [ -z "${CI:-}" ] || { echo "FAIL: $*: tests/CMakeLists.txt disables no such test"; exit 1; }
  echo "SKIP: $*"
  exit 77
}

finish() { echo "$failures failed"; [ "$failures" -eq 0 ]; }
