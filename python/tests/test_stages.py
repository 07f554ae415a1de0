"""Staged projects: every stage read and set in memory, saved and analysed
together."""
import gc
import os
import pathlib

import numpy as np
import pytest

import korvex

ROOT = pathlib.Path(os.environ.get("KORVEX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
STAGED = ROOT / "examples/three-stage-excavation/excavation.kv5d"
SAND = ROOT / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"


@pytest.fixture
def staged(tmp_path):
    path = tmp_path / STAGED.name
    path.write_bytes(STAGED.read_bytes())
    return path


def moments(problems):
    return [p.moment for p in problems]


def test_every_stage_is_read_and_opening_writes_nothing(staged):
    project = korvex.Project.open(str(staged))
    assert sorted(p.name for p in staged.parent.iterdir()) == [staged.name]
    stages = project.stages
    assert project.stage_count == len(stages) == 3
    assert stages[0] is project
    assert [s.stage for s in stages] == [1, 2, 3]
    # Each stage digs deeper (record 3 of each stage: 72, 144, 192 in).
    assert [s.free_height for s in stages] == [72.0, 144.0, 192.0]
    assert [s.apply_tiebacks for s in stages] == [False, True, True]
    assert len(stages[1].rows("TiebackTable1")) >= 1
    assert all(s.title == project.title for s in stages)
    # The whole project writes the file it was read from, and analyses as it.
    assert project.data_text() == staged.read_text()
    direct = korvex.analyse(staged)
    assert len(direct) == 3
    for a, b in zip(moments(project.analyse()), moments(direct)):
        np.testing.assert_array_equal(a, b)
    for a, b in zip(moments(stages[2].analyse()), moments(direct)):
        np.testing.assert_array_equal(a, b)


def test_a_stage_is_set_saved_and_read_back(staged, tmp_path):
    project = korvex.Project.open(str(staged))
    before = project.analyse()
    third = project.stages[2]
    third.free_height = 180.0
    rows = third.rows("TiebackTable1")
    rows[0][6] = repr(float(rows[0][6]) * 2)   # twice the prestressing force
    third.set_rows("TiebackTable1", rows)
    with pytest.raises(korvex.TableError):
        third.set_rows("TiebackTable1", [["1e4000"] + rows[0][1:]])
    after = project.analyse()
    # Stages 1 and 2 as they were; stage 3 changed.
    for k in (0, 1):
        np.testing.assert_array_equal(after[k].moment, before[k].moment)
    assert not np.array_equal(after[2].moment, before[2].moment)

    saved = tmp_path / "changed.kv5d"
    third.save(str(saved))                     # a stage saves the whole project
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted([staged.name, saved.name])
    again = korvex.Project.open(str(saved))
    assert [s.free_height for s in again.stages] == [72.0, 144.0, 180.0]
    assert again.stages[2].rows("TiebackTable1") == third.rows("TiebackTable1")
    for a, b in zip(moments(korvex.analyse(saved)), moments(after)):
        np.testing.assert_array_equal(a, b)


def test_title_and_units_are_the_whole_projects(staged):
    project = korvex.Project.open(str(staged))
    text = project.data_text()
    project.stages[1].title = "Renamed"
    assert project.title == "Renamed" and project.data_text().startswith("Renamed\n")
    project.title = korvex.Project.open(str(staged)).title
    project.stages[2].unit_system = 2
    assert [s.unit_system for s in project.stages] == [2, 2, 2]
    assert project.stages[1].free_height == pytest.approx(144.0 * 0.0254)
    assert "\n2 " in project.data_text() and project.data_text().count(" Stage No :") == 2
    project.unit_system = 1
    assert project.data_text() == text


def test_a_staged_copy_is_whole_and_independent(staged):
    project = korvex.Project.open(str(staged))
    copy = project.copy()
    assert copy.data_text() == project.data_text()
    assert len(copy.stages) == 3 and copy.stages[0] is copy
    copy.stages[1].free_height = 150.0
    assert project.stages[1].free_height == 144.0
    assert project.stages[1].copy().data_text() == project.data_text()


def test_a_stage_keeps_its_project_alive(staged):
    stage = korvex.Project.open(str(staged)).stages[2]
    gc.collect()
    for _ in range(3):
        korvex.Project.open(str(SAND)).copy()  # tables of dropped projects reused
    assert stage.free_height == 192.0
    assert len(stage.analyse()) == 3


def test_an_unstaged_project_is_its_one_stage():
    project = korvex.Project.open(str(SAND))
    assert project.stages == (project,)
    assert project.stage == 1
