#!/usr/bin/env python3
"""Times the whole program on six series files against awk and cat on the same files.

For each shape of file, qtboard (standard input from /dev/null, standard output to
a file) and `awk 'END{print}'` on the same six files run in turn, the two
alternating, and the median wall time of each and their ratio are printed. Then
the same for six small files against `cat`, and the peak resident memory of
qtboard on the large typical files and on the small ones.

  bench/load_against_awk.py [--qtboard build/qtboard] [--repeats 15] [--shapes typical,spaces,...]
                            [--reference OTHER_QTBOARD]

The files are written once by make_series_files.py into --data (default
build-bench-data/) and kept for later runs. With --reference, each shape is also
loaded by another qtboard, whose board must be the same byte for byte.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FILE_NAMES = ["SP.ASC", "TS.ASC", "TB.ASC", "TR.ASC", "ED.ASC", "MB.ASC"]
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


def compare(qtboard, other, directory, repeats, scratch):
    """Medians of alternating runs of qtboard and of `other`."""
    ours, theirs = [], []
    ours_out = os.path.join(scratch, "qtboard.out")
    other_out = os.path.join(scratch, "other.out")
    run([qtboard], directory, ours_out)  # the page cache warm for both
    run(other, directory, other_out)
    for _ in range(repeats):
        ours.append(run([qtboard], directory, ours_out))
        theirs.append(run(other, directory, other_out))
    return statistics.median(ours), statistics.median(theirs)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--qtboard", default=os.path.join(ROOT, "build", "qtboard"))
    parser.add_argument("--reference", help="another qtboard whose board must be the same")
    parser.add_argument("--repeats", type=int, default=15)
    parser.add_argument("--small-repeats", type=int, default=101)
    parser.add_argument("--shapes", default=",".join(ALL_SHAPES))
    parser.add_argument("--megabytes", type=float, default=50)
    parser.add_argument("--data", default=os.path.join(ROOT, "build-bench-data"))
    args = parser.parse_args()
    qtboard = os.path.abspath(args.qtboard)
    scratch = os.path.join(args.data, "out")
    os.makedirs(scratch, exist_ok=True)

    print(f"{'six files':<28}{'qtboard':>10}{'awk':>10}{'ratio':>8}")
    peaks = {}
    for shape in args.shapes.split(","):
        directory = series_directory(args.data, shape, args.megabytes)
        if args.reference:
            ours = board_of(qtboard, directory, os.path.join(scratch, "ours.board"))
            theirs = board_of(os.path.abspath(args.reference), directory, os.path.join(scratch, "theirs.board"))
            if ours != theirs:
                sys.exit(f"the boards of {shape} differ from the reference's")
        else:
            board_of(qtboard, directory, os.path.join(scratch, "ours.board"))
        mine, awk = compare(qtboard, ["awk", "END{print}", *FILE_NAMES], directory, args.repeats, scratch)
        peaks[shape] = peak_memory(qtboard, directory, scratch)
        label = f"{shape} ({6 * args.megabytes:g} MB)"
        print(f"{label:<28}{mine:>9.3f}s{awk:>9.3f}s{mine / awk:>7.2f}x", flush=True)

    small = series_directory(args.data, "typical", SMALL_MEGABYTES)
    board_of(qtboard, small, os.path.join(scratch, "ours.board"))
    mine, cat = compare(qtboard, ["cat", *FILE_NAMES], small, args.small_repeats, scratch)
    small_peak = peak_memory(qtboard, small, scratch)
    label = f"small ({6 * SMALL_MEGABYTES * 1000:g} kB)"
    print(f"{'six small files':<28}{'qtboard':>10}{'cat':>10}{'ratio':>8}")
    print(f"{label:<28}{mine * 1000:>8.2f}ms{cat * 1000:>8.2f}ms{mine / cat:>7.2f}x")

    print("peak resident memory of qtboard (/usr/bin/time):")
    print(f"  six small files: {small_peak} KiB")
    for shape, peak in peaks.items():
        print(f"  {shape}: {peak} KiB ({peak - small_peak:+d} KiB)")


if __name__ == "__main__":
    main()
