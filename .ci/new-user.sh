#!/usr/bin/env bash
# What newcomers do on a fresh Debian, run there by debian.sh: HACKING.md's
# least install and the README's commands, then the README's install line
# for the tests that skipped; the static archive installed as root and as a
# new user; HACKING.md's commands; each PRESET, with the PACKAGES it needs.
#   bash .ci/new-user.sh NAME [PRESET=PACKAGE,PACKAGE...]
set -eEuo pipefail
trap 'echo "new-user.sh: a command failed with status $?: $BASH_COMMAND" >&2' ERR
. scripts/skips.sh
system=$1
shift
export DEBIAN_FRONTEND=noninteractive
# install_line FILE: the one line of FILE that installs what builds knjiga.
install_line() {
  local lines
  mapfile -t lines < <(sed -n 's/^sudo \(apt-get install --no-install-recommends .*\)$/\1/p' "$1")
  [ ${#lines[@]} -eq 1 ] || { echo "new-user.sh: $1 names ${#lines[@]} install lines, not 1" >&2; exit 1; }
  echo "${lines[0]}"
}
least=$(install_line HACKING.md) readme=$(install_line README.md)
run='cmake -B build && cmake --build build && ./build/knjiga'
test='cmake -B build && cmake --build build && ctest --test-dir build --output-on-failure'
for command in "$run" "$test"; do
  grep -qxF "$command" README.md || { echo "new-user.sh: the README has no line $command" >&2; exit 1; }
done
quietly() { "$@" >/tmp/log 2>&1 || { cat /tmp/log; return 1; }; }

. /etc/os-release
echo "-- $PRETTY_NAME: $least"
quietly eval "$least -y"
echo "   $(g++ --version | head -n 1), $(cmake --version | head -n 1)"
answer=$(printf '3 Seobe\n' | eval "$run" 2>&1 | tail -n 1)
[ "$answer" = Seobe ] ||
  { echo "new-user.sh: the dialogue answered: $answer" >&2; exit 1; }
echo "   the README's first command builds the program, and it answers"
echo "-- the test command"
tested "$system-least" build eval "$test" | tee /tmp/least
skipped=$(sed -n "s/^skipped: $system-least \([a-z-]*\).*/\1/p" /tmp/least | sort -u | paste -sd '|')
echo "-- $readme, and the test command again, on the tests that skipped: $skipped"
quietly eval "$readme -y"
echo "   $(python3 --version)"
tested "$system-readme" build eval "$test -R '^($skipped)\$'"

# The README's install lines, as root and as a new user: the static archive
# (made here as the release makes it) unpacked into ~/.local, and the PATH
# line run and added to ~/.profile. Then knjiga and man knjiga by name, in
# that shell and at the next login.
. scripts/facts.sh
archive=knjiga-$version-linux-x86_64
cmake --install build --strip --prefix "/tmp/$archive" >/dev/null
tar -C /tmp -czf "/tmp/$archive.tar.gz" "$archive"
chmod 644 "/tmp/$archive.tar.gz"
unpack=$(grep -x 'mkdir -p ~/.local && tar -xzf knjiga-VERSION-linux-x86_64.tar.gz .*' README.md) ||
  { echo "new-user.sh: the README has no line that unpacks the static archive" >&2; exit 1; }
path=$(grep -x 'export PATH=.*' README.md) ||
  { echo "new-user.sh: the README has no PATH line" >&2; exit 1; }
remove=$(grep -x 'rm -r ~/.local/.*' README.md) ||
  { echo "new-user.sh: the README has no line that removes the unpacked archive" >&2; exit 1; }
# The newcomer has private folders in ~/.local already, which the install
# must leave as they are; root's are made by the install.
useradd -m newcomer
su - newcomer -c 'mkdir -p ~/.local/bin ~/.local/share && chmod 700 ~/.local/bin ~/.local/share'
for user in root newcomer; do
  echo "-- as $user: the README's lines that install the static archive, then remove it"
  # shellcheck disable=SC2016 # expanded by the user's shell
  su - "$user" -c "set -e; cd /tmp; modes=\$(stat -c %a ~/.local/bin ~/.local/share 2>/dev/null || :)
    ${unpack//VERSION/$version}
    [ -z \"\$modes\" ] || [ \"\$(stat -c %a ~/.local/bin ~/.local/share)\" = \"\$modes\" ]" ||
    { echo "new-user.sh: as $user, the README's line fails or changes the folders in ~/.local" >&2; exit 1; }
  su - "$user" -c "set -e; echo '$path' >>~/.profile; $path
    [ \"\$(printf '3 Seobe\\n' | knjiga | tail -n 1)\" = Seobe ]
    MANPAGER=cat man knjiga | grep -q '^KNJIGA(1)'" ||
    { echo "new-user.sh: as $user, the README's lines give no knjiga or man knjiga" >&2; exit 1; }
  su - "$user" -c 'command -v knjiga && MANPAGER=cat man -w knjiga' ||
    { echo "new-user.sh: as $user, knjiga or its page is not found at the next login" >&2; exit 1; }
  su - "$user" -c "$remove && ! find ~/.local -name '*knjiga*' | grep ." ||
    { echo "new-user.sh: as $user, the README's line leaves knjiga in ~/.local" >&2; exit 1; }
done

# The commands of HACKING.md: each fenced line but the install line and the
# lint's, named in what skipped as hacking-PRESET where it tests a preset,
# else hacking-N.
mapfile -t commands < <(awk '/^```/ { fenced = !fenced; next } fenced' HACKING.md |
  grep -v -e '^sudo apt-get install ' -e '--preset lint')
[ ${#commands[@]} -ge 2 ] || { echo "new-user.sh: HACKING.md has ${#commands[@]} commands to run" >&2; exit 1; }
n=0
for command in "${commands[@]}"; do
  n=$((n + 1))
  echo "-- HACKING.md: $command"
  rm -rf build build-*
  step=$(sed -n 's/.*ctest --preset \([a-z0-9]*\).*/\1/p' <<<"$command")
  tested "$system-hacking-${step:-$n}" "build${step:+-$step}" eval "$command" >/tmp/log 2>&1 || { cat /tmp/log; exit 1; }
  grep -E 'tests passed|^[0-9]+ failed$' /tmp/log | tail -n 1
  grep '^skipped: ' /tmp/log || true
done

for preset; do
  name=${preset%%=*} packages=${preset#*=}
  echo "-- preset $name${packages:+, with ${packages//,/ }}"
  # shellcheck disable=SC2086 # a list of package names
  [ -z "$packages" ] || quietly apt-get install -y --no-install-recommends ${packages//,/ }
  quietly cmake --preset "$name"
  quietly cmake --build --preset "$name"
  tested "$system-$name" "build-$name" ctest --preset "$name"
done
