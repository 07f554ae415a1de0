"""The korvex package as installed: its files, the table definitions found
beside it, cheap copies of a project, and parameter studies."""
import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

import korvex

ROOT = pathlib.Path(os.environ.get("KORVEX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
EXAMPLES = sorted(ROOT.glob("examples/*/*.kv5d"))
SAND = ROOT / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"
PACKAGE = pathlib.Path(korvex.__file__).parent


def test_the_package_and_its_data():
    # make test installs the package into a virtual environment and runs
    # these tests from outside the source tree: the package must be that one.
    expected = os.environ.get("KORVEX_EXPECT_INSTALLED")
    if expected:
        assert pathlib.Path(expected).resolve() in PACKAGE.resolve().parents
        assert (ROOT / "python").resolve() not in PACKAGE.resolve().parents
    names = {p.name for p in PACKAGE.iterdir()}
    assert {"__init__.py", "study.py", "_korvex.pyi", "py.typed", "project_tables.ktd"} <= names
    assert any(n.startswith("_korvex.") and n.endswith((".so", ".pyd")) for n in names)
    assert korvex.Project.__module__.startswith("korvex")
    assert issubclass(korvex.InputError, ValueError)
    assert issubclass(korvex.TableError, ValueError)
    # The stubs name what the extension has.
    stub = (PACKAGE / "_korvex.pyi").read_text()
    for name in ("analyse", "run", "Project", "Problem", "Run", "InputError", "copy", "TableError",
                 "Status", "stages", "fields", "raise_for_status"):
        assert name in stub


def test_definitions_are_the_package_data_or_the_named_file(tmp_path):
    # In a fresh interpreter: the definitions are read once per process.
    script = ("import korvex, sys\n"
              "p = korvex.Project.open(sys.argv[1])\n"
              "print(p.node_count)\n")
    env = {k: v for k, v in os.environ.items() if k != "KORVEX_TABLE_DEFINITIONS"}
    out = subprocess.run([sys.executable, "-c", script, str(SAND)], env=env, cwd=tmp_path,
                         capture_output=True, text=True)
    assert out.returncode == 0, out.stderr
    assert out.stdout.strip() == "60"
    broken = tmp_path / "broken.ktd"
    broken.write_text("not a definition file\n")
    out = subprocess.run([sys.executable, "-c", script, str(SAND)],
                         env={**env, "KORVEX_TABLE_DEFINITIONS": str(broken)}, cwd=tmp_path,
                         capture_output=True, text=True)
    assert out.returncode != 0
    assert "broken.ktd" in out.stderr or "line 1" in out.stderr, out.stderr


def test_a_copy_writes_the_same_file_and_is_independent(tmp_path):
    for path in EXAMPLES:
        project = korvex.Project.open(str(path))
        copy = project.copy()
        assert copy.data_text() == project.data_text(), path
        # Staged ones stage by stage.
        assert len(copy.stages) == project.stage_count
        for a, b in zip(project.stages, copy.stages):
            for name in project.names():
                assert a[name] == b[name], (path, name)
            for table in project.table_names:
                assert a.rows(table) == b.rows(table), (path, table)
    project = korvex.Project.open(str(SAND))
    copy = project.copy()
    copy.free_height = 11.0
    layers = copy.rows("soil_layers")
    layers[0][2][0][1] = "40"
    copy.set_rows("soil_layers", layers)
    assert project.free_height == pytest.approx(10.0)
    assert project.rows("soil_layers") != copy.rows("soil_layers")
    assert copy.copy().data_text() == copy.data_text()
    # Copies of copies, made and dropped many times, stay what they copy
    # (the tables of dropped projects serve the next ones).
    si = korvex.Project.open(str(ROOT / "examples/soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d"))
    for _ in range(20):
        a = si.copy()
        b = project.copy()
        assert a.unit_system == 2 and b.unit_system == 1
        assert a.data_text() == si.data_text()
        assert b.data_text() == project.data_text()
        del a, b
    np.testing.assert_array_equal(project.copy().analyse()[0].moment,
                                  korvex.analyse(SAND)[0].moment)


def friction_factor(project, factor):
    layers = project.rows("soil_layers")
    for layer in layers:
        for row in layer[2]:
            row[1] = repr(float(row[1]) * factor)
    project.set_rows("soil_layers", layers)


def increments(project, n):
    """The wall cut into n increments, its stiffness row over all of them."""
    length = project.node_count * project.increment_length
    [[_, _, mode, ei]] = project.rows("wall_stiffness")
    project.node_count = n
    project.increment_length = length / n
    project.set_rows("wall_stiffness", [[0, n, mode, ei]])


def test_parameter_study_on_a_grid_and_on_samples():
    base = korvex.Project.open(str(SAND))
    # The same wall in 60 and in 120 increments.
    grid = korvex.parameter_study(base, {"free_height": [9.0, 11.0], "increments": [60, 120]},
                                  setters={"increments": increments}, grid=True, chunk=1)
    assert list(grid["free_height"]) == [9.0, 9.0, 11.0, 11.0]
    assert list(grid["increments"]) == [60, 120, 60, 120]
    # Each column names its unit: the dialogs' for the values, the run
    # summary's for the results.
    assert grid.attrs["units"] == {"free_height": "ft", "max_moment": "kip-ft",
                                   "max_deflection": "in", "max_shear": "kips"}
    for row in grid.itertuples():
        variant = base.copy()
        variant.free_height = row.free_height
        increments(variant, row.increments)
        [p] = variant.analyse()
        assert p.units["moment"] == "kip-ft"
        assert row.max_moment == np.abs(p.moment).max()
        assert row.max_deflection == np.abs(p.deflection).max()
        assert row.closed == p.closed and row.error is None
    assert base.free_height == pytest.approx(10.0)  # the base is left as it was

    sampled = korvex.parameter_study(SAND, {"free_height": [110 / 12, 10.0, 130 / 12],
                                            "friction": [0.9, 1.0, 1.1]},
                                     setters={"friction": friction_factor}, threads=2)
    assert len(sampled) == 3
    assert sampled["max_moment"][1] == np.abs(korvex.analyse(SAND)[0].moment).max()
    # Weaker sand, deeper cut: a larger moment.
    assert sampled["max_moment"][0] < sampled["max_moment"][1] or \
        sampled["max_moment"][2] > sampled["max_moment"][1]


def test_parameter_study_reports_refused_values_per_variant():
    table = korvex.parameter_study(SAND, {"node_count": [60, 301, 120]})
    assert table["error"][0] is None
    assert "Entry must be less than or equal to 300" in table["error"][1]
    assert np.isnan(table["max_moment"][1])
    # The checks before a run refuse a wall whose stiffness rows end at the
    # old last node, as the program does.
    assert table["error"][2].startswith(
        "No row of the Wall Stiffness definition covers nodes 61 to 120")
    assert np.isnan(table["max_moment"][2])
    with pytest.raises(ValueError, match="one length for every name"):
        korvex.parameter_study(SAND, {"node_count": [60, 70], "free_height": [120.0]})


def test_parameter_study_reports_input_the_engine_refuses_per_variant():
    # Variants are analysed a batch at a time: one the engine refuses gives
    # its message, and those beside it in the batch their own results.
    # A wall without stiffness: the checks before a run refuse it, with the
    # program's message.
    def stiffness(project, keep):
        if not keep:
            project.set_rows("wall_stiffness", [])

    table = korvex.parameter_study(SAND, {"stiffness": [True, False] * 40},
                                   setters={"stiffness": stiffness}, chunk=80)
    moment = np.abs(korvex.analyse(SAND)[0].moment).max()
    for row in table.itertuples():
        if row.stiffness:
            assert row.error is None and row.max_moment == moment
        else:
            assert row.error.startswith("The wall has no flexural stiffness: no row of the Wall "
                                        "Stiffness table gives an EI above 0.")
            assert np.isnan(row.max_moment)
    # What the checks pass and the engine refuses comes with the engine's
    # message, the variants beside it in the batch with their results.
    table = korvex.parameter_study(SAND, {"increment_length": [6.0, 0.0] * 40}, chunk=80)
    for row in table.itertuples():
        if row.increment_length:
            assert row.error is None and row.max_moment == moment
        else:
            assert row.error == "ERROR -- THE INCREMENT LENGTH MUST BE POSITIVE"
            assert np.isnan(row.max_moment)


def test_parameter_study_on_a_dask_client():
    distributed = pytest.importorskip("distributed")
    with distributed.Client(processes=False, n_workers=1, threads_per_worker=2,
                            dashboard_address=None) as client:
        remote = korvex.parameter_study(SAND, {"free_height": [9.0, 10.0, 11.0]},
                                        client=client, chunk=2)
        # korvex.analyse itself runs on the cluster: the results come back
        # pickled with their arrays and units.
        future = client.submit(korvex.analyse, str(SAND))
        [problem] = future.result()
        project = korvex.Project.open(SAND)
        project.free_height = 11.0
        [deeper] = client.submit(lambda p: p.analyse(), project).result()
    local = korvex.parameter_study(SAND, {"free_height": [9.0, 10.0, 11.0]})
    assert remote.equals(local)
    assert remote.attrs == local.attrs
    [expected] = korvex.analyse(SAND)
    np.testing.assert_array_equal(problem.moment, expected.moment)
    assert problem.units == expected.units
    assert np.abs(deeper.moment).max() == local["max_moment"][2]
