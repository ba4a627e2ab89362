#!/usr/bin/env bash
# What newcomers do on a fresh Debian, run there by debian.sh with the
# release's amd64 package and SHA256SUMS in /files: HACKING.md's least install and the
# README's commands, then the README's install line and the test command
# again; the package and the static archive installed and removed by the
# README's lines, as root and as a new user; HACKING.md's commands; each
# BUILD, a preset or a target of the cross preset, with the PACKAGES it needs.
#   bash .ci/new-user.sh [BUILD=PACKAGE,PACKAGE...]
set -eEuo pipefail
trap 'echo "new-user.sh: a command failed with status $?: $BASH_COMMAND" >&2' ERR
. scripts/facts.sh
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
# built BUILD: BUILD's compiler is the one that PLATFORMS.md names.
built() { local said; said=$(built_by "$1") || { echo "new-user.sh: $said" >&2; exit 1; }; echo "   $said"; }
# tested COMMAND: runs COMMAND, which ends in a ctest run, and judges that
# run's report (judged, scripts/facts.sh); its output is shown on a failure.
tested() {
  local said
  rm -f /tmp/junit.xml
  eval "$1 --output-junit /tmp/junit.xml" >/tmp/tested.log 2>&1 || :
  said=$(judged /tmp/junit.xml) || { cat /tmp/tested.log; echo "new-user.sh: $1: $said" >&2; exit 1; }
  echo "   $said"
}

. /etc/os-release
echo "-- $PRETTY_NAME: $least"
quietly eval "$least -y"
echo "   $(g++ --version | sed -n 1p), $(cmake --version | sed -n 1p)"
answer=$(printf '3 Seobe\n' | eval "$run" 2>&1 | tail -n 1)
[ "$answer" = Seobe ] ||
  { echo "new-user.sh: the dialogue answered: $answer" >&2; exit 1; }
echo "   the README's first command builds the program, and it answers"
echo "-- the test command"
tested "$test"
echo "-- $readme, and the test command again: every test and case runs"
quietly eval "$readme -y"
echo "   $(python3 --version)"
(export KNJIGA_SKIPS=/tmp/skips-readme; tested "$test")
[ ! -s /tmp/skips-readme ] ||
  { echo "new-user.sh: after the README's install line, cases skip: $(paste -sd ';' /tmp/skips-readme)" >&2; exit 1; }
built build
listed=$(ctest --test-dir build --show-only=json-v1)
{ grep -q '"name" *: *"dialogue"' <<<"$listed" && ! grep '"DISABLED"' <<<"$listed"; } ||
  { echo "new-user.sh: after the README's install line, a test is still disabled" >&2; exit 1; }

# The README's install lines as written, but for VERSION: the package's,
# as root; the static archive's (made here as the release makes it, dated
# 1970), as root and as a newcomer whose ~/.local holds folders of their own
# already, which keep their mode and take the archive's date. Then the PATH
# line, knjiga and man knjiga by name, also at the next login, and the lines
# that remove it all, but the folders that hold something else.
# line PATTERN: the README's one line that PATTERN matches whole, VERSION
# written as the release's number.
line() {
  local found
  found=$(grep -x -- "$1" README.md) || { echo "new-user.sh: the README has no line $1" >&2; exit 1; }
  echo "${found//VERSION/$version}"
}
# inline COMMAND: the README's command in backquotes that starts with COMMAND.
inline() {
  grep -o "\`$1 [^\`]*\`" README.md | tr -d '`' | grep . ||
    { echo "new-user.sh: the README names no command $1" >&2; exit 1; }
}
# shellcheck disable=SC2016 # expanded where it is run
works='[ "$(printf "3 Seobe\n" | knjiga | tail -n 1)" = Seobe ] && MANPAGER=cat man knjiga | grep -q "^KNJIGA(1)"'
echo "-- the README's lines that check the package's sum, install it, then remove it"
sums=$(inline sha256sum)
(cd /files && quietly eval "$sums")
quietly apt-get install -y --no-install-recommends sudo
install=$(line 'sudo apt-get install .*knjiga_VERSION_amd64\.deb')
(cd /files && quietly eval "$install -y")
eval "$works" || { echo "new-user.sh: the package gives no knjiga or man knjiga" >&2; exit 1; }
quietly eval "$(line 'sudo apt-get remove .*') -y"
[ -z "$(find /usr -name '*knjiga*')" ] || { echo "new-user.sh: the package left files behind" >&2; exit 1; }
archive=knjiga-$version-linux-x86_64
cmake --install build --strip --prefix "/tmp/$archive" >/dev/null
tar -C /tmp --mtime=@0 -czf "/tmp/$archive.tar.gz" "$archive"
chmod 644 "/tmp/$archive.tar.gz"
unpack=$(line 'mkdir -p ~/.local && tar -xzf knjiga-VERSION-linux-x86_64.tar.gz .*')
path=$(line 'export PATH=.*') remove=$(line 'rm -r ~/.local/.*') empty=$(line 'rmdir .*')
# newcomer has Debian's ~/.profile, which puts ~/.local/bin on the PATH, and
# a folder of their own in ~/.local/share; bare, a home that holds nothing.
useradd -m newcomer
mkdir /tmp/nothing && useradd -m -k /tmp/nothing bare
su - newcomer -c 'mkdir -p ~/.local/bin ~/.local/share/theirs && chmod 700 ~/.local/bin ~/.local/share &&
  touch ~/.local/share/theirs/notes'
# shellcheck disable=SC2016 # expanded by the user's shell
declare -A kept=([root]='[ ! -e ~/.local ]' [newcomer]='[ -f ~/.local/share/theirs/notes ]'
  [bare]='[ -z "$(ls -A ~)" ]')
for user in root newcomer bare; do
  echo "-- as $user: the README's lines that install the static archive, then remove it"
  # shellcheck disable=SC2016 # expanded by the user's shell
  su - "$user" -c "set -e; cd /tmp; before=\$(stat -c '%a %U' ~/.local/bin ~/.local/share 2>/dev/null || :)
    $unpack
    [ -z \"\$before\" ] || [ \"\$(stat -c '%a %U' ~/.local/bin ~/.local/share)\" = \"\$before\" ]
    [ \"\$(stat -c %Y ~/.local/bin ~/.local/share | sort -u)\" = 0 ]" ||
    { echo "new-user.sh: as $user, the README's line fails, or changes the folders in ~/.local otherwise" >&2; exit 1; }
  # The PATH line, where Debian's ~/.profile does not do it already.
  [ $user = newcomer ] || su - "$user" -c "set -e; $path; $works" ||
    { echo "new-user.sh: as $user, the README's lines give no knjiga or man knjiga" >&2; exit 1; }
  [ $user != root ] || echo "$path" >>~/.profile
  [ $user = bare ] || su - "$user" -c "command -v knjiga && MANPAGER=cat man -w knjiga && $works" ||
    { echo "new-user.sh: as $user, knjiga or its page is not found at the next login" >&2; exit 1; }
  # shellcheck disable=SC2016 # expanded by the user's shell
  su - "$user" -c "set -e; $remove; $empty; [ -d ~ ]
    [ -z \"\$(find ~/.local -name '*knjiga*' -o -type d -empty 2>/dev/null)\" ]; ${kept[$user]}" ||
    { echo "new-user.sh: as $user, the README's lines leave knjiga or an empty folder, or remove too much" >&2; exit 1; }
done
echo "-- as root: the README's line that installs the build into ~/.local, then the lines that remove it"
quietly eval "$(inline 'cmake --install')"
su - root -c "set -e; $works; $remove; $empty; [ ! -e ~/.local ]" ||
  { echo "new-user.sh: the build installed into ~/.local gives no knjiga, or is not removed so" >&2; exit 1; }

# The commands of HACKING.md: each fenced line but the install line and the
# lint's.
mapfile -t commands < <(awk '/^```/ { fenced = !fenced; next } fenced' HACKING.md |
  grep -v -e '^sudo apt-get install ' -e '--preset lint')
[ ${#commands[@]} -ge 2 ] || { echo "new-user.sh: HACKING.md has ${#commands[@]} commands to run" >&2; exit 1; }
for command in "${commands[@]}"; do
  echo "-- HACKING.md: $command"
  rm -rf build build-*
  if [[ $command == *'ctest '* ]]; then
    tested "$command"
  else
    eval "$command" >/tmp/log 2>&1 || { cat /tmp/log; exit 1; }
    tail -n 1 /tmp/log
  fi
done

for build; do
  name=${build%%=*} packages=${build#*=}
  echo "-- $name${packages:+, with ${packages//,/ }}"
  # shellcheck disable=SC2086 # a list of package names
  [ -z "$packages" ] || quietly apt-get install -y --no-install-recommends ${packages//,/ }
  quietly configure "$name"
  quietly cmake --build "build-$name"
  tested "ctest --test-dir build-$name --output-on-failure --no-tests=error"
  built "build-$name"
done
