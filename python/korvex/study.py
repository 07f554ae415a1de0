"""Parameter studies: one opened project, many variants.

    import korvex
    base = korvex.Project.open("wall.kv5d")
    table = korvex.parameter_study(base, {"free_height": [9.0, 10.0, 11.0],   # ft
                                          "node_count": [100, 200]}, grid=True)
    table.attrs["units"]      # {"free_height": "ft", "max_moment": "kip-ft", ...}

Each variant is a copy of the project (made in memory) with the named values
set as `project[name] = value` sets them (in the units the dialogs show,
checked as the dialog checks them), or by a function of yours for anything
else (`setters`), checked as the desktop program checks a project before a
run, then analysed, a batch of variants at a time with the interpreter lock
released. The variants run on local threads, or on a Dask cluster when a
`client` is given: the project travels as the text of its data file (a
Project pickles as that), sent to each worker once.
"""
import itertools
import os
from concurrent.futures import ThreadPoolExecutor

from ._korvex import InputError, Project, _analyse_texts, _result_units

__all__ = ["parameter_study", "extremes"]


def extremes(problems):
    """The default outcome of a variant: over every problem and station, the
    largest magnitude of moment, deflection and shear (in the run summary's
    units: kip-ft, in and kips in English units; kN-m, mm and kN in SI; see
    extremes.units), the largest number of passes, and whether every problem
    closed."""
    return {
        "max_moment": max(float(abs(p.moment).max()) for p in problems),
        "max_deflection": max(float(abs(p.deflection).max()) for p in problems),
        "max_shear": max(float(abs(p.shear).max()) for p in problems),
        "passes": max(p.passes for p in problems),
        "closed": all(p.closed for p in problems),
    }


def _extremes_units(unit_system):
    units = _result_units(unit_system)
    return {"max_moment": units["moment"], "max_deflection": units["deflection"],
            "max_shear": units["shear"]}


# An outcome may name the units of its columns: units(unit_system) -> dict.
setattr(extremes, "units", _extremes_units)


# Variants analysed per call into the engine: the interpreter lock is
# released once for each batch, so threads that run chunks side by side
# take turns at the lock a batch at a time instead of at every variant
# (handing it over at every variant, two threads took a third to a half longer).
_BATCH = 50


def _refusal(project):
    """The message of the first problem the checks before a run find."""
    for check in project.check():
        if check.kind == "problem":
            return check.message
    return None


def _run_chunk(base, names, rows, setters, outcome):
    """Analyses the variants `rows` (one value per name) of the Project
    `base`; one dict per variant."""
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
            refused = _refusal(project)
            if refused is not None:
                results.append({"error": refused})
                continue
            at.append(len(results))
            results.append(None)
            texts.append(project._data_bytes())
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
    outcome's columns (`extremes` by default, in the run summary's units) and
    `error` (None, or the message of a value refused, of the checks before a
    run, or of the engine). attrs["units"] names the unit of each column it
    knows: the fields' (as their dialogs show them) and the outcome's (when
    it has units(unit_system), as `extremes` has).

    values   {name: sequence}: the values of each named field, in the units
             the dialogs show (Project.fields()). Sampled sets (equal
             lengths, variant i takes the i-th of each), or with grid=True
             every combination.
    setters  {name: f(project, value)} for names that are not project values
             (a table's cells, a factor on several values, ...).
    outcome  f(problems) -> dict of the columns wanted from one analysis.
    client   a dask.distributed Client: the chunks run on its workers (which
             need the korvex package); otherwise on `threads` local threads
             (default: the number of cores).
    chunk    variants per task.
    """
    import pandas as pd  # type: ignore[import]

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
        project = Project.open(project)
    chunk = max(1, int(chunk))
    chunks = [rows[i:i + chunk] for i in range(0, len(rows), chunk)]

    if client is not None:
        # The project goes to every worker once, as the text of its data file.
        [base] = client.scatter([project], broadcast=True)
        futures = client.map(_run_chunk, [base] * len(chunks), [names] * len(chunks), chunks,
                             [setters] * len(chunks), [outcome] * len(chunks), pure=False)
        results = client.gather(futures)
    else:
        workers = threads or os.cpu_count() or 1
        with ThreadPoolExecutor(max_workers=workers) as pool:
            results = list(pool.map(
                lambda part: _run_chunk(project, names, part, setters, outcome), chunks))

    table = pd.DataFrame(rows, columns=names)
    outcomes = pd.DataFrame([r for part in results for r in part])
    table = pd.concat([table, outcomes], axis=1)
    system = project.unit_system
    units = {}
    for field in Project.fields():
        if field.name in names and field.unit(system):
            units[field.name] = field.unit(system)
    if hasattr(outcome, "units"):
        units.update(outcome.units(system))
    table.attrs["units"] = units
    return table
