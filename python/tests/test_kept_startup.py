"""Each thread keeps the main window as start-up left it and copies it for
the next call in the same units over the same catalogue. Nothing a call
gives may depend on which calls came before it, nor miss a catalogue that
changed on disk since."""

import os

import pytest

import kestrix

from conftest import cli_args, cli_json

# Calls that leave the kept window, the component and its calculation
# record in different states: other units, a refused run, a range message,
# a corrected run, a project (which starts afresh), a picked model.
MIXED = [
    dict(toa=50, woa=52),
    dict(si=True, toa=9, vsa=1500),
    dict(vra=1e-300),
    dict(toa=120, tra=40),
    dict(acfm=True, elev=5000),
    dict(toa=40, woa=120),
    dict(model="RW19-200", elev=2000),
    dict(si=True, acfm=True, woa=20),
    dict(elev=8000, pressure="standard"),
    dict(elev=8000),
]


def test_answers_do_not_depend_on_the_calls_before(tmp_path):
    project = tmp_path / "site.pjt"
    kestrix.calc(toa=48)  # a kept start-up exists before the project call
    cli_json("calc", "--si", "--toa", "12", "--save", project)
    calls = MIXED + [dict(project=project, wra=70)]
    forward = [kestrix.calc(**kw) for kw in calls]
    backward = [kestrix.calc(**kw) for kw in reversed(calls)][::-1]
    twice = [kestrix.calc(**kw) for kw in calls]
    assert forward == backward == twice
    # And each equals a process that ran nothing else.
    for kw, result in zip(calls, forward):
        if result.refused is None:
            expected = cli_json("calc", *cli_args(**kw))["case"]
            assert result.case == kestrix.frames.shown_mapping(expected,
                                                               expected["SIUnits"]), kw


def write_catalogue(path, rows):
    """Writes the catalogue over the file in place, as an editor saves it."""
    path.write_text("".join(f'{depth},"{name}",{area}\n' for depth, name, area in rows))


@pytest.mark.parametrize("same_size", [False, True], ids=["other size", "same size"])
def test_a_catalogue_changed_on_disk_is_read_again(tmp_path, same_size):
    catalogue = tmp_path / "site.dta"
    write_catalogue(catalogue, [(100, "A-1", 1.5), (200, "B-2", 3.0), (100, "C-3", 6.0)])
    kestrix.calc(catalogue=catalogue, vsa=1200, vra=1200)
    assert kestrix.models(catalogue)[1] == ("B-2", 200, 3.0)
    before = os.stat(catalogue)
    changed = [(100, "A-1", 1.5), (200, "Y-2" if same_size else "Y-20", 3.0),
               (100, "C-3", 6.0)]
    write_catalogue(catalogue, changed)
    if same_size:
        # Even with the size and modification time put back, the file's
        # change time tells it apart.
        assert os.stat(catalogue).st_size == before.st_size
        os.utime(catalogue, ns=(before.st_atime_ns, before.st_mtime_ns))
    assert kestrix.models(catalogue)[1] == (changed[1][1], 200, 3.0)
    second = kestrix.calc(catalogue=catalogue, vsa=1200, vra=1200)
    assert second.models == [changed[1][1], "C-3"]
    assert second.case == cli_json("calc", *cli_args(catalogue=catalogue, vsa=1200,
                                                     vra=1200))["case"]


def test_a_catalogue_that_went_away_is_refused(tmp_path):
    catalogue = tmp_path / "gone.dta"
    write_catalogue(catalogue, [(100, "A-1", 1.5), (200, "B-2", 3.0)])
    kestrix.calc(catalogue=catalogue)
    catalogue.unlink()
    with pytest.raises(FileNotFoundError):
        kestrix.calc(catalogue=catalogue)
