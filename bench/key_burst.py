#!/usr/bin/env python3
"""Runs qtboard on a pseudo-terminal of 80 x 25 in examples/, types a burst of
keys that are not Q at it as fast as the terminal takes them, then q, and prints
how long the program took from the first key to its end, and its CPU time.

usage: key_burst.py QTBOARD_BINARY [MEGABYTES [TERM]]
"""
import fcntl
import os
import pty
import resource
import select
import struct
import sys
import termios
import time

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")


def run(binary, megabytes, term):
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(EXAMPLES)
        os.execve(binary, [binary], {"PATH": "/usr/bin:/bin", "TERM": term, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
    transcript = bytearray()
    while b"<Q>uit" not in transcript:
        if not select.select([fd], [], [], 10)[0]:
            raise TimeoutError("no board: %r" % bytes(transcript[-200:]))
        transcript += os.read(fd, 65536)
    keys = memoryview(b"x" * int(megabytes * 1024 * 1024) + b"q")
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)
    start = time.monotonic()
    sent = 0
    received = 0
    while True:
        wanted = [fd] if sent < len(keys) else []
        readable, writable, _ = select.select([fd], wanted, [], 60)
        if not readable and not writable:
            raise TimeoutError("stuck after %d bytes of keys" % sent)
        if writable:
            try:
                sent += os.write(fd, keys[sent:sent + 4096])
            except BlockingIOError:
                pass
        if readable:
            try:
                chunk = os.read(fd, 65536)
            except BlockingIOError:
                continue
            except OSError:  # the program has let go of the terminal
                break
            if not chunk:
                break
            received += len(chunk)
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.monotonic() - start
    os.close(fd)
    return elapsed, usage.ru_utime + usage.ru_stime, received, os.waitstatus_to_exitcode(status)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    megabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 1
    term = sys.argv[3] if len(sys.argv) > 3 else "xterm-256color"
    elapsed, cpu, received, code = run(binary, megabytes, term)
    keys = megabytes * 1024 * 1024
    print("%g MB of keys (%s): %.3f s, %.3f s CPU, %.0f keys/s, %d bytes back, exit %d"
          % (megabytes, term, elapsed, cpu, keys / elapsed, received, code))


if __name__ == "__main__":
    main()
