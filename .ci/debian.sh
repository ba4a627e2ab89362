#!/usr/bin/env bash
# Runs the bash SCRIPT as root in /src of a fresh minimal Debian SUITE,
# which mmdebstrap makes for this run alone, apt's cache included, with the
# project's files there and the FILEs in /files. Status 77: the mirror
# cannot be reached.
#   bash .ci/debian.sh SUITE SCRIPT [FILE...]
set -euo pipefail
suite=$1 script=$2
shift 2
mirror=${KNJIGA_MIRROR:-http://deb.debian.org/debian}
root=$(mktemp -d "/var/tmp/knjiga-$suite.XXXXXX")
mounted=()
# shellcheck disable=SC2317 # the EXIT trap runs it
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  # Only once nothing of the host is mounted inside may the folder go.
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "debian.sh: $root still has mounts: it is left in place" >&2
  else
    rm -rf "$root" "$root.log"
  fi
}
trap cleanup EXIT

command -v mmdebstrap >/dev/null || { echo "SKIP: mmdebstrap is not installed"; exit 77; }
echo "making a minimal Debian $suite from $mirror"
if ! mmdebstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1; then
  tail -n 5 "$root.log"
  echo "SKIP: mmdebstrap could not make Debian $suite from $mirror"
  exit 77
fi
mkdir -p "$root/src" "$root/files"
# Users other than root log in there too: its root folder is not mktemp's own.
chmod 755 "$root"
git ls-files -co --exclude-standard -z | tar --null -T - -cf - | tar -C "$root/src" -xf -
[ $# -eq 0 ] || cp -- "$@" "$root/files/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
for m in /proc /sys /dev /dev/pts; do
  mount --bind "$m" "$root$m"
  mounted+=("$root$m")
done
# A mirror that cannot be reached is no failure of the project's (status 77).
# The cases that the tests skipped are said after the script.
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive CI="${CI:-}" CTEST_PARALLEL_LEVEL="$(nproc)" KNJIGA_SKIPS=/tmp/skips \
  KNJIGA_FORCE_QEMU="${KNJIGA_FORCE_QEMU:-}" bash -euo pipefail -c "cd /src
    if ! apt-get update >/tmp/log 2>&1 || grep -q '^[WE]: Failed to fetch' /tmp/log; then
      cat /tmp/log; echo 'SKIP: the mirror cannot be reached'; exit 77
    fi
    $script" || status=$?
[ ! -f "$root/tmp/skips" ] || sed 's/^/skipped: /' "$root/tmp/skips"
exit $status
