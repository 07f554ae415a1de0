"""Project.embedment_study(): the study as a DataFrame, its own embedment
the ordinary analysis, in the run summary's units."""
import os
import pathlib

import numpy as np
import pytest

import korvex

pandas = pytest.importorskip("pandas")

ROOT = pathlib.Path(os.environ.get("KORVEX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
CANTILEVER = ROOT / "examples/cantilever-sheet-pile/cantilever.kv5d"
STAGED = ROOT / "examples/three-stage-excavation/excavation.kv5d"


def test_own_embedment_row_is_the_ordinary_analysis_in_summary_units():
    project = korvex.Project.open(str(CANTILEVER))
    table = project.embedment_study(start=6.0, steps=2)
    # 12 ft free, 18 ft embedded: 6, 21 and 36 ft, and the wall's own 18 ft.
    assert list(table.embedment) == [6.0, 18.0, 21.0, 36.0]
    assert list(table.node_count) == [36, 60, 66, 96]
    own = table[table.current].iloc[0]
    [problem] = korvex.analyse(str(CANTILEVER))
    # The study and the analysis in the same units: the run summary's.
    assert problem.units["deflection"] == table.attrs["units"]["deflection"] == "in"
    assert problem.units["moment"] == table.attrs["units"]["moment"] == "kip-ft"
    assert own.head_deflection == problem.deflection[0]
    assert own.tip_deflection == problem.deflection[-1]
    largest = problem.moment[np.argmax(np.abs(problem.moment))]
    assert own.max_moment == pytest.approx(largest, rel=1e-15)
    assert own.closed and own.conditions == [] and own.problems_closed == [True]
    assert table.attrs["units"] == {"embedment": "ft", "deflection": "in",
                                    "moment": "kip-ft", "shear": "kips"}
    assert table.attrs["current_embedment"] == 18.0
    assert "engineer's decision" in table.attrs["note"]
    # The shortest wall does not close, and says what it dropped.
    assert not table.closed[0]
    assert "The p-y curve at node 38 lies below the tip: dropped." in table.notes[0]


def test_staged_project_reports_every_stage():
    table = korvex.Project.open(str(STAGED)).embedment_study(steps=2)
    assert all(len(c) == 3 for c in table.problems_closed)
    assert table.settled.sum() <= 1


@pytest.mark.parametrize("kwargs, message", [
    ({"start": 40.0}, "The shortest embedment must be more than 0 and less than twice"),
    ({"steps": 0}, "The study needs at least one step."),
    ({"tolerance": 0.0}, "The tolerance must be more than 0."),
])
def test_ranges_it_refuses(kwargs, message):
    project = korvex.Project.open(str(CANTILEVER))
    with pytest.raises(ValueError, match=message):
        project.embedment_study(**kwargs)
