"""The calculation package from Python: korvex.write_package.

    import korvex
    korvex.write_package("wall.kv5d", "wall.pdf")               # the locale's paper
    korvex.write_package(project, "variant.pdf", paper="letter")
"""
import os
import warnings

from ._korvex import CheckWarning, FileError, InputError, Project

__all__ = ["write_package"]


def _refusal(message):
    error = InputError(message)
    error.message, error.record, error.line = message, None, None
    return error


def write_package(project_or_path, pdf, paper=None):
    """Analyses a project (a korvex.Project, or the path of a data file) and
    writes its calculation package to `pdf` as korvex-run --package does: the
    title block on every page, the input in the dialogs' units, the side
    view, each problem's results, warnings and graphs, and the results at
    every station. `paper` is "a4", "letter" or None (the locale's paper).
    Returns the number of pages.

    The project is checked first as the desktop program checks it before a
    run: a problem raises korvex.InputError, a warning is issued as
    korvex.CheckWarning. A run that stops at an input error of the engine
    still gets its package (it shows the error). A PDF that cannot be
    written raises korvex.FileError. Needs the package's renderer (built
    with Qt 6, as the desktop program is)."""
    if not isinstance(project_or_path, Project):
        project_or_path = Project.open(project_or_path)
    project = project_or_path
    if paper is not None and str(paper).lower() not in ("a4", "letter"):
        raise ValueError(f"paper is 'a4', 'letter' or None, not {paper!r}")
    for check in project.check():
        if check.kind == "problem":
            raise _refusal(check.message)
        warnings.warn(check.message, CheckWarning, stacklevel=2)
    try:
        from . import _package
    except ImportError as e:
        raise ImportError("write_package() needs the calculation package's renderer, which "
                          "this build of korvex has not (it is built with Qt 6, as the "
                          "desktop program is)") from e
    from ._korvex import _definitions
    target = os.fspath(pdf)
    written, why, pages, used = _package.write(project._data_bytes(), project._file_name(),
                                               _definitions(), os.fsencode(target), paper)
    if not written:
        error = FileError(why)
        error.filename = target
        raise error
    _last_paper[0] = used
    return pages


# The paper the last package was laid out on ("a4" or "letter"), for the
# command line's line about it.
_last_paper = [None]
