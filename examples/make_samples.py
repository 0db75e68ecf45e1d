#!/usr/bin/env python3
"""Writes the sample quote series: two years of daily records for each board column.

Each line is one record: date (YYMMDD), open, high, low, close, volume and open
interest, separated by commas, with CR LF line ends as the files come from the feed.
The walk is seeded, so running this again gives the same files.
"""
import datetime
import random

# file, first close, daily spread, decimals. SP, the notes, bills and bonds are quoted
# in points (above 2, so the board scales them by 0.01); the Eurodollar and muni
# columns carry prices already below 2.
SERIES = [
    ("SP.ASC", 441.50, 0.006, 2),
    ("TS.ASC", 104.25, 0.003, 3),
    ("TB.ASC", 96.42, 0.0008, 2),
    ("TR.ASC", 112.50, 0.004, 3),
    ("ED.ASC", 0.9615, 0.0006, 4),
    ("MB.ASC", 0.9212, 0.0015, 4),
]

FIRST_DAY = datetime.date(1993, 1, 4)
LAST_DAY = datetime.date(1994, 12, 30)


def trading_days():
    day = FIRST_DAY
    while day <= LAST_DAY:
        if day.weekday() < 5:
            yield day
        day += datetime.timedelta(days=1)


def records(rng, close, spread, decimals):
    usual_volume = rng.randint(20000, 90000)
    interest = rng.randint(150000, 400000)
    for day in trading_days():
        open_ = close * (1 + rng.gauss(0, spread / 3))
        close = open_ * (1 + rng.gauss(0, spread))
        high = max(open_, close) * (1 + abs(rng.gauss(0, spread / 2)))
        low = min(open_, close) * (1 - abs(rng.gauss(0, spread / 2)))
        volume = int(usual_volume * rng.lognormvariate(0, 0.3))
        interest = max(1000, interest + rng.randint(-4000, 4000))
        prices = ",".join(f"{p:.{decimals}f}" for p in (open_, high, low, close))
        yield f"{day:%y%m%d},{prices},{volume},{interest}\r\n"


def main():
    rng = random.Random(19940615)
    for name, close, spread, decimals in SERIES:
        with open(name, "w", newline="") as out:
            out.writelines(records(rng, close, spread, decimals))


if __name__ == "__main__":
    main()
