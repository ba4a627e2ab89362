#!/usr/bin/python3
"""Writes the facts that the documents repeat from the build into them,
between a line <!-- generated: NAME --> and a line <!-- end -->.

    python3 scripts/generate.py           writes every region
    python3 scripts/generate.py --check   fails where a document differs

The homes: cmake/targets.txt and cmake/releases.txt, CMakeLists.txt and
CMakePresets.json, and what tests/CMakeLists.txt declares cannot run."""

import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read(name):
    with open(os.path.join(ROOT, name)) as f:
        return f.read()


def lines(name):
    """The lines of a list, without its comments."""
    return [l for l in read(name).splitlines() if l.strip() and not l.startswith("#")]


BUILD = read("CMakeLists.txt")
RELEASES = [l.split() for l in lines("cmake/releases.txt")]
CMAKE = re.search(r"cmake_minimum_required\(VERSION (\d+\.\d+)", BUILD).group(1)
VERSION = re.search(r"project\(knjiga VERSION ([\d.]+)", BUILD).group(1)
STANDARD = re.search(r"cxx_std_(\d+)", BUILD).group(1)
TARGETS = [l.split(None, 7) for l in lines("cmake/targets.txt")]


def first(column, version, system):
    """The first release of system whose glibc or cmake is version or later."""
    at = {"glibc": 3, "cmake": 4}[column]
    wanted = [int(n) for n in version.split(".")]
    return next(r[1] for r in RELEASES
                if r[0] == system and [int(n) for n in r[at].split(".")] >= wanted)


def debian(suite):
    """The Debian release of a code name, and its glibc."""
    return next((r[1], r[3]) for r in RELEASES if r[0] == "debian" and r[2] == suite)


def install():
    """The README's install table, and what it takes."""
    rows = [("system", "Debian package", "any Linux (static)", "runs on", "needs Linux")]
    oldest = min((debian(t[5]) for t in TARGETS if t[2] != "-"), key=lambda r: float(r[0]))
    for cpu, _, arch, _, _, suite, linux, rest in TARGETS:
        system, processors = (s.strip() for s in rest.split(";"))
        package = "" if arch == "-" else "`knjiga_VERSION_%s.deb`" % arch
        if package and debian(suite) != oldest:
            package += " (Debian %s)" % debian(suite)[0]
        rows.append((system, package, "`knjiga-VERSION-linux-%s.tar.gz`" % cpu, processors, linux))
    rows.append(("Windows 10 or 11, x64", "", "`knjiga-VERSION-windows-x86_64.zip`", "", ""))
    rows.append(("anything else", "", "`knjiga-VERSION.tar.gz`, the source", "", ""))
    # The ARMv7 package that Raspberry Pi OS's ARMv6 system would take, and
    # the archive that its preinst names instead.
    preinst = read("scripts/armhf.preinst")
    armv5 = next(t for t in TARGETS if "linux-%s.tar.gz" % t[0] in preinst)
    boards = re.search(r"\((.*)\)", armv5[7]).group(1).replace(", ", " or ")
    pi = ("On a Raspberry %s (`uname -m`: `%s`), take the %s archive: the armhf package, as Raspberry "
          "Pi OS names it, needs %s." % (boards, re.search(r"# refuses: .* (\S+)$", preinst, re.M).group(1),
                                         armv5[0], re.search(r"package is for (\w+)", preinst).group(1)))
    return table(rows) + "\n\n" + wrap(pi) + "\n\n" + wrap(
        "A Debian package needs Debian %s or Ubuntu %s or later, or the Debian release its row names; "
        "an older system's apt refuses it. The static archive's program needs only Linux of the "
        "version its row names, or later. Install the one, or unpack the other into `~/.local`. In the "
        "file names, write the release's number for `VERSION` (for example `%s`):"
        % (oldest[0], first("glibc", oldest[1], "ubuntu"), VERSION))


def building():
    return wrap("From a release's `knjiga-VERSION.tar.gz` or a clone, with a C++%s compiler, CMake %s "
                "or later and make. On Debian %s or later and Ubuntu %s or later this installs them, "
                "and the tools some tests use:" % (STANDARD, CMAKE, first("cmake", CMAKE, "debian"),
                                                     first("cmake", CMAKE, "ubuntu")))


def standard():
    presets = "%(major)d.%(minor)d" % json.loads(read("CMakePresets.json"))["cmakeMinimumRequired"]
    warnings = re.search(r"\n +(-Wall[^\n]*) -Werror\)", BUILD).group(1)
    return wrap("It is standard C++%s, free of warnings under `%s`. It builds with a C++%s compiler "
                "(g++ or clang++), CMake %s or later (%s for the presets), and make or Ninja."
                % (STANDARD, warnings, STANDARD, CMAKE, presets))


def options():
    rows = [("option", "effect")]
    for name, text, default in re.findall(r'^option\((KNJIGA_\w+) "([^"]*)" (ON|OFF)\)$', BUILD, re.M):
        rows.append(("`-D%s=ON`" % name, text + (" (the default)" if default == "ON" else "")))
    return table(rows)


def emulators():
    """What tests/CMakeLists.txt declares that qemu and wine cannot run."""
    build = read("tests/CMakeLists.txt")
    said = []
    for emulator, block in re.findall(r'^(?:else)?if\(CMAKE_CROSSCOMPILING_EMULATOR[^\n]*# (\w+)\n(.*?)\n(?=else|end)',
                                      build, re.S | re.M):
        for what, why in re.findall(r'cannot\("?([^"\n]*?)"? "([^"]*)"\)', block):
            said.append("- %s cannot run `%s`: %s." % (emulator, what, why))
    return "\n".join(said)


def table(rows):
    """A Markdown table of rows, the first its heading, in columns."""
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    lines = ["| %s |" % " | ".join(c.ljust(w) for c, w in zip(r, widths)) for r in rows]
    return "\n".join(lines[:1] + ["|%s|" % "|".join("-" * (w + 2) for w in widths)] + lines[1:])


def wrap(text, width=72):
    out, line = [], ""
    for word in re.findall(r"`[^`]*`\S*|\S+", text):
        if line and len(line) + 1 + len(word) > width:
            out.append(line)
            line = word
        else:
            line = "%s %s" % (line, word) if line else word
    return "\n".join(out + [line])


REGIONS = {"README.md": {"install": install, "building": building},
           "HACKING.md": {"standard": standard},
           "PLATFORMS.md": {"options": options, "emulators": emulators}}


def main():
    check = sys.argv[1:] == ["--check"]
    differ = []
    for name, regions in REGIONS.items():
        text = read(name)
        new = text
        for region, make in regions.items():
            mark = "<!-- generated: %s -->\n" % region
            if new.count(mark) != 1:
                sys.exit("generate.py: %s has not one line %s" % (name, mark.strip()))
            start = new.index(mark) + len(mark)
            end = new.index("<!-- end -->\n", start)
            new = new[:start] + make() + "\n" + new[end:]
        if new != text:
            differ.append(name)
            if not check:
                with open(os.path.join(ROOT, name), "w") as f:
                    f.write(new)
    if check and differ:
        sys.exit("generate.py: %s differ from their homes: python3 scripts/generate.py writes them"
                 % ", ".join(differ))
    print("generate.py: %s" % ("wrote " + ", ".join(differ) if differ else "every document agrees with its homes"))


if __name__ == "__main__":
    main()
