"""Korvex for Python: the retaining-wall engine's analyses in memory, and the
project model of the desktop program.

    import korvex
    problems = korvex.analyse("wall.kv5d")            # path or the file's text
    project = korvex.Project.open("wall.kv5d")
    variant = project.copy()                          # cheap, in memory
    variant.free_height = 11.0                        # ft, as the dialog shows it
    [p] = variant.analyse()
    p.moment, p.units["moment"]                       # kip-ft (or kN-m): the run summary's units
    run = korvex.run("wall.kv5d")
    run.status is korvex.Status.COMPLETED
    run.raise_for_status()                            # korvex.InputError, if any

One set of units, the program's: inputs (fields, table cells) in the units
the program's dialogs and tables show; results, studies and parameter_study
in the run summary's units (English: ft, in for deflection, kips, kip-ft,
kip/ft, kip-ft^2; SI: m, mm, kN, kN-m, kN/m, kN-m^2), each result naming its
units (`units`, DataFrame.attrs["units"]). Signs as the report gives them;
tieback forces tension, positive.

The table definitions the project model needs are package data
(project_tables.ktd beside this file); KORVEX_TABLE_DEFINITIONS names another
file. They are read at the first project of the process.
"""
from . import _korvex
from ._korvex import (
    Check,
    CheckWarning,
    Curve,
    Field,
    FileError,
    InputError,
    Problem,
    Project,
    Run,
    Status,
    TableError,
    Tieback,
    __version__,
)
from .study import parameter_study


# The module's functions are Python functions over the extension's, so that
# they pickle (by name): client.submit(korvex.analyse, path) runs on Dask.
def analyse(path_or_text):
    """Analyses a data file (a path, str or os.PathLike, or the file's text as
    str of several lines or bytes) and returns its problems (korvex.Problem),
    in the run summary's units.

    The file is checked first as the desktop program checks it before a run:
    a problem found raises korvex.InputError with the program's message, a
    warning is issued as korvex.CheckWarning. Input the engine cannot use
    raises korvex.InputError with the engine's message, record and line; a
    path that names no file FileNotFoundError. Signs as the report gives
    them; tieback forces tension, positive."""
    return _korvex.analyse(path_or_text)


def run(path_or_text):
    """Analyses a data file and returns the korvex.Run: problems, status,
    error, checks, and the report, plot-data and monitor texts the desktop
    program's files hold (naming the data file and its folder when a path is
    given). A file the checks refuse is not analysed: its run has status
    INPUT_ERROR and the refusal as its error."""
    return _korvex.run(path_or_text)


def check(path_or_text):
    """The checks the desktop program makes before a run, made on a data
    file without running it: a list of korvex.Check, kind 'problem' (the run
    would be refused) or 'warning' (the program would ask whether to run
    anyway)."""
    return _korvex.check(path_or_text)

from .package import write_package
from . import embedment  # noqa: F401  (Project.embedment_study)
from . import limit_equilibrium  # noqa: F401  (Project.limit_equilibrium)

__all__ = [
    "Check",
    "CheckWarning",
    "Curve",
    "Field",
    "FileError",
    "InputError",
    "Problem",
    "Project",
    "Run",
    "Status",
    "TableError",
    "Tieback",
    "__version__",
    "analyse",
    "check",
    "parameter_study",
    "run",
    "write_package",
]
