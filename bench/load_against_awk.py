#!/usr/bin/env python3
"""Times the whole program on six series files against the floor, awk and cat on
the same files.

For each shape of file, qtboard (standard input from /dev/null, standard output to
a file), the floor (read_floor.c: the six files read in 64 KiB blocks, their CRs
counted with memchr) and `awk 'END{print}'` run on the same six files in turn,
alternating, and the median wall time of each is printed with qtboard's time as a
multiple of the floor's, of awk's, and of its own on the typical shape. Then the
same for six small files against `cat`, and the peak resident memory of qtboard
on the large files and on the small ones. Every run is held to one core.

  bench/load_against_awk.py [--qtboard build/qtboard] [--repeats 15] [--shapes typical,spaces,...]
                            [--reference OTHER_QTBOARD] [--cpu N]

The files are written once by make_series_files.py into --data (default
build-bench-data/) and kept for later runs, the floor compiled there with cc. With
--reference, each shape is also loaded by another qtboard, whose board must be the
same byte for byte.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from make_series_files import FILE_NAMES  # noqa: E402
ALL_SHAPES = ["typical", "spaces", "exponents", "ampersand", "signs", "long-digits", "trailing-comma"]
SMALL_MEGABYTES = 0.025


def series_directory(data, shape, megabytes):
    """The six files of a shape and size, written by the generator unless already there."""
    directory = os.path.join(data, f"{shape}-{megabytes:g}MB")
    stamp = os.path.join(directory, ".complete")
    generator = os.path.join(HERE, "make_series_files.py")
    if not os.path.exists(stamp) or os.path.getmtime(stamp) < os.path.getmtime(generator):
        print(f"writing {directory} ...", file=sys.stderr)
        subprocess.run([sys.executable, generator, directory, "--shape", shape, "--megabytes", str(megabytes)],
                       check=True)
        open(stamp, "w").close()
    return directory


def run(command, directory, output_path):
    """Wall time in seconds of one run."""
    with open(os.devnull, "rb") as stdin, open(output_path, "wb") as stdout:
        start = time.perf_counter()
        status = subprocess.run(command, cwd=directory, stdin=stdin, stdout=stdout).returncode
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command[0]} failed in {directory}")
    return elapsed


def peak_memory(qtboard, directory, scratch, runs=3):
    """Peak resident memory of qtboard in KiB, as /usr/bin/time measures it: the
    child of a small process, so that its peak is its own and not this script's."""
    report = os.path.join(scratch, "time.txt")
    peak = 0
    for _ in range(runs):
        with open(os.devnull, "rb") as stdin, open(os.path.join(scratch, "peak.out"), "wb") as stdout:
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, qtboard], cwd=directory, stdin=stdin,
                           stdout=stdout, check=True)
        with open(report) as measured:
            peak = max(peak, int(measured.read().split()[-1]))
    return peak


def board_of(qtboard, directory, output_path):
    run([qtboard], directory, output_path)
    with open(output_path, "rb") as shown:
        board = shown.read()
    if b"<Q>uit" not in board or b" in module " in board:
        sys.exit(f"{qtboard} did not load {directory}: {board[:200]!r}")
    return board


def floor_program(data):
    """read_floor.c compiled into the data directory, again when the source is newer."""
    source = os.path.join(HERE, "read_floor.c")
    binary = os.path.join(data, "read_floor")
    if not os.path.exists(binary) or os.path.getmtime(binary) < os.path.getmtime(source):
        subprocess.run(["cc", "-O2", "-Wall", "-Wextra", "-Werror", "-o", binary, source], check=True)
    return binary


def compare(commands, directory, repeats, scratch):
    """Medians of the commands' runs, the commands taking turns."""
    times = [[] for _ in commands]
    outputs = [os.path.join(scratch, f"run{k}.out") for k in range(len(commands))]
    for command, output in zip(commands, outputs):
        run(command, directory, output)  # the page cache warm for all
    for _ in range(repeats):
        for command, output, taken in zip(commands, outputs, times):
            taken.append(run(command, directory, output))
    return [statistics.median(taken) for taken in times]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--qtboard", default=os.path.join(ROOT, "build", "qtboard"))
    parser.add_argument("--reference", help="another qtboard whose board must be the same")
    parser.add_argument("--repeats", type=int, default=15)
    parser.add_argument("--small-repeats", type=int, default=101)
    parser.add_argument("--shapes", default=",".join(ALL_SHAPES))
    parser.add_argument("--megabytes", type=float, default=50)
    parser.add_argument("--data", default=os.path.join(ROOT, "build-bench-data"))
    parser.add_argument("--cpu", type=int, default=max(os.sched_getaffinity(0)),
                        help="the one core every run is held to (the children inherit it)")
    args = parser.parse_args()
    qtboard = os.path.abspath(args.qtboard)
    scratch = os.path.join(args.data, "out")
    os.makedirs(scratch, exist_ok=True)
    floor = floor_program(args.data)
    os.sched_setaffinity(0, {args.cpu})

    print(f"{'six files':<26}{'qtboard':>9}{'floor':>9}{'awk':>9}{'x floor':>9}{'x awk':>8}{'x typical':>10}")
    peaks = {}
    typical = None
    for shape in args.shapes.split(","):
        directory = series_directory(args.data, shape, args.megabytes)
        if args.reference:
            ours = board_of(qtboard, directory, os.path.join(scratch, "ours.board"))
            theirs = board_of(os.path.abspath(args.reference), directory, os.path.join(scratch, "theirs.board"))
            if ours != theirs:
                sys.exit(f"the boards of {shape} differ from the reference's")
        else:
            board_of(qtboard, directory, os.path.join(scratch, "ours.board"))
        mine, least, awk = compare([[qtboard], [floor, *FILE_NAMES], ["awk", "END{print}", *FILE_NAMES]], directory,
                                   args.repeats, scratch)
        if shape == "typical":
            typical = mine
        peaks[shape] = peak_memory(qtboard, directory, scratch)
        label = f"{shape} ({6 * args.megabytes:g} MB)"
        against_typical = f"{mine / typical:>9.2f}x" if typical else f"{'-':>10}"
        print(f"{label:<26}{mine:>8.3f}s{least:>8.3f}s{awk:>8.3f}s{mine / least:>8.2f}x{mine / awk:>7.2f}x"
              f"{against_typical}", flush=True)

    small = series_directory(args.data, "typical", SMALL_MEGABYTES)
    board_of(qtboard, small, os.path.join(scratch, "ours.board"))
    mine, cat = compare([[qtboard], ["cat", *FILE_NAMES]], small, args.small_repeats, scratch)
    small_peak = peak_memory(qtboard, small, scratch)
    label = f"small ({6 * SMALL_MEGABYTES * 1000:g} kB)"
    print(f"{'six small files':<26}{'qtboard':>9}{'cat':>9}{'x cat':>9}")
    print(f"{label:<26}{mine * 1000:>7.2f}ms{cat * 1000:>7.2f}ms{mine / cat:>8.2f}x")

    print("peak resident memory of qtboard (/usr/bin/time):")
    print(f"  six small files: {small_peak} KiB")
    for shape, peak in peaks.items():
        print(f"  {shape}: {peak} KiB ({peak - small_peak:+d} KiB)")


if __name__ == "__main__":
    main()
