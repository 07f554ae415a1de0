"""Limit equilibrium beside the springs: Project.limit_equilibrium().

    import korvex
    project = korvex.Project.open("wall.kv5d")
    le = project.limit_equilibrium(factor=1.5, on="strength")
    le["required_embedment"], le["embedment"], le["factor_of_safety"]
    le["diagram"]                    # DataFrame: depth, pressure, shear, moment
    le["diagram"].attrs["units"]     # {"depth": "ft", "pressure": "psf", ...}

A cantilever is checked by fixed-earth support, a wall with one support
(tieback, spring or restraint) by free-earth support; for a wall with more
supports limit equilibrium does not apply (le["reason"] says so). Results
are per unit width of wall in the run summary's units (ft, kip/ft,
kip-ft/ft, psf or m, kN/m, kN-m/m, kPa).
"""
from ._korvex import Project, _limit_equilibrium

__all__ = ["limit_equilibrium"]

_COLUMNS = ["depth", "pressure", "shear", "moment"]


def _frame(rows, units):
    import pandas  # type: ignore[import]
    table = pandas.DataFrame(rows, columns=_COLUMNS)
    table.attrs["units"] = {"depth": units["depth"], "pressure": units["pressure"],
                            "shear": units["force"], "moment": units["moment"],
                            "per": units["per"]}
    return table


def limit_equilibrium(self, factor=None, on=None, passive=None):
    """Limit equilibrium of the project, as a dict: the governing problem's
    values (method "fixed-earth" or "free-earth", factor, factor_on,
    required_embedment, embedment, factor_of_safety, max_moment,
    max_moment_depth, support_force (None for a cantilever),
    support_force_per_tieback, coefficients per layer with ka and kp as used,
    notes, and its net pressure diagram as a pandas DataFrame under
    "diagram"), "governing" (its problem number) and "problems", a list with
    the same for every problem or stage (with "applies" and "reason").

    factor: F (default: the project's design settings, else 1.5); on:
    "strength" (tan phi'/F, c'/F, su/F), "passive" (passive pressure / F) or
    "ec7-da1-2" (the Eurocode 7 set with its unplanned excavation); passive:
    "as-springs" (the coefficient the springs use) or "rankine".
    ValueError for a factor or a word it cannot use."""
    try:
        import pandas  # type: ignore[import]  # noqa: F401
    except ImportError as e:
        raise ImportError("limit_equilibrium() needs pandas (Debian: python3-pandas)") from e
    name = self._file_name().decode("utf-8", "surrogateescape")
    result = _limit_equilibrium(self._data_bytes(), name or None, factor, on, passive)
    for p in result["problems"]:
        p["diagram"] = _frame(p["diagram"], result["units"])
    out = dict(result)
    if result["governing"] is not None:
        governing = result["problems"][result["governing"] - 1]
        for key, value in governing.items():
            out.setdefault(key, value)
    else:
        out["applies"] = False
        out["reason"] = "; ".join(p["reason"] for p in result["problems"] if p["reason"])
        out["diagram"] = _frame([], result["units"])
    return out


setattr(Project, "limit_equilibrium", limit_equilibrium)
