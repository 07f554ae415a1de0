"""The embedment study: Project.embedment_study().

    import korvex
    project = korvex.Project.open("wall.kv5d")
    table = project.embedment_study(start=6.0, steps=8)
    table[table.settled].embedment          # where the head deflection settles
    table.attrs["units"]                    # {"embedment": "ft", "deflection": "in", ...}

The wall's tip is moved from `start` (ft or m below the excavation level;
default a quarter of the free height) to twice the current embedment in
`steps` steps, the increment length kept, and each variant analysed (in
parallel, on the cores). Choosing the design embedment is the engineer's
decision (table.attrs["note"]).
"""
from ._korvex import Project, _embedment_study

__all__ = ["embedment_study"]

_COLUMNS = ["embedment", "node_count", "head_deflection", "tip_deflection", "max_moment",
            "max_moment_depth", "max_shear", "max_shear_depth", "closed", "conditions",
            "problems_closed", "current", "settled", "notes", "shorter"]


def embedment_study(self, start=None, steps=10, tolerance=0.01):
    """The project analysed over a range of embedments, as a pandas DataFrame:
    one row per embedment (shortest first) with the head and tip deflection,
    the largest moment and shear with their depths (signed, in the run
    summary's units: ft, in, kip-ft, kips or m, mm, kN-m, kN), whether the
    last problem closed, its conditions, every problem's closure, the marks
    `current` and `settled`, what moving the tip dropped (`notes`), and
    `shorter`: the row is shorter than the theoretical embedment by limit
    equilibrium (attrs["theoretical_embedment"], at the factors of the
    project's design settings; attrs["limit_equilibrium"] says it in words).
    `tolerance` is relative (0.01 is 1 %). ValueError for a range or a
    project the study cannot use."""
    try:
        import pandas  # type: ignore[import]
    except ImportError as e:
        raise ImportError("embedment_study() needs pandas (Debian: python3-pandas)") from e
    name = self._file_name().decode("utf-8", "surrogateescape")
    study = _embedment_study(self._data_bytes(), start, steps, tolerance, name or None)
    table = pandas.DataFrame(study["rows"], columns=_COLUMNS)
    for key in ("units", "current_embedment", "settled_embedment", "tolerance", "note",
                "theoretical_embedment", "limit_equilibrium"):
        table.attrs[key] = study[key]
    return table


setattr(Project, "embedment_study", embedment_study)
