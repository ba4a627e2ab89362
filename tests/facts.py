"""What the Python tests share: how the program runs, and the facts that
users read, from the documents that are their home."""

import codecs
import functools
import os
import re
import select
import socket
import string
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
os.environ.setdefault("WINEDEBUG", "-all")  # wine's own diagnostics stay out of the program's
PAGE, README = os.path.join(HERE, "../man/knjiga.1.in"), os.path.join(HERE, "../README.md")


def program(args, usage="[EMULATOR...] PROGRAM"):
    """The command that runs the program that args name: a program named
    alone runs behind the emulator that its build tree's "emulator" file
    names, one argument a line. With no args, the test's usage, and status 99."""
    if not args:
        print("usage: python3 %s %s" % (sys.argv[0], usage), file=sys.stderr)
        sys.exit(99)
    emulator = os.path.join(os.path.dirname(args[0]), "emulator")
    if len(args) == 1 and os.path.exists(emulator):
        with open(emulator) as lines:
            return [line for line in lines.read().split("\n") if line] + args
    return args


@functools.lru_cache
def built(path):
    with open(path) as lines:
        return dict(re.match(r"(\w+)='(.*)'$", line).groups() for line in lines)


def fact(prog, name):
    """The fact name that the build read for the tests (tests/lib.sh), from
    the file KNJIGA_FACTS names, else the "facts" file beside the program:
    toolchain ("library/system"), prompt, ctrl_z (in hexadecimal)..."""
    return built(os.environ.get("KNJIGA_FACTS") or os.path.join(os.path.dirname(prog[-1]), "facts"))[name]


def run(prog, **how):
    """subprocess.run of prog, its output kept, and once more where the
    emulator did not start it (PLATFORMS.md)."""
    how.setdefault("stdout", subprocess.PIPE)
    file = how.get("stdin") if hasattr(how.get("stdin"), "seek") else None
    start = file.tell() if file else 0
    for _ in range(2):
        if file:
            file.seek(start)
        done = subprocess.run(prog, stderr=subprocess.PIPE, timeout=60, **how)
        if len(prog) == 1 or done.returncode != 1 or done.stdout or done.stderr:
            return done
        print("note: the emulator did not start the program; running it again")
    return done


def fed(prog, data, start=None):
    """The exit status, output and error of prog on data from a pipe (start
    None), a socket ("socket") or a file at offset start; and what it left
    of a file for the next reader (None for a pipe or a socket)."""
    rest = None
    if start is None:
        done = run(prog, input=data)
    elif start == "socket":
        ours, theirs = socket.socketpair()
        with ours, theirs:
            ours.sendall(data)
            ours.shutdown(socket.SHUT_WR)
            done = run(prog, stdin=theirs.fileno())
    else:
        with tempfile.TemporaryFile(buffering=0) as file:
            file.write(b"h" * start + data)
            file.seek(start)
            done, rest = run(prog, stdin=file), file.read()
    return done.returncode, done.stdout, done.stderr, rest


def screen(master, until=None):
    """What the terminal whose master end is master shows: up to the first
    until, or to its close, when every program on it has ended."""
    seen = b""
    while not (until and until in seen) and select.select([master], [], [], 60)[0]:
        try:
            data = os.read(master, 4096)
        except OSError:  # the terminal closed
            break
        if not data:
            break
        seen += data
    return seen


def typed_at(prog, prompt, typed, **how):
    """Runs prog on a new terminal, typing typed once prompt shows (if any):
    its exit status and the screen, each line ending in LF as written."""
    master, slave = os.openpty()
    child = subprocess.Popen(prog, stdin=slave, stdout=slave, stderr=slave,
                             start_new_session=True, **how)
    os.close(slave)
    prompt = prompt and prompt.replace(b"\n", b"\r\n")  # as the terminal writes it
    shown = screen(master, prompt) if prompt else b""
    if prompt and typed and prompt in shown:
        os.write(master, typed)
    shown += screen(master)
    if child.poll() is None and not select.select([master], [], [], 0)[0]:
        child.kill()  # nothing for 60 s
    os.close(master)
    return child.wait(timeout=60), shown.replace(b"\r\n", b"\n")


failures = 0


def check(name, got, want):
    """A case: passes when got is want, and says so."""
    global failures
    if got == want:
        print("ok: %s" % name)
    else:
        failures += 1
        print("FAIL: %s:\n  got  %r\n  want %r" % (name, got, want))


def declared(case):
    """Why tests/CMakeLists.txt declares that case cannot run here, or None."""
    return os.environ.get("KNJIGA_MAY_SKIP_" + re.sub(r"\W", "_", case))


def skip_case(why):
    """A case that cannot run here, as "CASE: WHY" says: with CI set, a
    failure unless tests/CMakeLists.txt declares it (tests/lib.sh too)."""
    if os.environ.get("CI") and not declared(why.split(": ")[0]):
        return check(why + ": skipped, which tests/CMakeLists.txt does not declare", False, True)
    print("skip: " + why)
    if os.environ.get("KNJIGA_SKIPS"):
        with open(os.environ["KNJIGA_SKIPS"], "a") as skips:
            skips.write("%s: %s\n" % (os.path.basename(sys.argv[0])[:-3], why))


def finish():
    """The exit status of a test: 1 when a case failed."""
    print("%d failed" % failures)
    return 1 if failures else 0


def column(prog):
    """The heading of the column of the page's library tables that holds for
    the program's C++ library."""
    return {"libstdc++": "libstdc++", "libc++": "libc++ 19 on",
            "libc++-before-19": "libc++ before 19"}.get(fact(prog, "toolchain").split("/")[0])


def section(name):
    """The lines of the manual page's section NAME."""
    with open(PAGE) as page:
        return re.search(r'(?ms)^\.SH "?%s"?\n(.*?)(^\.SH|\Z)' % re.escape(name), page.read()).group(1).splitlines()


def tables(name):
    """The tables of the manual page's section NAME, each a list of rows
    (its heading first), each row a list of cells."""
    found, rows = [], None
    for line in section(name):
        if line == ".TS":
            rows = []
        elif line == ".TE":
            found.append(rows[1:])
            rows = None
        elif rows is not None and line != "_":
            rows.append([unescape(cell) for cell in line.split("\t")])
    return found


def library_table(prog, heading):
    """The rows of the page's library table headed heading, each as (first
    cell, the cell for the program's C++ library); None without a column."""
    table = next(t for t in tables("C++ LIBRARIES AND SYSTEMS") if t[0][0] == heading)
    at = table[0].index(column(prog)) if column(prog) in table[0] else None
    return at and [(row[0], row[at]) for row in table[1:]]


def typed(prog):
    """What the page's table of typed inputs says the program's C++ library
    answers to each input: {input: answer}, b"" for "(empty)"; or None."""
    rows = library_table(prog, "typed")
    return rows and {given.encode(): b"" if said == "(empty)" else said.encode() for given, said in rows}


def letters(prog):
    """What each ASCII letter glued to a number does with the program's C++
    library, as the page's table of letters says ("ends", "spoils"); or None."""
    rows = library_table(prog, "letters")
    said = {c: does for letters, does in rows or [] for c in letters.split()}
    return rows and {c: said.get(c, said.get("other")) for c in string.ascii_letters}  # "any other"


def reading(prog):
    """The page's examples of reading that hold for the program, as
    {input: (answer, what a file leaves)}, each in bytes; and the systems
    that the rows name, and those known here, each sorted."""
    here = {"Windows": fact(prog, "toolchain").endswith("/Windows"),
            "libc++ before 19": column(prog) == "libc++ before 19"}
    cell = lambda text: b"" if text in ("(empty)", "(nothing)") else codecs.escape_decode(text)[0]
    rows, named = {}, set()
    for row in (r for t in tables("DESCRIPTION") if t[0][:2] == ["input", "answer"] for r in t[1:]):
        where = row[3] if len(row) > 3 else ""
        named.add(where)
        if not where or here.get(where, False):
            rows[cell(row[0])] = (cell(row[1]), cell(row[2]))
    return rows, sorted(named - {""}), sorted(here)


def unescape(text):
    """troff's escapes that the page uses, as the reader sees them."""
    for escape, char in (("\\(aq", "'"), ("\\e", "\\"), ("\\-", "-"), ("\\ ", " "), ("\\&", "")):
        text = text.replace(escape, char)
    return text


def quoted(lines):
    """The texts that lines quote as .RB \\(lq "TEXT" \\(rq."""
    return [unescape(m.group(1)).encode() for m in
            (re.match(r'\.RB \\\(lq "(.*)" \\\(rq', l) for l in lines) if m]


def row(bounds, answer):
    """(answer, lowest, highest) of a row of an answer table: for a number
    above lowest and at most highest (None: no such bound)."""
    above = re.search(r"above (\d+(?:\.\d+)?)", bounds)
    most = re.search(r"(?:at most|up to) (\d+(?:\.\d+)?)", bounds)
    return answer, above and float(above.group(1)), most and float(most.group(1))


def page_answers():
    """The rows of the page's DESCRIPTION: an answer is the title (None) or
    a complaint."""
    lines = section("DESCRIPTION")
    return [row(lines[i + 2], None if lines[i + 1].startswith(".I ") else lines[i + 1][3:].encode())
            for i, line in enumerate(lines[:-2]) if line == ".TP"]


def readme_answers():
    """The rows of the README's table of answers."""
    with open(README) as readme:
        cells = [[c.strip(" `") for c in l.strip(" |\n").split("|")] for l in readme
                 if l.startswith("|") and "---" not in l]
    return [row(c[0], None if c[1].startswith("the title") else c[1].encode())
            for c in cells if len(c) == 2 and re.search(r"\d", c[0])]


def exit_statuses():
    """The statuses of the page's EXIT STATUS, and the messages it quotes."""
    lines = section("EXIT STATUS")
    return ([int(lines[i + 1][3:]) for i, l in enumerate(lines[:-1])
             if l == ".TP" and lines[i + 1].startswith(".B ")], quoted(lines))


def examples(prompt=r"\$ "):
    """Every example session of the README and the page at a prompt (a
    regex: a POSIX shell's by default, C:\\[^>]*> a Command Prompt's), as
    (document, commands), each command a (prompt, command, [output line...]).
    python3 tests/facts.py PROMPT prints each: document TAB prompt TAB command."""
    with open(README) as readme:
        blocks = [("README.md", b) for b in re.findall(r"(?ms)^```\n((?:%s).*?)^```$" % prompt, readme.read())]
    page = "\n".join(section("EXAMPLES"))
    blocks += [("knjiga.1", unescape(b)) for b in re.findall(r"(?ms)^\.EX\n((?:%s).*?)^\.EE$" % prompt, page)]
    sessions = []
    for name, block in blocks:
        commands = []
        for line in block.splitlines():
            if (at := re.match(prompt, line)):
                commands.append((at.group(0), line[at.end():], []))
            else:
                commands[-1][2].append(line)
        sessions.append((name, commands))
    return sessions


if __name__ == "__main__":
    for document, commands in examples(sys.argv[1]):
        for shown, command, lines in commands:
            print("\n".join(["\t".join((document, shown, command))] + lines))
