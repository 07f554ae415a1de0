"""Reads an exported workbook back without the program's code and compares
it with the graphs it was written from.

Usage: check_workbook.py WORKBOOK.xlsx EXPECTED.json
EXPECTED.json: {"graphs": [{"caption", "x_caption", "y_caption",
"depth_graph", "lines": [{"name", "x": [...], "y": [...]}]}]}
Prints every difference and exits with 1 when there is one.
"""
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

NS = {
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "pr": "http://schemas.openxmlformats.org/package/2006/relationships",
}
HEADINGS = ["     N    ",
            "                             Plot Name                             ",
            "  Sheet Name  ", "  Chart Name  ", "          Status          "]

errors = []


def expect(cond, what):
    if not cond:
        errors.append(what)


def letters(n):
    return chr(64 + n) if n <= 26 else chr(64 + (n - 1) // 26) + chr(65 + (n - 1) % 26)


def rounded(x):
    return float("%.15g" % x)


def rels(z, part):
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, "_rels", name + ".rels")
    out = {}
    for rel in ET.fromstring(z.read(path)).findall("pr:Relationship", NS):
        out[rel.get("Id")] = posixpath.normpath(posixpath.join(folder, rel.get("Target")))
    return out


def chart_of_sheet(z, sheet_name):
    """The chart XML shown on the named chart sheet, found through the
    package relationships."""
    book = ET.fromstring(z.read("xl/workbook.xml"))
    book_rels = rels(z, "xl/workbook.xml")
    for s in book.find("m:sheets", NS):
        if s.get("name") == sheet_name:
            sheet_part = book_rels[s.get("{%s}id" % NS["r"])]
            break
    else:
        return None, None
    if "chartsheets/" not in sheet_part:
        return sheet_part, None
    drawing = list(rels(z, sheet_part).values())[0]
    chart = list(rels(z, drawing).values())[0]
    return sheet_part, ET.fromstring(z.read(chart))


def rich_text(el):
    return "".join(t.text or "" for t in el.iter("{%s}t" % NS["a"]))


def check_chart(z, n, graph):
    plot = "Plot_%d" % n
    page = "Page_%d" % n
    part, chart = chart_of_sheet(z, plot)
    expect(part is not None and "chartsheets/" in part, "%s is not a chart sheet (%s)" % (plot, part))
    if chart is None:
        return
    scatter = chart.find(".//c:scatterChart", NS)
    expect(scatter is not None, "%s: no XY scatter chart" % plot)
    if scatter is None:
        return
    expect(scatter.find("c:scatterStyle", NS).get("val") == "lineMarker",
           "%s: scatter style is not lines with markers" % plot)
    series = scatter.findall("c:ser", NS)
    lines = graph["lines"]
    expect(len(series) == len(lines), "%s: %d series for %d lines" % (plot, len(series), len(lines)))
    for k, (ser, line) in enumerate(zip(series, lines)):
        col = 2 * k + 1
        # A line without points is plotted over its empty first data row.
        last = 5 + max(1, min(len(line["x"]), len(line["y"])))
        name = ser.find("c:tx/c:v", NS)
        expect(name is not None and name.text == line["name"],
               "%s series %d: name %r, want %r" % (plot, k + 1, None if name is None else name.text, line["name"]))
        xf = ser.find("c:xVal/c:numRef/c:f", NS)
        yf = ser.find("c:yVal/c:numRef/c:f", NS)
        want_x = "%s!$%s$6:$%s$%d" % (page, letters(col), letters(col), last)
        want_y = "%s!$%s$6:$%s$%d" % (page, letters(col + 1), letters(col + 1), last)
        expect(xf is not None and xf.text == want_x, "%s series %d: X %s, want %s" % (plot, k + 1, None if xf is None else xf.text, want_x))
        expect(yf is not None and yf.text == want_y, "%s series %d: Y %s, want %s" % (plot, k + 1, None if yf is None else yf.text, want_y))
    atd = chart.find("c:chart/c:autoTitleDeleted", NS)
    expect(chart.find("c:chart/c:title", NS) is None and atd is not None and atd.get("val") == "1",
           "%s: the chart has a title" % plot)
    # A scatter chart's first value axis holds X, the second Y. With Y
    # reversed the X axis runs along the top.
    found = chart.findall(".//c:plotArea/c:valAx", NS)
    expect(len(found) == 2, "%s: %d value axes" % (plot, len(found)))
    axes = dict(zip(("x", "y"), found))
    if "x" in axes:
        x_pos = axes["x"].find("c:axPos", NS).get("val")
        want_pos = "t" if graph["depth_graph"] else "b"
        expect(x_pos == want_pos, "%s: X axis at %s, want %s" % (plot, x_pos, want_pos))
    for pos, want in (("x", graph["x_caption"]), ("y", graph["y_caption"])):
        ax = axes.get(pos)
        if ax is None:
            continue
        title = ax.find("c:title", NS)
        expect(title is not None and rich_text(title) == want,
               "%s axis %s: title %r, want %r" % (plot, pos, None if title is None else rich_text(title), want))
        expect(ax.find("c:majorGridlines", NS) is not None, "%s axis %s: no major gridlines" % (plot, pos))
        orientation = ax.find("c:scaling/c:orientation", NS).get("val")
        want_orientation = "maxMin" if pos == "y" and graph["depth_graph"] else "minMax"
        expect(orientation == want_orientation,
               "%s axis %s: orientation %s, want %s" % (plot, pos, orientation, want_orientation))
    legend = chart.find("c:chart/c:legend", NS)
    expect(legend is not None, "%s: no legend" % plot)
    if legend is not None:
        fill = legend.find("c:spPr/a:solidFill/a:srgbClr", NS)
        line = legend.find("c:spPr/a:ln/a:solidFill/a:srgbClr", NS)
        expect(fill is not None and fill.get("val") == "FFFFFF", "%s: legend not filled white" % plot)
        expect(line is not None and line.get("val") == "000000", "%s: legend without a black border" % plot)


def main(path, expected_path):
    with open(expected_path) as f:
        graphs = json.load(f)["graphs"]
    wb = openpyxl.load_workbook(path)
    want_names = ["Legend"]
    for n in range(1, len(graphs) + 1):
        want_names += ["Page_%d" % n, "Plot_%d" % n]
    expect(wb.sheetnames == want_names, "sheets %s, want %s" % (wb.sheetnames, want_names))

    legend = wb["Legend"]
    for i, text in enumerate(HEADINGS):
        cell = legend.cell(row=2, column=2 + i)
        expect(cell.value == text, "Legend %s: %r, want %r" % (cell.coordinate, cell.value, text))
        expect(cell.font.b, "Legend %s is not bold" % cell.coordinate)
        expect(cell.alignment.vertical == "center", "Legend %s is not centred vertically" % cell.coordinate)
    for n, g in enumerate(graphs, start=1):
        row = n + 2
        cells = [legend.cell(row=row, column=c).value for c in range(2, 7)]
        want = [n, g["caption"], "Page_%d" % n, "Plot_%d" % n, "Complete"]
        expect(cells == want, "Legend row %d: %r, want %r" % (row, cells, want))
        link = legend.cell(row=row, column=4).hyperlink
        expect(link is not None and link.location == "Page_%d!A1" % n,
               "Legend D%d: link %r" % (row, None if link is None else link.location))
    expect(legend.cell(row=len(graphs) + 3, column=2).value is None, "Legend: a number past the last graph")

    for n, g in enumerate(graphs, start=1):
        ws = wb["Page_%d" % n]
        head = [ws["A1"].value, ws["A2"].value, ws["B2"].value, ws["A3"].value, ws["B3"].value]
        want = [g["caption"], "X", g["x_caption"], "Y", g["y_caption"]]
        expect(head == want, "Page_%d heading %r, want %r" % (n, head, want))
        expect(ws["G1"].value == "Go to Legend Page", "Page_%d G1 %r" % (n, ws["G1"].value))
        expect(ws["G1"].hyperlink is not None and ws["G1"].hyperlink.location == "Legend!A1",
               "Page_%d G1 does not link to Legend!A1" % n)
        for k, line in enumerate(g["lines"]):
            j = 2 * k + 1
            got = [ws.cell(row=4, column=j).value, ws.cell(row=5, column=j).value, ws.cell(row=5, column=j + 1).value]
            want = [line["name"], g["x_caption"] or "X", g["y_caption"] or "Y"]
            expect(got == want, "Page_%d line %d heading %r, want %r" % (n, k + 1, got, want))
            count = min(len(line["x"]), len(line["y"]))
            for i in range(count):
                for c, values in ((j, line["x"]), (j + 1, line["y"])):
                    cell = ws.cell(row=6 + i, column=c)
                    expect(cell.value == rounded(values[i]),
                           "Page_%d %s: %r, want %r" % (n, cell.coordinate, cell.value, rounded(values[i])))
            expect(ws.cell(row=6 + count, column=j).value is None,
                   "Page_%d line %d: a value past its last point" % (n, k + 1))
        expect(ws.cell(row=4, column=2 * len(g["lines"]) + 1).value is None, "Page_%d: a line too many" % n)

    with zipfile.ZipFile(path) as z:
        for n, g in enumerate(graphs, start=1):
            check_chart(z, n, g)

    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
