#!/usr/bin/env python3
"""Writes the benchmark inputs, the same every time (fixed seed).

usage: generate.py DIR [ROWS]
  three.csv  ROWS rows of three numbers, for A+2*(B+3*C)
  wide.csv   ROWS rows of 26 numbers, for a formula over every letter
  long.csv   ROWS rows of three numbers of 17 to 20 digits
  medium.csv ROWS rows of three numbers of 5 to 10 significant digits, such as -764.007025
  full.csv   ROWS rows of a number with six decimals, an integer and a number with nine decimals,
             such as -764.007025,55081,0.475719607: nearly every result needs all 15 digits
"""
import random
import sys


def short_number(rng):
    # Never zero, so that awk, which stops at a division by zero, can run the wide formula.
    value = round(rng.uniform(-1000, 1000), rng.randint(0, 4))
    return str(value if value != 0 else 1.0)


def long_number(rng):
    digits = str(rng.randrange(10 ** 16, 10 ** rng.randint(17, 20)))
    point = rng.randint(1, len(digits) - 1)
    return digits[:point] + "." + digits[point:]


def medium_number(rng):
    count = rng.randint(5, 10)
    digits = str(rng.randrange(10 ** (count - 1), 10 ** count))
    point = rng.randint(0, min(count, 5))  # digits before the point; none gives "0.…"
    text = digits if point == count else (digits[:point] or "0") + "." + digits[point:]
    return ("-" if rng.random() < 0.5 else "") + text


def decimals(rng, integer_digits, places):
    integer = str(rng.randrange(10 ** integer_digits))
    fraction = str(rng.randrange(10 ** places)).zfill(places)
    return ("-" if rng.random() < 0.5 else "") + integer + "." + fraction


def full_row(rng):
    return ",".join([decimals(rng, rng.randint(1, 3), 6),
                     str(rng.randrange(-99999, 100000)),
                     decimals(rng, 1, 9)])


def write(path, rows, fields, make, rng):
    with open(path, "w") as out:
        for _ in range(rows):
            out.write(",".join(make(rng) for _ in range(fields)) + "\n")


def main():
    folder = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    rng = random.Random(20261215)
    write(f"{folder}/three.csv", rows, 3, short_number, rng)
    write(f"{folder}/wide.csv", rows, 26, short_number, rng)
    write(f"{folder}/long.csv", rows, 3, long_number, rng)
    write(f"{folder}/medium.csv", rows, 3, medium_number, rng)
    with open(f"{folder}/full.csv", "w") as out:
        for _ in range(rows):
            out.write(full_row(rng) + "\n")


if __name__ == "__main__":
    main()
