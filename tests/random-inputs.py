"""Random inputs from a fixed seed, some from a file or a socket, answered
as a model of the manual page's reading rules says. Where the page does not
say what this build's library reads, a complaint or bytes of the input pass.

    python3 tests/random-inputs.py [EMULATOR...] PROGRAM"""

import math
import os
import random
import re
import shlex
import sys
from concurrent.futures import ThreadPoolExecutor
from decimal import Decimal

import facts


PROG = facts.program(sys.argv[1:])
WINDOWS = facts.fact(PROG, "toolchain").endswith("/Windows")
# Text mode on Windows writes each line end as CR LF.
EOL = b"\r\n" if WINDOWS else b"\n"
# The prompt and the answers, as the manual page tells them: each row an
# answer (None: the title) and the largest number it is given for.
ROWS = facts.page_answers()
PROMPT = facts.fact(PROG, "prompt").encode() + EOL
COMPLAINTS = [answer for answer, _, _ in ROWS if answer]
LIMITS = [highest for _, _, highest in ROWS if highest is not None]
CTRL_Z = bytes([int(facts.fact(PROG, "ctrl_z"), 16)])
BYTES = b"az AZ\t\r\0\x7f\xc4\x87\xff0123456789.,-+eE" + CTRL_Z
# Blanks that a number may follow; letters that some library reads as part
# of a number (the manual page's table), and the smallest normal double.
SPACE = b" \t\n\v\f\r"
DIGITS = b"0123456789"
DIFFER = b"abcdefABCDEFxXpPiInN"
# Those that end the number with this build's library, as the page says;
# and what it answers to typed inputs (None: the page does not say).
ENDS = bytes(ord(c) for c, does in (facts.letters(PROG) or {}).items() if does == "ends")
TYPED = facts.typed(PROG)
SMALLEST = Decimal("2.2250738585072014e-308")
# Lengths about the buffers that read the input: stdio's and libstdc++'s.
SIZES = (512, 1024, 4096, 8192, 16384)


def model(data):
    """(answer, rest) that the reading rules give for data, the rest being
    what a file leaves for the next reader (None: not known); None where
    the page does not say what this build's library reads. Windows' text
    rules: a Ctrl-Z ends the input, and a CR LF is one line end, whose CR
    is not part of the title."""
    n = data.find(CTRL_Z) if WINDOWS and CTRL_Z in data else len(data)
    i = 0
    while i < n and data[i] in SPACE:
        i += 1
    start = i

    def take(chars, most=n):
        nonlocal i
        count = 0
        while i < n and data[i] in chars and count < most:
            i, count = i + 1, count + 1
        return count

    take(b"+-", 1)
    digits = take(DIGITS)
    if take(b".", 1):
        digits += take(DIGITS)
    has_exponent = digits > 0 and take(b"eE", 1) == 1
    if has_exponent:
        take(b"+-", 1)
    exponent = take(DIGITS) if has_exponent else 0
    if i < n and data[i] in DIFFER and data[i] not in ENDS:
        # The letter spoils the number, as the page's tables say, and the
        # library may read on past it (the rest is not known). But 0x, inf
        # and nan are read as the page does not say for every input; and an
        # e after an exponent ends the number where 3e1eSeobe has an answer.
        if TYPED is None or data[i] in b"xX" and data[start:i].lstrip(b"+-") == b"0" \
                or not digits and data[i] in b"iInN":
            return None
        if not (exponent and data[i] in b"eE" and TYPED[b"3e1eSeobe"]):
            return b"", None
    if not digits or (has_exponent and not exponent):
        return b"", data[i:]  # no number: reading stopped here
    text = data[start:i].decode()
    if 0 < Decimal(text).copy_abs() < SMALLEST:
        if TYPED is None:
            return None
        if not TYPED[b"1e-310 Kuca"]:  # below the normal doubles: no number
            return b"", None
    number = float(text)
    if math.isinf(number):  # too large for a double: the title is not read
        return (COMPLAINTS[-1] if number > 0 else b""), data[i:]
    if i < n:  # the one character dropped
        i += 2 if WINDOWS and data[i:i + 2] == b"\r\n" and i + 1 < n else 1
    end = data.find(b"\n", i, n)
    title, rest = (data[i:n], data[n:]) if end < 0 else (data[i:end], data[end + 1:])
    if WINDOWS and end >= 0 and title.endswith(b"\r"):
        title = title[:-1]
    answer = next(a for a, _, highest in ROWS if highest is None or number <= highest)
    return answer or title, rest


def near(rng):
    """A number within a few doubles of a limit, or halfway between two
    of them (a tie, which rounds to the even one), or just off halfway, in
    one of several notations."""
    x = rng.choice(LIMITS)
    for _ in range(rng.randint(0, 3)):
        x = math.nextafter(x, rng.choice([0, 20]))
    exact = Decimal(x)
    value = rng.choice([
        exact, exact, Decimal(repr(x)),
        (exact + Decimal(math.nextafter(x, 20))) / 2,
        (exact + Decimal(math.nextafter(x, 0))) / 2,
        (exact + Decimal(math.nextafter(x, 20))) / 2 + rng.choice([1, -1]) * Decimal("1e-40"),
    ])
    shift = rng.randint(-3, 3)
    text = "%se%d" % (format(value.scaleb(-shift), "f"), shift) if shift else format(value, "f")
    return (rng.choice(["", "+", "00"]) + text).encode()


def number(rng):
    return rng.choice([
        *(b"%r" % limit for limit in LIMITS), b"-0", b"1e999", b"-1e400", b"nan", b"inf", b"0x10", b".", b"-",
        b"+.5e1", b"1e", b"1e+", b"5.", b"1e-400",
        b"%d" % rng.randint(-20, 20),
        b"%.*f" % (rng.randint(0, 17), rng.uniform(-1, 12)),
        b"%de%d" % (rng.randint(-99, 99), rng.randint(-3, 3)),
    ])


def text(rng, size=20):
    return bytes(rng.choice(BYTES) for _ in range(rng.randint(0, size)))


def dialogue(rng, value):
    """A mix of blank lines, a number, separators, a title and more lines."""
    return b"".join([
        rng.choice([b"", b"\n", b" \n\t", b"\r\n"]), value,
        rng.choice([b"", b" ", b"  ", b"\t", b"\n", b" \n", b"\r\n", b"x", b"-", b"S"]),
        text(rng), rng.choice([b"", b"\n", b"\r\n"]), text(rng)])


def long(rng):
    """Blanks, a title or what follows it as long as a buffer, give or take."""
    size = lambda: rng.choice(SIZES) + rng.randint(-3, 3)
    blanks = b" " * rng.choice([0, size()])
    title = bytes(rng.choice(b"ab \t") for _ in range(rng.choice([3, size()])))
    return blanks + near(rng) + b" " + title + rng.choice([b"", b"\n" + b"z" * size()])


def astride(rng):
    """A line end, CR or Ctrl-Z where a buffer's read ends, give or take a
    byte: after the number, or after a title."""
    at = rng.choice(SIZES) + rng.randint(-2, 1)
    mark = lambda: rng.choice([b"\n", b"\r\n", b"\r", b"\r\r\n", CTRL_Z])
    value = near(rng)
    if rng.random() < 0.5:
        return b" " * max(0, at - len(value)) + value + mark() + b"Seobe" + mark() + b"NEXT\n"
    head = value + b" "
    return head + b"a" * max(0, at - len(head)) + mark() + b"NEXT" + mark()


def inputs(rng, count):
    kinds = [lambda: bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 40))),
             lambda: dialogue(rng, number(rng)), lambda: dialogue(rng, near(rng)),
             lambda: long(rng), lambda: astride(rng)]
    return [kinds[i % len(kinds)]() for i in range(count)]


def fault(data, start):
    """What is wrong with the program's run on data; None if nothing, and
    whether the answer was known exactly."""
    status, out, err, rest = facts.fed(PROG, data, start)
    answer = out[len(PROMPT):-len(EOL)]
    due = model(data)
    if status != 0 or err:
        return "status %d, stderr %s" % (status, shown(err)), due
    if not out.startswith(PROMPT) or not out.endswith(EOL) or b"\n" in answer:
        return "output %s is not the prompt and one line" % shown(out), due
    if due is None:
        # 0x, inf or nan: a complaint, the title, or empty (nan, or 0x
        # with no hexadecimal digit after it).
        if answer and answer not in COMPLAINTS and answer not in data:
            return "answer %s is neither a complaint nor from the input" % shown(answer), due
    elif answer != due[0]:
        return "answer %s, expected %s" % (shown(answer), shown(due[0])), due
    elif rest is not None and due[1] is not None and rest != due[1]:
        return "left %s for the next reader, expected %s" % (shown(rest), shown(due[1])), due
    return None, due


def shown(data):
    """data as a Python expression, with runs of a byte written as a count,
    so that the bytes that matter show."""
    lit = lambda b: 'b"%s"' % "".join(
        {9: "\\t", 10: "\\n", 13: "\\r"}.get(c, chr(c) if 32 <= c < 127 and chr(c) not in "\"'\\"
                                          else "\\x%02x" % c) for c in b)
    pieces, plain = [], b""
    for run in (m.group(0) for m in re.finditer(rb"(.)\1*", data, re.S)):
        if len(run) < 8:
            plain += run
            continue
        pieces += [lit(plain)] * bool(plain) + [lit(run[:1]) + " * %d" % len(run)]
        plain = b""
    return " + ".join(pieces + [lit(plain)] * bool(plain or not pieces))


def again(data, start):
    """A shell command that runs the program on data as start says."""
    head = 'b"h" * %d + ' % start if isinstance(start, int) else ""
    write = "python3 -c 'import sys; sys.stdout.buffer.write(%s%s)'" % (head, shown(data))
    prog = " ".join(shlex.quote(a) for a in PROG)
    if not isinstance(start, int):
        return "(%s) %s | %s" % ("a socket, here a pipe" if start else "a pipe", write, prog)
    skip = "dd bs=%d count=1 of=/dev/null 2>/dev/null; " % start if start else ""
    return "(a file from byte %d) %s >in; { %s%s; cat; } <in" % (start, write, skip, prog)


def main():
    # The model holds the manual page's rules: it gives each example of
    # reading that holds for this build, where it knows the answer.
    for data, due in facts.reading(PROG)[0].items():
        facts.check("the model gives the page's example %r" % data,
                    model(data) in (None, due, (due[0], None)), True)
    rng = random.Random(20261210)
    data = inputs(rng, 1500 if len(PROG) == 1 else 500)
    # Every other four from a file, at an offset that is not always 0, or
    # now and then a socket; the others from a pipe.
    files = [rng.choice([0, 1, 511, 4095, "socket"]) if (i // 4) % 2 else None
             for i in range(len(data))]
    # Leak checking at every exit would multiply a sanitizer build's run time;
    # the other tests keep it, and the inputs here take the same code paths.
    os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(fault, data, files))
    bad = [(d, f, why) for d, f, (why, _) in zip(data, files, results) if why]
    for d, f, why in bad[:10]:
        print("FAIL: %s\n  %s" % (why, again(d, f)))
    if len(bad) > 10:
        print("(the first 10 of %d failures shown)" % len(bad))
    exact = sum(due is not None for _, due in results)
    from_file = sum(due is not None and due[1] is not None and f not in (None, "socket")
                    for (_, due), f in zip(results, files))
    print("%d random inputs: %d with an exact answer (%d from a file, with what is left"
          " of it), %d checked loosely; %d failed"
          % (len(data), exact, from_file, len(data) - exact, len(bad)))
    return 1 if bad or facts.failures else 0


sys.exit(main())
