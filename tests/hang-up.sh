#!/usr/bin/env bash
# A terminal that hangs up, as when an ssh session drops: the program runs in
# a pseudo-terminal whose other end is closed. What was cut short is an error
# (status 1, one line on standard error), never an answer or a success.
. "$(dirname "$0")/lib.sh"

python=${KNJIGA_PYTHON:-python3}
command -v "$python" >/dev/null || skip "python3 is not installed"
# To a Windows program, wine makes a terminal a console of its own, which
# does not hang up.
windows && skip "a terminal is a console to a Windows program under wine"
# Leak checking at exit traces the program, and a signal sent then is lost.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# hangup HOW TYPED: runs the program at a terminal (raw: each byte is read as
# soon as it is typed, and a line end is written as it is), whose screen
# shows on standard output until it hangs up:
# - "written": standard output is the terminal, standard input a pipe. Once
#   the prompt shows, the terminal hangs up, and then TYPED comes down the
#   pipe: the answer is written to a terminal that is gone.
# - "complete": standard input and output are the terminal, TYPED a whole
#   dialogue typed at once; strace holds the program as its read of it
#   returns, and the terminal hangs up then: the input was complete, the
#   answer is due, and its write fails.
# - "waiting" or "stopped": the terminal hangs up after TYPED was typed,
#   while the program waits to read more, or while it is stopped there and
#   then continued. A read waiting at that moment fails (EIO); one made after
#   it finds the end of the input instead. Linux on x86-64 shows what a
#   process waits in (read on descriptor 0: system call 0, or 3 for a 32-bit
#   program); elsewhere these cases are skipped (status 77).
hangup() {
  STRACE_LOG=$tmp/strace "$python" "$(dirname "$0")/hang-up.py" "$@" "${prog[@]}" </dev/null \
    >"$tmp/out" 2>"$tmp/err"
  status=$?
}

# The prompt reached the terminal; the answer finds it gone.
hangup written $'3 Seobe\n'
check 'hung up before the answer is written' 1 "$prompt" 'knjiga: write error: Input/output error\n'

if injectable 'hangs up after the whole dialogue was typed' read; then
  rm -f "$tmp/strace"
  hangup complete $'3 Seobe\n'
  check 'hangs up after the whole dialogue was typed' 1 "$prompt" \
    'knjiga: write error: Input/output error\n'
  injected 'hangs up after the whole dialogue was typed'
fi

for typed in '3 Seob' '1e999' ''; do
  for how in waiting stopped; do
    hangup $how "$typed"
    if [ $status = 77 ]; then
      skip_case "hangs up while the program reads: cannot see when it waits to read"
      finish
      exit
    fi
    check "hangs up after '$typed', program $how" 1 "$prompt" \
      'knjiga: read error: Input/output error\n'
  done
done

finish
