"""The batch run as a Python user would write it: one formula over every row of standard input.

usage: python3 python_loop.py EXPRESSION < rows.csv   (EXPRESSION uses $1, $2, ... as awk does)
"""
import re
import sys

formula = eval("lambda v: " + re.sub(r"\$(\d+)", lambda m: f"v[{int(m.group(1)) - 1}]", sys.argv[1]))
write = sys.stdout.write
for line in sys.stdin:
    try:
        write("%.15g\n" % formula([float(x) for x in line.split(",")]))
    except ZeroDivisionError:
        write("error\n")
