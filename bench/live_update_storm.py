#!/usr/bin/env python3
"""Runs qtboard --watch on a pseudo-terminal of 80 x 25 while a feed replaces
SP.ASC by a rename every 10 ms (1,000 updates in 10 s), and types Q at a random
moment of the storm. Over a number of runs it prints how many loads the door
made per run (counted as the door's reads of SP.ASC through inotify), the time
from Q to the end of the process (median and greatest), and the peak resident
memory after the first load and at the moment Q was typed.

With --large MIB, SP.ASC is instead one field of that many MiB, which takes
long to load, and each run replaces TS.ASC once and types Q as soon as the door
has opened SP.ASC again: the time then is that of a Q during a large load.

usage: live_update_storm.py QTBOARD_BINARY [--runs N] [--seconds S] [--large MIB]
"""
import argparse
import ctypes
import fcntl
import os
import pty
import random
import select
import statistics
import struct
import sys
import tempfile
import termios
import threading
import time

RECORD = "941230,456.35,457.00,455.10,%.2f,1000,2000\r\n"
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_series_files import FILE_NAMES as SERIES  # noqa: E402

IN_OPEN = 0x20
IN_CLOSE_NOWRITE = 0x10
IN_NONBLOCK = 0o4000

libc = ctypes.CDLL(None, use_errno=True)


class DirectoryOpens:
    """The opens and the readers' closes of the files of a directory."""

    def __init__(self, directory):
        self.fd = libc.inotify_init1(IN_NONBLOCK)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, directory.encode(), IN_OPEN | IN_CLOSE_NOWRITE) < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        self.opens, self.reads = {}, {}

    def take(self, timeout=0.0):
        if not select.select([self.fd], [], [], timeout)[0]:
            return
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return
            at = 0
            while at < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + length].rstrip(b"\0").decode()
                if mask & IN_OPEN:
                    self.opens[name] = self.opens.get(name, 0) + 1
                if mask & IN_CLOSE_NOWRITE:
                    self.reads[name] = self.reads.get(name, 0) + 1
                at += 16 + length

    def close(self):
        os.close(self.fd)


def peak_resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def drain(fd, seconds):
    """Reads what the door sends for `seconds`, so that its output never fills up."""
    deadline = time.monotonic() + seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return
        if select.select([fd], [], [], left)[0]:
            try:
                if not os.read(fd, 65536):
                    return
            except OSError:
                return


def read_until(fd, marker, seconds=30):
    transcript = b""
    deadline = time.monotonic() + seconds
    while marker not in transcript:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise TimeoutError("no %r; got %r" % (marker, transcript[-200:]))
        transcript += os.read(fd, 65536)


def start(binary, directory):
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(directory)
        env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        os.execve(binary, [binary, "--watch"], env)
    return pid, fd


def wait_for_end(pid, fd, seconds=10):
    """The time the process ended, reading its last bytes meanwhile."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ended, _ = os.waitpid(pid, os.WNOHANG)
        if ended == pid:
            return time.monotonic()
        drain(fd, 0.001)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    raise TimeoutError("the door did not end")


def replace_by_rename(directory, name, contents):
    temporary = os.path.join(directory, name + ".NEW")
    with open(temporary, "w", newline="") as f:
        f.write(contents)
    os.rename(temporary, os.path.join(directory, name))


def storm_run(binary, seconds):
    with tempfile.TemporaryDirectory(prefix="qtboard-storm-") as directory:
        for name in SERIES:
            with open(os.path.join(directory, name), "w", newline="") as f:
                f.write(RECORD % 456.20)
        opens = DirectoryOpens(directory)
        pid, fd = start(binary, directory)
        try:
            read_until(fd, b"<Q>uit")
            drain(fd, 0.2)
            peak_first = peak_resident_kib(pid)
            opens.take()
            reads_before = opens.reads.get("SP.ASC", 0)
            stop = threading.Event()

            def feed():
                begun = time.monotonic()
                for update in range(int(seconds * 100)):
                    if stop.is_set():
                        return
                    delay = begun + 0.01 * update - time.monotonic()
                    if delay > 0:
                        time.sleep(delay)
                    replace_by_rename(directory, "SP.ASC", RECORD % (400 + 0.01 * update))

            writer = threading.Thread(target=feed)
            writer.start()
            storm = random.uniform(1.0, seconds - 0.5)
            drain(fd, storm)
            peak_storm = peak_resident_kib(pid)
            opens.take()
            loads = opens.reads.get("SP.ASC", 0) - reads_before
            typed = time.monotonic()
            os.write(fd, b"q")
            ended = wait_for_end(pid, fd)
            stop.set()
            writer.join()
        finally:
            opens.close()
            os.close(fd)
    return (ended - typed) * 1000, "%d in %.1f s" % (loads, storm), peak_first, peak_storm


def write_long_field(path, mib):
    with open(path, "wb") as f:
        f.write(b"456.35")
        chunk = b"x" * (1 << 20)
        for _ in range(mib):
            f.write(chunk)
        f.write(b",457.00,455.10,456.20,1000,2000,941230\r\n")


def large_load_run(binary, mib, directory):
    opens = DirectoryOpens(directory)
    for name in SERIES[1:]:
        with open(os.path.join(directory, name), "w", newline="") as f:
            f.write(RECORD % 456.20)
    pid, fd = start(binary, directory)
    try:
        read_until(fd, b"<Q>uit")
        drain(fd, 0.2)
        opens.take()
        sp_opens = opens.opens.get("SP.ASC", 0)
        ts_reads = opens.reads.get("TS.ASC", 0)
        replace_by_rename(directory, "TS.ASC", RECORD % 457.25)
        deadline = time.monotonic() + 5
        while opens.opens.get("SP.ASC", 0) == sp_opens and time.monotonic() < deadline:
            opens.take(0.05)
        typed = time.monotonic()
        os.write(fd, b"q")
        ended = wait_for_end(pid, fd)
        opens.take()
        cut_short = opens.reads.get("TS.ASC", 0) == ts_reads
    finally:
        opens.close()
        os.close(fd)
    return (ended - typed) * 1000, cut_short


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--large", type=int, default=0, metavar="MIB")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)

    if args.large:
        with tempfile.TemporaryDirectory(prefix="qtboard-large-") as directory:
            write_long_field(os.path.join(directory, "SP.ASC"), args.large)
            runs = [large_load_run(binary, args.large, directory) for _ in range(args.runs)]
        times = [t for t, _ in runs]
        print("%d runs, Q during the load of a %d MiB SP.ASC: to the end median %.1f ms, greatest %.1f ms; "
              "load cut short in %d of them" % (len(runs), args.large, statistics.median(times), max(times),
                                                sum(1 for _, cut in runs if cut)))
        return

    runs = [storm_run(binary, args.seconds) for _ in range(args.runs)]
    times = [t for t, _, _, _ in runs]
    loads = [n for _, n, _, _ in runs]
    print("%d runs of a rename every 10 ms for up to %.0f s, Q at a random moment: Q to the end median %.1f ms, "
          "greatest %.1f ms; loads %s; peak resident after the first load %s KiB, when Q came %s KiB"
          % (len(runs), args.seconds, statistics.median(times), max(times), loads,
             sorted({p for _, _, p, _ in runs}), sorted({p for _, _, _, p in runs})))


if __name__ == "__main__":
    sys.exit(main())
