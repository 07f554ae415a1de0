"""Project.limit_equilibrium(): the values of the runner's JSON as a dict,
the net pressure diagram as a DataFrame, in the run summary's units; Das's
anchored example (Principles of Foundation Engineering, ch. 14, Ex. 14.7)
through the project model."""
import os
import pathlib
import shutil

import pytest

import korvex

pandas = pytest.importorskip("pandas")

ROOT = pathlib.Path(os.environ.get("KORVEX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
SAND = ROOT / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"
TIED = ROOT / "examples/tied-back-layered-trapezoidal/tied-back-layered.kv5d"
ROCK = ROOT / "examples/socketed-wall-weak-rock/socketed-wall.kv5d"

# Ex. 14.7: phi' 30 deg, gamma 16.0 and 19.5 kN/m^3, water 3.05 m down on
# both sides, dredge line 9.15 m, anchor 1.53 m below the top.
DAS_147 = """Das 14.7
2 0\t1\t0\t2\t2 0 1 0 1
100 0.16\t10\t1e-05\t9.15\t1
0\t100\t1\t100000
0
0
1.53\t1\t200000000\t5\t0\t1\t0
9.15\t1\t1\t3.05\t3.05\t1\t1\t0
0\t0\t0\t0\t0\t0
0
2
4 3.05 
16 0 30 0.0  20000 0 
16 0 30 0.0  20000 0 
4 40 
19.5 0 30 0.0  20000 0 
19.5 0 30 0.0  20000 0 
0
"""


def test_cantilever_values_and_diagram_in_summary_units():
    le = korvex.Project.open(str(SAND)).limit_equilibrium()
    assert le["method"] == "fixed-earth"
    assert (le["factor"], le["factor_on"], le["passive"]) == (1.5, "strength", "as-springs")
    assert le["embedment"] == 20.0
    assert 0 < le["required_embedment"] < le["embedment"]
    assert le["factor_of_safety"] > 1.5
    assert le["support_force"] is None
    assert le["units"]["length"] == "ft" and le["units"]["moment"] == "kip-ft/ft"
    table = le["diagram"]
    assert list(table.columns) == ["depth", "pressure", "shear", "moment"]
    assert table.attrs["units"] == {"depth": "ft", "pressure": "psf", "shear": "kip/ft",
                                    "moment": "kip-ft/ft", "per": "unit width"}
    # The diagram ends at the theoretical toe, in equilibrium: no shear and no
    # moment left there.
    assert table.depth.iloc[-1] == pytest.approx(10 + le["required_embedment"])
    assert abs(table.shear.iloc[-1]) < 1e-6 * table.shear.abs().max()
    assert abs(table.moment.iloc[-1]) < 1e-6 * le["max_moment"]
    assert table.moment.abs().max() == pytest.approx(le["max_moment"], rel=1e-3)
    assert len(le["problems"]) == 1 and le["governing"] == 1


def test_das_anchored_example_through_the_project(tmp_path):
    project = korvex.Project.from_text(DAS_147)
    le = project.limit_equilibrium(factor=1, on="passive", passive="rankine")
    assert le["method"] == "free-earth"
    # Das: D = 4.07 m, F = 116.2 kN/m, Mmax = 352.4 kN-m/m.
    assert le["required_embedment"] == pytest.approx(4.07, rel=0.02)
    assert le["support_force"] == pytest.approx(116.2, rel=0.02)
    assert le["max_moment"] == pytest.approx(352.4, rel=0.02)
    # One tieback per metre, horizontal.
    assert le["support_force_per_tieback"] == pytest.approx(le["support_force"], rel=1e-9)
    assert [c["kp"] for c in le["coefficients"]] == pytest.approx([3.0, 3.0], rel=1e-9)


def test_settings_beside_the_file_and_arguments_over_them(tmp_path):
    data = tmp_path / "wall.kv5d"
    shutil.copyfile(SAND, data)
    (tmp_path / "wall.kv5c").write_text("limit_equilibrium_factor = 2\n"
                                        "limit_equilibrium_on = passive\n")
    project = korvex.Project.open(str(data))
    assert (project.limit_equilibrium()["factor"], project.limit_equilibrium()["factor_on"]) == \
        (2.0, "passive")
    ec7 = project.limit_equilibrium(on="ec7-da1-2")
    assert ec7["factor"] == 1.25 and ec7["unplanned_excavation"] == pytest.approx(1.0)


def test_short_wall_and_walls_it_does_not_apply_to():
    tied = korvex.Project.open(str(TIED)).limit_equilibrium()
    assert tied["method"] == "free-earth" and tied["shorter"]
    assert tied["support_force"] > 0
    rock = korvex.Project.open(str(ROCK)).limit_equilibrium()
    assert rock["applies"] is False and rock["governing"] is None
    assert "rock" in rock["reason"]
    assert rock["diagram"].empty


@pytest.mark.parametrize("kwargs, message", [
    ({"factor": 0}, "The factor must be more than 0."),
    ({"on": "weight"}, 'The factor is on "strength", "passive" or "ec7-da1-2", not "weight".'),
    ({"passive": "coulomb"}, 'The passive coefficient is "as-springs" or "rankine"'),
])
def test_words_and_factors_it_cannot_use(kwargs, message):
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(".", r"\.")):
        korvex.Project.open(str(SAND)).limit_equilibrium(**kwargs)


def test_embedment_study_marks_the_theoretical_embedment():
    table = korvex.Project.open(str(SAND)).embedment_study(start=5.0, steps=3)
    theoretical = table.attrs["theoretical_embedment"]
    assert theoretical == pytest.approx(
        korvex.Project.open(str(SAND)).limit_equilibrium()["required_embedment"])
    assert list(table.shorter) == [e < theoretical for e in table.embedment]
    assert table.shorter.any() and not table.shorter.all()
    assert table.attrs["limit_equilibrium"].startswith("limit equilibrium (F = 1.5 on strength)")
