"""Type stubs of the compiled extension korvex._korvex."""
import enum
import os
from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str

class InputError(ValueError):
    """Input that cannot be used: the engine's (message, record and line of
    the data file), or a data file the project model cannot open (message,
    the line it names; record None)."""
    message: str
    record: Optional[str]
    line: Optional[int]

class TableError(ValueError):
    """A cell, row or table the table window refuses (1-based row and column;
    None where none applies). The table is left as it was."""
    message: str
    table: str
    row: Optional[int]
    column: Optional[int]

class FileError(OSError):
    """A file that cannot be written (Project.save): the message the program
    shows; filename is the path. The file is left as it was."""
    filename: str

class Status(str, enum.Enum):
    COMPLETED = "completed"
    INPUT_ERROR = "input-error"
    SOIL_STOP = "soil-stop"
    FAILED = "failed"

class Tieback:
    number: int
    station: int
    depth: float
    horizontal_per_station: float
    along_per_station: float
    per_tieback: float

class Curve:
    first_station: int
    last_station: int
    continued: bool
    generated: bool
    @property
    def y(self) -> npt.NDArray[np.float64]: ...
    @property
    def p(self) -> npt.NDArray[np.float64]: ...

class Problem:
    number: int
    heading: str
    title: str
    unit_system: int
    increments: int
    increment_length: float
    passes: int
    off_curve: bool
    stations_over_limit: int
    stations_not_closed: int
    tiebacks: List[Tieback]
    warnings: List[str]
    earth_pressure_code: int
    py_curves: List[Curve]
    @property
    def closed(self) -> bool: ...
    @property
    def deflection_exceeded(self) -> bool: ...
    @property
    def depth(self) -> npt.NDArray[np.float64]: ...
    @property
    def deflection(self) -> npt.NDArray[np.float64]: ...
    @property
    def slope(self) -> npt.NDArray[np.float64]: ...
    @property
    def moment(self) -> npt.NDArray[np.float64]: ...
    @property
    def shear(self) -> npt.NDArray[np.float64]: ...
    @property
    def reaction(self) -> npt.NDArray[np.float64]: ...
    @property
    def ei(self) -> npt.NDArray[np.float64]: ...
    @property
    def earth_pressure(self) -> npt.NDArray[np.float64]: ...
    def to_dataframe(self) -> Any: ...

class Run:
    problems: List[Problem]
    report: str
    plot: str
    monitor: str
    ended: bool
    failure: str
    @property
    def status(self) -> Status: ...
    @property
    def error(self) -> Optional[InputError]: ...
    def raise_for_status(self) -> "Run": ...

PathOrText = Union[str, "os.PathLike[str]"]

def analyse(path_or_text: PathOrText) -> List[Problem]: ...
def run(path_or_text: PathOrText) -> Run: ...
def _analyse_texts(texts: Sequence[str]) -> List[Union[List[Problem], InputError]]: ...
def _embedment_study(text: str, start: Optional[float] = None, steps: int = 10,
                     tolerance: float = 0.01) -> Dict[str, Any]: ...

class Field:
    """One scalar value of a project (a property of Project)."""
    @property
    def name(self) -> str: ...
    @property
    def caption(self) -> str: ...
    @property
    def type(self) -> str: ...
    @property
    def key(self) -> Optional[str]: ...
    @property
    def read_only(self) -> bool: ...
    @property
    def limits(self) -> Optional[Tuple[float, float]]: ...
    @property
    def doc(self) -> str: ...
    def unit(self, unit_system: int) -> str: ...
    def shown_unit(self, unit_system: int) -> str: ...

class Project:
    def __init__(self) -> None: ...
    @staticmethod
    def open(path: str) -> "Project": ...
    @staticmethod
    def fields() -> List[Field]: ...
    def copy(self) -> "Project": ...
    def names(self) -> List[str]: ...
    def __getitem__(self, name: str) -> Any: ...
    def __setitem__(self, name: str, value: Any) -> None: ...
    @property
    def table_names(self) -> List[str]: ...
    def columns(self, table: str) -> List[str]: ...
    def rows(self, table: str) -> List[list]: ...
    def set_rows(self, table: str, rows: Sequence[Sequence[Any]]) -> None: ...
    def save(self, path: str) -> None: ...
    def data_text(self) -> str: ...
    def embedment_study(self, start: Optional[float] = None, steps: int = 10,
                        tolerance: float = 0.01) -> Any: ...
    @property
    def stages(self) -> Tuple["Project", ...]: ...
    @property
    def stage(self) -> int: ...
    current_stage: int
    def undo(self) -> None: ...
    def redo(self) -> None: ...
    @property
    def can_undo(self) -> bool: ...
    @property
    def can_redo(self) -> bool: ...
    @property
    def undo_text(self) -> str: ...
    @property
    def redo_text(self) -> str: ...
    @property
    def messages(self) -> List[str]: ...
    def analyse(self) -> List[Problem]: ...
    # The project's values (Project.fields()): numbers in the held unit
    # (in or m for lengths; see Field.unit), set as the dialog field checks
    # them (ValueError with the field's message).
    title: str
    unit_system: int
    stage_count: int
    node_count: int
    increment_length: float
    free_height: float
    max_deflection: float
    closure_tolerance: float
    active_width: float
    py_width: float
    water_depth_backfill: float
    water_depth_excavation: float
    active_pressure_factor: float
    backfill_slope: float
    surcharge_at_top: float
    earth_pressure_option: int
    generate_py_curves: bool
    apply_external_py_curves: bool
    apply_mei_curves: bool
    apply_py_modification: bool
    apply_concentrated_loads: bool
    apply_lateral_springs: bool
    apply_tiebacks: bool
    apply_additional_surcharge: bool
    apply_restraints: bool
    user_earth_pressure: bool
    long_term_analysis: bool
