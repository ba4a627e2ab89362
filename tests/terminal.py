"""A person at a terminal, and a terminal that hangs up, as when an ssh
session drops: what was cut short is an error, never an answer.

    python3 tests/terminal.py [EMULATOR...] PROGRAM"""

import fcntl
import os
import platform
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import tty

import facts

PROG = facts.program(sys.argv[1:])
PROMPT = facts.fact(PROG, "prompt").encode() + b"\n"  # the prompt's line
# The error lines, as the page's example words them (error in tests/lib.sh).
WRITE_EIO, READ_EIO = (("%s: Input/output error\n" % facts.fact(PROG, "message").rsplit(": ", 1)[0].replace(
    "write", what)).encode() for what in ("write", "read"))


def until(done, what):
    """Waits up to 30 s for done() to hold."""
    for _ in range(3000):
        if done():
            return True
        time.sleep(0.01)
    print("note: never " + what)
    return False


def hung_up(how, typed, log=None):
    """The program's exit status, screen and standard error, where the raw
    terminal hangs up:
    - "written": once the prompt shows, before typed comes down a pipe;
    - "complete": as the read of typed, a whole dialogue, returns (strace,
      logging to log, holds it), so that the answer's write fails;
    - "waiting" or "stopped": while the program waits to read more, or is
      stopped there and then continued; /proc shows the wait on x86-64
      (read on descriptor 0: system call 0, or 3 for a 32-bit program)."""
    master, slave = os.openpty()
    tty.setraw(slave)  # each byte read as typed, each line end written as it is
    # Whether the terminal holds typed bytes that no read has taken.
    unread = lambda: fcntl.ioctl(slave, termios.FIONREAD, b"1234") != b"\0" * 4
    pipe = subprocess.PIPE
    if how == "written":
        run = subprocess.Popen(PROG, stdin=pipe, stdout=slave, stderr=pipe)
        shown = facts.screen(master, b"\n")
        os.close(master)
        _, err = run.communicate(typed, timeout=60)
        os.close(slave)
        return run.returncode, shown, err
    if how == "complete":
        os.write(master, typed)
        until(unread, "passed on what was typed")  # the terminal does so in its own time
        run = subprocess.Popen(["strace", "-o", log, "-qq", "-P",
                                os.ttyname(slave), "-e", "trace=read", "-e",
                                "inject=read:delay_exit=3000000:when=1"] + PROG,
                               stdin=slave, stdout=slave, stderr=pipe)
        until(lambda: not unread(), "read what was typed")
        shown = facts.screen(master, b"\n")
    else:
        run = subprocess.Popen(PROG, stdin=slave, stdout=pipe, stderr=pipe)
        os.write(master, typed)
        syscall = lambda: open("/proc/%d/syscall" % run.pid).read()
        state = lambda: open("/proc/%d/stat" % run.pid).read().rsplit(")", 1)[1].split()[0]
        until(lambda: syscall().startswith(("0 0x0 ", "3 0x0 ")) and not unread(),
              "came to wait for input")
        if how == "stopped":
            run.send_signal(signal.SIGSTOP)
            until(lambda: state() == "T", "stopped")
        shown = b""
    os.close(slave)
    os.close(master)
    if how == "stopped":
        run.send_signal(signal.SIGCONT)
    out, err = run.communicate(timeout=60)
    return run.returncode, shown + (out or b""), err


def main():
    if facts.fact(PROG, "toolchain").endswith("/Windows"):
        facts.skip_case("a Windows console is no POSIX terminal, and does not hang up")
        return 77
    # Leak checking at exit traces the program, and a signal sent then is lost.
    os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    # Typed at the prompt; the README's sessions at a terminal are the
    # examples test's.
    for name, typed, screen in (("Ctrl-D at the prompt", b"\x04", b"\n"),
                                ("Ctrl-D instead of a title", b"4\n\x04", b"4\n\n")):
        facts.check(name, facts.typed_at(PROG, PROMPT, typed), (0, PROMPT + screen))
    facts.check("hung up before the answer is written", hung_up("written", b"3 Seobe\n"),
                (1, PROMPT, WRITE_EIO))
    name = "hangs up after the whole dialogue was typed"
    if not shutil.which("strace"):
        facts.skip_case(name + ": no strace")
    else:
        with tempfile.NamedTemporaryFile() as log:
            facts.check(name, hung_up("complete", b"3 Seobe\n", log.name), (1, PROMPT, WRITE_EIO))
            facts.check(name + ": the read was held", b"(DELAYED)" in log.read(), True)
    if platform.machine() != "x86_64" or not os.path.exists("/proc/self/syscall"):
        facts.skip_case("hangs up while the program reads: cannot see when it waits to read")
        return facts.finish()
    for typed in (b"3 Seob", b"1e999", b""):
        for how in ("waiting", "stopped"):
            facts.check("hangs up after %r, program %s" % (typed, how), hung_up(how, typed),
                        (1, PROMPT, READ_EIO))
    return facts.finish()


sys.exit(main())
