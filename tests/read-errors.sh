#!/usr/bin/env bash
# Input that cannot be read: no answer line, one line on standard error and
# status 1, where an empty answer would pass the failure off as end of input.
. "$(dirname "$0")/lib.sh"

# Wine's C runtime has no "Is a directory" and no closed standard input.
eisdir=$(stated '*/Windows' "$wine_says" '*' 'Is a directory')
ebadf=$(stated '*/Windows' "$wine_says" '*' 'Bad file descriptor')

launch "$tmp"
check 'standard input is a directory' 1 "$prompt" "$(error read "$eisdir")\n"

# shellcheck disable=SC2016 # expanded by sh
launch /dev/null sh -c 'exec "$@" <&-' sh
check 'closed standard input' 1 "$prompt" "$(error read "$ebadf")\n"

# A read that fails after a number too large for a double, which sets ERANGE
# (PLATFORMS.md): the program must not read again to learn the reason, from
# a FIFO whose writer stays open.
if injectable 'read fails after a number'; then
  mkfifo "$tmp/fifo"
  exec 5<>"$tmp/fifo"
  printf 1e999 >&5
  faulty read "$tmp/fifo" error=EISDIR:when=2
  launch "$tmp/fifo" "${faulty[@]}"
  exec 5>&-
  name='read fails after a number out of range'
  check "$name" 1 "$prompt" \
    "$(error read "$(stated '*/Windows' "$eisdir" 'libstdc++*' 'Is a directory' '*' "$lost")")\n"
  injected "$name"
fi

# A file that cannot be left where the dialogue stopped (every seek fails, or
# the Nth of libstdc++'s two or stdio's three) is a read error.
# The file is left past all that was read, or with libc++ where the dialogue
# stopped once the flush's seek put it there.
if injectable 'offset not given back'; then
  { printf '3 Seobe\nnext\n'; seq 5000; } >"$tmp/in"
  stopped=$(printf '3 Seobe\n' | wc -c) # where the dialogue stopped
  faults=('EIO Input/output error' 'ESPIPE Illegal seek'
          'EOVERFLOW Value too large for defined data type')
  for n in $(seq "$(stated 'libstdc++*' 2 '*' 3)"); do
    faults+=("EIO:when=$n Input/output error" "ESPIPE:when=$n Illegal seek")
  done
  for fault in "${faults[@]}"; do
    faulty lseek "$tmp/in" "error=${fault%% *}" read
    from_file "${faulty[@]}"
    name="offset not given back: lseek fails with ${fault%% *}"
    check "$name" 1 "$prompt" "$(error read "$(stated '*/Windows' "$wine_says" '*' "${fault#* }")")\n"
    injected "$name"
    # Under wine, the program reads through a descriptor of its own.
    taken=$(awk '/^([0-9]+ +)?read\([0-9]+, / { n += $NF } END { print n + 0 }' "$tmp/strace")
    case $toolchain/$fault in
    libc++*/*when=[23]*) where='where the dialogue stopped' from=$((stopped + 1)) ;;
    *) where="past the $taken bytes read" from=$((taken + 1)) ;;
    esac
    cmp -s "$tmp/rest" <(tail -c +"$from" "$tmp/in") ||
      fail "$name: the file is not left $where"
  done
fi

finish
