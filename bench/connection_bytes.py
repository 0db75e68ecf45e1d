#!/usr/bin/env python3
"""Runs qtboard in examples/ on a socket of its own (--socket, as a host hands
the caller's connection to a door) with the ANSI emulation, raw and in telnet,
and prints how many bytes a whole run sends (the first paint, then q, the last
clear and the end) beside what the pseudo-terminal route sends for TERM=ansi,
in the C locale (code page 437 bytes, as on the connection) and in C.UTF-8.

usage: connection_bytes.py QTBOARD_BINARY
"""
import os
import select
import socket
import subprocess
import sys
import time

from terminal_bytes import EXAMPLES, run as run_on_pseudo_terminal


def read_until(sock, transcript, done, seconds=10):
    deadline = time.monotonic() + seconds
    while not done(transcript):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([sock], [], [], left)[0]:
            raise TimeoutError("no more output; got %r" % bytes(transcript[-200:]))
        chunk = sock.recv(65536)
        if not chunk:
            return True
        transcript += chunk
    return False


def run_on_socket(binary, options):
    caller, door = socket.socketpair()
    fd = door.fileno()
    process = subprocess.Popen([binary, "--socket", str(fd)] + options, pass_fds=[fd], cwd=EXAMPLES,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"})
    door.close()
    transcript = bytearray()
    if read_until(caller, transcript, lambda t: b"<Q>uit" in t):
        raise RuntimeError("ended before it showed the board: %r" % bytes(transcript[-300:]))
    caller.send(b"q")
    # Until the end of the connection: the door held its only other end.
    read_until(caller, transcript, lambda t: False)
    caller.close()
    return bytes(transcript), process.wait()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    reference, code = run_on_pseudo_terminal(binary, "ansi", "C")
    print("%-34s %5d bytes  exit %d" % ("pseudo-terminal, TERM=ansi LANG=C", len(reference), code))
    in_utf8, code = run_on_pseudo_terminal(binary, "ansi", "C.UTF-8")
    print("%-34s %5d bytes  exit %d" % ("pseudo-terminal, TERM=ansi UTF-8", len(in_utf8), code))
    for label, options in [("socket, --emulation ansi", ["--emulation", "ansi"]),
                           ("socket, --emulation ansi --telnet", ["--emulation", "ansi", "--telnet"])]:
        transcript, code = run_on_socket(binary, options)
        print("%-34s %5d bytes  exit %d  %.3f x LANG=C, %.3f x UTF-8" %
              (label, len(transcript), code, len(transcript) / len(reference), len(transcript) / len(in_utf8)))


if __name__ == "__main__":
    main()
