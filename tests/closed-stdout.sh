#!/usr/bin/env bash
# Nothing reaches standard output after the program closes it, which C
# leaves undefined: closed-stdout.cpp, preloaded, reports each stdio call on it.
#   bash tests/closed-stdout.sh LIBRARY PROGRAM
[ $# -ge 2 ] || { echo "usage: bash $0 LIBRARY PROGRAM" >&2; exit 99; }
library=$1
shift
. "$(dirname "$0")/lib.sh"
# The library says when stdout is closed: without that line, it was not
# loaded or saw no close, and the case proves nothing.
said='closed-stdout: stdout closed\n'

printf '3 Seobe\n' >"$tmp/in"
launch - env "LD_PRELOAD=$library"
check 'answer to a file, input from a pipe' 0 "${prompt}Seobe\n" "$said"

printf '7 Dervis\n' >"$tmp/in"
# shellcheck disable=SC2016 # expanded by bash
launch "$tmp/in" bash -c 'set -o pipefail && LD_PRELOAD=$0 "$@" | cat' "$library"
check 'complaint to a pipe, input from a file' 0 "${prompt}$too_large\n" "$said"

finish
