#!/usr/bin/env bash
# The lint checks, each of which must find nothing: the tools, each with its
# settings file; the README's install table against cmake/targets.txt; and
# the mutants against the source (HACKING.md, Lint).
# Debian and Ubuntu: apt-get install clang-format clang-tidy cppcheck shellcheck pyflakes3 codespell
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/facts.sh
if git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard)
else
  mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -print)
fi
mapfile -t shell < <(for f in "${files[@]}"; do
  case $f in *.sh | .ci/run) echo "$f" ;; esac
done)
sources=(src/knjiga.cpp)
# The test suite's own C++ (a library it preloads) is held to the same style.
formatted=("${sources[@]}" tests/bsd-stdio.cpp tests/closed-stdout.cpp tests/string-max.cpp)
failed=()
# check NAME COMMAND...: runs one checker, which fails on any finding.
check() {
  local name=$1
  shift
  if "$@"; then echo "lint: $name: nothing found"; else failed+=("$name"); fi
}

check clang-format clang-format --dry-run --Werror "${formatted[@]}"
# clang-tidy reads how the source is compiled from a build tree of its own.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cmake -S . -B "$tree" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF >/dev/null
# It counts the warnings in the system's headers that it does not show.
check clang-tidy clang-tidy --quiet -p "$tree" "${sources[@]}" 2> >(grep -v 'warnings generated' >&2)
check cppcheck cppcheck -q --error-exitcode=1 --inline-suppr --std=c++17 \
  --enable=warning,style,performance,portability "${sources[@]}"
check shellcheck shellcheck "${shell[@]}"
mapfile -t python < <(for f in "${files[@]}"; do case $f in *.py) echo "$f" ;; esac; done)
check pyflakes pyflakes3 "${python[@]}"
# A README row for each target, naming its archive, package and oldest
# processors (outside parentheses, as qemu names them but for case, spaces
# and hyphens); the versions, standard and warnings that the README and
# HACKING.md name, and PLATFORMS.md's options, as the build sets them.
facts() {
  printf '%s\n' "${targets[@]}" >"$tree/targets"
  python3 - "$tree/targets" "${files[@]}" <<'EOT'
import json, os, re, sys
targets = [(l.strip().split(None, 6) + [""])[:7] for l in open(sys.argv[1])]
found = []
build = open("CMakeLists.txt").read()
due = {"CMake": re.search(r"cmake_minimum_required\(VERSION (\d+\.\d+)", build).group(1),
       "presets' CMake": "%(major)d.%(minor)d" % json.load(open("CMakePresets.json"))["cmakeMinimumRequired"],
       "C++": re.search(r"cxx_std_(\d+)", build).group(1),
       "version": re.search(r"project\(knjiga VERSION ([\d.]+)", build).group(1),
       "warnings": re.search(r"\n +(-Wall[^\n]*) -Werror\)", build).group(1)}
texts = {name: " ".join(open(name).read().split()) for name in ("README.md", "HACKING.md")}
for name, text in texts.items():
    said = {"CMake": r"CMake (\S+) or later", "presets' CMake": r"\((\S+) for the presets\)",
            "C++": r"C\+\+(\d+)", "version": r"for example `([\d.]+)`", "warnings": r"`(-Wall[^`]*)`"}
    found += ["%s: %s %s, the build's %s" % (name, key, value, due[key])
              for key, pattern in said.items() for value in re.findall(pattern, text) if value != due[key]]
# PLATFORMS.md's options, each ON by default where it says "the default".
options = dict(re.findall(r"^option\((KNJIGA_\w+) .* (ON|OFF)\)$", build, re.M))
rows = re.findall(r"^\| `-D(KNJIGA_\w+)=ON` +\| (the default)?", open("PLATFORMS.md").read(), re.M)
if {name: "ON" if default else "OFF" for name, default in rows} != options:
    found.append("PLATFORMS.md: the options %s, the build's %s" % (rows, options))
# The machine that the README sends to the ARMv5TE archive is one that the
# armhf package refuses, saying so.
pi = re.search(r"\(`uname -m`: `(\w+)`\), take the (\w+) archive: the (\w+) package, .*? needs (\w+)\.",
               texts["README.md"])
preinst = open("scripts/armhf.preinst").read()
if not pi or pi.group(1) not in re.search(r"# refuses: (.*)", preinst).group(1).split() \
        or "linux-%s.tar.gz" % pi.group(2) not in preinst or pi.group(3) != "armhf" \
        or "package is for %s and later" % pi.group(4) not in preinst:
    found.append("README.md: its Raspberry Pi 1 sentence is not what scripts/armhf.preinst refuses and says")
rows = [l for l in open("README.md") if "-linux-" in l and l.startswith("|")]
debian = {"bookworm": None, "trixie": "13", "forky": "14"}
key = lambda model: re.sub(r"[^a-z0-9]", "", model.lower())
aliases = {"qemu64": "anyx8664", "pentium2": "pentiumii"}
for name, _, arch, _, oldest, suite, boards in targets:
    row = [r for r in rows if "`knjiga-VERSION-linux-%s.tar.gz`" % name in r]
    if len(row) != 1:
        found.append("README.md: %d install rows for %s" % (len(row), name))
        continue
    package = re.search(r"`knjiga_VERSION_([a-z0-9]+)\.deb`( \(Debian (\d+)\))?", row[0])
    said = package and (package.group(1), package.group(3))
    due = (arch, debian.get(suite, suite)) if arch != "-" else None
    if said != due:
        found.append("README.md: %s's row says package %s, the list %s" % (name, said, due))
    cell = row[0].split("|")[4]
    named = sorted(key(m) for m in re.sub(r"\(.*?\)", "", cell).split(","))
    said = [b for b in re.findall(r"\((.*?)\)", cell) if b != "tested as qemu's own"]
    if said != ([boards] if boards else []):
        found.append("README.md: %s's row names the boards %s, the list %r" % (name, said, boards))
    script = "scripts/%s.preinst" % arch
    if os.path.exists(script) and boards not in open(script).read():
        found.append("%s names not the boards %r" % (script, boards))
    tested = sorted(aliases.get(m, key(m)) for m in oldest.split(","))
    if oldest == "-" and "(tested as qemu's own)" not in cell:
        found.append("README.md: qemu models none of %s's processors: the row must say so" % name)
    elif oldest != "-" and named != tested:
        found.append("README.md: %s's row names the processors %s, the list %s" % (name, named, tested))
# Each name that a document gives in backquotes (a file, a function, an
# option, a test) is a file of the source or a word of its code, but for
# placeholders, FreeBSD's names, and what only the documents hold.
code = "\n".join(open(f, errors="replace").read() for f in sys.argv[2:] if not f.endswith(".md"))
others = {"EBADF", "ENOTTY", "lib/libc/stdio/fflush.c", "_llseek", "share/man/man1", "../tested.sums"}
for doc in ("README.md", "HACKING.md", "PLATFORMS.md", "RELEASING.md"):
    for name in set(re.findall(r"`([\w.:/~-]+?)(?:=\w*)?(?:\(\))?`", open(doc).read())) - others:
        word = r"(?<!\w)%s(?![\w-])" % re.escape(re.sub(r"^-D", "", name.split("::")[-1]))
        if not re.search(r"VERSION|NAME|ARCH|MODEL|TRIPLE", name) and not os.path.exists(name) \
                and not re.search(word, code):
            found.append("%s names %s, which is no file nor word of the source" % (doc, name))
if len(rows) != len(targets):
    found.append("README.md: %d install rows for %d targets" % (len(rows), len(targets)))
sys.exit("\n".join(found) if found else 0)
EOT
}
check facts facts
# The first Debian and Ubuntu whose own CMake builds knjiga, as the README
# names them.
building() {
  local least named due
  least=$(sed -n 's/^cmake_minimum_required(VERSION \([0-9]*\.[0-9]*\).*/\1/p' CMakeLists.txt)
  named=$(tr '\n' ' ' <README.md | grep -o 'On Debian [0-9]* or later and Ubuntu [0-9.]* or later')
  due="On Debian $(first cmake "$least" debian) or later and Ubuntu $(first cmake "$least" ubuntu) or later"
  [ "$named" = "$due" ] || { echo "README.md: \"$named\", but CMake $least is first in: $due"; return 1; }
}
check building building
# Each mutant of the mutation run still finds the code it changes.
check mutants python3 scripts/mutants.py --check
check codespell codespell "${files[@]}"
[ ${#failed[@]} -eq 0 ] || { echo "lint: findings from ${failed[*]}" >&2; exit 1; }
