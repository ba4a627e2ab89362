#!/usr/bin/env bash
# Ordinary dialogues: whatever is typed, the program writes the prompt line and
# one answer line, says nothing on standard error and exits with status 0.
. "$(dirname "$0")/lib.sh"

# answers NAME INPUT ANSWER: INPUT and ANSWER are printf formats.
answers() {
  feed "$2"
  check "$1" 0 "$prompt$3\n" ''
  # Windows reads CR LF as a line end: the same dialogue typed that way.
  if windows && [[ $2 != *'\r'* ]]; then
    feed "${2//'\n'/'\r\n'}"
    check "$1, CR LF" 0 "$prompt$3\n" ''
  fi
}

# The page's examples of reading, its library tables and the answer tables
# at each bound are run from the documents, by documents and libraries.

# The bytes after the number that the page says are dropped; zero and below are titles too.
answers 'any bytes after the number'  "3$(printf "%${dropped}s" | tr ' ' -)Gospodjica\n" 'Gospodjica'
answers 'empty title line'                  '3\n\nNever read\n'     ''
answers 'zero'                              '0 Tvrdjava\n'          'Tvrdjava'
answers 'negative'                          '-42 Tvrdjava\n'        'Tvrdjava'

# Early ends of input and text that is not a number.
answers 'empty input'                       ''                      ''
answers 'only white space'                  ' \n\t\n'               ''
answers 'input ends after a number line'    '3\n'                   ''

# The title comes back byte for byte.
answers 'NUL byte'                          '1 a\0b\n'              'a\0b'
answers 'UTF-8'                             '1 Na Drini \304\207uprija\n' 'Na Drini \304\207uprija'
answers 'bytes that are not UTF-8'          '1 \377\376\200\n'      '\377\376\200'

# A short title at the head of a very large sparse file: no more room is set
# aside than an allocator gives, also for a size that FIONREAD's int holds
# modulo 4 GiB, here as a number below zero.
for size in 50G 1027G; do
  printf '3 Seobe\n' >"$tmp/in"
  if truncate -s $size "$tmp/in" 2>/dev/null; then
    launch "$tmp/in"
    check "short title at the head of a $size file" 0 "${prompt}Seobe\n" ''
  else
    skip_case "short title at the head of a $size file: this file system holds no such file"
  fi
done
rm -f "$tmp/in"

# A file cut short below its offset: what is left to read is below zero.
printf '3 Seobe\n' >"$tmp/in"
# shellcheck disable=SC2016 # expanded by sh
launch "$tmp/in" sh -c 'read -r _ && : >"$0" && exec "$@"' "$tmp/in"
check 'a file cut short below its offset' 0 "$prompt\n" ''

# leaves NAME INPUT ANSWER REST [PREFIX...]: a file is left just past the
# title's line end, or where reading stopped, for the next reader (printf
# formats; the program runs behind PREFIX).
leaves() {
  printf -- "$2" >"$tmp/in"
  from_file "${@:5}"
  check "$1" 0 "$prompt$3\n" ''
  left "$1" "$4"
}
# A shell that reads a line of the file before the program starts.
after_a_line=(sh -c 'read -r _ && exec "$@"' sh)
leaves 'not a number: reading stopped'   '  Kuca 3\nnext\n'         ''      'Kuca 3\nnext\n'
# Windows' text rules: the file is left at the same byte wherever a read of
# the C library ends, and wherever its offset was at the start.
leaves 'CR LF lines after the dialogue'  "3 Seobe\\n$(printf 'a\\r\\n%.0s' $(seq 3000))" 'Seobe' \
  "$(printf 'a\\r\\n%.0s' $(seq 3000))"
a4083=$(printf 'A%.0s' $(seq 4083))
leaves 'CR at byte 4094, LF at 4095'     "3 Seobe\\r\\n7 $a4083\\r\\nNEXT\\n" \
  "$(stated '*/Windows' 'Seobe' '*' 'Seobe\r')" "7 $a4083\\r\\nNEXT\\n"
leaves 'byte 0x1A at the end of the file' '3 Seobe\r\nNEXT\r\n\032' \
  "$(stated '*/Windows' 'Seobe' '*' 'Seobe\r')" 'NEXT\r\n\032'
leaves 'byte 0x1A before the start'      "HEADER\\032\\n3 S\\r\\n$(printf 'N\\r\\n%.0s' $(seq 10))7 D\\r\\n" \
  "$(stated '*/Windows' 'S' '*' 'S\r')" "$(printf 'N\\r\\n%.0s' $(seq 10))7 D\\r\\n" "${after_a_line[@]}"
# Far more than any buffer reads ahead at once.
leaves 'a long file after the dialogue'  "3 Seobe\\n$(seq 20000 | tr '\n' ' ')" 'Seobe' \
  "$(seq 20000 | tr '\n' ' ')"
# Windows: nothing past a Ctrl-Z or the title's line end is read from a pipe
# held open, nor past a Ctrl-Z from a file whose later reads fail.
if windows; then
  mkfifo "$tmp/fifo"
  for end in "$ctrl_z" '\r\n'; do
    exec 5<>"$tmp/fifo" && printf "3 ab$end" >&5
    launch "$tmp/fifo" timeout -k 5 30
    exec 5>&-
    check "a pipe whose writer stays open after ab$end" 0 "${prompt}ab\n" ''
  done
  if injectable 'a read error past a Ctrl-Z'; then
    printf "3 ab$ctrl_z%s\n7 K\n" "$(head -c 10000 /dev/zero | tr '\0' x)" >"$tmp/in"
    faulty read "$tmp/in" error=EIO:when=2+
    from_file "${faulty[@]}"
    check 'a read error past a Ctrl-Z' 0 "${prompt}ab\n" ''
    left 'a read error past a Ctrl-Z' "$ctrl_z$(head -c 10000 /dev/zero | tr '\0' x)\n7 K\n"
    grep -q 'read(' "$tmp/strace" || fail "a read error past a Ctrl-Z: strace saw no read"
  fi
fi

# Two dialogues from one open file, one after the other.
printf '3 Seobe\n7 Dervis i smrt\n' >"$tmp/in"
# shellcheck disable=SC2016 # expanded by sh
launch "$tmp/in" sh -c '"$@" && exec "$@"' sh
check 'two dialogues from one file' 0 "${prompt}Seobe\n${prompt}$too_large\n" ''

finish
