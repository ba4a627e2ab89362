#!/usr/bin/env bash
# Memory that runs out while the input grows: the program must not answer with
# whatever part of it fitted, but say so and exit with status 1.
. "$(dirname "$0")/lib.sh"

[ ${#prog[@]} -eq 1 ] ||
  skip "the emulator ${prog[0]##*/} does not start under a memory limit"

limit=100000 # KiB of address space: the program runs, 256 MiB of input does not fit
# "${limited[@]}" KIB COMMAND...: COMMAND under a limit of KIB of address space;
# no shell function, so that the shell's word on a signal stays out of $tmp/err.
# shellcheck disable=SC2016 # expanded by sh
limited=(sh -c 'ulimit -v "$0" && exec "$@"')
# grow START CHAR: runs the program under the limit on START, then 256 MiB of CHAR.
grow() { launch <(printf '%s' "$1"; head -c 268435456 /dev/zero | tr '\0' "$2") "${limited[@]}" "$limit"; }

grow '1 ' 'a'
check 'title larger than memory' 1 "$prompt" "$(error read 'Cannot allocate memory')\n"
grow '' '1'
check 'number larger than memory' 1 "$prompt" "$(error read 'Cannot allocate memory')\n"

# A title from a file has its room set aside at once: grown by doubling,
# 100 MB would need 64 and 128 MiB at once. (libc++ tells no file's size,
# but its title grows in steps that fit: 50 and 100 MB.)
{ printf '1 '; head -c 100000000 /dev/zero | tr '\0' a; } >"$tmp/in"
launch "$tmp/in" "${limited[@]}" 160000
# 100 MB are compared here; check is given a line that says how they were.
{ printf -- "$prompt"; head -c 100000000 /dev/zero | tr '\0' a; echo; } >"$tmp/want"
if cmp -s "$tmp/want" "$tmp/out"; then said='the prompt and the title'; else
  said="not the prompt and the title: $(wc -c <"$tmp/out") bytes"; fi
echo "$said" >"$tmp/out"
rm -f "$tmp/want"
check 'title of 100 MB from a file' 0 'the prompt and the title\n' ''
rm -f "$tmp/in"

# A short title at the head of a sparse 50 GiB file, too large for the room.
printf '3 Seobe\n' >"$tmp/in"
truncate -s 50G "$tmp/in"
launch "$tmp/in" "${limited[@]}" "$limit"
check 'short title at the head of a 50 GiB file' 0 "${prompt}Seobe\n" ''

# The same limit leaves room for an ordinary dialogue.
printf '1 Seobe\n' >"$tmp/in"
launch - "${limited[@]}" "$limit"
check 'ordinary title under the limit' 0 "${prompt}Seobe\n" ''

# Limits so tight that little more than the program fits: each run answers,
# or says in one line that memory ran out at start-up (status 1), or is not
# started, the loader saying why (status 127) or dying without a word. None
# is ended by a signal after it spoke, as by an exception that cannot be thrown.
printf '3 Seobe\n' >"$tmp/in"
printf "${prompt}Seobe\n" >"$tmp/answer"
outcomes=() before=$failures
for limit in $(seq 1000 20 8000); do
  launch "$tmp/in" "${limited[@]}" "$limit" 2>/dev/null
  if [ "$status" = 0 ] && cmp -s "$tmp/out" "$tmp/answer" && [ ! -s "$tmp/err" ]; then
    outcome=answered
  elif [ "$status" = 1 ] && cmp -s "$tmp/out" "$tmp/answer" -n "$(wc -c <"$tmp/out")" &&
       [ "$(wc -l <"$tmp/err")" = 1 ] && grep -qxF "$(error start-up 'Cannot allocate memory')" "$tmp/err"; then
    outcome="$(cut -d: -f2 "$tmp/err")"
  elif [ "$status" = 127 ] && [ ! -s "$tmp/out" ] && [ -s "$tmp/err" ] && ! grep -q '^knjiga' "$tmp/err"; then
    outcome='not started, saying why'
  elif [ "$status" -gt 128 ] && [ ! -s "$tmp/out" ] && [ ! -s "$tmp/err" ]; then
    outcome='not started'
  else
    fail "under $limit KiB: status $status, stderr: $(head -c 200 "$tmp/err")"
    continue
  fi
  [[ " ${outcomes[*]:-}" == *" $outcome"* ]] ||
    { outcomes+=("$outcome"); echo "from $limit KiB on: $outcome"; }
done
[ ${#outcomes[@]} -gt 1 ] || fail "no limit is tight enough"
[ "$failures" != "$before" ] ||
  echo "ok: under each limit from 1000 to 8000 KiB, an answer or one line"

finish
