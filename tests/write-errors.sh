#!/usr/bin/env bash
# Output that cannot be written: the program says so on standard error and
# exits with status 1, instead of reporting success for an answer nobody got.
. "$(dirname "$0")/lib.sh"

printf '3 Prokleta avlija\n' >"$tmp/in"
# run [SETUP [COMMAND...]]: runs the program on $tmp/in after the shell
# commands SETUP, through COMMAND if given; the caller redirects its standard
# output, which check then does not compare (-).
run() { (eval "${1:-}"; exec "${@:2}" "${prog[@]}") <"$tmp/in" 2>"$tmp/err"; status=$?; }

# A full device is the documents test's, as the manual page tells it.
if [ -w /dev/full ]; then
  # Where the prompt's write is not flushed at once, nothing fails before
  # the end, and the last call that set errno tells another reason.
  printf '3 Prokleta avlija' >"$tmp/in"
  run >/dev/full
  check 'full device, input without a line end' 1 - 'knjiga: write error: No space left on device\n'
  printf '3 Prokleta avlija\n' >"$tmp/in"
else
  skip_case "full device: there is no /dev/full"
fi

# Standard output line-buffered, as C's stdout is at a terminal: the line end
# is then written within the write of the line, whose failure a stream that
# writes through stdout may not report. And standard error fully buffered:
# the one line must still come out. (A terminal that hangs up is the terminal
# test's.)
if [ ${#prog[@]} -gt 1 ]; then
  skip_case "stdbuf: its library would be loaded into the emulator, not the program"
elif ! command -v stdbuf >/dev/null || [ ! -w /dev/full ]; then
  skip_case "stdbuf: no stdbuf or no /dev/full"
else
  run '' stdbuf -oL >/dev/full
  check 'full device, line-buffered' 1 - 'knjiga: write error: No space left on device\n'
  run '' stdbuf -e4096 >/dev/full
  check 'full device, standard error buffered' 1 - 'knjiga: write error: No space left on device\n'
fi

run >&-
check 'closed standard output' 1 - 'knjiga: write error: Bad file descriptor\n'

# A file system that reports a failed write only when the file is closed
# (NFS, quotas, FUSE): strace fails the close of the output file, once.
if windows; then
  skip_case "error at close: Windows reports no failed close"
elif injectable 'error at close'; then
  faulty close "$tmp/out" error=EDQUOT
  # shellcheck disable=SC2094 # strace only names the file
  run '' "${faulty[@]}" >"$tmp/out"
  check 'output file fails at close' 1 "${prompt}Prokleta avlija\n" \
    'knjiga: write error: Disk quota exceeded\n'
  injected 'output file fails at close'
fi

# A pipe whose reader is already gone: its only read end is closed before
# the program starts, so the first write fails every time.
mkfifo "$tmp/pipe"
# shellcheck disable=SC2094 # one end opened, then the other, then one closed
exec 3<>"$tmp/pipe" 4>"$tmp/pipe" 3<&-
# Wine's C runtime reports both this and the file size limit as EINVAL.
epipe=$(stated '*/Windows' "$wine_says" '*' 'Broken pipe')
efbig=$(stated '*/Windows' "$wine_says" '*' 'File too large')
run "trap '' PIPE" >&4
check 'reader gone, SIGPIPE ignored' 1 - "knjiga: write error: $epipe\n"
if windows; then
  skip_case "SIGPIPE at its default: Windows has no SIGPIPE"
elif [ -z "$(trap -p PIPE)" ]; then
  run >&4
  check 'reader gone, SIGPIPE kills quietly' $((128 + 13)) - ''
else
  skip_case "SIGPIPE at its default: this shell was started with it ignored"
fi
exec 4>&-

# The prompt fits under a file size limit of 1024 bytes and the answer does
# not, so the failure comes at the second line; what fits of it is written
# (one byte less where the prompt ends with CR LF).
# The input is still left for the next reader, past the title.
# Under wine, a server started under the limit could not write its files:
# one is started first (ctest's is up already), and stays a minute.
printf '3 %01000d\nrest\n' 0 >"$tmp/in"
! windows || "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -p60 >/dev/null 2>&1
from_file bash -c 'ulimit -f 1; trap "" XFSZ; exec "$@"' bash
fits=$(stated '*/Windows' 986 '*' 987)
check 'answer beyond the file size limit' 1 "$prompt%0${fits}d" "knjiga: write error: $efbig\n"
left 'answer beyond the file size limit' 'rest\n'

finish
