"""The Python module korvex: analyses as data, input errors, the project
model, and analyses running in parallel on a thread pool."""
import concurrent.futures
import math
import os
import pathlib
import subprocess

import numpy as np
import pytest

import korvex

ROOT = pathlib.Path(os.environ.get("KORVEX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
EXAMPLES = sorted(ROOT.glob("examples/*/*.kv5d"))
# The engine's unit (as the report prints it) per unit of the results, by
# the unit's name: results come in the run summary's units.
ENGINE_PER = {"ft": 12.0, "in": 1.0, "kip-ft": 12000.0, "kips": 1000.0, "m": 1.0, "mm": 1e-3,
              "kN-m": 1.0, "kN": 1.0}
SOLDIER = ROOT / "examples/tied-back-soldier-pile/soldier-pile.kv5d"
SAND = ROOT / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"


def test_examples_as_data_agree_with_the_report():
    assert len(EXAMPLES) >= 7
    for path in EXAMPLES:
        run = korvex.run(path)
        assert run.status is korvex.Status.COMPLETED, path
        assert run.raise_for_status() is run and run.error is None
        problems = korvex.analyse(str(path))
        assert len(problems) == len(run.problems)
        for p, q in zip(problems, run.problems):
            assert p.deflection.shape == (p.increments + 1,)
            np.testing.assert_array_equal(p.moment, q.moment)
            # The depth column is h times the station number.
            np.testing.assert_allclose(p.depth, p.increment_length * np.arange(p.increments + 1))
        # The report's results table of problem 1, as printed (E12.3) in the
        # engine's units; the results in the run summary's.
        rows = results_table(run.report)
        p = run.problems[0]
        deflection = ENGINE_PER[p.units["deflection"]]
        moment = ENGINE_PER[p.units["moment"]]
        assert len(rows) == p.increments + 1
        for j, row in enumerate(rows):
            assert row[2] == pytest.approx(p.deflection[j] * deflection, rel=5e-3, abs=1e-12)
            assert row[4] == pytest.approx(p.moment[j] * moment, rel=5e-3, abs=1e-9)


def results_table(report):
    lines = report.splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("   ------    ----        ----"))
    rows = []
    for line in lines[start + 1:]:
        if not line.strip():
            break
        rows.append([float(v) for v in line.split()])
    return rows


def test_text_and_path_give_the_same_problems_and_flags():
    text = SOLDIER.read_text()
    a = korvex.analyse(text)[0]
    b = korvex.analyse(SOLDIER)[0]
    np.testing.assert_array_equal(a.shear, b.shear)
    assert a.passes == 34 and a.closed and not a.deflection_exceeded and not a.off_curve
    assert a.unit_system == 2
    [tie] = a.tiebacks
    assert tie.station == 8
    # The largest moment of this wall: -237 kN-m at 4.6 m.
    k = int(np.argmax(np.abs(a.moment)))
    assert a.moment[k] == pytest.approx(-237.0, abs=0.05)
    assert a.depth[k] == pytest.approx(4.6)
    assert a.ei.min() > 0


def test_a_cantilever_against_beam_theory():
    # English units: lb and in in the data file; in, kip-ft and kips out.
    n, L, EI, Q = 40, 120.0, 1e9, 1000.0
    h = L / n
    text = (f"Cantilever\n1 1\t1\t0\t0\t0 0 1 0 0\n{n} {h!r}\t1000\t1e-09\t0\t12\n3\t{n}\t0\t0\n"
            f"0\t{n}\t1\t{EI!r}\n1\n1\t0\t0\t{Q!r}\t0\t0\n0\n0\n")
    [p] = korvex.analyse(text)
    assert (p.units["deflection"], p.units["moment"], p.units["shear"]) == ("in", "kip-ft", "kips")
    assert abs(p.deflection[0]) == pytest.approx(Q * L**3 / (3 * EI), rel=0.01)
    # Q (lb) times the lever arm (in), in kip-ft.
    np.testing.assert_allclose(np.abs(p.moment[1:n]), Q * h * np.arange(1, n) / 12000.0,
                               rtol=0.01, atol=0.01 * Q * L / 12000.0)
    np.testing.assert_allclose(np.abs(p.shear[1:n]), Q / 1000.0, rtol=0.01)
    np.testing.assert_allclose(p.depth, h * np.arange(n + 1) / 12.0)


@pytest.mark.parametrize("text,message,record,line", [
    ("Not a data file at all.\n",
     "ERROR -- DATA FILE ENDS IN RECORD 2 (CONTROL) AFTER LINE 1", "RECORD 2 (CONTROL)", 1),
    ("Wall\n1 0 1 0 0 0 0 1 0 0\n10 x 1000 1 0 12\n",
     'ERROR -- UNREADABLE VALUE IN RECORD 3 (WALL INCREMENTS) ON LINE 3: "x" IS NOT A NUMBER',
     "RECORD 3 (WALL INCREMENTS)", 3),
])
def test_input_errors_raise_with_the_engines_message(text, message, record, line):
    with pytest.raises(korvex.InputError) as caught:
        korvex.analyse(text)
    assert str(caught.value) == message
    assert caught.value.record == record
    assert caught.value.line == line
    assert isinstance(caught.value, ValueError)
    run = korvex.run(text)
    assert run.status is korvex.Status.INPUT_ERROR
    # The error as data, the same object analyse() raises.
    assert isinstance(run.error, korvex.InputError)
    assert (run.error.message, run.error.record, run.error.line) == (message, record, line)
    assert "END OF ANALYSIS" in run.report
    with pytest.raises(korvex.InputError) as raised:
        run.raise_for_status()
    assert str(raised.value) == message and raised.value.line == line


# A path (one line of text, or os.PathLike) that names no file is
# FileNotFoundError, as Python's own functions raise it; never text.
@pytest.mark.parametrize("function", [korvex.analyse, korvex.run, korvex.check,
                                      korvex.Project.open])
def test_a_missing_file_is_file_not_found(tmp_path, monkeypatch, function):
    monkeypatch.chdir(tmp_path)
    for missing in ("missing.kv5d", tmp_path / "missing.kv5d", str(tmp_path / "missing.kv5d")):
        with pytest.raises(FileNotFoundError) as caught:
            function(missing)
        assert caught.value.filename == os.fspath(missing)
    with pytest.raises(IsADirectoryError):
        function(tmp_path)


def test_to_dataframe():
    pandas = pytest.importorskip("pandas")
    [p] = korvex.analyse(SAND)
    frame = p.to_dataframe()
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == ["depth", "deflection", "slope", "moment", "shear",
                                   "reaction", "ei"]
    assert len(frame) == p.increments + 1
    np.testing.assert_array_equal(frame["moment"].to_numpy(), p.moment)
    # Every column names its unit (English units: the run summary's).
    assert frame.attrs["units"] == {"depth": "ft", "deflection": "in", "slope": "rad",
                                    "moment": "kip-ft", "shear": "kips", "reaction": "kips",
                                    "ei": "kip-ft^2"}
    assert frame.attrs["tieback_forces"] == "tension positive"


def test_generated_pressure_and_curves():
    [p] = korvex.analyse(SAND)
    assert p.earth_pressure_code >= 2
    assert p.earth_pressure.shape[1] == 4
    assert p.py_curves and all(c.generated and len(c.y) == 33 for c in p.py_curves)
    assert all(np.all(np.diff(c.y) >= 0) for c in p.py_curves)


def test_warnings_as_the_report_words_them():
    [p] = korvex.analyse(ROOT / "tests/golden/py-warning-zero-modulus/zero-modulus.kv5d")
    assert p.warnings == ["**** WARNING **** LAYER  1: THE SUBGRADE MODULUS k IS 0 "
                          "ITS P-Y CURVES GIVE NO SOIL RESISTANCE TO THE WALL"]
    assert korvex.analyse(SAND)[0].warnings == []


def test_thread_pool_runs_give_the_single_threaded_results():
    texts = [path.read_text() for path in EXAMPLES] * 4
    single = [korvex.analyse(t) for t in texts]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        parallel = list(pool.map(korvex.analyse, texts))
    for a, b in zip(single, parallel):
        assert len(a) == len(b)
        for p, q in zip(a, b):
            np.testing.assert_array_equal(p.deflection, q.deflection)
            np.testing.assert_array_equal(p.moment, q.moment)


def test_project_values_tables_save_and_analyse(tmp_path):
    project = korvex.Project.open(str(SAND))
    assert project.unit_system == 1
    assert project.node_count == 60
    assert project.increment_length == pytest.approx(6.0)   # in, as the dialog shows it
    # In feet, as the dialog shows it (the file holds 120 in).
    assert project.free_height == pytest.approx(10.0)
    assert "free_height" in project.names()
    assert "soil_layers" in project.table_names
    layers = project.rows("soil_layers")
    assert len(layers) == 2
    assert isinstance(layers[0][2], list) and layers[0][2]  # parameter rows of the layer

    base = project.analyse()[0]
    direct = korvex.analyse(SAND)[0]
    np.testing.assert_allclose(base.moment, direct.moment, rtol=1e-6, atol=1e-6)

    # A deeper cut: a larger moment.
    project.free_height = 11.0
    assert "\n132\t" in project.data_text()  # the file holds inches
    deeper = project.analyse()[0]
    assert np.abs(deeper.moment).max() > np.abs(base.moment).max()

    saved = tmp_path / "deeper.kv5d"
    project.save(saved)
    again = korvex.Project.open(saved)
    assert again.free_height == pytest.approx(11.0)
    np.testing.assert_allclose(korvex.analyse(saved)[0].moment, deeper.moment, rtol=1e-6)


@pytest.mark.parametrize("name,value,message", [
    ("node_count", 301, "Entry must be less than or equal to 300"),
    ("node_count", 0, "Entry must be greater than or equal to 1"),
    ("node_count", 12.5, "Entry must be an integer."),
    ("backfill_slope", 50, "Entry must be less than or equal to 45"),
    ("py_width", 121, "Entry must be less than or equal to 120"),
    # Values no wall has.
    ("increment_length", "1e4000", "Entry must be less than or equal to 120"),
    ("increment_length", -1, "Entry must be greater than or equal to 0"),
    ("active_width", -0.5, "Entry must be greater than or equal to 0"),
])
def test_bad_values_raise_with_the_entry_messages(name, value, message):
    project = korvex.Project.open(str(SAND))
    before = project[name]
    with pytest.raises(ValueError) as caught:
        project[name] = value
    assert message in str(caught.value)
    assert project[name] == before


@pytest.mark.parametrize("text, detail, line", [
    ("Notes on the wall\nnot a data file\n",
     "Error on Line 2 Item 1\nAn integer was expected but not found.", 2),
    ("Wall\n1 0 1 0 0 0 0 1 0 0\n10 x 1000 1 0 12\n",
     "Error on Line 3 Item 2\nA floating point number was expected but not found.", 3),
])
def test_open_raises_the_message_the_program_shows(tmp_path, text, detail, line):
    path = tmp_path / "bad.kv5d"
    path.write_text(text)
    with pytest.raises(korvex.InputError) as caught:
        korvex.Project.open(str(path))
    assert str(caught.value) == caught.value.message == (
        f"Data file: {path} cannot be read.\n{detail}\n"
        "Check the file in a text editor, or open another data file.")
    assert caught.value.line == line and caught.value.record is None
    assert isinstance(caught.value, ValueError)
    # The same text given as text: the message names no file.
    with pytest.raises(korvex.InputError) as caught:
        korvex.Project.from_text(text)
    assert str(caught.value).startswith(f"Data file: the text given cannot be read.\n{detail}")


@pytest.mark.parametrize("title,message", [
    ("two\nlines", "title: The title is one line of text."),
    ("x" * 81, "title: The title has at most 80 characters."),
    ("\u00b0" * 81, "title: The title has at most 80 characters."),
])
def test_a_title_the_file_cannot_keep_raises(title, message):
    project = korvex.Project()
    with pytest.raises(ValueError) as caught:
        project.title = title
    assert message in str(caught.value)
    assert project.title == "New Wall"


def test_what_a_setter_takes_the_file_keeps(tmp_path):
    project = korvex.Project.open(str(SAND))
    project.free_height = 11.0102880657        # ft, more digits than 8
    project.surcharge_at_top = 100 / 3         # psf
    saved = tmp_path / "kept.kv5d"
    project.save(str(saved))
    again = korvex.Project.open(str(saved))
    assert again.free_height == project.free_height
    assert again.surcharge_at_top == project.surcharge_at_top


def test_a_refused_cell_leaves_the_whole_table_as_it_was():
    project = korvex.Project.open(str(SAND))
    layers = project.rows("soil_layers")
    changed = [list(row) for row in layers]
    changed[0][1] = "7"
    changed[-1][1] = "1e4000"                  # refused: the 7 is not stored either
    with pytest.raises(korvex.TableError) as caught:
        project.set_rows("soil_layers", changed)
    assert str(caught.value) == caught.value.message == (
        f"Soil Layers, row {len(layers)}, Depth at Bottom of Layer: Entry must be between 0 and "
        "1000.")
    assert (caught.value.table, caught.value.row, caught.value.column) == (
        "soil_layers", len(layers), 2)
    assert caught.value.column_name == "Depth at Bottom of Layer"
    assert (caught.value.inner_row, caught.value.inner_column) == (None, None)
    assert isinstance(caught.value, ValueError)
    assert project.rows("soil_layers") == layers
    changed[-1][1] = "-3"                      # a negative depth
    with pytest.raises(korvex.TableError):
        project.set_rows("soil_layers", changed)
    assert project.rows("soil_layers") == layers
    # A cell of a soil's parameter rows: the layer's cell, and where in its rows.
    changed[-1][1] = layers[-1][1]
    changed[0][2] = [list(r) for r in layers[0][2]]
    changed[0][2][0][1] = "x"
    with pytest.raises(korvex.TableError) as caught:
        project.set_rows("soil_layers", changed)
    assert (caught.value.row, caught.value.column) == (1, 3)
    assert (caught.value.inner_row, caught.value.inner_column) == (1, 2)
    assert str(caught.value).startswith("Soil Layers, row 1, Sand, row 1, Friction Angle: ")
    assert project.rows("soil_layers") == layers
    assert not project.can_undo


def test_unknown_names_and_bad_cells():
    project = korvex.Project()
    with pytest.raises(AttributeError):
        project.no_such_value
    with pytest.raises(AttributeError):
        project.no_such_value = 1
    with pytest.raises(KeyError):
        project["no_such_value"]
    with pytest.raises(KeyError):
        project.rows("NoSuchTable")
    # The names the data files keep say where the table is now.
    with pytest.raises(KeyError, match="NewSoil is its name in the data files; here it is "
                                       "soil_layers"):
        project.rows("NewSoil")
    rows = korvex.Project.open(str(SAND)).rows("wall_stiffness")
    with pytest.raises(korvex.TableError) as caught:
        project.set_rows("wall_stiffness", [[rows[0][0], rows[0][1], rows[0][2], "3*"]])
    assert (caught.value.table, caught.value.row, caught.value.column) == ("wall_stiffness", 1, 4)
    with pytest.raises(korvex.TableError) as caught:
        project.set_rows("wall_stiffness", [rows[0] + ["1", "2"]])
    assert str(caught.value) == "Wall Stiffness, row 1 has 6 values; the table has 4 columns."
    assert (caught.value.row, caught.value.column) == (1, None)


# A short row, a long one and None are refused naming the column; old
# cells are never kept. Rows may be any sequence, or a 2-D array.
def test_set_rows_takes_sequences_and_arrays_and_refuses_what_is_missing():
    project = korvex.Project.open(str(SAND))
    before = project.rows("wall_stiffness")
    for rows, message in [
        ([[0, 60, 1]], "Wall Stiffness, row 1 has no value for Flexural Rigidity, EI (column 4)."),
        ([[0, 60, 1, None]], "Wall Stiffness, row 1, Flexural Rigidity, EI: no value."),
        ([(0, 30, 1, 5e9), [31]], "Wall Stiffness, row 2 has no value for End Node (column 2)."),
    ]:
        with pytest.raises(korvex.TableError) as caught:
            project.set_rows("wall_stiffness", rows)
        assert str(caught.value) == message
        assert project.rows("wall_stiffness") == before and not project.can_undo
    project.set_rows("wall_stiffness", ((0, 30, 1, 5.336e9), (30, 60, 1, 4e9)))
    assert project.rows("wall_stiffness") == [["0", "30", "1", "5.336E9"],
                                              ["30", "60", "1", "4E9"]]
    project.set_rows("wall_stiffness", np.array([[0.0, 60.0, 1.0, 5.336e9]]))
    assert project.rows("wall_stiffness") == [["0", "60", "1", "5.336E9"]]
    assert project.history == ["Wall Stiffness", "Wall Stiffness"]
    with pytest.raises(TypeError):
        project.set_rows("wall_stiffness", "0 60 1 5e9")


# The row counts the table window allows; an emptied table is allowed (as an
# option switched off leaves it).
@pytest.mark.parametrize("table,count,message", [
    ("wall_stiffness", 11, "Wall Stiffness takes at most 10 rows."),
    ("soil_layers", 11, "Soil Layers takes at most 10 rows."),
    ("py_modification_factors", 1, "p-y Modification Factors needs at least 2 rows."),
    ("py_modification_factors", 31, "p-y Modification Factors takes at most 30 rows."),
])
def test_set_rows_keeps_the_tables_row_limits(table, count, message):
    project = korvex.Project.open(str(SAND))
    before = project.rows(table)
    with pytest.raises(korvex.TableError) as caught:
        project.set_rows(table, [[] for _ in range(count)])
    assert str(caught.value) == message
    assert (caught.value.table, caught.value.row, caught.value.column) == (table, None, None)
    assert project.rows(table) == before and not project.can_undo


def test_set_rows_keeps_the_row_limits_of_a_soils_parameter_rows():
    project = korvex.Project.open(str(SAND))
    layers = project.rows("soil_layers")
    changed = [list(row) for row in layers]
    changed[0][2] = [list(r) for r in layers[0][2]][:1]   # top without bottom
    with pytest.raises(korvex.TableError) as caught:
        project.set_rows("soil_layers", changed)
    assert str(caught.value) == "Soil Layers, row 1, Sand needs at least 2 rows."
    assert (caught.value.row, caught.value.column) == (1, 3)
    assert project.rows("soil_layers") == layers
    project.set_rows("py_modification_factors", [])          # emptied: allowed
    assert project.rows("py_modification_factors") == []


@pytest.mark.parametrize("example", [SAND, ROOT / "examples/three-stage-excavation/excavation.kv5d"])
@pytest.mark.parametrize("where,message", [
    ("missing-folder/wall.kv5d", "Cannot create file {target}.saving"),
    ("a-folder", "Cannot replace file {target}: Is a directory"),
])
def test_a_file_that_cannot_be_written_raises_file_error(tmp_path, example, where, message):
    (tmp_path / "a-folder").mkdir()
    project = korvex.Project.open(str(example))
    text = project.data_text()
    target = tmp_path / where
    with pytest.raises(korvex.FileError) as caught:
        project.save(str(target))
    assert isinstance(caught.value, OSError)
    assert caught.value.filename == str(target)
    assert str(caught.value) == message.format(target=target)
    # Nothing left behind, the folder untouched.
    assert [p.name for p in tmp_path.iterdir()] == ["a-folder"]
    assert list((tmp_path / "a-folder").iterdir()) == []
    # Still the project it was, and it saves where it can.
    assert project.data_text() == text
    project.save(str(tmp_path / "wall.kv5d"))
    assert korvex.Project.open(str(tmp_path / "wall.kv5d")).data_text() == text
