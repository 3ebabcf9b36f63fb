#!/usr/bin/env python3
"""A whole task done from the keyboard alone, with real X key events.

Usage: keyboard_walk.py KESTRIX EXAMPLES_DIR

Starts KESTRIX (--no-splash) on the X display in force (a window manager must
run on it) with its settings in a scratch folder, and types, with xdotool, what
a user without a mouse types: opens a project through File > Open and the file
dialog, changes an input, calculates with Enter, picks another model in the
model list, opens an air-state popup, exports the report as PDF and prints it
(the print dialog of a machine without printers prints to a PDF file), runs a period
file in Tools > Period Analysis and exports its rows, goes round the Weather Year
window with Tab and Shift+Tab (each control once), and Tabs into and out of the
Compare Rotors table. Between the steps it
reads the program through AT-SPI, as a screen reader does, and checks that
each step did what it should: the project's values in the fields, new results,
the files written. It also listens to the accessibility events: after the Calc
the result labels must announce their new values and the status bar the
model.

Exit 0: passed; 1: a step failed; 77: no accessibility bus or no xdotool (skip).
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:  # not installed: nothing can be read
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)

from walk_windows import ITEM_ROLES, children, find_app, frames, iter_tree, name_of, state, wait_for


class StepFailed(Exception):
    pass


# -- Keys -------------------------------------------------------------------


def keys(*names):
    """Presses each key (xdotool's names: "alt+f", "Tab", "Return") in turn,
    into the window that has the focus, as a keyboard does."""
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        settle(0.15)


def menu(window, key, entry, entry_key):
    """Opens a menu of window by its mnemonic (alt+f), waits until its entry
    shows, and picks the entry by its mnemonic. A menu that did not open (the
    key came while the window was still busy) is asked for once more."""
    def entry_shown():
        return next((c for c in iter_tree(window)
                     if c.getRole() == pyatspi.ROLE_MENU_ITEM and
                     name_of(c).replace("&", "") == entry and
                     state(c, pyatspi.STATE_SHOWING)), None)
    for _ in range(3):
        keys(key)
        try:
            wait_until(entry_shown, timeout=3)
            break
        except StepFailed:
            keys("Escape")
    else:
        raise StepFailed(f"{key} never showed the menu entry {entry!r}")
    keys(entry_key)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
    settle(0.2)


def settle(seconds):
    """Waits, handing the accessibility events that arrive meanwhile to the
    listeners."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        if time.time() >= end:
            return
        time.sleep(0.02)


def wait_until(predicate, timeout=15, what="the program"):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        settle(0.2)
    raise StepFailed(f"timed out waiting for {what}")


# -- Reading the program ----------------------------------------------------


def text_of(acc):
    try:
        text = acc.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return ""


def x_focus():
    """The title of the window the X server sends the keys to."""
    return subprocess.run(["xdotool", "getwindowfocus", "getwindowname"],
                          capture_output=True, text=True).stdout.strip()


def has_keys(window):
    """Whether the keys go to window."""
    return x_focus() == name_of(window)


def focused(app):
    """The control that has the keyboard focus, in the window the keys go to.
    An entry of a list says it is focused while it is the list's current one;
    the control is the list."""
    for window in frames(app):
        if not has_keys(window):
            continue
        for acc in iter_tree(window):
            if acc is not window and state(acc, pyatspi.STATE_FOCUSED) and \
                    acc.getRole() not in ITEM_ROLES:
                return acc
    return None


def control_named(window, name):
    return next((c for c in iter_tree(window) if name_of(c) == name), None)


def name_starting(window, prefix):
    return next((name_of(c) for c in iter_tree(window) if name_of(c).startswith(prefix)), "")


def window_titled(app, start):
    return next((w for w in frames(app) if name_of(w).startswith(start)), None)


def tab_to(app, name, limit=40):
    """Presses Tab until the control called name has the focus, as a screen
    reader user does, listening to each name."""
    for _ in range(limit):
        now = focused(app)
        if now is not None and name_of(now) == name:
            return now
        keys("Tab")
    raise StepFailed(f"Tab never reached {name!r}")


def in_file_dialog(app, title, path, back_to):
    """Types path into the file dialog called title (its file name field has
    the focus) and accepts it with Enter."""
    wait_until(lambda: window_titled(app, title), what=f"the dialog {title!r}")
    settle(0.3)
    keys("ctrl+a")
    typed(path)
    # Enter at once, while the completer's list of names may still be open
    # over the field, as a quick typist does.
    keys("Return")
    wait_until(lambda: window_titled(app, title) is None, what=f"{title!r} to close")
    # The window the dialog came from has the keys again, and knows it: an
    # active window whose controls take the keys typed next.
    wait_until(lambda: has_keys(back_to) and state(back_to, pyatspi.STATE_ACTIVE),
               timeout=5, what=f"the window to take the keys again after {title!r}")


# -- Announcements ----------------------------------------------------------


class Announcements:
    """The accessible-name changes the program sends, in order."""

    EVENTS = ("object:property-change:accessible-name",)

    def __init__(self):
        self.heard = []
        for event in self.EVENTS:
            pyatspi.Registry.registerEventListener(self.on_event, event)

    def on_event(self, event):
        try:
            self.heard.append(name_of(event.source))
        except Exception:
            pass

    def clear(self):
        settle(0.2)
        self.heard = []

    def close(self):
        for event in self.EVENTS:
            pyatspi.Registry.deregisterEventListener(self.on_event, event)


class FocusLog:
    """The controls the program reports focused, in order, as a screen reader
    hears them: (role, name, the name of the table a cell belongs to)."""

    EVENTS = ("object:state-changed:focused",)

    def __init__(self):
        self.heard = []
        for event in self.EVENTS:
            pyatspi.Registry.registerEventListener(self.on_event, event)

    def on_event(self, event):
        if not event.detail1:
            return
        try:
            acc = event.source
            role = acc.getRole()
            table = ""
            if role in ITEM_ROLES:
                parent = acc.parent
                while parent is not None and parent.getRole() != pyatspi.ROLE_TABLE:
                    parent = parent.parent
                table = name_of(parent) if parent is not None else ""
            self.heard.append((acc.getRoleName(), name_of(acc), table))
        except Exception:
            pass

    def clear(self):
        settle(0.3)
        self.heard = []

    def close(self):
        for event in self.EVENTS:
            pyatspi.Registry.deregisterEventListener(self.on_event, event)


def tab_round(app, window, start, key, limit=60):
    """Presses key (Tab or shift+Tab) from the control called start until the
    focus is back on it; the names of the controls it passed, in order."""
    passed = []
    for _ in range(limit):
        keys(key)
        now = focused(app)
        name = name_of(now) if now is not None else ""
        if name == start:
            return passed
        passed.append(name)
    raise StepFailed(f"{key} from {start!r} never came back to it in {name_of(window)!r}; "
                     f"passed {passed}")


# -- The walk ---------------------------------------------------------------


PROJECT = '"Keyboard walk",2000,52,55,2000,76,70,0,100,"",#FALSE#,#FALSE#\r\n'


def start(program, home):
    conf = os.path.join(home, "Kestrix")
    os.makedirs(conf, exist_ok=True)
    with open(os.path.join(conf, "Kestrix.conf"), "w", encoding="utf-8") as f:
        f.write("[Settings]\nSIUnits=False\nacfm=False\n")
    env = dict(os.environ, XDG_CONFIG_HOME=home, HOME=home, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    env.pop("QT_QPA_PLATFORMTHEME", None)
    return subprocess.Popen([program, "--no-splash"], env=env, cwd=home,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def walk(pid, examples, home, log):
    project = os.path.join(home, "walk.pjt")
    with open(project, "w", encoding="latin-1", newline="") as f:
        f.write(PROJECT)
    period_file = os.path.join(examples, "period-bins.csv")
    report_pdf = os.path.join(home, "report.pdf")
    rows_csv = os.path.join(home, "period-rows.csv")

    app = find_app()
    if app is None:
        raise StepFailed("Kestrix did not appear on the accessibility bus")
    main = wait_until(lambda: next((w for w in frames(app) if "Kestrix" in name_of(w)), None),
                      what="the main window")
    # The window manager gives the new window the focus; made sure of, since
    # every key goes to the window that has it.
    for _ in range(5):
        activated = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                    str(pid), "--name", "Kestrix", "windowactivate", "--sync"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   timeout=30)
        if activated.returncode == 0:
            break
        settle(0.5)
    wait_until(lambda: has_keys(main), what="the main window to take the keys")
    announcements = Announcements()
    settle(1)

    log("File > Open (alt+f, o), the path typed into the file dialog, Enter")
    menu(main, "alt+f", "Open", "o")
    in_file_dialog(app, "Open", project, main)
    wait_until(lambda: name_of(main).startswith("walk.pjt"),
               what="the project's name in the title")
    supply = control_named(main, "Supply air volume, scfm")
    if supply is None or text_of(supply).replace(",", "") != "2000":
        raise StepFailed("the project's supply volume 2000 is not in its field: "
                         f"{text_of(supply) if supply else 'no field'}")

    log("Calc from the keyboard (Enter) for the project's results")
    keys("Return")
    first = wait_until(lambda: name_starting(main, "Supply dry bulb ")[len("Supply dry bulb "):],
                       what="the first results")
    wait_until(lambda: control_named(main, "Rotor model") is not None, what="the model list")

    log("Tab to the return/mixed dry bulb, type 95 over its value")
    tab_to(app, "Return/mixed dry bulb, °F")
    keys("ctrl+a")
    typed("95")
    field = control_named(main, "Return/mixed dry bulb, °F")
    if text_of(field) != "95":
        raise StepFailed(f"the return/mixed dry bulb field holds {text_of(field)!r}, not 95")

    log("Enter: Calc; the results and the status announce themselves")
    announcements.clear()
    keys("Return")
    changed = wait_until(
        lambda: (lambda now: now if now and now != first else None)(
            name_starting(main, "Supply dry bulb ")[len("Supply dry bulb "):]),
        what="new results after the Calc")
    settle(0.5)
    heard = list(announcements.heard)
    results = [n for n in heard if n.startswith("Supply dry bulb ")]
    if not results or not results[-1].endswith(changed):
        raise StepFailed(f"no announcement of the new supply dry bulb {changed!r}; heard {heard}")
    if not any(n.startswith("Sensible heat ") for n in heard):
        raise StepFailed(f"no announcement of the new sensible heat; heard {heard}")
    status = statusbar_model(main)
    if not status or status not in heard:
        raise StepFailed(f"the status {status!r} was not announced; heard {heard}")
    log(f"  heard {len(heard)} name changes, e.g. {results[-1]!r} and the status {status!r}")

    log("Tab to the model list, Down: the next model, calculated at once")
    model_list = tab_to(app, "Rotor model")
    before_model = selected_item(model_list)
    before = name_starting(main, "Supply dry bulb ")
    keys("Down")
    wait_until(lambda: selected_item(model_list) not in (None, before_model),
               what="another model to be picked")
    after_model = selected_item(model_list)
    wait_until(lambda: statusbar_model(main) and after_model in statusbar_model(main),
               what=f"the status to show {after_model}")
    log(f"  picked {after_model} (was {before_model}); supply now "
        f"{name_starting(main, 'Supply dry bulb ')!r} (was {before!r})")

    log("Tab to the supply air state picture, Enter: its popup; Escape closes it")
    picture = tab_to(app, "Supply air state")
    keys("Return")
    wait_until(lambda: description_of(picture), what="the supply air-state popup")
    log(f"  the popup reads: {description_of(picture)}")
    keys("Escape")
    wait_until(lambda: not description_of(picture), what="the popup to close")

    log("File > Export PDF (alt+f, d), the path typed, Enter")
    menu(main, "alt+f", "Export PDF…", "d")
    in_file_dialog(app, "Export PDF", report_pdf, main)
    wait_until(lambda: is_pdf(report_pdf), what=f"the report {report_pdf}")

    log("File > Print (ctrl+p), Enter in the print dialog: printed to its PDF file")
    keys("ctrl+p")
    wait_until(lambda: window_titled(app, "Print"), what="the print dialog")
    settle(0.5)
    keys("Return")
    wait_until(lambda: window_titled(app, "Print") is None, what="the print dialog to close")
    printed = wait_until(lambda: next((p for p in glob.glob(os.path.join(home, "*.pdf"))
                                       if p != report_pdf and is_pdf(p)), None),
                         what="the printed PDF file")
    log(f"  printed to {os.path.basename(printed)}")

    log("Tools > Period Analysis (alt+t, p); Open File (alt+o), the period file typed, Enter")
    menu(main, "alt+t", "Period Analysis…", "p")
    period = wait_until(lambda: window_titled(app, "Period Analysis"),
                        what="the period window")
    wait_until(lambda: has_keys(period), what="the period window to take the keys")
    keys("alt+o")
    in_file_dialog(app, "Open a Period File", period_file, period)
    done = "period-bins.csv – Done"
    wait_until(lambda: name_starting(period, done), timeout=60,
               what="the period run to finish")
    log(f"  {name_starting(period, done)}")

    log("Export Rows (alt+r), the path typed, Enter; Escape closes the window")
    keys("alt+r")
    in_file_dialog(app, "Export the Rows", rows_csv, period)
    wait_until(lambda: line_count(rows_csv) > 1, what=f"the rows written to {rows_csv}")
    keys("Escape")
    wait_until(lambda: window_titled(app, "Period Analysis") is None,
               what="the period window to close")

    log("Tools > Weather Year (alt+t, w): Tab and Shift+Tab go round the window, "
        "each control once")
    wait_until(lambda: has_keys(main), what="the main window to take the keys again")
    menu(main, "alt+t", "Weather Year…", "w")
    weather = wait_until(lambda: window_titled(app, "Weather Year"), what="the weather window")
    wait_until(lambda: has_keys(weather), what="the weather window to take the keys")
    opener = wait_until(lambda: focused(app), what="the focus in the weather window")
    start_name = name_of(opener)
    forward = tab_round(app, weather, start_name, "Tab")
    backward = tab_round(app, weather, start_name, "shift+Tab")
    if forward != list(reversed(backward)):
        raise StepFailed(f"Shift+Tab does not retrace Tab: {forward} against {backward}")
    twice = sorted({n for n in forward if forward.count(n) > 1})
    if twice:
        raise StepFailed(f"Tab reaches {twice} twice in one round: {forward}")
    for needed in ("Open Weather File…", "Outdoor-air fraction", "Room dry bulb, °F", "Currency"):
        if not any(n == needed or n.startswith(needed) for n in forward):
            raise StepFailed(f"Tab never reaches {needed!r} in the weather window: {forward}")
    log(f"  {len(forward)} controls between {start_name!r} and itself: {forward[0]!r} … "
        f"{forward[-1]!r}")
    keys("Escape")
    wait_until(lambda: window_titled(app, "Weather Year") is None or not has_keys(weather),
               what="the weather window to close")

    log("View > Compare Rotors (alt+v, r): one Tab into the table, Down reads the next "
        "row once, one Tab out")
    wait_until(lambda: has_keys(main), what="the main window to take the keys again")
    menu(main, "alt+v", "Compare Rotors", "r")
    compare = wait_until(lambda: window_titled(app, "Compare Rotors"),
                         what="the comparison window")
    wait_until(lambda: has_keys(compare), what="the comparison window to take the keys")
    focus_log = FocusLog()
    table = tab_to(app, "Rotor comparison")
    focus_log.clear()
    keys("Down")
    settle(0.5)
    heard = list(focus_log.heard)
    cells = [h for h in heard if h[2] or h[0] == "table cell"]
    if not cells or any(h[2] != "Rotor comparison" for h in cells):
        raise StepFailed(f"Down in the comparison is not heard once, on its table: {heard}")
    if len(set(cells)) != len(cells):
        raise StepFailed(f"a cell of the comparison is reported focused twice: {heard}")
    keys("Tab")
    now = focused(app)
    if now is None or name_of(now) == "Rotor comparison" or now.getRole() in ITEM_ROLES:
        raise StepFailed("one Tab does not leave the comparison table: focus on "
                         f"{name_of(now) if now else 'nothing'!r}")
    log(f"  heard {cells}; Tab then to {name_of(now)!r}")
    focus_log.close()
    keys("Escape")
    announcements.close()
    log(f"  {line_count(rows_csv)} lines in the rows file; the report {os.path.getsize(report_pdf)}"
        " bytes")


def statusbar_model(main):
    """The status bar's third panel: the model the results are for."""
    for acc in iter_tree(main):
        if acc.getRole() == pyatspi.ROLE_STATUS_BAR:
            labels = [name_of(c) for c in children(acc) if name_of(c)]
            return labels[-1] if labels else ""
    return ""


def selected_item(acc):
    """The list's selected entry, or None."""
    return next((name_of(c) for c in children(acc) if state(c, pyatspi.STATE_SELECTED)), None)


def description_of(acc):
    try:
        return acc.description or ""
    except Exception:
        return ""


def is_pdf(path):
    try:
        with open(path, "rb") as f:
            return f.read(5) == b"%PDF-" and os.path.getsize(path) > 1000
    except OSError:
        return False


def line_count(path):
    try:
        with open(path, encoding="utf-8") as f:
            return sum(1 for _ in f)
    except OSError:
        return 0


def where_the_focus_is():
    """The windows shown and the control with the focus, for a failure."""
    app = find_app(timeout=1)
    if app is None:
        return ""
    shown = ", ".join(repr(name_of(w)) + (" (active)" if state(w, pyatspi.STATE_ACTIVE) else "")
                      for w in frames(app))
    now = focused(app)
    return (f"\n  windows shown: {shown}\n  keys go to: {x_focus()!r}\n  focus on: "
            f"{now.getRoleName() + ' ' + repr(name_of(now)) if now else 'nothing'}")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if shutil.which("xdotool") is None:
        print("SKIP: xdotool is not installed, so no key can be sent")
        return 77
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as error:
        print(f"SKIP: no accessibility bus ({error})")
        return 77
    program, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failure = None
    with tempfile.TemporaryDirectory() as home:
        process = start(program, home)
        try:
            walk(process.pid, examples, home, lambda line: print(line, flush=True))
        except StepFailed as error:
            failure = str(error) + where_the_focus_is()
        except subprocess.CalledProcessError as error:
            failure = f"xdotool failed: {error}"
        finally:
            process.terminate()
            try:
                _, err = process.communicate(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                _, err = process.communicate()
            if failure and err:
                print(err.decode("utf-8", "replace"))
    if failure:
        print("FAILED:", failure)
        return 1
    print("the whole task done from the keyboard")
    return 0


if __name__ == "__main__":
    sys.exit(main())
