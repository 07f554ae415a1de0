"""Python holds to the program's rules: the checks the program makes before a
run, one set of units, texts that are not UTF-8, edits through the program's
document, and the conventions of a Python package (paths, pickling, the
command line, the calculation package)."""
import json
import os
import pathlib
import pickle
import shutil
import subprocess
import sys
import warnings

import numpy as np
import pytest

import korvex
from test_korvex import results_table

ROOT = pathlib.Path(os.environ.get("KORVEX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
CANTILEVER = ROOT / "examples/cantilever-sheet-pile/cantilever.kv5d"
SAND = ROOT / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"
SOLDIER = ROOT / "examples/tied-back-soldier-pile/soldier-pile.kv5d"
CLAY_SI = ROOT / "examples/soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d"
STAGED = ROOT / "examples/three-stage-excavation/excavation.kv5d"

REFUSAL = ("No row of the Wall Stiffness definition covers nodes 61 to 120 of the wall (nodes 0 "
           "to 120):\nthe analysis would take the flexural rigidity there as 0.\nPlease check on "
           "Wall Properties Windows and Wall Stiffness Table")


def finer_cantilever():
    """The cantilever example in 120 increments of half the length, its
    stiffness table still ending at node 60 (EI 0 from station 61 down)."""
    text = CANTILEVER.read_bytes()
    assert b"\n60 6\t" in text
    return text.replace(b"\n60 6\t", b"\n120 3\t", 1)


def latin1_cantilever():
    """The cantilever example with a title written on Windows: a Latin-1
    degree sign (byte 0xB0)."""
    return CANTILEVER.read_bytes().replace(b"Cantilever", b"Cantilever 20\xb0", 1)


def run_module(*args, cwd):
    return subprocess.run([sys.executable, "-m", "korvex", *map(str, args)], cwd=cwd,
                          capture_output=True)


# ---------------------------------------------------------------------------
# The checks before a run, as the program makes them.

def test_a_stiffness_table_short_of_the_wall_is_refused_before_the_run(tmp_path):
    path = tmp_path / "finer.kv5d"
    path.write_bytes(finer_cantilever())
    [check] = korvex.check(path)
    assert (check.kind, check.stage, check.message) == ("problem", 0, REFUSAL)
    with pytest.raises(korvex.InputError) as caught:
        korvex.analyse(path)
    assert str(caught.value) == REFUSAL and caught.value.line is None
    project = korvex.Project.open(path)
    assert project.check() == [check]
    with pytest.raises(korvex.InputError, match="covers nodes 61 to 120"):
        project.analyse()
    run = korvex.run(path)
    assert run.status is korvex.Status.INPUT_ERROR and run.problems == []
    assert run.error.message == REFUSAL and run.checks == [check]
    assert run.report == "" and not (tmp_path / "finer.kv5o").exists()
    # Covering the nodes again, it runs.
    project.set_rows("wall_stiffness", [[0, 120, 1, "5.336E9"]])
    assert project.check() == []
    [problem] = project.analyse()
    assert problem.ei.min() > 0


def test_a_doubtful_curve_is_run_and_warned_of():
    # The first p-y curve made to push the wall (p with the sign of y).
    text = CANTILEVER.read_bytes().replace(b"-3\t45\n", b"-3\t-45\n", 1)
    [check] = korvex.check(text)
    assert check.kind == "warning"
    assert check.message.startswith("p-y curve set 1 (node 25): the soil resistance p grows")
    with pytest.warns(korvex.CheckWarning, match="p-y curve set 1") as caught:
        [problem] = korvex.analyse(text)
    assert caught[0].filename == __file__
    # The engine writes the same doubt into its report.
    assert any("RESISTANCE GROWS" in w for w in problem.warnings)


# ---------------------------------------------------------------------------
# One set of units.

# The engine's units (as the report prints them) per unit of the results.
ENGINE_PER = {"ft": 12.0, "in": 1.0, "kip-ft": 12000.0, "kips": 1000.0, "kip-ft^2": 144000.0,
              "m": 1.0, "mm": 1e-3, "kN-m": 1.0, "kN": 1.0, "kN-m^2": 1.0, "rad": 1.0}


def test_results_in_the_run_summarys_units_name_them():
    # The same wall in English units and converted to SI by the program:
    # each result in its system's summary unit, and the engine's value (the
    # report's, three digits) converted to it.
    english = korvex.Project.open(SAND)
    si = english.copy()
    si.unit_system = 2
    a_run, b_run = english.run(), si.run()
    [a], [b] = a_run.problems, b_run.problems
    assert a.units == {"depth": "ft", "increment_length": "ft", "deflection": "in",
                       "slope": "rad", "moment": "kip-ft", "shear": "kips",
                       "reaction": "kips", "ei": "kip-ft^2", "earth_pressure": "kip/ft",
                       "tieback_force": "kips", "tieback_forces": "tension positive"}
    assert b.units == {"depth": "m", "increment_length": "m", "deflection": "mm",
                       "slope": "rad", "moment": "kN-m", "shear": "kN", "reaction": "kN",
                       "ei": "kN-m^2", "earth_pressure": "kN/m", "tieback_force": "kN",
                       "tieback_forces": "tension positive"}
    for problem, run in ((a, a_run), (b, b_run)):
        # Station, depth, deflection, slope, moment, shear, net reaction
        # per station and EI, in the engine's units (in, lbs or m, kN).
        table = np.array(results_table(run.report))
        for column, name in enumerate(("depth", "deflection", "slope", "moment", "shear",
                                       "reaction", "ei"), start=1):
            engine = getattr(problem, name) * ENGINE_PER[problem.units[name]]
            np.testing.assert_allclose(engine, table[:, column], rtol=6e-3,
                                       atol=6e-3 * np.abs(table[:, column]).max(), err_msg=name)
    # A foot is 12 inches, a kip 1000 lb: the depths in both.
    np.testing.assert_allclose(a.depth, a.increment_length * np.arange(a.increments + 1))
    assert a.increment_length == pytest.approx(0.5)  # 6 in
    assert korvex.study.extremes.units(1) == {"max_moment": "kip-ft", "max_deflection": "in",
                                              "max_shear": "kips"}
    assert korvex.study.extremes.units(2) == {"max_moment": "kN-m", "max_deflection": "mm",
                                              "max_shear": "kN"}
    [curve] = a.py_curves[:1]
    assert curve.units == {"y": "in", "p": "kip/ft"}


def test_tieback_forces_are_tension_positive_as_the_runner_gives_them(tmp_path):
    shutil.copy(SOLDIER, tmp_path / SOLDIER.name)
    out = run_module("--json", SOLDIER.name, cwd=tmp_path)
    assert out.returncode == 0, out.stderr
    [summary] = json.loads(out.stdout.decode("utf-8"))
    [expected] = summary["problems"][0]["tiebacks"]
    [problem] = korvex.analyse(SOLDIER)
    [tie] = problem.tiebacks
    assert tie.units == {"depth": "m", "force": "kN", "sign": "tension positive"}
    assert tie.per_tieback > 0
    for name in ("depth", "horizontal_per_station", "along_per_station", "per_tieback"):
        assert getattr(tie, name) == pytest.approx(expected[name], rel=1e-9), name


# ---------------------------------------------------------------------------
# A title that is not UTF-8: read as Windows-1252, saved as it was read.

def test_a_latin1_title_is_read_and_saved_back_byte_for_byte(tmp_path):
    path = tmp_path / "latin.kv5d"
    path.write_bytes(latin1_cantilever())
    project = korvex.Project.open(path)
    assert project.title.startswith("Cantilever 20\u00b0 sheet-pile wall")
    assert "20\u00b0" in repr(project)
    assert project.data_text().startswith("Cantilever 20\u00b0 sheet-pile")
    project.save(tmp_path / "again.kv5d")
    assert (tmp_path / "again.kv5d").read_bytes() == path.read_bytes()
    run = korvex.run(path)
    assert "Cantilever 20\u00b0 sheet-pile" in run.report
    [problem] = run.problems
    assert problem.title.startswith("Cantilever 20\u00b0")
    table = korvex.parameter_study(project, {"free_height": [12.0]})
    assert table["error"][0] is None
    # A title set from Python is UTF-8, and counted in characters.
    project.title = "Wand 20\u00b0"
    assert project._data_bytes().startswith("Wand 20\u00b0\n".encode("utf-8"))
    # The command line's JSON is UTF-8 whatever the file held.
    out = run_module("--json", path.name, cwd=tmp_path)
    [summary] = json.loads(out.stdout.decode("utf-8"))
    assert summary["problems"][0]["heading"].startswith("Cantilever 20\u00b0")


# ---------------------------------------------------------------------------
# Edits through the program's document: the same edit made on the document
# directly and through korvex.Project gives the same data file and the same
# history, from several starting states.

def held(project, feet):
    """A length the dialog shows in feet (English) or metres, as the project
    holds it (inches or metres)."""
    return feet * 12.0 if project.unit_system == 1 else feet


STARTS = [SAND, CANTILEVER, CLAY_SI, STAGED]

# (name, edit through korvex.Project, the same edits on the document)
EDITS = [
    ("free height", lambda p: setattr(p, "free_height", 11.0),
     lambda p: [("field", "FreeHeight", held(p, 11.0))]),
    ("free height typed", lambda p: setattr(p, "free_height", "10+1"),
     lambda p: [("field", "FreeHeight", held(p, 11.0))]),
    ("surcharge", lambda p: setattr(p, "surcharge_at_top", 288),
     lambda p: [("field", "SurchargeAtTop", 2.0 if p.unit_system == 1 else 288.0)]),
    ("increments beyond the limit", lambda p: setattr(p, "node_count", 301),
     lambda p: [("field", "NodeCount", 301.0)]),
    ("trapezoidal earth pressure", lambda p: setattr(p, "earth_pressure_option", 3),
     lambda p: [("earth_pressure", 3)]),
    ("user earth pressure", lambda p: setattr(p, "earth_pressure_option", 1),
     lambda p: [("earth_pressure", 1)]),
    ("no p-y generation", lambda p: setattr(p, "generate_py_curves", False),
     lambda p: [("option", "GeneratePYCurves", False)]),
    ("external curves off", lambda p: setattr(p, "apply_external_py_curves", False),
     lambda p: [("option", "ApplyExternalPYCurves", False)]),
    ("long term", lambda p: setattr(p, "long_term_analysis", True),
     lambda p: [("option", "LongTermAnalysis", True)]),
    ("title", lambda p: setattr(p, "title", "Wand 20\u00b0"), lambda p: [("title", "Wand 20\u00b0")]),
    ("title too long", lambda p: setattr(p, "title", "x" * 81), lambda p: [("title", "x" * 81)]),
    ("units", lambda p: setattr(p, "unit_system", 3 - p.unit_system),
     lambda p: [("units", 3 - p.unit_system)]),
    ("units there and back",
     lambda p: [setattr(p, "unit_system", s) for s in (3 - p.unit_system, p.unit_system)],
     lambda p: [("units", 3 - p.unit_system), ("units", p.unit_system)]),
    ("stages", lambda p: setattr(p, "stage_count", 2), lambda p: [("stages", 2)]),
    ("one stage", lambda p: setattr(p, "stage_count", 1), lambda p: [("stages", 1)]),
    ("edit undone", lambda p: (setattr(p, "free_height", 11.0), p.undo()),
     lambda p: [("field", "FreeHeight", held(p, 11.0)), ("undo",)]),
    ("stiffness rows", lambda p: p.set_rows("wall_stiffness", [(0, p.node_count, 1, 4e9)]),
     lambda p: [("rows", "wall_stiffness", [["0", str(p.node_count), "1", "4000000000.0"]])]),
    ("soil layers", lambda p: p.set_rows("soil_layers", p.rows("soil_layers")[:1]),
     lambda p: [("rows", "soil_layers", p.rows("soil_layers")[:1])]),
    ("last stage", lambda p: setattr(p.stages[-1], "free_height", 11.0),
     lambda p: ([("show", p.stage_count)] if p.stage_count > 1 else [])
     + [("field", "FreeHeight", held(p, 11.0))]),
]


@pytest.mark.parametrize("start", STARTS, ids=[s.stem for s in STARTS])
@pytest.mark.parametrize("name,through_python,on_the_document", EDITS, ids=[e[0] for e in EDITS])
def test_an_edit_through_python_is_the_documents(start, name, through_python, on_the_document):
    text = start.read_bytes()
    project = korvex.Project.from_text(text, start.name)
    edits = on_the_document(project)
    document_text, document_history, errors = korvex._korvex._document_edits(text, edits)
    try:
        through_python(project)
        refused = None
    except ValueError as e:
        refused = str(e)
    assert project.history == document_history
    assert project._data_bytes() == document_text
    given = [e for e in errors if e]
    if refused is None:
        assert given == []
    else:
        assert len(given) == 1 and refused.endswith(given[0]), (refused, given)


def test_the_earth_pressure_option_switches_the_users_pressure_off():
    project = korvex.Project.open(CANTILEVER)
    assert (project.earth_pressure_option, project.user_earth_pressure) == (1, True)
    before = project.data_text()
    project.earth_pressure_option = 3
    assert (project.earth_pressure_option, project.user_earth_pressure) == (3, False)
    assert project.data_text() != before
    assert project.history == ["Generate Trapezoidal-Distribution Pressure (Anchored Walls)"]
    with pytest.raises(AttributeError, match="read-only"):
        project.user_earth_pressure = True


# ---------------------------------------------------------------------------
# Python conventions.

def test_projects_runs_results_and_checks_pickle():
    project = korvex.Project.open(STAGED)
    project.current_stage = 2
    project.stages[2].free_height = 17.0
    again = pickle.loads(pickle.dumps(project))
    assert again._data_bytes() == project._data_bytes()
    assert again.current_stage == 2 and again.stages[2].free_height == 17.0
    run = korvex.run(SOLDIER)
    copy = pickle.loads(pickle.dumps(run))
    assert copy.status is run.status and copy.report == run.report
    for a, b in zip(copy.problems, run.problems):
        for name in ("depth", "deflection", "slope", "moment", "shear", "reaction", "ei",
                     "earth_pressure"):
            np.testing.assert_array_equal(getattr(a, name), getattr(b, name), err_msg=name)
        assert a.units == b.units and a.title == b.title and a.warnings == b.warnings
        assert [t.per_tieback for t in a.tiebacks] == [t.per_tieback for t in b.tiebacks]
        assert [c.units for c in a.py_curves] == [c.units for c in b.py_curves]
        np.testing.assert_array_equal(a.py_curves[0].p, b.py_curves[0].p)
    refused = pickle.loads(pickle.dumps(korvex.run(finer_cantilever())))
    assert refused.error.message == REFUSAL and refused.checks[0].kind == "problem"
    # The module's functions pickle by name (Dask sends them to workers).
    assert pickle.loads(pickle.dumps(korvex.analyse)) is korvex.analyse


def test_paths_are_path_like_and_text_is_text(tmp_path):
    project = korvex.Project.open(pathlib.Path(SAND))
    project.save(tmp_path / "wall.kv5d")
    assert korvex.Project.open(tmp_path / "wall.kv5d").data_text() == project.data_text()
    assert korvex.Project.from_text(SAND.read_text()).data_text() == project.data_text()
    assert korvex.Project.from_text(SAND.read_bytes()).data_text() == project.data_text()
    # A run of a path names the file and its folder in the report.
    report = korvex.run(tmp_path / "wall.kv5d").report
    assert f"Path to file locations      : {tmp_path}/\n" in report
    assert "Name of input data file     : wall.kv5d\n" in report
    with pytest.raises(TypeError):
        korvex.analyse(42)


def test_a_file_cut_short_says_so_in_a_sentence():
    with pytest.raises(korvex.InputError) as caught:
        korvex.Project.from_text("Wall\n1 0\t1\t0\t2\t2 0 1 0 0\n")
    assert "This file is either invalid or incomplete." in str(caught.value)


def test_classes_say_what_they_are():
    for cls in (korvex.Project, korvex.Problem, korvex.Run, korvex.Curve, korvex.Tieback,
                korvex.Check, korvex.Field, korvex.InputError, korvex.TableError,
                korvex.FileError, korvex.CheckWarning, korvex.Status):
        assert cls.__doc__ and len(cls.__doc__) > 40, cls


def test_python_m_korvex_runs_what_the_runner_runs(tmp_path):
    shutil.copy(SOLDIER, tmp_path / "wall.kv5d")
    (tmp_path / "finer.kv5d").write_bytes(finer_cantilever())
    out = run_module("wall.kv5d", cwd=tmp_path)
    assert out.returncode == 0, out.stderr
    text = out.stdout.decode("utf-8")
    assert "passes 34, closed" in text
    assert "tieback 1 at station 8 (depth 1.5 m): 246.6 kN per tieback" in text
    for ext in (".kv5o", ".kv5p", ".kv5r"):
        assert (tmp_path / ("wall" + ext)).exists()
    # The report is the one the run writes.
    assert (tmp_path / "wall.kv5o").read_text(encoding="latin-1").count("END OF ANALYSIS") == 1
    out = run_module("--json", "finer.kv5d", "wall.kv5d", cwd=tmp_path)
    assert out.returncode == 2
    refused, solved = json.loads(out.stdout.decode("utf-8"))
    assert refused["status"] == "input-error" and refused["message"] == REFUSAL
    assert refused["checks"] == [{"kind": "refusal", "stage": 0, "message": REFUSAL}]
    assert solved["status"] == "solved"
    assert not (tmp_path / "finer.kv5o").exists()


def test_write_package(tmp_path):
    try:
        import korvex._package  # noqa: F401
    except ImportError:
        pytest.skip("this build has no calculation package (built without Qt)")
    path = tmp_path / "latin.kv5d"
    path.write_bytes(latin1_cantilever())
    pages = korvex.write_package(path, tmp_path / "wall.pdf", paper="a4")
    assert pages >= 3
    assert (tmp_path / "wall.pdf").read_bytes().startswith(b"%PDF")
    if shutil.which("pdftotext"):
        text = subprocess.run(["pdftotext", str(tmp_path / "wall.pdf"), "-"],
                              capture_output=True).stdout.decode("utf-8")
        assert "Cantilever 20\u00b0" in text
    project = korvex.Project.open(SOLDIER)
    assert korvex.write_package(project, str(tmp_path / "soldier.pdf")) >= 3
    with pytest.raises(korvex.InputError, match="covers nodes 61 to 120"):
        korvex.write_package(korvex.Project.from_text(finer_cantilever()), tmp_path / "x.pdf")
    assert not (tmp_path / "x.pdf").exists()
    with pytest.raises(korvex.FileError) as caught:
        korvex.write_package(project, tmp_path / "no-folder" / "x.pdf")
    assert caught.value.filename == str(tmp_path / "no-folder" / "x.pdf")
    with pytest.raises(ValueError, match="paper"):
        korvex.write_package(project, tmp_path / "y.pdf", paper="a3")
