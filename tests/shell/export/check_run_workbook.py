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
    curves, result-line count and node profile of each problem."""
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
            take()  # depth or station
            n = take(int)
            b["curves"].append([(take(), take()) for _ in range(n)])
        b["cases"] = take(int)
        rows = take(int)
        take(int)  # unit system of the block
        b["nodes"] = [[take() for _ in range(5)] for _ in range(rows)]
        blocks.append(b)
    return blocks


def expected_graphs(blocks):
    first, last = blocks[0], blocks[-1]
    out = {}
    out["p-y Curves"] = [list(c) for c in last["curves"]]
    for caption, col, scale in (("Deflection vs Depth", 1, 1), ("Moment vs Depth", 2, 1000),
                                ("Shear vs Depth", 3, 1000), ("Net Reaction vs Depth", 4, 1)):
        lines = []
        for b in blocks:
            english = b["flag"] == 1
            # The graphs end at the tip: the block's last row, the fictitious
            # station below it, is not drawn.
            lines.append([(n[col] / (scale if english else 1), n[0] / (12 if english else 1))
                          for n in b["nodes"][:-1]])
        out[caption] = lines
    out["Earth Pressure Distribution"] = [
        [(p[1], p[0] / (12 if b["flag"] == 1 else 1)) for p in b["pressure"]] for b in blocks]
    d = 12 if first["flag"] == 1 else 1
    out["Earth Pressure Combined"] = [[(p[i], p[0] / d) for p in first["pressure"]] for i in (1, 2, 3)]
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
