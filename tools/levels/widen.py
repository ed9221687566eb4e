#!/usr/bin/env python3
"""Opens room in a level: moves everything from a column on N columns to the right.

    tools/levels/widen.py NAME COL N

edits tools/levels/outlines/NAME.lvl and tools/levels/plans/NAME.plan in place: the map
grows by N columns; ground, slopes, girders and crates from column COL on move right by N
(a stretch that runs across COL stretches over the new room, so the ground at the cut goes
on); objects, lifts and wifi at x >= 2*COL move by 2*N world units, and so do the plan's x
conditions (x>V, x<V, NAME.x<V ...) at or past the cut. Then build the new section in the
room and add its steps to the plan.
"""
import re
import sys

COLUMN_SPANS = {"ground": 2, "girder": 2, "crates": 2, "bricks": 2}
COLUMN_ONE = {"up26", "down26", "up45", "down45"}


def widen_outline(text, col, n):
    cut = 2.0 * col
    out = []
    for raw in text.splitlines():
        body, sep, comment = raw.partition("#")
        w = body.split()
        if not w:
            out.append(raw)
            continue
        k = w[0]

        def x(v):
            f = float(v)
            return fmt(f + 2 * n) if f >= cut else v

        if k == "width":
            w[1] = str(int(w[1]) + n)
        elif k in COLUMN_SPANS:
            f, t = int(w[1]), int(w[2])
            if f >= col:
                f += n
            if t > col:
                t += n
            w[1], w[2] = str(f), str(t)
        elif k in COLUMN_ONE:
            if int(w[1]) >= col:
                w[1] = str(int(w[1]) + n)
        elif k == "obj":
            w[3] = x(w[3])
        elif k == "lift":
            w[3], w[4] = x(w[3]), x(w[4])
        elif k == "wifi":
            w[1] = x(w[1])
        elif k == "wifis":
            w[1], w[2] = x(w[1]), x(w[2])
        line = " ".join(w)
        out.append(line + ((" " + sep + comment) if sep else ""))
    return "\n".join(out) + "\n"


def fmt(f):
    return str(int(f)) if f == int(f) else f"{f:g}"


COND = re.compile(r"^((?:[A-Za-z_][\w ]*\.)?x)(<=|>=|==|<|>)(-?[0-9.]+)$")


def widen_plan(text, col, n):
    cut = 2.0 * col
    out = []
    for raw in text.splitlines():
        body, sep, comment = raw.partition("#")
        words = body.split()
        for i, word in enumerate(words):
            m = COND.match(word)
            if m and float(m.group(3)) >= cut:
                words[i] = m.group(1) + m.group(2) + fmt(float(m.group(3)) + 2 * n)
        if words:
            lead = body[: len(body) - len(body.lstrip())]
            tail = body[len(body.rstrip()):]
            out.append(lead + " ".join(words) + (tail if sep else "") + sep + comment)
        else:
            out.append(raw)
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    name, col, n = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    for path, fn in ((f"tools/levels/outlines/{name}.lvl", widen_outline),
                     (f"tools/levels/plans/{name}.plan", widen_plan)):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(fn(text, col, n))
        print(path)


if __name__ == "__main__":
    main()
