"""The shape of the Python API: project values as properties made from one
table of fields, read-only result arrays that keep their result alive, and
the run's status as an enum."""
import gc
import os
import pathlib
import re

import numpy as np
import pytest

import korvex

ROOT = pathlib.Path(os.environ.get("KORVEX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
SAND = ROOT / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"
STUBS = pathlib.Path(korvex.__file__).parent / "_korvex.pyi"


def test_every_field_is_a_property_listed_by_dir_and_the_stubs():
    fields = korvex.Project.fields()
    names = [f.name for f in fields]
    project = korvex.Project.open(str(SAND))
    assert names == project.names()
    assert {"title", "unit_system", "stage_count", "node_count", "free_height",
            "long_term_analysis"} <= set(names)
    stub = STUBS.read_text()
    stub_project = stub[stub.index("class Project("):]
    for f in fields:
        assert isinstance(getattr(korvex.Project, f.name), property), f.name
        assert f.name in dir(project)
        assert getattr(project, f.name) == project[f.name]
        assert type(project[f.name]).__name__ == f.type
        assert re.search(rf"^    (def )?{f.name}\b", stub_project, re.M), f.name
        assert f.caption in getattr(korvex.Project, f.name).__doc__


# Each field in the unit its dialog shows (the label the dialog gives it),
# for numbers and typed texts alike; the limits are in that unit.
@pytest.mark.parametrize("name,unit,limits", [
    # The physical limits, the wider of English and SI (those of F, L).
    ("free_height", ("ft", "m", "L2"), (0.0, 1000.0)),  # as the dialog labels it
    ("increment_length", ("in", "m", "L"), (0.0, 120.0)),
    ("active_width", ("in", "m", "L"), (0.0, 1200.0)),
    ("surcharge_at_top", ("lbs/ft^2", "kN/m^2", "F/L2^2"), (0.0, 20000.0)),
    ("node_count", ("", "", ""), (1.0, 300.0)),
    ("backfill_slope", ("deg.", "deg.", "deg."), (-45.0, 45.0)),
    ("apply_tiebacks", ("", "", ""), None),
])
def test_fields_give_units_and_the_limits_the_setter_checks(name, unit, limits):
    [field] = [f for f in korvex.Project.fields() if f.name == name]
    assert (field.unit(1), field.unit(2), field.unit(3)) == unit
    assert field.limits == limits
    if limits and limits[1] < 1e300:
        # Just above the upper limit is refused, in the field's unit.
        project = korvex.Project.open(str(SAND))
        with pytest.raises(ValueError, match=name):
            setattr(project, name, limits[1] + 1)
        with pytest.raises(ValueError, match=name):
            setattr(project, name, repr(limits[1] + 1))
        setattr(project, name, limits[1])
        assert getattr(project, name) == limits[1]


# One unit whatever the Python type: a number and the text typed into the
# dialog field give the same value, the dialog's (feet for the free height
# in English units, pounds per square foot for the surcharge).
@pytest.mark.parametrize("name,value,held", [
    ("free_height", 11, "132\t"),          # ft; the file holds inches
    ("surcharge_at_top", 288, "\n2\t"),   # psf; the file holds psi
    ("active_width", 48, "\t48\t"),        # in, as the dialog shows it
])
def test_a_number_and_its_text_are_the_same_value(name, value, held):
    for given in (value, float(value), str(value), f"{value}*1", np.float64(value)):
        project = korvex.Project.open(str(SAND))
        setattr(project, name, given)
        assert getattr(project, name) == float(value), given
        assert held in project.data_text(), given


def test_the_title_is_a_property():
    project = korvex.Project()
    project.title = "Cut 2"
    assert project["title"] == "Cut 2" and project.data_text().startswith("Cut 2\n")


# The project's field registry: its keys, named in Python style, with the
# dialogs' captions and the Options menu's items.
@pytest.mark.parametrize("name,key,caption", [
    ("free_height", "FreeHeight", "Free Height of Wall"),
    ("py_width", "PYWidth", "Width for Generating p-y Soil Resistance, Wp"),
    ("node_count", "NodeCount", "Increments (nodes)"),
    ("apply_mei_curves", "ApplyMEICurves", "Apply Nonlinear Moment vs EI Curves"),
    ("apply_tiebacks", "ApplyTiebacks", "Apply Tieback (Ground  Anchor)"),
    ("long_term_analysis", "LongTermAnalysis", "Conduct Short-Term and Long-Term Analyses"),
    ("title", None, None),
    ("stage_count", None, None),
    ("earth_pressure_option", None, None),
])
def test_fields_come_from_the_project_field_registry(name, key, caption):
    [field] = [f for f in korvex.Project.fields() if f.name == name]
    assert field.key == key
    if caption is not None:
        assert field.caption == caption
        assert getattr(korvex.Project, name).__doc__.startswith(caption)


def test_every_registry_key_reaches_its_value_in_the_data_file():
    keyed = [f for f in korvex.Project.fields() if f.key is not None]
    assert len({f.key for f in keyed}) == len(keyed)
    for f in keyed:
        # Python style of the key, and each one its own value.
        assert f.name == re.sub(r"(?<=[a-z])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_",
                                f.key).lower(), f.key
        project = korvex.Project.open(str(SAND))
        before = project.data_text()
        if f.read_only:
            with pytest.raises(AttributeError, match="read-only"):
                project[f.name] = project[f.name]
            continue
        if f.type == "bool":
            value = not project[f.name]
        elif f.type == "int":
            value = project[f.name] + 1
        else:
            value = project[f.name] / 2 + 0.25
        project[f.name] = value
        assert project[f.name] == pytest.approx(value), f.name
        assert project.can_undo and project.undo_text == f.caption, f.name
        project.undo()
        assert project.data_text() == before, f.name


def test_result_arrays_are_read_only_views_that_keep_their_result_alive():
    [p] = korvex.analyse(SAND)
    arrays = {n: getattr(p, n) for n in
              ("depth", "deflection", "slope", "moment", "shear", "reaction", "ei",
               "earth_pressure")}
    arrays["y"] = p.py_curves[0].y
    arrays["p"] = p.py_curves[0].p
    kept = {n: a.copy() for n, a in arrays.items()}
    for name, a in arrays.items():
        assert not a.flags.writeable, name
        assert not a.flags.owndata, name
        with pytest.raises(ValueError):
            a[0] = 1.0
    # Views of the result itself, not copies: two reads share the memory.
    assert np.shares_memory(p.moment, p.moment)
    assert p.moment.base is p
    assert p.earth_pressure.shape == (len(kept["earth_pressure"]), 4)
    assert p.earth_pressure.base is p
    # The arrays outlive every name of their result.
    del p
    for _ in range(3):
        korvex.analyse(SAND)
        gc.collect()
    for name, a in arrays.items():
        np.testing.assert_array_equal(a, kept[name], err_msg=name)


def test_arrays_of_a_run_and_to_dataframe():
    pandas = pytest.importorskip("pandas")
    run = korvex.run(SAND)
    moment = run.problems[0].moment
    assert not moment.flags.writeable
    expected = moment.copy()
    frame = run.problems[0].to_dataframe()
    del run
    gc.collect()
    np.testing.assert_array_equal(moment, expected)
    # The frame's columns are its own.
    frame.loc[0, "moment"] = 1.0
    assert isinstance(frame, pandas.DataFrame) and moment[0] == expected[0]


def test_status_is_an_enum_that_still_compares_as_its_old_text():
    assert [s.name for s in korvex.Status] == ["COMPLETED", "INPUT_ERROR", "SOIL_STOP", "FAILED"]
    assert korvex.Status.COMPLETED == "completed"
    assert korvex.Status("input-error") is korvex.Status.INPUT_ERROR
    assert korvex.run("Not a data file at all.\n").status is korvex.Status.INPUT_ERROR


def test_a_wall_that_does_not_close_is_data_not_an_error():
    # The cantilever of the example, loaded far beyond what the sand holds:
    # the run completes and says so in its results.
    project = korvex.Project.open(str(SAND))
    project.free_height = 25.0    # ft
    project.max_deflection = 1.0  # in
    run = korvex.run(project.data_text())
    assert run.raise_for_status() is run
    assert run.status is korvex.Status.COMPLETED
    [p] = run.problems
    assert p.deflection_exceeded or not p.closed


# Switching an option off drops the rows of its table, as the Options menu
# does; Undo gives them back and the data file is as before.
@pytest.mark.parametrize("example,option,table", [
    ("tied-back-soldier-pile/soldier-pile.kv5d", "apply_tiebacks", "tiebacks"),
    ("tied-back-layered-trapezoidal/tied-back-layered.kv5d", "apply_additional_surcharge",
     "surcharges"),
    ("cantilever-sheet-pile/cantilever.kv5d", "apply_external_py_curves", "external_py_curves"),
])
def test_an_option_switched_off_drops_its_table_until_undone(example, option, table):
    project = korvex.Project.open(str(ROOT / "examples" / example))
    rows, text = project.rows(table), project.data_text()
    assert rows and project[option]
    project[option] = False
    assert project.rows(table) == []
    project[option] = True                     # switched on again: the rows stay gone
    assert project.rows(table) == []
    project.undo()
    project.undo()
    assert project.rows(table) == rows and project.data_text() == text
    project.redo()
    assert project.rows(table) == [] and not project[option]
