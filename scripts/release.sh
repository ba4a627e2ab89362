#!/usr/bin/env bash
# Makes a release into dist/, as RELEASING.md tells: the source, the
# programs for each system, tested, and SHA256SUMS over them. With
# KNJIGA_RELEASE_TESTS=no the programs are only built; with
# KNJIGA_TESTED_SUMS=FILE, dist/ must be what FILE sums.
# Usage: bash scripts/release.sh [--needs]
# --needs names the Debian packages that it needs, and makes nothing.
set -eEuo pipefail
# A command that stops the release unawares says so, as its last line.
trap 'echo "release.sh: a command failed with status $?: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
export LC_ALL=C
. scripts/facts.sh
needs=(cmake g++ python3 gzip dpkg-dev lintian apt debian-archive-keyring groff-base qemu-user wine wine64
       g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
for target in "${targets[@]}"; do
  columns "$target"
  [ "$cpu" = "$(uname -m)" ] || needs+=("g++-$triple")
done
[ "${1:-}" != --needs ] || { echo "${needs[*]}"; exit 0; }
# A release is one commit: a change that git does not hold, or a file that
# it does not track, would make a release that no commit describes.
if ! changed=$(git status --porcelain 2>&1) || [ -n "$changed" ]; then
  echo "release.sh: the work tree is not its last commit, and a release must be one commit:" >&2
  echo "$changed" >&2
  exit 1
fi
missing=$(for p in "${needs[@]}"; do installed "$p" || echo "$p"; done | xargs)
[ -z "$missing" ] || { echo "release.sh: missing Debian packages: $missing" >&2; exit 1; }
tests=${KNJIGA_RELEASE_TESTS:-yes}
mirror=${KNJIGA_MIRROR:-http://deb.debian.org/debian}

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "release.sh: set SOURCE_DATE_EPOCH (no git history here)" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
echo "release $version, dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T') UTC"
rm -rf dist build-dist
mkdir -p dist build-dist
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# settle DIR: every file in DIR rw-r--r-- or rwxr-xr-x, and dated
# SOURCE_DATE_EPOCH, however old it is in the work tree (dpkg-deb only
# clamps newer times).
settle() {
  chmod -R u+w,go-w,a+rX "$1"
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# pack DIR NAME OUT: packs the folder NAME in DIR into OUT (.tar.gz or .zip)
# so that nothing of the folder, file system, umask or clock it was made in is
# left in it: members sorted, owned by root, rw-r--r-- or rwxr-xr-x, every
# time SOURCE_DATE_EPOCH.
pack() {
  local dir=$1 name=$2 out=$3
  case $out in
  *.tar.gz)
    tar -C "$dir" --sort=name --owner=0 --group=0 --numeric-owner --format=gnu \
      --mtime="@$SOURCE_DATE_EPOCH" --mode=u+w,go-w,a+rX -cf - "$name" | gzip -9n >"$out" ;;
  *.zip)
    settle "$dir/$name"
    (cd "$dir" && find "$name" -type f | sort >"$tmp/list" &&
      TZ=UTC cmake -E tar cf "$OLDPWD/$out" --format=zip --files-from="$tmp/list") ;;
  esac
  echo "made $out"
}

# archive NAME OUT: packs what the build-dist/NAME build installs, stripped,
# into OUT, under a folder named as OUT is.
archive() {
  local folder
  folder=$(basename "$2" .zip)
  folder=${folder%.tar.gz}
  cmake --install "build-dist/$1" --strip --prefix "$tmp/$folder" >/dev/null
  pack "$tmp" "$folder" "$2"
  rm -rf "${tmp:?}/$folder"
}

# deb NAME ARCH: packs the build-dist/NAME build as the Debian package of
# ARCH. dpkg-shlibdeps computes its Depends from the C library of ARCH that
# libc (below) has fetched; dpkg-gencontrol writes its control file.
deb() {
  local name=$1 arch=$2 libc=$tmp/libc6-$2 work tree
  work=$(mktemp -d "$tmp/deb.XXXXXX")
  tree=$work/debian/knjiga
  DESTDIR=$tree cmake --install "build-dist/$name" --strip --prefix /usr >/dev/null
  mkdir "$tree/DEBIAN"
  # A package that must refuse some processors of its architecture has a
  # preinst of its own, scripts/ARCH.preinst (tests/preinst.sh tests it).
  if [ -f "scripts/$arch.preinst" ]; then
    sed "s/@VERSION@/$version/g" "scripts/$arch.preinst" >"$tree/DEBIAN/preinst"
    chmod 755 "$tree/DEBIAN/preinst"
  fi
  cp "build-dist/$name/changelog" "$work/debian/changelog"
  cat >"$work/debian/control" <<EOT
Source: knjiga
Maintainer: $(sed -n 's/^ -- \(.*>\)  .*$/\1/p' "build-dist/$name/changelog")

Package: knjiga
Architecture: any
Depends: \${shlibs:Depends}
Section: misc
Priority: optional
Description: Asks for a number and a book title, and answers with one line
 knjiga asks for a number and the title of a book, and answers with one
 line: the title itself when the number is small enough, else one of two
 complaints that the number is too large. Its texts are Croatian; its
 manual page tells the limits.
EOT
  (cd "$work" && dpkg-shlibdeps "-S$libc" "-l$(dirname "$(find "$libc" -name libc.so.6)")" \
     debian/knjiga/usr/bin/knjiga && dpkg-gencontrol -Pdebian/knjiga "-DArchitecture=$arch") >"$tmp/log" 2>&1 ||
    { cat "$tmp/log" >&2; echo "release.sh: dpkg-shlibdeps or dpkg-gencontrol failed for $arch" >&2; exit 1; }
  # As debhelper orders them: the maintainer scripts, the control file, the sums.
  (cd "$tree" && find usr -type f | sort | xargs md5sum >DEBIAN/md5sums)
  settle "$tree"
  dpkg-deb --root-owner-group -Zxz --build "$tree" "dist/knjiga_${version}_$arch.deb" >/dev/null
  echo "made dist/knjiga_${version}_$arch.deb"
}

# build NAME CMAKE_OPTION...: configures and builds build-dist/NAME.
build() {
  local name=$1
  shift
  if ! { cmake -S . -B "build-dist/$name" -DCMAKE_BUILD_TYPE=Release "$@" &&
         cmake --build "build-dist/$name"; } >"$tmp/build-$name.log" 2>&1; then
    cat "$tmp/build-$name.log"
    echo "release.sh: the $name build failed" >&2
    exit 1
  fi
}

# The builds and the test runs are jobs, as many at once as there are
# cores. job NAME COMMAND...: starts COMMAND, its output kept in
# $tmp/jobs/NAME. wait_jobs: waits for every job, shows each one's output in
# the order they were started, and stops the release if any failed.
mkdir "$tmp/jobs"
started=()
job() {
  local name=$1
  shift
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  { if ("$@") >"$tmp/jobs/$name" 2>&1; then echo 0; else echo 1; fi >"$tmp/jobs/$name.status"; } &
  started+=("$name")
}
wait_jobs() {
  local name failed=()
  wait
  for name in "${started[@]}"; do
    cat "$tmp/jobs/$name"
    [ "$(cat "$tmp/jobs/$name.status")" = 0 ] || failed+=("$name")
  done
  started=()
  [ ${#failed[@]} = 0 ] || { echo "release.sh: failed: ${failed[*]}" >&2; exit 1; }
}

# The source release, and the distcheck: the commit, as git archive packs
# it (its files dated the commit, rw-r--r-- or rwxr-xr-x); unpacked into an
# empty folder, it builds there and its program starts. Its suite is the
# README's test command's, on the same files, which CI runs on a fresh clone.
git -c tar.umask=022 archive --format=tar.gz --prefix="knjiga-$version/" -o "dist/knjiga-$version.tar.gz" HEAD
echo "made dist/knjiga-$version.tar.gz"
tar -xzf "dist/knjiga-$version.tar.gz" -C "$tmp"
# The files that the manual page's SEE ALSO names in the source, and in
# each package, archive and zip further on.
see_also=$(sed -n '/^\.SH "SEE ALSO"/,$p' man/knjiga.1.in | tr '\n' ' ')
mapfile -t files < <(grep -o 'The source.*' <<<"$see_also" | grep -o '[A-Z]*\.md')
[ ${#files[@]} -gt 0 ] || { echo "release.sh: the page's SEE ALSO names no file of the source" >&2; exit 1; }
for file in "${files[@]}"; do
  [ -f "$tmp/knjiga-$version/$file" ] || { echo "release.sh: the source holds no $file" >&2; exit 1; }
done
(cd "$tmp/knjiga-$version" && cmake -B "$tmp/build" && cmake --build "$tmp/build" &&
  { [ "$tests" = no ] || { ctest --test-dir "$tmp/build" -R '^starts$' --output-on-failure --no-tests=error \
    --output-junit "$tmp/build/junit.xml"; judged "$tmp/build/junit.xml"; }; }) >"$tmp/log" 2>&1 ||
  { cat "$tmp/log"; echo "release.sh: the source release failed on its own" >&2; exit 1; }
rm -rf "$tmp/knjiga-$version" "$tmp/build"
if [ "$tests" = no ]; then
  echo "distcheck: the source release builds alone (not tested)"
else
  echo "distcheck: the source release builds alone, and its program starts"
fi

# The C library of each Debian package's architecture and release, as
# dpkg-shlibdeps needs it to tell what the program needs: fetched from the
# mirror with an apt of its own, as this machine need not have that
# architecture, nor that release.
libc() {
  local arch=$1 suite=$2 apt=$tmp/apt-$1
  mkdir -p "$apt/lists/partial" "$apt/archives/partial"
  echo "deb [arch=$arch signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    >"$apt/sources.list"
  local options=(-qq -o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=-
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o Dir::State::status=/dev/null
    -o "APT::Architecture=$arch" -o "APT::Architectures=$arch" -o APT::Sandbox::User=root)
  (cd "$apt" && apt-get "${options[@]}" update && apt-get "${options[@]}" download "libc6:$arch") \
    >"$tmp/libc-$arch.log" 2>&1 ||
    { cat "$tmp/libc-$arch.log"; echo "release.sh: no libc6 for $arch in Debian $suite at $mirror" >&2; exit 1; }
  dpkg-deb -R "$apt"/libc6_*.deb "$tmp/libc6-$arch"
}

# The C libraries that the packages need are fetched meanwhile.
fetch() {
  for target in "${targets[@]}"; do
    columns "$target"
    [ "$arch" = - ] || libc "$arch" "$suite" || return 1
  done
}
# It is no job of the pool below, which it must not hold up: it says its
# status in a file.
{ if (fetch) >"$tmp/fetch.log" 2>&1; then echo 0; else echo 1; fi >"$tmp/fetch.status"; } &
disown

# The programs: for each target a static one, and one for its Debian
# package where it has one; then the Windows program.
hardened=(-DKNJIGA_HARDENING=ON -DKNJIGA_WARNINGS=ON)
for target in "${targets[@]}"; do
  columns "$target"
  cross=(--toolchain cmake/linux-cross.cmake "-DKNJIGA_TARGET=$cpu")
  job "build-linux-$cpu" build "linux-$cpu" "${cross[@]}" "${hardened[@]}" -DKNJIGA_STATIC=ON
  [ "$arch" = - ] || job "build-deb-$arch" build "deb-$arch" "${cross[@]}" "${hardened[@]}"
done
job build-windows build windows-x86_64 --toolchain cmake/mingw-w64.cmake -DKNJIGA_WARNINGS=ON
wait_jobs

# test_program NAME MODEL...: the program of build-dist/NAME passes the
# test suite as each MODEL: native, as this machine's processor; qemu,
# qemu's own; else a qemu model, for which the build is configured again
# (cmake/linux-cross.cmake). The tests whose answers no processor model can
# change, longest and random, run on the first only, and longest on the
# static programs only (PLATFORMS.md). Every other test runs, but for those
# that tests/CMakeLists.txt disables.
test_program() {
  local name=$1 model only=() report passed
  report=$PWD/build-dist/$name/junit.xml
  # A package's program links in the C++ library of the static one, whose
  # longest string longest tests on that one.
  [[ $name != deb-* ]] || only=(-E '^longest$')
  shift
  for model; do
    if [ "$model" = qemu ]; then
      [ -s "build-dist/$name/emulator" ] ||
        { echo "release.sh: nothing here runs the $name program as qemu's processor" >&2; return 1; }
    elif [ "$model" != native ]; then
      cmake -B "build-dist/$name" "-DKNJIGA_CPU=$model" >"$tmp/$name.log" 2>&1 ||
        { cat "$tmp/$name.log"; return 1; }
      grep -qx -- "-cpu" "build-dist/$name/emulator" ||
        { echo "release.sh: the $name program would not run as $model" >&2; return 1; }
    fi
    ctest --test-dir "build-dist/$name" -j 2 --no-tests=error --output-junit "$report" "${only[@]}" \
      >"$tmp/$name.log" 2>&1 || :
    passed=$(judged "$report") ||
      { cat "$tmp/$name.log"; echo "release.sh: the $name program on $model: $passed" >&2; return 1; }
    echo "tested the $name program on $model: $passed"
    only=(-E '^(longest|random)$')
  done
}

# The static programs, and each Debian package's, pass the test suite on
# each of the oldest processors that the list names for the target, as
# qemu models them, and natively too where this machine runs them, as only
# there the tests that no emulator takes run.
for target in "${targets[@]}"; do
  columns "$target"
  programs=("linux-$cpu")
  [ "$arch" = - ] || programs+=("deb-$arch")
  for name in "${programs[@]}"; do
    if [ "$tests" = no ]; then
      echo "built the $name program (not tested: KNJIGA_RELEASE_TESTS=no)"
      continue
    fi
    cpus=()
    [ -s "build-dist/$name/emulator" ] || cpus=(native)
    IFS=, read -ra models <<<"${oldest/#-/qemu}"
    job "test-$name" test_program "$name" "${cpus[@]}" "${models[@]}"
  done
done
# The check on the oldest processors can fail. canary SET TARGET FLAGS: a
# program for TARGET built with FLAGS, which use the instruction set SET,
# fails the dialogues on each qemu model that PLATFORMS.md says SET's
# instructions die on.
canary() {
  local set=$1 target=$2 models model
  # shellcheck disable=SC2016 # backquotes, as Markdown writes a name
  models=$(tr '\n' ' ' <PLATFORMS.md | grep -o "an $set instruction[a-z ]* on its [^,.;]*" | grep -o '`[a-z0-9-]*`' |
    tr -d '`')
  [ -n "$models" ] || { echo "release.sh: PLATFORMS.md names no model that $set dies on" >&2; return 1; }
  for model in $models; do
    build "canary-$set" --toolchain cmake/linux-cross.cmake "-DKNJIGA_TARGET=$target" \
      -DKNJIGA_STATIC=ON "-DCMAKE_CXX_FLAGS=$3" "-DKNJIGA_CPU=$model"
    if ctest --test-dir "build-dist/canary-$set" -R dialogue --no-tests=error --output-on-failure \
         >"$tmp/canary-$set.log" 2>&1 || ! grep -q 'status 132, expected 0' "$tmp/canary-$set.log"; then
      cat "$tmp/canary-$set.log"
      echo "release.sh: a program with $set passed as $model: the check on the oldest processors checks nothing" >&2
      return 1
    fi
    echo "canary: a program built with $set fails the dialogues as $model (Illegal instruction)"
  done
}
if [ "$tests" != no ]; then
  job canary-armv7 canary ARMv7 armv5te -march=armv7-a
  job canary-sse2 canary SSE2 i686 '-msse2 -mfpmath=sse'
fi
wait_jobs

# unpacked NAME PACKAGE: PACKAGE, as a user unpacks it, holds the manual
# page and the documents, and its program holds a dialogue. It answers as
# the build-dist/NAME program that passed the tests, run as they last ran
# it: behind the emulator that cmake/linux-cross.cmake chose, as the last of
# its oldest processors.
unpacked() {
  local answer due emulator file readme
  rm -rf "$tmp/unpacked" && mkdir "$tmp/unpacked"
  case $2 in
  *.deb) dpkg-deb -x "$2" "$tmp/unpacked" && readme=$tmp/unpacked$in_package ;;
  *) tar -xzf "$2" -C "$tmp/unpacked" --strip-components=1 && readme=$tmp/unpacked/${in_archive#\~/.local/} ;;
  esac
  for file in "$readme/README.md" "$readme/copyright" "$readme/changelog.gz" \
              "$(dirname "$(dirname "$readme")")/man/man1/knjiga.1.gz"; do
    [ -f "$file" ] || { echo "release.sh: $2 holds no ${file#"$tmp/unpacked"}" >&2; exit 1; }
  done
  mapfile -t emulator <"build-dist/$1/emulator"
  answer=$(printf '3 Seobe\n' | "${emulator[@]}" "$(find "$tmp/unpacked" -path '*/bin/knjiga')" | od -An -c)
  due=$(printf '3 Seobe\n' | "${emulator[@]}" "build-dist/$1/knjiga" | od -An -c)
  { [ -n "$due" ] && [ "$answer" = "$due" ]; } ||
    { echo "release.sh: the program in $2 answered: $answer" >&2; exit 1; }
}

# Where the manual page's SEE ALSO says README.md is: in a package, and in
# an archive unpacked into ~/.local (as the build writes the page).
see_also=$(sed -n '/^\.SH "SEE ALSO"/,$p' build-dist/linux-x86_64/knjiga.1 | tr '\n' ' ')
in_package=$(grep -o 'on Linux in /[^ ]*/' <<<"$see_also" | cut -d' ' -f4)
in_archive=$(grep -o '[~]/\.local/[^ ;]*/' <<<"$see_also")
for target in "${targets[@]}"; do
  columns "$target"
  said=$(built_by "build-dist/linux-$cpu") || { echo "release.sh: $said" >&2; exit 1; }
  echo "linux-$cpu: $said"
  # Nothing for the system to load: no NEEDED entry, no interpreter. The
  # oldest Linux that its C library takes, as its ABI note says, is its line's.
  headers=$(readelf -dln "build-dist/linux-$cpu/knjiga")
  ! grep -E 'NEEDED|INTERP' <<<"$headers" ||
    { echo "release.sh: the linux-$cpu program is not static" >&2; exit 1; }
  kernel=$(sed -n 's/.*OS: Linux, ABI: \([0-9.]*\)$/\1/p' <<<"$headers")
  [ "$kernel" = "$linux.0" ] ||
    { echo "release.sh: the linux-$cpu program needs Linux ${kernel:-(none said)}, cmake/targets.txt says $linux" >&2; exit 1; }
  archive "linux-$cpu" "dist/knjiga-$version-linux-$cpu.tar.gz"
  unpacked "linux-$cpu" "dist/knjiga-$version-linux-$cpu.tar.gz"

  [ "$arch" != - ] || continue
  while [ ! -s "$tmp/fetch.status" ]; do sleep 1; done
  [ "$(cat "$tmp/fetch.status")" = 0 ] || { cat "$tmp/fetch.log"; exit 1; }
  deb "deb-$arch" "$arch"
  unpacked "deb-$arch" "dist/knjiga_${version}_$arch.deb"
  # Not an error, not a warning, and no hardening missing (which is info).
  lintian -I --pedantic --fail-on error,warning "dist/knjiga_${version}_$arch.deb" >"$tmp/log" 2>&1 ||
    { cat "$tmp/log"; echo "release.sh: lintian failed on the $arch package (its words are above)" >&2; exit 1; }
  ! grep hardening "$tmp/log" || { echo "release.sh: the $arch program lacks hardening" >&2; exit 1; }
done
echo "unpacked: each Linux archive and package holds the page and the documents, and its program answers"
# The README names the first releases that take the packages by the glibc of
# the oldest Debian release of a package (scripts/generate.py), amd64's: its
# package's Depends asks for that glibc.
columns "$(grep -m1 ' amd64 ' cmake/targets.txt)"
glibc=$(dpkg-deb -f "dist/knjiga_${version}_amd64.deb" Depends | sed -n 's/.*libc6 (>= \([0-9.]*\)).*/\1/p')
said=$(awk -v s="$suite" '$3 == s { print $4 }' cmake/releases.txt)
if [ -z "$glibc" ] || [ "$glibc" != "$said" ]; then
  echo "release.sh: the package needs glibc ${glibc:-(none said)}; the README names the releases by $suite's, ${said:-(none)}" >&2
  exit 1
fi
echo "the README names the first releases that take the package's glibc $glibc, $suite's"
archive windows-x86_64 "dist/knjiga-$version-windows-x86_64.zip"
# The zip, unpacked as a user unpacks it, holds each file knjiga.EXT that the
# README names, and its program passes the suite under wine.
rm -rf "$tmp/unpacked" && mkdir "$tmp/unpacked"
(cd "$tmp/unpacked" && cmake -E tar xf "$OLDPWD/dist/knjiga-$version-windows-x86_64.zip")
# shellcheck disable=SC2016 # backquotes, as Markdown writes a name
for file in $(grep -o '`knjiga\.[a-z0-9]*`' README.md | tr -d '`' | sort -u) \
            $(grep -q 'on Windows beside knjiga\.exe' <<<"$see_also" && echo README.md); do
  [ -f "$tmp/unpacked/knjiga-$version-windows-x86_64/$file" ] ||
    { echo "release.sh: the README or the page names $file, which the zip does not hold" >&2; exit 1; }
done
if [ "$tests" != no ]; then
  windows="build-dist/windows-x86_64"
  cmake -B "$windows" "-DKNJIGA_TEST_PROGRAM=$tmp/unpacked/knjiga-$version-windows-x86_64/knjiga.exe" \
    >"$tmp/log" 2>&1 || { cat "$tmp/log"; exit 1; }
  ctest --test-dir "$windows" -j 2 --no-tests=error --output-junit "$PWD/$windows/junit.xml" >"$tmp/log" 2>&1 || :
  passed=$(judged "$windows/junit.xml") ||
    { cat "$tmp/log"; echo "release.sh: the zip's program under wine: $passed" >&2; exit 1; }
  echo "tested the zip's program under wine: $passed"
  # The README's and the page's Command Prompt sessions, command by command,
  # as written, in the zip's folder, which the README's prompt names.
  folder=knjiga-$version-windows-x86_64 prefix=$PWD/$windows/wine
  rm -rf "$tmp/cmd" && mkdir "$tmp/cmd"
  python3 tests/facts.py 'C:\\[^>]*> ' | tee "$tmp/sessions" | awk -v dir="$tmp/cmd" '
    /\t/ { n++; sub(/^[^\t]*\t[^\t]*\t/, ""); print > (dir "/" n ".cmd"); printf "" > (dir "/" n ".want"); next }
    { print > (dir "/" n ".want") }'
  { grep -q "^README.md	C:\\\\$folder> 	" "$tmp/sessions" && grep -q "^knjiga.1	" "$tmp/sessions"; } ||
    { echo "release.sh: the README has no Command Prompt session in $folder, or the page none" >&2; exit 1; }
  for command in $(find "$tmp/cmd" -name '*.cmd' | sort -V); do
    answer=$(cd "$tmp/unpacked/$folder" && WINEPREFIX=$prefix WINEDEBUG=-all wine cmd /c "$(cat "$command")" \
      </dev/null | tr -d '\r')
    [ "$answer" = "$(cat "${command%.cmd}.want")" ] ||
      { echo "release.sh: under wine cmd, $(cat "$command") answered: $answer" >&2; exit 1; }
  done
  echo "the Command Prompt's commands in the README and the page answer as shown, under wine cmd"
fi
# The Windows program loads at a random address, anywhere in 64 bits, and
# runs no data as code.
flags=$(x86_64-w64-mingw32-objdump -p build-dist/windows-x86_64/knjiga.exe)
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
  grep -q "^[[:space:]]*$flag\b" <<<"$flags" ||
    { echo "release.sh: the Windows program lacks $flag" >&2; exit 1; }
done

# The README's line checks them, in .ci/new-user.sh.
(cd dist && sha256sum -- * >"$tmp/SHA256SUMS" && mv "$tmp/SHA256SUMS" .)
# A release made again, as RELEASING.md tells, must be the one that CI
# tested, file for file: KNJIGA_TESTED_SUMS names CI's SHA256SUMS.
if [ -n "${KNJIGA_TESTED_SUMS:-}" ]; then
  diff "$KNJIGA_TESTED_SUMS" dist/SHA256SUMS ||
    { echo "release.sh: dist/ is not the release that CI tested" >&2; exit 1; }
  echo "dist/ is the release that CI tested, file for file"
fi
echo "dist/:"
find dist -type f -printf '  %9s  %f\n' | sort -k2
