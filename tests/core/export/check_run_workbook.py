"""Compares the workbook of `korvex-run --xlsx` with the plot-data file of the
same run, read here token by token without the program's code.

Usage: check_run_workbook.py WORKBOOK.xlsx PLOTFILE.kv5p
Prints every difference and exits with 1 when there is one.
"""
import math
import sys

import openpyxl

ORDER = ["p-y Curves", "Deflection vs Depth", "Shear vs Depth", "Moment vs Depth",
         "Net Reaction vs Depth", "Earth Pressure Distribution", "Earth Pressure Combined"]

errors = []


def expect(cond, what):
    if not cond:
        errors.append(what)


def read_blocks(path):
    """The result blocks of the plot file: earth pressure, units flag, p-y
    curves (each with its header: a station, written without a decimal
    point, or a depth), result-line count and node profile of each problem."""
    with open(path) as f:
        tokens = f.read().split()
    pos = 0

    def take(kind=float):
        nonlocal pos
        value = tokens[pos]
        pos += 1
        return kind(float(value)) if kind is int else float(value)

    blocks = []
    while pos < len(tokens):
        b = {}
        e = take(int)
        b["pressure"] = [[take() for _ in range(4)] for _ in range(e)]
        b["flag"] = take(int)
        curves = take(int)
        b["curves"] = []
        for _ in range(curves):
            word = tokens[pos]
            key = take()
            station = not any(c in word for c in ".eE")
            n = take(int)
            b["curves"].append((key, station, [(take(), take()) for _ in range(n)]))
        b["cases"] = take(int)
        rows = take(int)
        take(int)  # unit system of the block
        b["nodes"] = [[take() for _ in range(5)] for _ in range(rows)]
        blocks.append(b)
    return blocks


# The run summary's units, from the engine's (in, lb, lb-in; m, kN, kN-m):
# depth, deflection, moment, force, force per length of wall.
SCALES = {1: (1 / 12, 1, 1 / 12000, 1 / 1000, 12 / 1000), 2: (1, 1000, 1, 1, 1)}


def scales(flag):
    return SCALES.get(flag, (1, 1, 1, 1, 1))


def drawn_curves(b):
    """The curves at or above the tip: their station (the header's, or the
    depth's nearest) is not beyond the last real node."""
    nodes = b["nodes"]
    h = nodes[1][0] - nodes[0][0] if len(nodes) > 1 else 0
    tip = len(nodes) - 2
    depth, deflection, _, _, line_load = scales(b["flag"])
    out = []
    for key, station, points in b["curves"]:
        number = key if station else (round(key / h) if h > 0 else 0)
        if number > tip:
            continue
        out.append([(y * deflection, p * line_load) for y, p in points])
    return out


def expected_graphs(blocks):
    first, last = blocks[0], blocks[-1]
    out = {}
    out["p-y Curves"] = drawn_curves(last)
    for caption, col, kind in (("Deflection vs Depth", 1, 1), ("Moment vs Depth", 2, 2),
                               ("Shear vs Depth", 3, 3), ("Net Reaction vs Depth", 4, 3)):
        lines = []
        for b in blocks:
            s = scales(b["flag"])
            # The graphs end at the tip: the block's last row, the fictitious
            # station below it, is not drawn.
            lines.append([(n[col] * s[kind], n[0] * s[0]) for n in b["nodes"][:-1]])
        out[caption] = lines
    out["Earth Pressure Distribution"] = [
        [(p[1] * scales(b["flag"])[4], p[0] * scales(b["flag"])[0]) for p in b["pressure"]]
        for b in blocks]
    s = scales(first["flag"])
    out["Earth Pressure Combined"] = [[(p[i] * s[4], p[0] * s[0]) for p in first["pressure"]]
                                      for i in (1, 2, 3)]
    return out


def available(caption, lines):
    if caption == "Earth Pressure Combined":
        return True
    return len(lines) > 0 and len(lines[0]) > 1


def close(a, b):
    return a == b or math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-12)


def main(book_path, plot_path):
    blocks = read_blocks(plot_path)
    expected = expected_graphs(blocks)
    want_captions = [c for c in ORDER if available(c, expected[c])]

    wb = openpyxl.load_workbook(book_path)
    legend = wb["Legend"]
    captions = []
    row = 3
    while legend.cell(row=row, column=3).value is not None:
        captions.append(legend.cell(row=row, column=3).value)
        row += 1
    expect(captions == want_captions, "graphs %s, want %s" % (captions, want_captions))
    names = ["Legend"] + [s for n in range(1, len(captions) + 1) for s in ("Page_%d" % n, "Plot_%d" % n)]
    expect(wb.sheetnames == names, "sheets %s, want %s" % (wb.sheetnames, names))

    for n, caption in enumerate(captions, start=1):
        if caption not in expected:
            continue
        ws = wb["Page_%d" % n]
        expect(ws["A1"].value == caption, "Page_%d A1 %r" % (n, ws["A1"].value))
        lines = expected[caption]
        expect(ws.cell(row=4, column=2 * len(lines) + 1).value is None,
               "%s: more lines than the plot file has" % caption)
        for k, points in enumerate(lines):
            j = 2 * k + 1
            expect(ws.cell(row=4, column=j).value is not None, "%s line %d has no name" % (caption, k + 1))
            for i, (x, y) in enumerate(points):
                gx = ws.cell(row=6 + i, column=j).value
                gy = ws.cell(row=6 + i, column=j + 1).value
                if not (isinstance(gx, (int, float)) and isinstance(gy, (int, float))
                        and close(gx, x) and close(gy, y)):
                    errors.append("%s line %d point %d: (%r, %r), plot file (%r, %r)"
                                  % (caption, k + 1, i + 1, gx, gy, x, y))
                    break
            if caption != "p-y Curves" and len(lines) == 1:
                extra = ws.cell(row=6 + len(points), column=j).value
                expect(extra is None, "%s line %d: a point past the tip (%r)" % (caption, k + 1, extra))

    for e in errors[:40]:
        print(e)
    print("%d blocks, %d graphs checked" % (len(blocks), len(captions)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
