#!/usr/bin/env bash
# Output that cannot be written: the program says so on standard error and
# exits with status 1, instead of reporting success for an answer nobody got.
. "$(dirname "$0")/lib.sh"

printf '3 Prokleta avlija\n' >"$tmp/in"
# run SETUP [COMMAND...]: launch on $tmp/in behind COMMAND, after the sh
# commands SETUP, which redirect standard output (so check takes -).
run() { launch "$tmp/in" sh -c "$1"$'\n''exec "$@"' sh "${@:2}"; }
# fails NAME REASON SETUP [COMMAND...]: run, which must fail to write for REASON.
fails() { run "${@:3}"; check "$1" 1 - "$(error write "$2")\n"; }

# A full device is the documents test's, as the manual page tells it.
if [ -w /dev/full ]; then
  # Where the prompt is not flushed at once, errno's last setter would speak.
  printf '3 Prokleta avlija' >"$tmp/in"
  fails 'full device, input without a line end' 'No space left on device' 'exec >/dev/full'
  printf '3 Prokleta avlija\n' >"$tmp/in"
else
  skip_case "full device: there is no /dev/full"
fi

# Standard output line-buffered, as at a terminal, where a stream that writes
# through stdout may not report the line's failure; and standard error fully
# buffered, whose one line must still come out.
if [ ${#prog[@]} -gt 1 ]; then
  skip_case "stdbuf: its library would be loaded into the emulator, not the program"
elif ! command -v stdbuf >/dev/null || [ ! -w /dev/full ]; then
  skip_case "stdbuf: no stdbuf or no /dev/full"
else
  fails 'full device, line-buffered' 'No space left on device' 'exec >/dev/full' stdbuf -oL
  fails 'full device, standard error buffered' 'No space left on device' 'exec >/dev/full' stdbuf -e4096
fi

fails 'closed standard output' 'Bad file descriptor' 'exec >&-'

# A file system that reports a failed write at close (NFS, quotas, FUSE).
if windows; then
  skip_case "error at close: Windows reports no failed close"
elif injectable 'error at close'; then
  faulty close "$tmp/out" error=EDQUOT
  run '' "${faulty[@]}"
  check 'output file fails at close' 1 "${prompt}Prokleta avlija\n" \
    "$(error write 'Disk quota exceeded')\n"
  injected 'output file fails at close'
fi

# A pipe whose only read end is closed before the program starts.
mkfifo "$tmp/pipe"
# shellcheck disable=SC2094 # one end opened, then the other, then one closed
exec 3<>"$tmp/pipe" 4>"$tmp/pipe" 3<&-
# Wine's C runtime reports both this and the file size limit as EINVAL.
epipe=$(stated '*/Windows' "$wine_says" '*' 'Broken pipe')
efbig=$(stated '*/Windows' "$wine_says" '*' 'File too large')
fails 'reader gone, SIGPIPE ignored' "$epipe" "trap '' PIPE; exec >&4"
if windows; then
  skip_case "SIGPIPE at its default: Windows has no SIGPIPE"
elif [ -z "$(trap -p PIPE)" ]; then
  run 'exec >&4'
  check 'reader gone, SIGPIPE kills quietly' $((128 + 13)) - ''
else
  skip_case "SIGPIPE at its default: this shell was started with it ignored"
fi
exec 4>&-

# Under a file size limit of 1024 bytes the answer fails, after what fits of
# it; the input is still left past the title. Wine's server could not write
# its files under the limit: one is started first, for a minute.
printf '3 %01000d\nrest\n' 0 >"$tmp/in"
! windows || "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -p60 >/dev/null 2>&1
from_file bash -c 'ulimit -f 1; trap "" XFSZ; exec "$@"' bash
fits=$(stated '*/Windows' 986 '*' 987)
check 'answer beyond the file size limit' 1 "$prompt%0${fits}d" "$(error write "$efbig")\n"
left 'answer beyond the file size limit' 'rest\n'

finish
