"""Parameter studies: one opened project, many variants.

    import korvex
    base = korvex.Project.open("wall.kv5d")
    table = korvex.parameter_study(base, {"free_height": [108.0, 120.0, 132.0],
                                          "node_count": [100, 200]}, grid=True)

Each variant is a copy of the project (made in memory) with the named values
set as `project[name] = value` sets them (checked as the dialog checks them),
or by a function of yours for anything else (`setters`), then analysed, a
batch of variants at a time with the interpreter lock released. The variants
run on local threads, or on a Dask cluster when a `client` is given: the
project travels as the text of its data file, sent to each worker once and
opened there once.
"""
import itertools
import os
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

from ._korvex import InputError, Project, _analyse_texts

__all__ = ["parameter_study", "extremes"]


def extremes(problems):
    """The default outcome of a variant: over every problem and station, the
    largest magnitude of moment, deflection and shear (engine units: lb-in,
    in, lb in English units; N-m, m, N in SI), the largest number of passes,
    and whether every problem closed."""
    return {
        "max_moment": max(float(abs(p.moment).max()) for p in problems),
        "max_deflection": max(float(abs(p.deflection).max()) for p in problems),
        "max_shear": max(float(abs(p.shear).max()) for p in problems),
        "passes": max(p.passes for p in problems),
        "closed": all(p.closed for p in problems),
    }


def _open_text(text):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "base.kv5d")
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return Project.open(path)


# The projects a worker opened from the texts it was sent, so that its later
# chunks copy the one opened project instead of opening the text again.
# Copies are made under the interpreter lock, so threads may share them.
_opened = {}
_opened_lock = threading.Lock()


def _opened_project(text):
    with _opened_lock:
        project = _opened.get(text)
        if project is None:
            if len(_opened) >= 4:
                _opened.clear()
            project = _opened[text] = _open_text(text)
        return project


# Variants analysed per call into the engine: the interpreter lock is
# released once for each batch, so threads that run chunks side by side
# take turns at the lock a batch at a time instead of at every variant
# (handing it over at every variant, two threads took a third to a half longer).
_BATCH = 50


def _run_chunk(base, names, rows, setters, outcome):
    """Analyses the variants `rows` (one value per name) of `base`, a Project
    or the text of its data file; one dict per variant."""
    if not isinstance(base, Project):
        base = _opened_project(base)
    out = []
    for first in range(0, len(rows), _BATCH):
        results, texts, at = [], [], []
        for row in rows[first:first + _BATCH]:
            project = base.copy()
            try:
                for name, value in zip(names, row):
                    setter = setters.get(name)
                    if setter is None:
                        project[name] = value
                    else:
                        setter(project, value)
            except (InputError, ValueError) as e:
                results.append({"error": str(e)})
                continue
            at.append(len(results))
            results.append(None)
            texts.append(project.data_text())
        for i, analysed in zip(at, _analyse_texts(texts)):
            try:
                if isinstance(analysed, InputError):
                    raise analysed
                result = dict(outcome(analysed))
                result["error"] = None
            except (InputError, ValueError) as e:
                result = {"error": str(e)}
            results[i] = result
        out.extend(results)
    return out


def parameter_study(project, values, *, grid=False, setters=None, outcome=extremes,
                    client=None, threads=None, chunk=250):
    """Analyses variants of `project` (a Project, or the path of a data file)
    and returns a pandas DataFrame: one row per variant, the values set, the
    outcome's columns (`extremes` by default) and `error` (None, or the
    message of a value or an input the engine refused).

    values   {name: sequence}: the values of each named field. Sampled sets
             (equal lengths, variant i takes the i-th of each), or with
             grid=True every combination.
    setters  {name: f(project, value)} for names that are not project values
             (a table's cells, a factor on several values, ...).
    outcome  f(problems) -> dict of the columns wanted from one analysis.
    client   a dask.distributed Client: the chunks run on its workers (which
             need the korvex package); otherwise on `threads` local threads
             (default: the number of cores).
    chunk    variants per task.
    """
    import pandas as pd

    setters = dict(setters or {})
    names = list(values)
    columns = [list(values[n]) for n in names]
    if grid:
        rows = list(itertools.product(*columns))
    else:
        lengths = {len(c) for c in columns}
        if len(lengths) > 1:
            raise ValueError("sampled values need one length for every name "
                             "(or grid=True for every combination): " +
                             ", ".join(f"{n} {len(c)}" for n, c in zip(names, columns)))
        rows = list(zip(*columns))
    if not isinstance(project, Project):
        project = Project.open(os.fspath(project))
    chunk = max(1, int(chunk))
    chunks = [rows[i:i + chunk] for i in range(0, len(rows), chunk)]

    if client is not None:
        # The data file's text goes to every worker once; each opens it once.
        [text] = client.scatter([project.data_text()], broadcast=True)
        futures = client.map(_run_chunk, [text] * len(chunks), [names] * len(chunks), chunks,
                             [setters] * len(chunks), [outcome] * len(chunks), pure=False)
        results = client.gather(futures)
    else:
        workers = threads or os.cpu_count() or 1
        with ThreadPoolExecutor(max_workers=workers) as pool:
            results = list(pool.map(
                lambda part: _run_chunk(project, names, part, setters, outcome), chunks))

    table = pd.DataFrame(rows, columns=names)
    outcomes = pd.DataFrame([r for part in results for r in part])
    return pd.concat([table, outcomes], axis=1)
