#!/usr/bin/env bash
# The lint checks, each of which must find nothing: clang-format (the
# source's style, .clang-format), clang-tidy (.clang-tidy), cppcheck, and
# for every shell script shellcheck (.shellcheckrc), for every Python file
# pyflakes, for every file codespell (.codespellrc); that CMakePresets.json
# and the README's install table follow cmake/targets.txt; and that every mutant of scripts/mutants.py
# still applies. CI runs it; so do `cmake --build --preset lint` and
# `bash scripts/lint.sh`.
# Debian and Ubuntu: apt-get install clang-format clang-tidy cppcheck shellcheck pyflakes3 codespell
set -euo pipefail
cd "$(dirname "$0")/.."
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
# CMakePresets.json follows cmake/targets.txt: a configure, build and test
# preset for each target, named as the target, which it builds (the cross
# preset's KNJIGA_TARGET), and no other; but x86_64, which the release
# preset builds natively on the x86-64 machines the presets are for.
presets() {
  python3 - <<'EOT'
import json, sys
targets = {l.split()[0] for l in open("cmake/targets.txt") if l.strip() and not l.startswith("#")}
presets = json.load(open("CMakePresets.json"))
found = []
for kind in ("configurePresets", "buildPresets", "testPresets"):
    names = {p["name"] for p in presets[kind] if kind != "configurePresets" or p.get("inherits") == "cross"}
    found += ["no %s %s" % (kind[:-1], n) for n in sorted(targets - names - {"x86_64"})]
    found += ["%s %s is no target" % (kind[:-1], n) for n in sorted(names - targets) if kind[0] == "c"]
found += ["configure preset %s names its own target" % p["name"] for p in presets["configurePresets"]
          if p.get("inherits") == "cross" and "KNJIGA_TARGET" in p.get("cacheVariables", {})]
print("\n".join("CMakePresets.json: " + f for f in found))
sys.exit(1 if found else 0)
EOT
}
check presets presets
# The README's install table follows it too: a row for each target, naming
# its static archive and, where it has one, its Debian package, the Debian
# release that package needs where that is not 12, and the oldest
# processors on which the release tests it (outside parentheses, as qemu
# names them but for case, spaces and hyphens); and no other.
# (CI's targets stage checks the kernel column against each program.)
install_table() {
  python3 - <<'EOT'
import re, sys
targets = [l.split() for l in open("cmake/targets.txt") if l.strip() and not l.startswith("#")]
rows = [l for l in open("README.md") if "-linux-" in l and l.startswith("|")]
debian = {"bookworm": None, "trixie": "13", "forky": "14"}
found = []
for name, _, arch, _, oldest, suite in targets:
    row = [r for r in rows if "`knjiga-VERSION-linux-%s.tar.gz`" % name in r]
    if len(row) != 1:
        found.append("%d rows for %s" % (len(row), name))
        continue
    package = re.search(r"`knjiga_VERSION_([a-z0-9]+)\.deb`( \(Debian (\d+)\))?", row[0])
    said = package and (package.group(1), package.group(3))
    due = (arch, debian.get(suite, suite)) if arch != "-" else None
    if said != due:
        found.append("%s: the row says package %s, the list %s" % (name, said, due))
    key = lambda model: re.sub(r"[^a-z0-9]", "", model.lower())
    aliases = {"qemu64": "anyx8664", "pentium2": "pentiumii"}
    cell = row[0].split("|")[4]
    named = sorted(key(m) for m in re.sub(r"\(.*?\)", "", cell).split(","))
    tested = sorted(aliases.get(m, key(m)) for m in oldest.split(","))
    if oldest == "-" and "(tested as qemu's own)" not in cell:
        found.append("%s: qemu models none of its processors: the row must say so" % name)
    elif oldest != "-" and named != tested:
        found.append("%s: the row names the processors %s, the list %s" % (name, named, tested))
if len(rows) != len(targets):
    found.append("%d rows for %d targets" % (len(rows), len(targets)))
print("\n".join("README.md's install table: " + f for f in found))
sys.exit(1 if found else 0)
EOT
}
check install-table install_table
# Each mutant of the mutation run still finds the code it changes.
check mutants python3 scripts/mutants.py --check
check codespell codespell "${files[@]}"
[ ${#failed[@]} -eq 0 ] || { echo "lint: findings from ${failed[*]}" >&2; exit 1; }
