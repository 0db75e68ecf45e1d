#!/usr/bin/env python3
"""Runs qtboard on a pseudo-terminal of 80 x 25 in examples/, once per TERM, and
prints how many bytes the whole run sends: the first paint, then q, the last
clear and the end.

usage: terminal_bytes.py QTBOARD_BINARY [TERM ...]
"""
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
# Terminals of every kind the door may meet: colour emulators, consoles, the DEC
# line, PC ANSI, an old one without erase to the end of the line (adm3a, from
# Debian's ncurses-term), and one that cannot place the cursor.
TERMS = ["xterm-256color", "xterm", "xterm-color", "screen", "screen-256color", "tmux-256color", "linux",
         "rxvt-unicode-256color", "putty", "konsole", "st-256color", "vt220", "vt320", "vt100", "vt102",
         "vt52", "ansi", "pcansi", "ansi.sys", "cons25", "sun", "adm3a", "dumb"]


def read_until(fd, transcript, done, seconds=10):
    deadline = time.monotonic() + seconds
    while not done(transcript):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise TimeoutError("no more output; got %r" % bytes(transcript[-200:]))
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the program has closed the terminal
            return True
        if not chunk:
            return True
        transcript += chunk
    return False


def run(binary, term, locale="C.UTF-8"):
    binary = os.path.abspath(binary)
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(EXAMPLES)
        env = {"PATH": "/usr/bin:/bin", "TERM": term, "LANG": locale, "LC_ALL": locale}
        os.execve(binary, [binary], env)
    transcript = bytearray()
    if read_until(fd, transcript, lambda t: b"<Q>uit" in t):
        raise RuntimeError("%s ended before it showed the board: %r" % (term, bytes(transcript[-300:])))
    os.write(fd, b"q")
    read_until(fd, transcript, lambda t: False)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return bytes(transcript), os.waitstatus_to_exitcode(status)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    for term in sys.argv[2:] or TERMS:
        transcript, code = run(binary, term)
        escapes = transcript.count(b"\033")
        # Without an entry the program sends plain ANSI: say so rather than pass it off as the terminal's.
        known = subprocess.run(["infocmp", term], capture_output=True).returncode == 0
        print("%-22s %5d bytes  %4d escape sequences  %4d NUL  exit %d%s" %
              (term, len(transcript), escapes, transcript.count(b"\0"), code, "" if known else "  (no entry)"))


if __name__ == "__main__":
    main()
