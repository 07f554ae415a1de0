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
    assert [s.free_height for s in stages] == [6.0, 12.0, 16.0]   # ft
    assert [s.apply_tiebacks for s in stages] == [False, True, True]
    assert len(stages[1].rows("tiebacks")) >= 1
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
    third.free_height = 15.0
    rows = third.rows("tiebacks")
    rows[0][6] = repr(float(rows[0][6]) * 2)   # twice the prestressing force
    third.set_rows("tiebacks", rows)
    with pytest.raises(korvex.TableError):
        third.set_rows("tiebacks", [["1e4000"] + rows[0][1:]])
    after = project.analyse()
    # Stages 1 and 2 as they were; stage 3 changed.
    for k in (0, 1):
        np.testing.assert_array_equal(after[k].moment, before[k].moment)
    assert not np.array_equal(after[2].moment, before[2].moment)

    saved = tmp_path / "changed.kv5d"
    third.save(str(saved))                     # a stage saves the whole project
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted([staged.name, saved.name])
    again = korvex.Project.open(str(saved))
    assert [s.free_height for s in again.stages] == [6.0, 12.0, 15.0]
    assert again.stages[2].rows("tiebacks") == third.rows("tiebacks")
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
    assert project.stages[1].free_height == pytest.approx(144.0 * 0.0254)  # m
    assert "\n2 " in project.data_text() and project.data_text().count(" Stage No :") == 2
    project.unit_system = 1
    assert project.data_text() == text


def test_a_staged_copy_is_whole_and_independent(staged):
    project = korvex.Project.open(str(staged))
    copy = project.copy()
    assert copy.data_text() == project.data_text()
    assert len(copy.stages) == 3 and copy.stages[0] is copy
    copy.stages[1].free_height = 12.5
    assert project.stages[1].free_height == 12.0
    assert project.stages[1].copy().data_text() == project.data_text()


def test_a_stage_keeps_its_project_alive(staged):
    stage = korvex.Project.open(str(staged)).stages[2]
    gc.collect()
    for _ in range(3):
        korvex.Project.open(str(SAND)).copy()  # tables of dropped projects reused
    assert stage.free_height == 16.0
    assert len(stage.analyse()) == 3


def test_an_unstaged_project_is_its_one_stage():
    project = korvex.Project.open(str(SAND))
    assert project.stages == (project,)
    assert project.stage == 1


def test_stages_added_start_as_copies_and_are_one_edit(tmp_path):
    project = korvex.Project.open(str(SAND))
    before = project.data_text()
    [single] = project.analyse()
    project.stage_count = 3
    assert project.stage_count == len(project.stages) == 3
    assert project.undo_text == "Stages"
    assert [s.stage for s in project.stages] == [1, 2, 3]
    for stage in project.stages[1:]:
        assert {n: stage[n] for n in stage.names()} == {n: project[n] for n in project.names()}
        assert {t: stage.rows(t) for t in stage.table_names} == {
            t: project.rows(t) for t in project.table_names}
    # Three stages of the same wall: three problems with the one problem's results.
    problems = project.analyse()
    assert len(problems) == 3
    for p in problems:
        np.testing.assert_array_equal(p.moment, single.moment)
    # The joined stages read back as they were set.
    copy = project.copy()
    assert copy.stage_count == 3 and copy.data_text() == project.data_text()
    project.stages[2].free_height = project.free_height + 1.0
    assert project.stages[2].free_height != project.stages[1].free_height
    project.save(str(tmp_path / "staged.kv5d"))
    saved = korvex.Project.open(str(tmp_path / "staged.kv5d"))
    assert [s.free_height for s in saved.stages] == [s.free_height for s in project.stages]
    project.undo()                             # the save is no edit
    assert project.stages[2].free_height == project.stages[1].free_height
    project.redo()
    project.undo()
    project.undo()
    assert project.stage_count == len(project.stages) == 1
    assert project.data_text() == before
    project.redo()
    assert project.stage_count == 3 and project.data_text() == copy.data_text()


def test_fewer_stages_drop_the_last_ones_and_undo_gives_them_back(staged):
    project = korvex.Project.open(str(staged))
    before = project.data_text()
    third = project.stages[2]
    third.free_height = third.free_height + 2.0
    edited = project.data_text()
    project.current_stage = 3
    project.stage_count = 2
    assert project.current_stage == 1
    assert len(project.stages) == len(project.analyse()) == 2
    with pytest.raises(ValueError, match="stage 3 is no longer part of the project: it has 2"):
        third.free_height = 1.0
    assert project.copy().stage_count == 2
    project.stage_count = 1
    assert project.stages == (project,) and len(project.analyse()) == 1
    project.undo()
    project.undo()
    assert project.stage_count == 3 and project.data_text() == edited
    project.undo()
    assert project.data_text() == before


@pytest.mark.parametrize("value,error,message", [
    (0, ValueError, "stage_count: Entry must be between 1 and 5."),
    (6, ValueError, "stage_count: Entry must be between 1 and 5."),
    (2.0, TypeError, "stage_count: the number of stages is an int"),
    (True, TypeError, "stage_count: the number of stages is an int"),
])
def test_refused_stage_counts_change_nothing(value, error, message):
    project = korvex.Project.open(str(SAND))
    with pytest.raises(error) as caught:
        project.stage_count = value
    assert str(caught.value) == message
    assert project.stage_count == 1 and not project.can_undo


def test_stages_and_the_long_term_analysis_exclude_each_other(staged):
    project = korvex.Project.open(str(SAND))
    project.long_term_analysis = True
    with pytest.raises(ValueError, match="A project with a long-term analysis has no stages"):
        project.stage_count = 2
    assert project.stage_count == 1
    staged_project = korvex.Project.open(str(staged))
    with pytest.raises(ValueError, match="A staged project has no long-term analysis"):
        staged_project.stages[1].long_term_analysis = True
    assert not any(s.long_term_analysis for s in staged_project.stages)
