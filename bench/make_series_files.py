#!/usr/bin/env python3
"""Writes the six quote series files of one shape into a directory, the same
bytes on every run.

  make_series_files.py DIRECTORY [--shape SHAPE] [--megabytes N]

Shapes: typical ("940615,98.50,98.75,98.25,98.60,1234,5678" CR LF), and the less
common but valid ones: spaces, exponents, ampersand, signs, long-digits,
trailing-comma (eight fields a line, so the records run across the lines).
"""

import argparse
import os
import random
import re


def series_file_names():
    """The six file names from the list the tests, benchmarks and fuzz targets share."""
    header = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "testing", "series_files.h")
    with open(header) as source:
        text = source.read()
    start = text.index("kSeriesFileNames")
    names = re.findall(r'"([^"]+)"', text[start:text.index(";", start)])
    if len(names) != 6:
        raise SystemExit(f"{header}: expected six file names, found {names}")
    return names


FILE_NAMES = series_file_names()
BARS_PER_DAY = 392  # minute bars of one session, in sevens
DISTINCT_BARS = 1 << 16  # the walk repeats after this many bars, each time on later dates


def minute_bars(rnd, price):
    """A random walk: open, high, low, close, volume and open interest of each bar."""
    interest = rnd.randint(20000, 90000)
    bars = []
    for _ in range(DISTINCT_BARS):
        opening = price
        price = max(0.05, opening * (1 + (rnd.random() - 0.5) * 0.004))
        high = max(opening, price) * (1 + rnd.random() * 0.001)
        low = min(opening, price) * (1 - rnd.random() * 0.001)
        interest = max(100, interest + rnd.randint(-60, 60))
        bars.append((opening, high, low, price, rnd.randint(1, 9999), interest))
    return bars


def dates():
    """YYMMDD of successive trading days."""
    day = 0
    while True:
        year, rest = divmod(day, 336)
        month, mday = divmod(rest, 28)
        yield (86 + year) % 100 * 10000 + (month + 1) * 100 + mday + 1
        day += 1


# Each shape: the date's text, and the text of the other six fields with the line end.
def typical_rest(bar, rnd):
    o, h, l, c, v, i = bar
    return f",{o:.2f},{h:.2f},{l:.2f},{c:.2f},{v},{i}\r\n"


def spaced_rest(bar, rnd):
    fields = typical_rest(bar, rnd)[1:-2].split(",")
    return "".join("," + " " * rnd.randint(0, 2) + f + " " * rnd.randint(0, 2) for f in fields) + "\r\n"


def exponent_rest(bar, rnd):
    o, h, l, c, v, i = bar
    return f",{o:.4E},{h:.4e},{l / 10:.5f}D1,{c * 100:.2f}E-2,{v}E0,{i / 1e3:.3f}e+3\r\n"


def ampersand_rest(bar, rnd):
    o, h, l, c, v, i = bar
    return f",{o:.2f},{h:.2f},{l:.2f},{c:.2f},&O{v:o},&{i:o}\r\n"


def signed_rest(bar, rnd):
    o, h, l, c, v, i = bar
    return f",+{o:.2f},{h:.2f},+{l:.2f},{c:.2f},-{v},+{i}\r\n"


def long_digit_rest(bar, rnd):
    o, h, l, c, v, i = bar
    tail = "".join(rnd.choice("0123456789") for _ in range(rnd.randint(8, 40)))
    return f",{o:.12f},{h:.20f}{tail},{l:.2f},{c:.16f},000000000000{v},{i}.{tail}\r\n"


def trailing_comma_rest(bar, rnd):
    return typical_rest(bar, rnd)[:-2] + ",\r\n"


SHAPES = {
    "typical": (lambda d: f"{d}", typical_rest),
    "spaces": (lambda d: f" {d} ", spaced_rest),
    "exponents": (lambda d: f"{d / 1e5:.5f}{'EeDd'[d % 4]}5", exponent_rest),
    "ampersand": (lambda d: f"&H{d:X}", ampersand_rest),
    "signs": (lambda d: f"+{d}", signed_rest),
    "long-digits": (lambda d: f"{d}.000000000", long_digit_rest),
    "trailing-comma": (lambda d: f"{d}", trailing_comma_rest),
}


def write_file(path, shape, size, seed):
    rnd = random.Random(seed)
    date_text, rest_text = SHAPES[shape]
    rests = [rest_text(bar, rnd) for bar in minute_bars(rnd, price=20 + seed * 37 % 400)]
    written = 0
    lines = 0
    with open(path, "wb") as out:
        # Days of lines in sevens: the eight fields of a trailing-comma line add up
        # to whole records.
        for date in dates():
            if written >= size:
                break
            day = date_text(date)
            data = "".join(day + rests[(lines + k) % DISTINCT_BARS] for k in range(BARS_PER_DAY)).encode("ascii")
            out.write(data)
            written += len(data)
            lines += BARS_PER_DAY


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("directory")
    parser.add_argument("--shape", default="typical", choices=SHAPES)
    parser.add_argument("--megabytes", type=float, default=50)
    args = parser.parse_args()
    os.makedirs(args.directory, exist_ok=True)
    for seed, name in enumerate(FILE_NAMES, start=1):
        write_file(os.path.join(args.directory, name), args.shape, int(args.megabytes * 1e6), seed)


if __name__ == "__main__":
    main()
