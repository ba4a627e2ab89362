#!/usr/bin/env bash
# The lint checks, each of which must find nothing: the tools, each with its
# settings file; the documents' generated facts; the names that they give;
# and the mutants against the source (HACKING.md, Lint).
# Debian and Ubuntu: apt-get install clang-format clang-tidy cppcheck shellcheck pyflakes3 codespell
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard)
else
  mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -print)
fi
mapfile -t shell < <(for f in "${files[@]}"; do
  case $f in *.sh | *.preinst | .ci/run) echo "$f" ;; esac
done)
sources=(src/knjiga.cpp)
# The test suite's own C++ (a library it preloads) is held to the same style.
formatted=("${sources[@]}" tests/bsd-stdio.cpp tests/closed-stdout.cpp tests/string-max.cpp)
failed=()
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# check NAME COMMAND...: runs one checker, which fails on any finding; the
# lint's last line names each that did, with the last line it wrote.
check() {
  local name=$1
  shift
  if "$@" 2>&1 | sed '/warnings\? generated\.$/d' | tee "$tree/out"; then echo "lint: $name: nothing found"; else failed+=("$name: $(tail -n 1 "$tree/out")"); fi
}

check clang-format clang-format --dry-run --Werror "${formatted[@]}"
# clang-tidy reads how the source is compiled from a build tree of its own.
cmake -S . -B "$tree" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF >/dev/null
# It counts the warnings in the system's headers that it does not show,
# which check leaves out.
check clang-tidy clang-tidy --quiet -p "$tree" "${sources[@]}"
check cppcheck cppcheck -q --error-exitcode=1 --inline-suppr --std=c++17 \
  --enable=warning,style,performance,portability "${sources[@]}"
check shellcheck shellcheck "${shell[@]}"
mapfile -t python < <(for f in "${files[@]}"; do case $f in *.py) echo "$f" ;; esac; done)
check pyflakes pyflakes3 "${python[@]}"
# The facts that the documents repeat, as scripts/generate.py writes them.
check generated python3 scripts/generate.py --check
names() {
  python3 - "${files[@]}" <<'EOT'
import glob, os, re, sys
found = []
# Each name that a document gives in backquotes (a file, a function, an
# option, a test) is a file of the source or a word of its code, but for
# placeholders, FreeBSD's names, and what only the documents hold.
code = "\n".join(open(f, errors="replace").read() for f in sys.argv[1:] if not f.endswith(".md"))
build = open("tests/CMakeLists.txt").read()
tests = set(re.findall(r"add_test\(NAME ([\w-]+)", build)) | set(" ".join(re.findall(
    r"^ *(?:foreach\(test|set\(python_tests|list\(APPEND python_tests) ([\w -]+)\)", build, re.M)).split())
others = {"EBADF", "ENOTTY", "lib/libc/stdio/fflush.c", "_llseek", "share/man/man1", "share/doc", "../tested.sums",
          "--ignore-missing", "-N", "worktree", "../old/build/knjiga", "unreleased"}
for doc in ("README.md", "HACKING.md", "PLATFORMS.md", "RELEASING.md"):
    # Each word of a command in backquotes too, outside fenced blocks.
    spans = re.findall(r"`([^`]+)`", re.sub(r"(?ms)^ *```.*?^ *```$", "", open(doc).read()))
    names = {re.sub(r"(=\w*)?(\(\))?$", "", w) for span in spans for w in span.split() if re.match(r"[\w.:~/#-]+(=\w*)?(\(\))?$", w)}
    for name in names - others:
        # Each part of a C++ name (std::cin) is a word.
        words = [r"(?<!\w)%s(?![\w-])" % re.escape(part) for part in re.sub(r"^-D", "", name).split("::")]
        # A path with a placeholder (scripts/ARCH.preinst) is one of the files it stands for.
        pattern = re.sub(r"VERSION|NAME|ARCH|MODEL|TRIPLE|NUMBER", "*", name)
        if pattern != name and ("/" not in name or glob.glob(pattern)):
            continue
        if not os.path.exists(name) and not all(re.search(word, code) for word in words):
            found.append("%s names %s, which is no file nor word of the source" % (doc, name))
    # A name that a document calls a test is one that tests/CMakeLists.txt adds.
    text = " ".join(open(doc).read().split())
    for named in re.findall(r"\btests?,? ((?:`[\w-]+`,? (?:and )?)*`[\w-]+`)|((?:`[\w-]+`,? (?:and )?)*`[\w-]+`) tests?\b", text):
        found += ["%s calls %s a test, which tests/CMakeLists.txt does not add" % (doc, name)
                  for name in re.findall(r"`([\w-]+)`", " ".join(named)) if name not in tests]
sys.exit("\n".join(found) if found else 0)
EOT
}
check names names
# Each mutant of the mutation run still finds the code it changes.
check mutants python3 scripts/mutants.py --check
check codespell codespell "${files[@]}"
[ ${#failed[@]} -eq 0 ] || { printf -v all '%s; ' "${failed[@]}"; echo "lint: findings from ${all%; }" >&2; exit 1; }
