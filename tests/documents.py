"""What the documents tell users, tried on the program.

    python3 tests/documents.py answers|examples|libraries [EMULATOR...] PROGRAM

answers: the tables of answers, exit statuses and examples of reading.
examples: the example sessions, run in a terminal as written. libraries:
the page's tables of what each C++ library answers, in this build's column."""

import math
import re
import resource
import signal
import os
import sys
import tempfile

import facts

MODES = ("answers", "examples", "libraries")
PROG = facts.program(sys.argv[2:] if sys.argv[1:2] and sys.argv[1] in MODES else [],
                     "answers|examples|libraries [EMULATOR...] PROGRAM")
WINDOWS = facts.fact(PROG, "toolchain").endswith("/Windows")
EOL = b"\r\n" if WINDOWS else b"\n"
PROMPT = facts.fact(PROG, "prompt").encode()
check = facts.check


def answers():
    reading()
    for document, rows in (("the manual page", facts.page_answers()), ("the README", facts.readme_answers())):
        check("%s: a table of answers" % document, len(rows) >= 2, True)
        # Each row starts where the one before it ends, from the lowest number.
        check("%s: the rows meet" % document, [None] + [h for _, _, h in rows],
              [l for _, l, _ in rows] + [None])
        for answer, lowest, highest in rows:
            # At the highest; just above the lowest, and above it in double only.
            numbers = [] if highest is None else [highest]
            if lowest is not None:
                numbers += [math.nextafter(lowest, math.inf), lowest * (1 + 2 ** -30)]
            for number in numbers:
                # The title as typed: blanks inside it and at its end are kept.
                typed = b"%r T  x\t\n" % number
                check("%s: typed %r" % (document, typed), facts.fed(PROG, typed),
                      (0, PROMPT + EOL + (answer or b"T  x\t") + EOL, b"", None))
    # The README's facts in its sentences: the answer to input that is not
    # a number (a quoted text, or an empty line), and the status of a
    # written answer, the first number of its Exit status section.
    with open(facts.README) as readme:
        text = " ".join(readme.read().split())
    said = next(s for s in re.split(r"(?<=\.) |\n\n| ```", text) if " not a number " in s).strip()
    quoted = re.search(r"`([^`]*)`", said)
    answer = quoted.group(1).encode() if quoted else b"" if "empty line" in said else b"(none read)"
    check("the README: %s" % said, facts.fed(PROG, b"Seobe\n")[1], PROMPT + EOL + answer + EOL)
    status = int(re.search(r"## Exit status\D*(\d+)", text).group(1))
    check("the README: status %d when the answer was written" % status,
          facts.fed(PROG, b"3 Seobe\n")[:2], (status, PROMPT + EOL + b"Seobe" + EOL))
    # The statuses: the answer written, standard output that cannot be, and
    # standard input that cannot be read (a folder), which writes no answer.
    statuses, messages = facts.exit_statuses()
    check("exit status: the answer written", facts.run(PROG, input=b"3 T\n").returncode, statuses[0])
    with open("/dev/full", "wb") as full:
        done = facts.run(PROG, input=b"3 T\n", stdout=full)
    check("exit status and message: a full device", (done.returncode, done.stderr),
          (statuses[1], messages[0] + EOL))
    lines = " ".join(facts.section("EXIT STATUS"))
    if not WINDOWS:  # wine opens no folder as standard input
        folder = os.open(".", os.O_RDONLY)
        done = facts.run(PROG, stdin=folder)
        os.close(folder)
        said = "After a read error no answer line is written." in lines
        check("exit status: a read error writes no answer line", (done.returncode, done.stdout),
              (statuses[1], PROMPT + EOL if said else b"(the page says no more)"))
    # A reader that goes away, and a file-size limit, end it by the signals
    # that the page names, where their default stands (not on Windows).
    signals = re.findall(r"\b(SIG[A-Z]+)\b", lines)
    check("exit status: the page names two signals", len(signals), 2)
    if not WINDOWS and len(signals) == 2:
        reader, out = os.pipe()
        os.close(reader)
        done = facts.run(PROG, input=b"3 T\n", stdout=out)
        os.close(out)
        check("a reader that goes away", done.returncode, -getattr(signal, signals[0]))
        if facts.declared("file-size limit"):
            return facts.skip_case("file-size limit: " + facts.declared("file-size limit"))
        with tempfile.TemporaryFile() as file:
            limit = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (len(PROMPT) + 2,) * 2)
            done = facts.run(PROG, input=b"3 Seobe\n", stdout=file, preexec_fn=limit)
        check("an answer past the file-size limit", done.returncode, -getattr(signal, signals[1]))


def reading():
    """The rows of the page's examples of reading that hold for this build,
    each run from a file and from a pipe."""
    rows, named, here = facts.reading(PROG)
    check("examples of reading: the systems named", named, here)
    # The system of the text rules, as the page names it, is that of their table's rows.
    text = "\n".join(facts.section("DESCRIPTION"))
    said = re.search(r"\n(On [^,]*), a file or pipe is read by the text rules", text)
    rules = sorted({r[3] for r in facts.tables("DESCRIPTION")[1][1:] if len(r) > 3})
    check("examples of reading: the text rules' system", said and said.group(1), "On " + " and ".join(rules))
    check("examples of reading: a table of them", len(rows) >= 10, True)
    status = re.search(r"is answered with one line and\s+status (\d+)\.", text)
    for data, (answer, rest) in rows.items():
        due = (status and int(status.group(1)), PROMPT + EOL + answer + EOL, b"")
        check("examples of reading: %r, from a file" % data, facts.fed(PROG, data, 0), due + (rest,))
        check("examples of reading: %r, from a pipe" % data, facts.fed(PROG, data), due + (None,))


def libraries():
    """The page's tables of what each C++ library answers, in the column of
    this build's library: each typed row, and each letter glued to 3 and
    followed by Seobe, which it ends (the answer is Seobe) or spoils."""
    typed, letters = facts.typed(PROG), facts.letters(PROG)
    check("library tables: a column for %s" % facts.column(PROG), None not in (typed, letters), True)
    for given, answer in (typed or {}).items():
        check(given.decode(), facts.fed(PROG, given + b"\n")[:2], (0, PROMPT + EOL + answer + EOL))
    for letter, does in (letters or {}).items():
        answer = {"ends": b"Seobe", "spoils": b""}.get(does, b"(no answer known)")
        check("3%sSeobe: the %s %s the number" % (letter, letter, does),
              facts.fed(PROG, b"3%sSeobe\n" % letter.encode())[:2], (0, PROMPT + EOL + answer + EOL))
    # The numbers that the page says every library reads alike, as its rows answer them.
    said = re.search(r"Ordinary numbers \(([^)]*)\)", " ".join(facts.section("C++ LIBRARIES AND SYSTEMS")))
    for number in facts.unescape(said.group(1)).split(", "):
        answer = next(a for a, _, most in facts.page_answers() if most is None or float(number) <= most)
        check("%s Seobe: an ordinary number" % number, facts.fed(PROG, b"%s Seobe\n" % number.encode())[:2],
              (0, PROMPT + EOL + (answer or b"Seobe") + EOL))


def examples():
    sessions = facts.examples()
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "knjiga"), "w") as wrapper:
            wrapper.write("#!/bin/sh\nexec %s \"$@\"\n" % " ".join(
                "'%s'" % os.path.abspath(a) if os.path.exists(a) else a for a in PROG))
        os.chmod(os.path.join(tmp, "knjiga"), 0o755)
        env = dict(os.environ, PATH=tmp + os.pathsep + os.environ["PATH"], LC_ALL="C")
        for n, (document, commands) in enumerate(sessions):
            work = os.path.join(tmp, str(n))
            os.mkdir(work)
            # Where a command starts the program on the terminal, what is
            # between prompt and answer is typed.
            screen = b"".join(
                (p + c + "\n").encode() + facts.typed_at(
                    ["bash", "--norc", "-c", c], (lines[0] + "\n").encode() if c == "knjiga" else None,
                    "".join(l + "\n" for l in lines[1:-1]).encode(), cwd=work, env=env)[1]
                for p, c, lines in commands)
            due = "".join(p + c + "\n" + "".join(l + "\n" for l in lines) for p, c, lines in commands)
            check("%s: %s" % (document, commands[0][1]), screen, due.encode())
    check("example sessions in each document", sorted({d for d, _ in sessions}),
          ["README.md", "knjiga.1"])


dict(zip(MODES, (answers, examples, libraries)))[sys.argv[1]]()
sys.exit(facts.finish())
