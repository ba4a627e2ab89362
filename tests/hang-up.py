"""A terminal that hangs up, for tests/hang-up.sh, which says what each HOW
does:

    python3 tests/hang-up.py written|complete|waiting|stopped TYPED [EMULATOR...] PROGRAM

Its screen shows on standard output; its exit status is the program's, or
77 where the program's wait to read cannot be seen."""

import fcntl, os, platform, pty, select, signal, subprocess, sys, termios, time, tty
how, typed, prog = sys.argv[1], sys.argv[2].encode(), sys.argv[3:]
master, slave = pty.openpty()
tty.setraw(slave)
run = None
def until(done, what):
    for _ in range(3000):
        if done():
            return
        time.sleep(0.01)
    if run:
        run.kill()
    sys.exit("never " + what)
def screen():  # what the program wrote to the terminal, up to a line end
    seen = b""
    while not seen.endswith(b"\n") and select.select([master], [], [], 10)[0]:
        seen += os.read(master, 4096)
    sys.stdout.buffer.write(seen)
    sys.stdout.flush()
def unread():
    return fcntl.ioctl(slave, termios.FIONREAD, b"1234") != b"\0" * 4
if how == "written":
    run = subprocess.Popen(prog, stdin=subprocess.PIPE, stdout=slave)
    screen()
    os.close(master)
    run.stdin.write(typed)
    run.stdin.close()
    sys.exit(run.wait(timeout=60))
if how == "complete":
    os.write(master, typed)
    until(unread, "passed on what was typed")  # the terminal does so in its own time
    run = subprocess.Popen(["strace", "-o", os.environ["STRACE_LOG"], "-qq", "-P", os.ttyname(slave),
                            "-e", "trace=read", "-e", "inject=read:delay_exit=3000000:when=1"]
                           + prog, stdin=slave, stdout=slave)
    until(lambda: not unread(), "read what was typed")
    screen()
    os.close(slave)
    os.close(master)
    sys.exit(run.wait(timeout=60))
if platform.machine() != "x86_64" or not os.path.exists("/proc/self/syscall"):
    sys.exit(77)
run = subprocess.Popen(prog, stdin=slave)
os.write(master, typed)
def proc(what):
    with open("/proc/%d/%s" % (run.pid, what)) as f:
        return f.read()
def waits_to_read():  # all typed is read, and the program waits for more
    return proc("syscall").startswith(("0 0x0 ", "3 0x0 ")) and not unread()
until(waits_to_read, "came to wait for input")
if how == "stopped":
    run.send_signal(signal.SIGSTOP)
    until(lambda: proc("stat").rsplit(")", 1)[1].split()[0] == "T", "stopped")
os.close(slave)
os.close(master)
if how == "stopped":
    run.send_signal(signal.SIGCONT)
sys.exit(run.wait(timeout=60))
