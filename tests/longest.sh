#!/usr/bin/env bash
# A 32-bit program's longest title is the longest string, which string-max
# says: a title of that length is answered, a longer title or number is a
# read error, never cut. The release runs it once per program (PLATFORMS.md).
. "$(dirname "$0")/lib.sh"

[ "$bits" = 32 ] || { echo "FAIL: a test for 32-bit programs, run on one of $bits bits"; exit 1; }
# string-max, beside the program, says its longest string.
read -r limit compiler < <("${prog[@]:0:${#prog[@]}-1}" "$(dirname "${prog[${#prog[@]} - 1]}")/string-max")
[[ $limit =~ ^[0-9]+$ ]] || { echo "FAIL: string-max says no longest string: $limit"; exit 1; }
# The longest title that the manual page names for the g++ that built it.
if [ -n "$compiler" ]; then
  read -r named with < <(tr '\n' ' ' <"$(dirname "$0")/../man/knjiga.1.in" | grep -oE '[0-9]+ bytes (for a 32-bit program built )?with g\+\+ [0-9 or]*[0-9]' |
    sed -n "s/^\([0-9]*\) .* g++ \(.*\b${compiler#g++ }\b.*\)$/\1 \2/p")
  if [ "${named:-}" = "$limit" ]; then
    echo "ok: the longest title is the manual page's, $named bytes with $compiler"
  else fail "the manual page says ${named:-no} bytes for g++ ${with:-(none)}; $compiler holds $limit"; fi
fi
enomem=$(error read 'Cannot allocate memory')

# longest NAME STATUS REASON [SHORT]: checks the last run; a REASON of - is
# an answer. With SHORT, memory may run out first behind an emulator: qemu
# 10's qemu-i386 leaves too little room for digits doubled to 1 GiB.
longest() {
  local short=
  [ "$limit" -lt 2147483646 ] || short=yes
  [ -z "${4:-}" ] || [ ${#prog[@]} = 1 ] || short=yes
  if [ -n "$short" ] && grep -qx "$enomem" "$tmp/err"; then
    check "$1" 1 "$prompt" "$enomem\n"
  elif [ "$3" = - ]; then
    check "$1" "$2" "the prompt and the title\n" ''
  else
    check "$1" "$2" "$prompt" "$(error read "$3")\n"
  fi
}
# title LENGTH [END]: runs the program on a file of a title of LENGTH bytes,
# a sparse hole, and END (a printf format; by default a line end and NEXT).
title() {
  printf '3 ' >"$tmp/in"
  truncate -s $(($1 + 2)) "$tmp/in"
  printf -- "${2-\nNEXT\n}" >>"$tmp/in"
  # shellcheck disable=SC2119 # run with no prefix
  from_file
  if cmp -s "$tmp/out" <(printf -- "$prompt"; head -c "$1" /dev/zero; echo); then
    echo 'the prompt and the title' >"$tmp/out"
  elif [ "$(wc -c <"$tmp/out")" -gt 4096 ]; then
    echo "$(wc -c <"$tmp/out") bytes, not the prompt and the title" >"$tmp/out"
  fi
}

title "$limit"
longest "a title as long as the longest string ($limit bytes)" 0 -
[ "$status" != 0 ] || left 'the longest title' 'NEXT\n'
title "$limit" ''
longest "a title as long as the longest string, at the end of the input" 0 -
[ "$status" != 0 ] || left 'the longest title at the end' ''
# A read error leaves the file past all that was read: all of it, or where
# memory ran out first (g++ 16's longest string is 2 GiB) the rest.
title $((limit + 1))
longest "a title longer than the longest string" 1 'Value too large for defined data type'
if grep -qx "$enomem" "$tmp/err"; then
  cmp -s "$tmp/rest" <(tail -c "$(wc -c <"$tmp/rest")" "$tmp/in") ||
    fail "memory ran out, and the file was not left past what was read"
else
  left 'a title longer than the longest string' ''
fi
rm -f "$tmp/in" "$tmp/out" "$tmp/rest"
# A longer number, whose digits are zeros after its decimal point: they count.
launch <(printf 0.; head -c $((limit + 1)) /dev/zero | tr '\0' 0; printf '1 T\n')
longest 'a number longer than the longest string, in zeros after its point' 1 \
  'Value too large for defined data type' short
# Zeros in front of a number do not count.
launch <(head -c $((limit + 1)) /dev/zero | tr '\0' 0; printf '3 T\n')
check 'zeros in front of a number, more than the longest string' 0 "${prompt}T\n" ''

finish
