from os import PathLike
from typing import Any, Dict, List, Literal, Mapping, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str
INPUTS: Tuple[str, ...]

_Path = Union[str, PathLike[str]]
_Number = Union[int, float, np.floating[Any], np.integer[Any]]
# How the barometric pressure follows the elevation: the quadratic fit or the
# standard atmosphere.
_Pressure = Literal["fit", "standard"]
_Column = Union[_Number, Sequence[float], npt.ArrayLike]
# A number, or numbers to broadcast (numpy arrays, lists, pandas columns).
_Numbers = Union[_Number, npt.ArrayLike]
# A pandas DataFrame; pandas is not needed to use the package.
_DataFrame = Any

class Rows(List[Dict[str, Any]]):
    si: bool
    def to_frame(self) -> _DataFrame: ...

class SweepPoints(List[Dict[str, Any]]):
    vary: str
    paired: Optional[str]
    def to_frame(self) -> _DataFrame: ...

class Records(List[Dict[str, Any]]):
    def to_frame(self) -> _DataFrame: ...

class WeatherResult(Dict[str, Any]):
    def to_frame(self, part: str = ...) -> _DataFrame: ...
    def _repr_html_(self) -> str: ...

class PsychStates(Dict[str, Any]):
    bad: npt.NDArray[np.intp]
    reasons: npt.NDArray[np.int8]
    reason_texts: Dict[int, str]
    shape: Tuple[int, ...]
    def messages(self) -> List[Tuple[Any, str]]: ...
    def to_frame(self) -> _DataFrame: ...

class CalcResult:
    case: Dict[str, Any]
    units: Mapping[str, str]
    messages: List[str]
    models: List[str]
    selected: int
    refused: Optional[str]
    message_boxes: List[Tuple[str, str]]
    def _repr_html_(self) -> str: ...

class PeriodResult:
    model: str
    summary: Dict[str, Any]
    skipped: List[Dict[str, Any]]
    rows: Dict[str, np.ndarray]
    def to_frame(self) -> _DataFrame: ...
    def _repr_html_(self) -> str: ...

def psych(
    db: _Numbers,
    wb: Optional[_Numbers] = ...,
    dp: Optional[_Numbers] = ...,
    rh: Optional[_Numbers] = ...,
    gr: Optional[_Numbers] = ...,
    w: Optional[_Numbers] = ...,
    elev: Optional[_Numbers] = ...,
    volume: _Numbers = ...,
    si: bool = ...,
    pressure: Union[_Pressure, _Numbers] = ...,
    threads: Optional[int] = ...,
    errors: Optional[Literal["raise", "nan"]] = ...,
    outputs: Optional[Union[str, Sequence[str]]] = ...,
) -> Union[Dict[str, Any], PsychStates, _DataFrame]: ...
def calc(
    toa: Optional[_Number] = ...,
    woa: Optional[_Number] = ...,
    tra: Optional[_Number] = ...,
    wra: Optional[_Number] = ...,
    vsa: Optional[_Number] = ...,
    vra: Optional[_Number] = ...,
    elev: Optional[_Number] = ...,
    model: Optional[str] = ...,
    si: bool = ...,
    acfm: bool = ...,
    catalogue: Optional[_Path] = ...,
    project: Optional[_Path] = ...,
    pressure: _Pressure = ...,
) -> CalcResult: ...
def models(catalogue: Optional[_Path] = ...) -> List[Tuple[str, Union[int, float], float]]: ...
def compare(
    toa: Optional[_Number] = ...,
    woa: Optional[_Number] = ...,
    tra: Optional[_Number] = ...,
    wra: Optional[_Number] = ...,
    vsa: Optional[_Number] = ...,
    vra: Optional[_Number] = ...,
    elev: Optional[_Number] = ...,
    model: Optional[str] = ...,
    si: bool = ...,
    acfm: bool = ...,
    catalogue: Optional[_Path] = ...,
    project: Optional[_Path] = ...,
    pressure: _Pressure = ...,
    all: bool = ...,
) -> Rows: ...
def sweep(
    vary: str,
    start: _Number,
    end: _Number,
    step: _Number,
    toa: Optional[_Number] = ...,
    woa: Optional[_Number] = ...,
    tra: Optional[_Number] = ...,
    wra: Optional[_Number] = ...,
    vsa: Optional[_Number] = ...,
    vra: Optional[_Number] = ...,
    elev: Optional[_Number] = ...,
    model: Optional[str] = ...,
    all_listed: bool = ...,
    si: bool = ...,
    acfm: bool = ...,
    catalogue: Optional[_Path] = ...,
    project: Optional[_Path] = ...,
    pressure: _Pressure = ...,
    hold: Literal["w", "rh", "dp"] = ...,
) -> SweepPoints: ...
def period(
    toa: Union[None, _Column, _DataFrame] = ...,
    woa: Optional[_Column] = ...,
    tra: Optional[_Column] = ...,
    wra: Optional[_Column] = ...,
    vsa: Optional[_Column] = ...,
    vra: Optional[_Column] = ...,
    elev: Optional[_Column] = ...,
    hours: Optional[_Column] = ...,
    time: Optional[Sequence[Any]] = ...,
    model: Optional[str] = ...,
    si: bool = ...,
    acfm: bool = ...,
    catalogue: Optional[_Path] = ...,
    project: Optional[_Path] = ...,
    pressure: _Pressure = ...,
) -> PeriodResult: ...

def weather(path: Any, toa: Any = ..., woa: Any = ..., tra: Any = ..., wra: Any = ...,
            vsa: Any = ..., elev: Any = ..., model: Optional[str] = ..., si: bool = ...,
            acfm: bool = ..., catalogue: Optional[str] = ..., project: Optional[str] = ...,
            pressure: _Pressure = ...,
            oa: float = ..., room_db: Optional[float] = ..., room_rh: float = ...,
            room_sensible: Optional[float] = ..., internal_share: float = ...,
            room_shr: float = ..., design_db: Optional[float] = ...,
            coil_min: Optional[float] = ..., coil_rh: float = ...,
            hours: Tuple[int, int] = ..., cop: float = ..., fan_efficiency: float = ...,
            reheat: Literal["recovered", "new"] = ..., heat_efficiency: float = ...,
            price: Optional[float] = ..., first_cost: Optional[float] = ...,
            currency: str = ..., design: Optional[str] = ...,
            compare: bool = ...,
            year: Optional[int] = ..., member: Optional[str] = ...,
            design_source: Literal["file", "published"] = ...,
            rows: bool = ..., days: Literal["all", "weekdays"] = ...,
            first_day: Optional[str] = ..., bypass: Literal["damper", "none"] = ...,
            prices: Any = ..., install_cost: float = ..., damper_cost: float = ...,
            demand_charge: Optional[float] = ..., chiller_cost: Optional[float] = ...,
            life: int = ..., maintenance: float = ..., discount: float = ...,
            escalation: float = ..., sensitivity: bool = ...) -> WeatherResult: ...
