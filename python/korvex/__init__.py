"""Korvex for Python: the retaining-wall engine's analyses in memory, and the
project model of the desktop program.

    import korvex
    problems = korvex.analyse("wall.kv5d")            # path or the file's text
    project = korvex.Project.open("wall.kv5d")
    variant = project.copy()                          # cheap, in memory
    variant.free_height = 132.0                       # a property per project value
    [p] = variant.analyse()
    p.moment                                          # read-only view of the result
    run = korvex.run("wall.kv5d")
    run.status is korvex.Status.COMPLETED
    run.raise_for_status()                            # korvex.InputError, if any

The table definitions the project model needs are package data
(project_tables.ktd beside this file); KORVEX_TABLE_DEFINITIONS names another
file. They are read at the first project of the process.
"""
from ._korvex import (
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
    analyse,
    run,
)
from .study import parameter_study
from . import embedment  # noqa: F401  (Project.embedment_study)

__all__ = [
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
    "parameter_study",
    "run",
]
