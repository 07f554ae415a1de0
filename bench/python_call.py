#!/usr/bin/env python3
"""The Python call against the C++ call: korvex.analyse on the generated-sand
example, timed per call (best of several rounds), for comparison with
korvex-bench's Analysis/results/sheet-pile-sand.

    PYTHONPATH=build/python python3 bench/python_call.py
"""
import pathlib
import timeit

import korvex

ROOT = pathlib.Path(__file__).resolve().parents[1]
TEXT = (ROOT / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d").read_text()

korvex.analyse(TEXT)
number = 500
best = min(timeit.repeat(lambda: korvex.analyse(TEXT), number=number, repeat=5)) / number
print(f"korvex.analyse(text) on sheet-pile-sand: {best * 1e6:.1f} us per call "
      f"({1 / best:.0f} per second)")
