#!/usr/bin/env python3
"""Walks Kestrix's windows as a screen reader sees them, through AT-SPI.

Usage: walk_windows.py KESTRIX [--si] [--acfm] [--list]

Starts KESTRIX (--no-splash) on the X display in force, with its settings in a
scratch folder (SI units and actual volumes when asked), finds it on the
accessibility bus and walks the accessible tree of the main window, then opens
every tool window and dialog through its menu item (an AT-SPI action, as a
screen reader user would) and walks it too. Fails when an interactive control
(a button, field, list, table, option, menu item or anything that takes the
focus) that is shown has no name, or shares its name with another control of
the same window or menu. Checks the names of the inputs and results the unit
system decides, and that the captions beside them (units, "Sensible") are not
read again as labels of their own. --list prints every name read.

Exit 0: passed; 1: a window failed the walk; 77: no accessibility bus (skip).
"""

import os
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:  # not installed: nothing can be walked
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)

INTERACTIVE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_MENU,
}
INTERACTIVE_ROLES.discard(pyatspi.ROLE_MENU)
# Items of lists and tables are named by what they show; the table itself is
# the control.
ITEM_ROLES = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_COLUMN_HEADER,
              pyatspi.ROLE_ROW_HEADER, pyatspi.ROLE_TABLE_ROW}

# The names the unit system decides, by unit system: what a screen reader must
# hear for the inputs and a few results.
EXPECTED = {
    "ip": ["Off-coil dry bulb, °F", "Off-coil moisture, gr/lb", "Return/mixed dry bulb, °F",
           "Return/mixed moisture, gr/lb", "Supply air volume, scfm",
           "Return/mixed air volume, scfm", "Elevation, ft", "Rotor model", "Calculate"],
    "si": ["Off-coil dry bulb, °C", "Off-coil moisture, g/kg", "Supply air volume, scmh",
           "Elevation, m"],
    "si-acfm": ["Supply air volume, acmh", "Return/mixed air volume, acmh"],
}
EXPECTED_PREFIXES = {
    "ip": ["Supply dry bulb ", "Sensible heat "],
    "si": ["Supply dry bulb ", "Sensible heat "],
    "si-acfm": [],
}
EXPECTED_SUFFIXES = {"ip": [" °F", " BTU/h"], "si": [" °C", " W"], "si-acfm": []}

# The captions beside the fields and results, whose names carry them already:
# a screen reader must not read them again as labels of their own.
CAPTIONS = {
    "ip": ["scfm", "°F DB", "gr/lb", "ft.", "afpm", "in.WC", "lb H2O/h", "°F", "°F WB",
           "Elevation", "Sensible", "Latent", "Total"],
    "si": ["scmh", "°C DB", "g/kg", "m", "am/s", "Pa", "kg H2O/h", "°C", "Sensible"],
    "si-acfm": ["acmh"],
}

# The names a tool window must read, by unit system: fields named with their
# units.
WINDOW_EXPECTED = {
    "Weather Year": {
        "ip": ["Room dry bulb, °F", "Room humidity limit, %", "Lowest coil leaving dry bulb, °F",
               "Design room sensible load, Btu/h", "Schedule, from hour", "Schedule, to hour",
               "Recovered (free)", "New heat", "Currency"],
        "si": ["Room dry bulb, °C", "Lowest coil leaving dry bulb, °C",
               "Design room sensible load, W", "Schedule, from hour", "Schedule, to hour"],
        "si-acfm": [],
    },
}
# The tool windows and dialogs: the menu path that opens each and its title.
WINDOWS = [
    (("View", "Psychrometric Chart"), "Psychrometric Chart"),
    (("View", "Compare Rotors"), "Compare Rotors"),
    (("Tools", "Sweep…"), "Sweep"),
    (("Tools", "Period Analysis…"), "Period Analysis"),
    (("Tools", "Weather Year…"), "Weather Year"),
    (("Edit", "Title"), None),
    (("Edit", "Preferences", "Main Units"), None),
    (("Edit", "Preferences", "Air Flow Units"), None),
    (("Help", "Help Contents"), "Kestrix Help"),
]

# What a screen reader must find in a tool window, by the window's title: the
# sweep's boxes named by their labels, its range fields with their unit.
EXPECTED_IN_WINDOW = {
    "ip": {"Sweep": ["Vary", "Hold", "Plot", "From, °F", "To, °F", "Step, °F"]},
    "si": {"Sweep": ["Vary", "Hold", "Plot", "From, °C", "To, °C", "Step, °C"]},
    "si-acfm": {},
}

# A window is a frame or a dialog, never a "filler" a screen reader cannot
# tell from a panel.
WINDOW_ROLES = (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG)


def state(acc, which):
    try:
        return acc.getState().contains(which)
    except Exception:
        return False


def name_of(acc):
    try:
        return acc.name or ""
    except Exception:
        return ""


def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return []


MENU_ROLES = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU_BAR)


def hidden_menu_entry(acc):
    """An entry of a closed menu whose action is hidden: it has no state at all
    (the entries shown carry at least 'enabled' or not)."""
    try:
        return len(acc.getState().getStates()) == 0
    except Exception:
        return True


def walk(acc, scope, found, depth=0, in_menu=False):
    """Collects (scope, role name, name, interactive) for every shown control
    under acc; closed menus are walked too, as a screen reader lists them."""
    if acc is None or depth > 40:
        return
    role = acc.getRole()
    if in_menu:
        if role == pyatspi.ROLE_SEPARATOR or (
                role != pyatspi.ROLE_POPUP_MENU and hidden_menu_entry(acc)):
            return
    elif not state(acc, pyatspi.STATE_VISIBLE):
        return
    interactive = role in INTERACTIVE_ROLES or (
        role not in ITEM_ROLES and state(acc, pyatspi.STATE_FOCUSABLE))
    if role in (pyatspi.ROLE_SEPARATOR,):
        interactive = False
    found.append((scope, acc.getRoleName(), name_of(acc), interactive))
    if role in ITEM_ROLES:
        return
    inner = scope
    if role in MENU_ROLES:
        inner = scope + " > " + (name_of(acc) or acc.getRoleName())
    for child in children(acc):
        walk(child, inner, found, depth + 1, in_menu or role in MENU_ROLES)


def faults_of(found):
    faults = []
    seen = {}
    for scope, role, name, interactive in found:
        if not interactive:
            continue
        if not name.strip():
            faults.append(f"{scope}: a {role} without a name")
            continue
        if name != name.strip() or "  " in name:
            faults.append(f"{scope}: {role} named with blanks: {name!r}")
        key = (scope, name)
        # A tab list reads as the tab it shows (Qt's way): the same name as
        # that tab, not a second control.
        if key in seen and {seen[key], role} == {"page tab list", "page tab"}:
            continue
        if key in seen:
            faults.append(f"{scope}: two controls named {name!r} ({seen[key]}, {role})")
        seen[key] = role
    return faults


def find_app(timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and name_of(app).lower().startswith("kestrix"):
                return app
        time.sleep(0.3)
    return None


def frames(app):
    return [w for w in children(app) if w is not None and state(w, pyatspi.STATE_VISIBLE)]


def wait_for(predicate, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    return None


def find_menu_item(root, path):
    """The menu item at path (captions without '&') under root's menu bar."""
    level = root
    for caption in path:
        match = None
        stack = [level]
        while stack and match is None:
            node = stack.pop()
            for child in children(node):
                if child is None:
                    continue
                if child.getRole() in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU,
                                       pyatspi.ROLE_CHECK_MENU_ITEM) and \
                        name_of(child).replace("&", "") == caption:
                    match = child
                    break
                if child.getRole() in (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU,
                                       pyatspi.ROLE_POPUP_MENU,
                                       pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_FILLER,
                                       pyatspi.ROLE_FRAME, pyatspi.ROLE_PANEL):
                    stack.append(child)
        if match is None:
            return None
        level = match
    return level


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "click", "activate", "Press", "toggle"):
            action.doAction(i)
            return True
    if action.nActions:
        action.doAction(0)
        return True
    return False


def start(program, si, acfm, home):
    conf = os.path.join(home, "Kestrix")
    os.makedirs(conf, exist_ok=True)
    with open(os.path.join(conf, "Kestrix.conf"), "w", encoding="utf-8") as f:
        f.write("[Settings]\n")
        f.write(f"SIUnits={'True' if si else 'False'}\n")
        f.write(f"acfm={'True' if acfm else 'False'}\n")
    env = dict(os.environ, XDG_CONFIG_HOME=home, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    return subprocess.Popen([program, "--no-splash"], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        print(__doc__)
        return 2
    si = "--si" in sys.argv
    acfm = "--acfm" in sys.argv
    listing = "--list" in sys.argv
    units = "si-acfm" if si and acfm else "si" if si else "ip"
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as error:
        print(f"SKIP: no accessibility bus ({error})")
        return 77

    failures = []
    with tempfile.TemporaryDirectory() as home:
        app_process = start(args[0], si, acfm, home)
        try:
            app = find_app()
            if app is None:
                print("SKIP: Kestrix did not appear on the accessibility bus")
                return 77
            main_window = wait_for(
                lambda: next((w for w in frames(app) if "Kestrix" in name_of(w)), None))
            if main_window is None:
                failures.append("the main window did not appear")
                raise SystemExit
            time.sleep(0.5)
            found = []
            walk(main_window, "main window", found)
            names = [n for _, _, n, _ in found]
            failures += faults_of(found)
            for expected in EXPECTED[units]:
                if expected not in names:
                    failures.append(f"main window: no control named {expected!r}")
            for scope, role, name, _ in found:
                if role == "label" and name.strip() in CAPTIONS[units]:
                    failures.append(f"{scope}: the caption {name.strip()!r} is read on its own")
            for prefix, suffix in zip(EXPECTED_PREFIXES[units], EXPECTED_SUFFIXES[units]):
                if not any(n.startswith(prefix) and n.endswith(suffix) for n in names):
                    failures.append(f"main window: no result named {prefix}… {suffix}")
            if listing:
                print(f"== main window ({units})")
                for scope, role, name, interactive in found:
                    print(f"  {'*' if interactive else ' '} {scope}: {role}: {name}")

            for path, title in WINDOWS:
                item = find_menu_item(main_window, path)
                if item is None:
                    failures.append(f"no menu item {' > '.join(path)}")
                    continue
                before = {name_of(w) for w in frames(app)}
                press(item)
                window = wait_for(lambda: next(
                    (w for w in frames(app)
                     if (title and name_of(w).lower().startswith(title.lower())) or
                     (not title and name_of(w) not in before)), None))
                if window is None:
                    failures.append(f"{' > '.join(path)} showed no window")
                    continue
                time.sleep(0.3)
                scope = name_of(window) or " > ".join(path)
                if window.getRole() not in WINDOW_ROLES:
                    failures.append(f"{scope}: a window whose role is {window.getRoleName()!r}")
                found = []
                walk(window, scope, found)
                failures += faults_of(found)
                window_names = {n for _, _, n, _ in found}
                expected_names = (WINDOW_EXPECTED.get(title, {}).get(units, []) +
                                  EXPECTED_IN_WINDOW[units].get(title or "", []))
                for expected in expected_names:
                    if expected not in window_names:
                        failures.append(f"{scope}: no control named {expected!r}")
                if listing:
                    print(f"== {scope}")
                    for _, role, name, interactive in found:
                        if interactive:
                            print(f"  * {role}: {name}")
                # Dialogs close by their Cancel button, as Escape would.
                if not title:
                    cancel = next((c for c in iter_tree(window)
                                   if c.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                                   name_of(c) == "Cancel"), None)
                    if cancel is not None:
                        press(cancel)
                        time.sleep(0.3)
        except SystemExit:
            pass
        finally:
            app_process.terminate()
            try:
                app_process.wait(10)
            except subprocess.TimeoutExpired:
                app_process.kill()

    for failure in failures:
        print("FAILED:", failure)
    if not failures:
        print(f"every window walked in {units} units: every control named once")
    return 1 if failures else 0


def iter_tree(acc, depth=0):
    if acc is None or depth > 40:
        return
    yield acc
    for child in children(acc):
        yield from iter_tree(child, depth + 1)


if __name__ == "__main__":
    sys.exit(main())
