#!/usr/bin/env python3
"""Runs qtboard --watch on a pseudo-terminal of 80 x 25 in a directory of six
small series files, then replaces SP.ASC a number of times the way a feed
should (a new file renamed over the old one), each time with a new close price,
and prints, over all the updates, the median, least and greatest time from the
rename to the last byte of the update on the terminal, and the bytes an update
cost.

The last byte of an update is the last one that comes before the terminal has
stayed quiet for --quiet seconds; the next update waits a little longer than the
door's half second between loads, so that no update waits for the one before.

usage: live_update_latency.py QTBOARD_BINARY [--updates N] [--term TERM] [--quiet SECONDS]
"""
import argparse
import fcntl
import os
import pty
import select
import statistics
import struct
import sys
import tempfile
import termios
import time

RECORD = "941230,456.35,457.00,455.10,%.2f,1000,2000\r\n"
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_series_files import FILE_NAMES as SERIES  # noqa: E402

SPACING = 0.6  # beyond the door's half second between loads
FIRST_UPDATE_TIMEOUT = 2.0


def read_until(fd, transcript, done, seconds=10):
    deadline = time.monotonic() + seconds
    while not done(transcript):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise TimeoutError("no more output; got %r" % bytes(transcript[-200:]))
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the program has let go of the terminal
            raise RuntimeError("the program ended: %r" % bytes(transcript[-300:]))
        if not chunk:
            raise RuntimeError("the program ended: %r" % bytes(transcript[-300:]))
        transcript += chunk


def read_update(fd, quiet, first_timeout):
    """Bytes until the terminal stays quiet; the time the last of them came."""
    received = bytearray()
    last_byte = None
    timeout = first_timeout
    while True:
        if not select.select([fd], [], [], timeout)[0]:
            return bytes(received), last_byte
        chunk = os.read(fd, 65536)
        if not chunk:
            raise RuntimeError("the program ended during an update")
        received += chunk
        last_byte = time.monotonic()
        timeout = quiet


def replace_by_rename(directory, name, contents):
    temporary = os.path.join(directory, name + ".NEW")
    with open(temporary, "w", newline="") as f:
        f.write(contents)
    started = time.monotonic()
    os.rename(temporary, os.path.join(directory, name))
    return started


def start(binary, directory, term):
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(directory)
        env = {"PATH": "/usr/bin:/bin", "TERM": term, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        os.execve(binary, [binary, "--watch"], env)
    return pid, fd


def stop(pid, fd):
    try:
        os.write(fd, b"q")
        read_until(fd, bytearray(), lambda t: False, seconds=5)
    except (OSError, RuntimeError, TimeoutError):
        pass
    try:
        os.kill(pid, 9)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--updates", type=int, default=100)
    parser.add_argument("--term", default="xterm-256color")
    parser.add_argument("--quiet", type=float, default=0.3)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)

    with tempfile.TemporaryDirectory(prefix="qtboard-live-") as directory:
        for name in SERIES:
            with open(os.path.join(directory, name), "w", newline="") as f:
                f.write(RECORD % 456.20)
        pid, fd = start(binary, directory, args.term)
        try:
            transcript = bytearray()
            read_until(fd, transcript, lambda t: b"<Q>uit" in t)
            read_update(fd, args.quiet, args.quiet)  # the rest of the first paint
            latencies, sizes = [], []
            for update in range(args.updates):
                close = 456.21 + 0.01 * (update % 50)
                started = replace_by_rename(directory, "SP.ASC", RECORD % close)
                sent, last_byte = read_update(fd, args.quiet, FIRST_UPDATE_TIMEOUT)
                if last_byte is None:
                    sys.exit("no update on the terminal within %.1f s of the rename: does this build watch (--watch)?"
                             % FIRST_UPDATE_TIMEOUT)
                latencies.append(last_byte - started)
                sizes.append(len(sent))
                time.sleep(SPACING)
        finally:
            stop(pid, fd)

    ms = [1000 * latency for latency in latencies]
    print("%d updates by rename on TERM=%s: rename to last byte median %.1f ms (least %.1f, greatest %.1f); "
          "bytes per update median %d (least %d, greatest %d)"
          % (len(ms), args.term, statistics.median(ms), min(ms), max(ms), statistics.median(sizes), min(sizes),
             max(sizes)))


if __name__ == "__main__":
    main()
