#!/usr/bin/env bash
# Sourced, from the top of the source tree, by the scripts that need these
# facts, so that each is read in one place.
# shellcheck disable=SC2034 # the scripts that source this use them

# The version, as project() in CMakeLists.txt sets it.
version=$(sed -n 's/^project(knjiga VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The Linux targets, one line each of cmake/targets.txt.
mapfile -t targets < <(grep -v '^#' cmake/targets.txt | grep .)

# columns LINE: the columns of a line of targets, by the names that the
# list's opening comment gives them.
columns() { read -r cpu triple arch qemu oldest suite linux rest <<<"$1"; }

# installed PACKAGE: whether the Debian PACKAGE is installed, not only known
# to dpkg (as one removed but for its settings is).
installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = 'install ok installed' ]; }

# configure NAME: configures build-NAME/ with the preset NAME, or with the
# cross preset where NAME is a target of cmake/targets.txt.
configure() {
  if grep -q "^$1 " cmake/targets.txt; then
    cmake --preset cross "-DKNJIGA_TARGET=$1" -B "build-$1"
  else
    cmake --preset "$1" -B "build-$1"
  fi
}

# judged JUNIT: reads CTest's JUnit report JUNIT, as after every ctest run.
# It fails on a test that failed or did not run (tests/CMakeLists.txt
# disables what cannot), or on no test run, naming them and the first FAIL
# line; else it says how many passed.
judged() {
  local bad first
  bad=$(sed -n 's/^.*<testcase name="\([^"]*\)".* status="\(fail\|notrun\)">$/\1 (\2)/p' "$1" 2>/dev/null |
    sed 's/(fail)/failed/; s/(notrun)/did not run/' | paste -sd ',' | sed 's/,/, /g')
  if [ -z "$bad" ] && grep -q 'status="run"' "$1" 2>/dev/null; then
    echo "$(grep -c 'status="run"' "$1") tests passed"
    return
  fi
  first=$(grep -m1 -oE '(^|>)FAIL: .*' "$1" 2>/dev/null | sed 's/^>//; s/&quot;/"/g; s/&apos;/'\''/g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g')
  echo "${bad:-no test ran (CTest wrote no report, or an empty one)}${first:+; first ${first:0:400}}"
  return 1
}

# built_by BUILD: fails unless PLATFORMS.md's row for what BUILD is built
# for (this Debian or its processor, a Linux target, or Windows) names the
# compiler that configured it, and with clang the libc++ it compiles with.
built_by() {
  local cache system processor crossed major said libcxx row
  cache=$(echo "$1"/CMakeFiles/*/CMakeCXXCompiler.cmake)
  read -r system processor crossed < <(sed -n \
    's/^set(CMAKE_\(SYSTEM_NAME\|SYSTEM_PROCESSOR\|CROSSCOMPILING\) "\(.*\)")$/\2/p' \
    "$(dirname "$cache")/CMakeSystem.cmake" | paste -sd ' ')
  major=$(sed -n 's/^set(CMAKE_CXX_COMPILER_VERSION "\([0-9]*\)\..*/\1/p' "$cache")
  said="g++ $major"
  if grep -qx 'set(CMAKE_CXX_COMPILER_ID "Clang")' "$cache"; then
    libcxx=$(printf '#include <ciso646>\n_LIBCPP_VERSION\n' |
      "$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$cache")" -stdlib=libc++ -E -x c++ - | tail -n 1)
    said="clang $major with libc++ $((libcxx >= 100000 ? libcxx / 10000 : libcxx / 1000))"
  fi
  case $crossed-$system-$processor in
  FALSE-* | *-Linux-"$(uname -m)") row="Debian $(. /etc/os-release; echo "$VERSION_ID"), x86-64: " ;;
  *-Windows-*) row='Windows x64, MinGW-w64 ' ;;
  *) columns "$(grep "^$processor " cmake/targets.txt || echo "$processor -")"
     row="Linux [^|:]*\b${arch/#-/$cpu}\b" ;;
  esac
  row=$(grep -E "^\| $row" PLATFORMS.md || :)
  [[ $row == *[^a-z0-9+]"$said"[^0-9.]* ]] ||
    { echo "PLATFORMS.md's row for the $1 build ($system, $processor) names no $said: ${row:-none}"; return 1; }
  echo "built by $said, as PLATFORMS.md says"
}
