#!/usr/bin/env python3
"""Runs one command with its output thrown away and prints what it cost.

usage: timed.py COMMAND
COMMAND is split as the shell would split it; "< FILE" in it gives the command FILE on standard
input, "> FILE" writes its standard output to FILE (emptied first) instead of throwing it away. Prints "WALL CPU PEAK": wall-clock seconds, processor seconds (user and system, every
thread) and the peak resident memory in KiB. The command runs under /usr/bin/time, a small
program, rather than under a shell or this script, since the peak that the system reports for a
process counts what its parent held before the program took its place.
"""
import os
import shlex
import subprocess
import sys
import tempfile
import time


def main():
    words = shlex.split(sys.argv[1])
    stdin = subprocess.DEVNULL
    if "<" in words:
        at = words.index("<")
        stdin = open(words[at + 1], "rb")
        del words[at : at + 2]
    stdout = subprocess.DEVNULL
    if ">" in words:
        at = words.index(">")
        stdout = open(words[at + 1], "wb")
        del words[at : at + 2]
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name] + words,
                                   stdin=stdin, stdout=stdout)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{sys.argv[1]}: exit status {os.waitstatus_to_exitcode(status)}")
        print(f"{wall:.4f} {usage.ru_utime + usage.ru_stime:.4f} {peak.read().split()[-1]}")


if __name__ == "__main__":
    main()
