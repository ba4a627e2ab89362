#!/usr/bin/env bash
# On an older system, run there as root by debian.sh with the release's
# static x86-64 archive and amd64 package in /files, and the facts that its
# build read for the tests (tests/CMakeLists.txt): the static program holds
# the dialogues, a read error and write errors; the package is refused, and
# apt says which C library it needs.
set -eEuo pipefail
trap 'echo "old-system.sh: a command failed with status $?: $BASH_COMMAND" >&2' ERR
. /etc/os-release
echo "-- $PRETTY_NAME, $(ldd --version | sed -n 1p)"
grep -q "^| Debian $VERSION_ID, x86-64 (glibc $(ldd --version | sed -n '1s/.* //p'))" PLATFORMS.md ||
  { echo "old-system.sh: PLATFORMS.md's row for Debian $VERSION_ID names another glibc" >&2; exit 1; }
# strace, for the cases that make a system call fail.
apt-get install -y --no-install-recommends strace >/tmp/log 2>&1 || { cat /tmp/log; exit 1; }
tar -xzf /files/knjiga-*-linux-x86_64.tar.gz -C /tmp
program=$(echo /tmp/knjiga-*-linux-x86_64/bin/knjiga)
for test in dialogue read-errors write-errors; do
  KNJIGA_FACTS=/files/facts bash "tests/$test.sh" "$program" \
    >/tmp/log 2>&1 || { cat /tmp/log; exit 1; }
  echo "   $test: $(tail -n 1 /tmp/log)"
done
if apt-get install -y --no-install-recommends /files/knjiga_*_amd64.deb >/tmp/log 2>&1; then
  echo "old-system.sh: apt installed the package here" >&2
  exit 1
fi
# apt names the C library that the package's own Depends asks for.
needs=$(dpkg-deb -f /files/knjiga_*_amd64.deb Depends)
{ [ -n "$needs" ] && grep -F "Depends: ${needs%%,*}" /tmp/log; } || { cat /tmp/log; exit 1; }
echo "   apt refuses the package, as the README says"
