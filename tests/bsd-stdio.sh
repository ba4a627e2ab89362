#!/usr/bin/env bash
# The dialogues again, with bsd-stdio.cpp preloaded, which gives glibc the
# stdio of the BSDs and macOS: what a file leaves for the next reader needs
# no more than POSIX promises of every C library.
#   bash tests/bsd-stdio.sh LIBRARY PROGRAM
[ $# -ge 2 ] || { echo "usage: bash $0 LIBRARY PROGRAM" >&2; exit 99; }
library=$1
shift
. "$(dirname "$0")/lib.sh"
# The library must be in the program, or the dialogues below prove nothing.
printf '1 x\n' >"$tmp/in"
launch - env KNJIGA_BSD_STDIO_SAY=1 "LD_PRELOAD=$library"
check 'the library is loaded into the program' 0 "${prompt}x\n" 'bsd-stdio: loaded\n'
[ "$failures" = 0 ] || exit 1
rm -rf "$tmp"
exec bash "$(dirname "$0")/dialogue.sh" env "LD_PRELOAD=$library" "$@"
