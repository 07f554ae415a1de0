"""Undo and redo of a project's edits, and the current stage of a staged
project."""
import os
import pathlib

import pytest

import korvex

ROOT = pathlib.Path(os.environ.get("KORVEX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
SAND = ROOT / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"
CLAY_SI = ROOT / "examples/soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d"
STAGED = ROOT / "examples/three-stage-excavation/excavation.kv5d"


def deeper_first_layer(project):
    rows = project.rows("soil_layers")
    rows[0][1] = repr(float(rows[0][1]) + 1)
    project.set_rows("soil_layers", rows)


def second_stage_higher(project):
    project.stages[1].free_height = project.stages[1].free_height + 2  # ft


# (name, file, edit, the Edit menu's text of the edit)
EDITS = [
    ("field", SAND, lambda p: setattr(p, "free_height", 16.0), "Free Height of Wall"),
    ("integer", SAND, lambda p: setattr(p, "node_count", 80), "Increments (nodes)"),
    ("title", SAND, lambda p: setattr(p, "title", "Another wall"), "Title"),
    ("option", SAND, lambda p: setattr(p, "generate_py_curves", False), "Generate p-y Curves"),
    ("units", SAND, lambda p: setattr(p, "unit_system", 2), "Units"),
    ("units back", CLAY_SI, lambda p: setattr(p, "unit_system", 1), "Units"),
    ("table", SAND, deeper_first_layer, "Soil Layers"),
    ("table si", CLAY_SI, deeper_first_layer, "Soil Layers"),
    ("stage", STAGED, second_stage_higher, "Free Height of Wall"),
    ("staged units", STAGED, lambda p: setattr(p, "unit_system", 2), "Units"),
]


@pytest.mark.parametrize("name,path,edit,text", EDITS, ids=[e[0] for e in EDITS])
def test_undo_gives_back_the_file_before_and_redo_the_file_after(name, path, edit, text):
    project = korvex.Project.open(str(path))
    assert not project.can_undo and not project.can_redo
    before = project.data_text()
    edit(project)
    after = project.data_text()
    assert after != before
    assert project.can_undo and project.undo_text == text
    for _ in range(2):
        project.undo()
        assert project.data_text() == before
        assert project.can_redo and project.redo_text == text
        assert not project.can_undo
        project.redo()
        assert project.data_text() == after


def test_a_stage_undoes_in_the_whole_projects_history():
    project = korvex.Project.open(str(STAGED))
    third = project.stages[2]
    third.free_height = 17.0  # ft
    project.title = "Deeper"
    assert third.undo_text == "Title"
    third.undo()
    assert project.title != "Deeper" and third.free_height == 17.0
    project.undo()
    assert third.free_height == 16.0
    assert not third.can_undo and third.can_redo


def test_a_refused_value_is_no_edit():
    project = korvex.Project.open(str(SAND))
    with pytest.raises(ValueError):
        project.node_count = 301
    with pytest.raises(korvex.TableError):
        project.set_rows("soil_layers", [["9"]])
    assert not project.can_undo
    # Setting what a value already is changes nothing.
    project.free_height = project.free_height
    assert not project.can_undo
    project.undo()  # nothing to undo: nothing happens
    assert project.data_text() == SAND.read_text()


def test_a_new_edit_drops_what_was_undone():
    project = korvex.Project()
    project.free_height = 10.0
    project.undo()
    project.py_width = 24.0
    assert not project.can_redo
    assert project.free_height == 0.0


def test_the_current_stage_is_where_the_project_is_read_and_set():
    project = korvex.Project.open(str(STAGED))
    assert project.current_stage == 1
    assert project.free_height == 6.0     # ft
    project.current_stage = 3
    assert project.free_height == 16.0
    assert project.rows("tiebacks") == project.stages[2].rows("tiebacks")
    project.free_height = 15.0
    assert project.stages[2].free_height == 15.0
    # A later stage's values stay its own; the current stage is the
    # project's (and the project is stage 1 only while it is current).
    assert project.stages[1].free_height == 12.0
    assert project.stages[1].current_stage == 3
    project.undo()
    assert project.stages[2].free_height == 16.0
    copy = project.copy()
    assert copy.current_stage == 3 and copy.free_height == 16.0
    project.current_stage = 1
    assert project.free_height == 6.0
    with pytest.raises(ValueError, match="stages 1 to 3"):
        project.current_stage = 4
    unstaged = korvex.Project.open(str(SAND))
    with pytest.raises(ValueError, match="stages 1 to 1"):
        unstaged.current_stage = 2
