#!/usr/bin/python3
"""Mutation run: the small faults in src/knjiga.cpp that the tests must catch.

    python3 scripts/mutants.py PRESET|TARGET [NAME...]
    python3 scripts/mutants.py --check

Each mutant below changes the source in one place: a text of code, never of
a comment, that must occur exactly once. One that no longer does is
reported as stale, never passed over. Each runs on one build, the one whose
library or system runs its code (the key it stands under), unless
EQUIVALENT names it there, with the reason that no test can see it. The
source tree is copied to a scratch folder and configured once, with the
preset PRESET or the cross preset for TARGET. The unmutated program must
first pass every test that CTest runs there: a red suite, or a test that
did not run, would kill any mutant. Then each mutant of that build is built
and tested with ctest, which stops at the first test that fails: the
mutant is then killed. The run fails on a mutant that survives, that does
not build, or that is stale, and on a run of no mutant. NAMEs run those
mutants alone, wherever they belong. A mutant takes 5 to 30 seconds; the
last line sums up. --check only reports the stale mutants, and each
function of the source that no mutant changes, as the lint does."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# The mutants, each under the build whose library or system runs its code:
# (name, text, replacement), or two texts and their replacements.
MUTANTS = {
    "release": [
        ("no name in the error line", 'std::fprintf(stderr, "knjiga: %s', 'std::fprintf(stderr, "%s'),
        ("error ends with status 0", "std::_Exit(EXIT_FAILURE)", "std::_Exit(EXIT_SUCCESS)"),
        ("standard error not flushed", "(void)std::fflush(stderr);", ""),
        ("line not flushed", "<< line << std::endl", "<< line << '\\n'"),
        ("write error called read", 'std::ferror(stdout) != 0)\n        die("write"',
         'std::ferror(stdout) != 0)\n        die("read"'),
        ("any input taken for a file", "S_ISREG(input.st_mode)", "true"),
        ("no input taken for a file", "S_ISREG(input.st_mode)", "false"),
        ("stdin's way taken whatever errno says", ": errno == 0 && give_back_stdin()", ": give_back_stdin()"),
        ("seek back unchecked", "input.pubseekpos(here, std::ios::in) == here", "true"),
        ("position 0 taken as failure", "here != failed ?", "here != failed && here != 0 ?"),
        ("failed give-back always EIO", "const int reason = errno != 0 ? errno : EIO;", "const int reason = EIO;"),
        ("failed give-back never reported", "if (input_is_file())\n        die", "if (false && input_is_file())\n        die"),
        ("failed give-back always reported", "if (input_is_file())\n        die", "if (true || input_is_file())\n        die"),
        ("close unchecked", "if (std::fclose(stdout) != 0)", "if (std::fclose(stdout) != 0 && false)"),
        ("output not closed", "    close_output();\n}", "    if (false)\n        close_output();\n}"),
        ("any tcgetattr failure is a hang-up", "!= 0 && errno == EIO;", "!= 0;"),
        ("no hang-up check", "return tcgetattr(", "return false && tcgetattr("),
        ("no guard against a negative size", "    if (most <= 0)\n        return;\n", ""),
        ("room bound of 1 TiB", "std::streamsize{1} << 28", "std::streamsize{1} << 40"),
        ("room bound taken always", "std::min(most, bound)", "std::max(most, bound)"),
        ("no room set aside", "std::min(most, bound)));", "std::min(most, bound)) * 0);"),
        ("room not set aside at all", "    make_room(knjiga, std::cin.rdbuf()->in_avail());\n",
         "    if (false)\n        make_room(knjiga, std::cin.rdbuf()->in_avail());\n"),
        ("no start-up handler", "std::set_new_handler([] { die(\"start-up\", std::strerror(ENOMEM)); });", ""),
        ("start-up called read", 'die("start-up"', 'die("read"'),
        ("start-up handler left in place", "    std::set_new_handler(nullptr);\n", ""),
        ("stdio kept in sync", "    std::ios::sync_with_stdio(false);\n", ""),
        ("prompt corrected", '"Unesize broj', '"Unesite broj'),
        ("prompt without its space", 'naziv knjige: "', 'naziv knjige:"'),
        ("number starts at 6", "double broj = 0.0;", "double broj = 6.0;"),
        ("no exceptions from the read", "    std::cin.exceptions(std::ios::badbit);\n", ""),
        ("two characters dropped", "    std::cin.ignore(1, std::char_traits<char>::eof());\n    if (first",
         "    std::cin.ignore(2, std::char_traits<char>::eof());\n    if (first"),
        ("nothing dropped", "    std::cin.ignore(1, std::char_traits<char>::eof());\n    if (first",
         "    if (first"),
        ("a socket taken for a file", "S_ISREG(input.st_mode)", "(S_ISREG(input.st_mode) || S_ISSOCK(input.st_mode))"),
        ("title read as a word", "std::getline(std::cin, knjiga);", "std::cin >> knjiga;"),
        ("memory running out is an EIO", 'die("read", std::strerror(ENOMEM));\n    } catch (const std::length',
         'die("read", std::strerror(EIO));\n    } catch (const std::length'),
        ("a failed read tells errno as it is", "die(\"read\", read_failure());\n    }",
         "die(\"read\", std::strerror(errno));\n    }"),
        ("hang-up asked without the end of input", "(std::cin.eof() && hung_up())", "hung_up()"),
        ("read error after the read called write", 'hung_up()))\n        die("read", read_failure());',
         'hung_up()))\n        die("write", read_failure());'),
        ("input not given back", "    give_back_input();\n", "    if (false)\n        give_back_input();\n"),
        ("input given back after the answer", "    give_back_input();\n", "", "    close_output();",
         "    give_back_input();\n    close_output();"),
        ("lower limit 5.4", "granica = 5.5;", "granica = 5.4;"),
        ("5.5 excluded", "broj <= granica)", "broj < granica)"),
        ("9.9 excluded", "broj <= gornja_granica)", "broj < gornja_granica)"),
        ("upper limit a float", "gornja_granica = 9.9;", "gornja_granica = 9.9f;"),
        ("comparison that lets nan through", "if (broj <= granica)", "if (!(broj > granica))"),
        ("first complaint misspelt", 'say("Prevelik broj")', 'say("Prevelik  broj")'),
        ("complaints swapped", 'say("Prevelik broj");\n    else\n        say("Puno prevelik broj");',
         'say("Puno prevelik broj");\n    else\n        say("Prevelik broj");'),
    ],
    # libc++'s std::cout and std::cin are stdio-backed, and libc++ before 19
    # reads nan as a number.
    "libcxx": [
        ("error ends through exit", "std::_Exit(EXIT_FAILURE)", "std::exit(EXIT_FAILURE)"),
        ("stdout's error indicator not asked", " || std::ferror(stdout) != 0", ""),
        ("stdin not flushed first", "std::fflush(stdin) != 0 ||", "false ||"),
        ("flush's ignored seek not a failure", " || errno == ESPIPE)", ")"),
        ("stdin's position unchecked", "here != -1 && lseek", "lseek"),
        ("offset not set", "lseek(STDIN_FILENO, here, SEEK_SET) == here", "true"),
        ("stdin's position taken as 0", "const off_t here = ftello(stdin);", "const off_t here = 0;"),
        ("errno not cleared before the seek", "    errno = 0;\n    const std::streampos here", "    const std::streampos here"),
        ("stdin's way not taken", ": errno == 0 && give_back_stdin()", ": errno == 0 && (false && give_back_stdin())"),
        ("stream keeps its buffer at close", "std::cout.rdbuf(nullptr);", ""),
        ("wide stream keeps its buffer at close", "std::wcout.rdbuf(nullptr);", ""),
        ("ERANGE kept as the reason", "    if (errno == ERANGE)\n        errno = EIO;\n", ""),
        ("NaN taken for a number", "if (std::isnan(broj)) {", "if (false) {"),
        ("stdin's error indicator not asked", "std::ferror(stdin) != 0 || ", ""),
    ],
    # Windows' text rules.
    "mingw": [
        ("text rules on a console too", "_isatty(in) == 0 && ", ""),
        ("text rules nowhere", "return _isatty(in) == 0 &&", "return false &&"),
        ("Ctrl-Z after the number dropped", "    if (first == ctrl_z)\n        return;\n", ""),
        ("CR LF after the number not dropped whole", "first == '\\r' && std::cin.peek() == '\\n'", "false"),
        ("a CR and any byte after it dropped", "std::cin.peek() == '\\n'", "true"),
        ("CR before the line end kept", "title.pop_back();", "(void)0;"),
        ("an empty title's last byte read", "if (!title.empty() && title.back()", "if (title.back()"),
        ("CR at the end of the input dropped", "to_char_type(next));\n    }\n",
         "to_char_type(next));\n    }\n    if (!title.empty() && title.back() == '\\r')\n        title.pop_back();\n"),
        ("Ctrl-Z does not end the title", "next != ctrl_z && next != eof", "next != eof"),
        ("file left past the Ctrl-Z", "to_char_type(next));\n    }\n", "to_char_type(next));\n    }\n    input.sbumpc();\n"),
        ("line end left unread", "            input.sbumpc();\n", ""),
        ("title's line end consumed by a peek past it", "            input.sbumpc();\n", "            input.snextc();\n"),
        ("title read after no number", "    if (!ready)\n        return;\n", ""),
    ],
    # An uninitialised value, which only valgrind's memcheck sees (by hand:
    # the mutation run of CI leaves it out, as memcheck takes a minute).
    "memcheck": [
        ("number left uninitialised", "double broj = 0.0;", "double broj;"),
    ],
    # Only a 32-bit program has a longest string short of memory.
    "i686": [
        ("a long number not caught", "catch (const std::length_error&)", "catch (const std::domain_error&)"),
        ("a full string answered", "knjiga.size() == knjiga.max_size() && std::cin.fail()", "false"),
        ("a full string refused", "knjiga.max_size() && std::cin.fail()", "knjiga.max_size()"),
        ("a full string is ENOMEM", "std::cin.fail())\n        die(\"read\", std::strerror(EOVERFLOW))",
         "std::cin.fail())\n        die(\"read\", std::strerror(ENOMEM))"),
    ],
}

# (mutant, build): why no test can tell the mutant from the program there.
EQUIVALENT = {
    ("a failed read tells errno as it is", "release"):
        "libstdc++'s failed read sets errno itself, after any conversion that left ERANGE; "
        "libc++'s keeps ERANGE, which 'ERANGE kept as the reason' tests",
    ("comparison that lets nan through", "release"):
        "NaN never reaches the comparison: it is read as no number, and 0 is compared",
    ("room bound of 1 TiB", "release"):
        "a reserve that fails is caught, and one that succeeds costs only memory, "
        "which the benchmark measures",
    ("text rules on a console too", "mingw"):
        "wine makes a terminal a console, which no test drives; the text rules give "
        "a console's input as its own rules do",
}


def missing(source, mutant):
    """The first of the mutant's texts that the source does not hold exactly
    once, or that takes in a comment; None where all apply."""
    return next((text for text in mutant[1::2] if source.count(text) != 1 or "//" in text), None)


def apply(source, mutant):
    """The source with the mutant's changes, or None where a text is missing."""
    if missing(source, mutant) is not None:
        return None
    for text, replacement in zip(mutant[1::2], mutant[2::2]):
        source = source.replace(text, replacement)
    return source


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    every = [(build, m) for build, mutants in MUTANTS.items() for m in mutants]
    named = {m[0] for _, m in every}
    if sys.argv[1] == "--check":
        with open(os.path.join(root, "src", "knjiga.cpp")) as f:
            original = f.read()
        stale = ["%s: src/knjiga.cpp does not hold %r once" % (m[0], missing(original, m))
                 for _, m in every if missing(original, m) is not None]
        stale += ["%s (named in EQUIVALENT, no mutant)" % n for n in
                  sorted({n for n, _ in EQUIVALENT} - named)]
        # New code gets mutants of its own: each function holds one's text.
        texts = [text for _, m in every for text in m[1::2]]
        stale += ["%s(): no mutant changes it" % name for name, body in
                  re.findall(r"^\S[^\n]*?(\w+)\([^;{}]*\)\n\{\n(.*?)^\}", original, re.M | re.S)
                  if not any(text in body for text in texts)]
        for name in stale:
            print("mutants.py: stale: %s" % name)
        sys.exit(1 if stale else 0)
    preset, names = sys.argv[1], set(sys.argv[2:])
    unknown = names - named
    if unknown:
        sys.exit("mutants.py: no such mutant: %s" % ", ".join(sorted(unknown)))
    chosen = [m for build, m in every if m[0] in names or not names and build == preset]
    for mutant in [m for m in chosen if (m[0], preset) in EQUIVALENT]:
        print("%-42s equivalent: %s" % (mutant[0], EQUIVALENT[mutant[0], preset]))
    chosen = [m for m in chosen if (m[0], preset) not in EQUIVALENT]
    scratch = tempfile.mkdtemp(prefix="knjiga-mutants.")
    tree = os.path.join(scratch, "src-tree")
    shutil.copytree(root, tree, ignore=shutil.ignore_patterns(".git", "build*", "dist"))
    source_file = os.path.join(tree, "src", "knjiga.cpp")
    with open(source_file) as f:
        original = f.read()
    build = os.path.join(tree, "build-" + preset)
    run = lambda *cmd: subprocess.run(cmd, cwd=tree, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, text=True)
    # A target of cmake/targets.txt is built by the cross preset (facts.sh).
    if run("bash", "-c", '. scripts/facts.sh && configure "$0"', preset).returncode != 0:
        sys.exit("mutants.py: the build %s does not configure" % preset)
    counts = {"killed": 0, "survived": 0, "stale": 0, "does not build": 0}
    junit = os.path.join(scratch, "junit.xml")

    def tested(*options):
        """ctest's status, and the status (run, fail, notrun or disabled) and
        time of each test that it ran, from its JUnit report."""
        done = run("ctest", "--test-dir", build, "--no-tests=error", "--output-junit", junit,
                   "-j", str(os.cpu_count() or 2), *options)
        ran = ET.parse(junit).getroot() if os.path.exists(junit) else []
        return done, {t.get("name"): (t.get("status"), float(t.get("time"))) for t in ran}

    try:
        if run("cmake", "--build", build).returncode != 0:
            sys.exit("mutants.py: the unmutated program does not build on %s" % preset)
        done, statuses = tested()
        unrun = sorted(n for n, (status, _) in statuses.items() if status not in ("run", "disabled"))
        if done.returncode != 0 or unrun or not statuses:
            print(done.stdout)
            sys.exit("mutants.py: the unmutated program does not pass the suite on %s: %s"
                     % (preset, ", ".join(unrun) or "ctest status %d" % done.returncode))
        print("unmutated: passes the %d tests that run on %s" % (len(statuses), preset), flush=True)
        # A mutant meets the fast tests first, which kill most: ctest starts
        # the slowest first, and waits for them at a failure. The slow ones,
        # a quarter of the slowest's time or more, run only if it survives.
        slow = max(time for _, time in statuses.values()) / 4
        halves = [[re.escape(name) for name, (_, time) in statuses.items() if (time >= slow) == later]
                  for later in (False, True)]
        halves = ["^(%s)$" % "|".join(half) for half in halves if half]
        for mutant in chosen:
            mutated = apply(original, mutant)
            if mutated is None:
                outcome = "stale"
            else:
                with open(source_file, "w") as f:
                    f.write(mutated)
                if run("cmake", "--build", build).returncode != 0:
                    outcome = "does not build"
                else:
                    for half in halves:
                        # The wine server that the tests keep up stays up.
                        done, statuses = tested("--stop-on-failure", "-R", half, "-FC", "emulator")
                        failed = [n for n, (status, _) in statuses.items() if status == "fail"]
                        if failed or done.returncode != 0:
                            break
                    # Only a test that failed kills: not one that could not run.
                    outcome = "killed by " + failed[0] if failed else "survived"
                    if failed == ["emulator-start"] or done.returncode != 0 and not failed:
                        sys.exit("mutants.py: %s: the suite did not run:\n%s" % (mutant[0], done.stdout))
            counts[outcome.split(" by ")[0]] += 1
            print("%-42s %s" % (mutant[0], outcome), flush=True)
    finally:
        with open(source_file, "w") as f:
            f.write(original)
        # The wine server that the mutants' tests left up is stopped here
        # (a no-op elsewhere).
        run("ctest", "--test-dir", build, "-R", "^emulator-stop$")
        shutil.rmtree(scratch)
    print("%s: %d mutants: %s" % (preset, len(chosen),
                                  ", ".join("%d %s" % (n, k) for k, n in counts.items())))
    if not chosen:
        sys.exit("mutants.py: no mutant ran on %s" % preset)
    if len(chosen) > counts["killed"]:
        print("mutants.py: every mutant must be killed: mend a survivor with a test that"
              " kills it, or name it in EQUIVALENT with the reason (HACKING.md)")
        sys.exit(1)


if __name__ == "__main__":
    main()
