#!/usr/bin/python3
"""Reads Quorvel's panes as a screen reader does, through AT-SPI.

Starts the program on a small favorites file and INI file, prints the
accessibility tree of its window, reads the rows of both section lists,
expands a favorites section and selects an INI row through their actions,
and checks what the lists then tell. Exits 0 when every check holds.

Run inside a session bus with the accessibility bus (at-spi2-core) and a
display: tests/a11y/check.sh does it.

    read_panes.py PATH/TO/quorvel
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

FAVORITES = """[SECTIONS]
COUNT=2
[SECTION1]
CAPTION=Projects
SUBITEMCOUNT=2
SUBITEM1={dir}/app.ini
SUBITEM2={dir}/other.ini
[SECTION2]
CAPTION=Empty
SUBITEMCOUNT=0
"""

APP_INI = """[General]
Name=John
Name[zh_CN]=Zhang
[Paths]
home=/home/john
"""

failures = []

# Qt's bridge shows the rows of a tree as table cells.
ROW_ROLES = (pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM)


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def states(acc):
    names = []
    state_set = acc.getState()
    for state in (pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED, pyatspi.STATE_EXPANDABLE,
                  pyatspi.STATE_EXPANDED, pyatspi.STATE_COLLAPSED):
        if state_set.contains(state):
            names.append(pyatspi.stateToString(state))
    return names


def describe(acc):
    text = "%s %r" % (acc.getRoleName(), acc.name)
    if acc.getRole() in ROW_ROLES:
        text += " [%s] actions %s" % (", ".join(states(acc)), action_names(acc))
    return text


def print_tree(acc, depth=0):
    print("  " * depth + describe(acc))
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            print_tree(child, depth + 1)


def find_all(acc, predicate, found=None):
    found = [] if found is None else found
    if predicate(acc):
        found.append(acc)
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            find_all(child, predicate, found)
    return found


def wait_for(what, probe, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.2)
    raise SystemExit("timed out waiting for " + what)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Quorvel" and app.childCount > 0:
            return app
    return None


def rows(tree):
    return [tree.getChildAtIndex(i) for i in range(tree.childCount)]


def row_named(tree, name):
    for row in rows(tree):
        if row.name == name:
            return row
    return None


def do_action(acc, name):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == name:
            return action.doAction(i)
    raise SystemExit("%s has no action %r" % (describe(acc), name))


def action_names(acc):
    action = acc.queryAction()
    return [action.getName(i).lower() for i in range(action.nActions)]


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="quorvel-a11y-")
    proc = None
    try:
        # The favorites file is the one beside the program: a copy of the
        # program in a folder of its own reads ours.
        shutil.copy(program, os.path.join(work, "quorvel"))
        with open(os.path.join(work, "quorvel.INI"), "w") as f:
            f.write(FAVORITES.format(dir=work))
        with open(os.path.join(work, "app.ini"), "w") as f:
            f.write(APP_INI)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=os.path.join(work, "config"))
        proc = subprocess.Popen([os.path.join(work, "quorvel"), os.path.join(work, "app.ini")], env=env)

        app = wait_for("the program on the accessibility bus", find_app)

        def lists():
            found = find_all(app, lambda a: a.getRole() == pyatspi.ROLE_TREE)
            named = {a.name: a for a in found}
            return named if {"Favorites", "INI file sections"} <= named.keys() else None

        trees = wait_for("both section lists", lists)
        favorites = trees["Favorites"]
        ini = trees["INI file sections"]
        wait_for("the INI file's rows", lambda: ini.childCount >= 2)

        print("--- accessibility tree")
        print_tree(app)
        print("--- checks")

        panes = find_all(app, lambda a: a.name in ("Favorites pane", "INI pane"))
        check(len(panes) == 2, "both panes are named")
        buttons = find_all(app, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "Remove Section")
        check(len(buttons) == 2, "tool bar buttons are named by their hints")
        field = find_all(app, lambda a: a.name == "INI file" and a.getRole() == pyatspi.ROLE_TEXT)
        check(len(field) == 1, "the file field is named")

        check([r.name for r in rows(favorites)] == ["Projects", "Empty"], "favorites rows read")
        projects = row_named(favorites, "Projects")
        check("collapsed" in states(projects) and "expandable" in states(projects), "Projects is collapsed")
        check("expand" in action_names(projects), "Projects offers expand")
        do_action(projects, "expand")
        wait_for("Projects expanded", lambda: favorites.childCount == 4)
        check([r.name for r in rows(favorites)]
              == ["Projects", work + "/app.ini", work + "/other.ini", "Empty"], "expanded favorites rows read")
        check("expanded" in states(row_named(favorites, "Projects")), "Projects is expanded")

        ini_names = [r.name for r in rows(ini)]
        print("INI rows: %r" % ini_names)
        check("General" in ini_names and "Paths" in ini_names, "INI section rows read")
        general = row_named(ini, "General")
        if "collapsed" in states(general):
            do_action(general, "expand")
            wait_for("General expanded", lambda: row_named(ini, "Name[zh_CN]=Zhang") is not None)
        target = row_named(ini, "Name[zh_CN]=Zhang")
        check(target is not None, "INI sub item rows read")
        do_action(target, "press")
        wait_for("the row selected", lambda: "selected" in states(row_named(ini, "Name[zh_CN]=Zhang")))
        check("selected" in states(row_named(ini, "Name[zh_CN]=Zhang")), "press selects the INI row")
        others = [r.name for r in rows(ini) if "selected" in states(r)]
        check(others == ["Name[zh_CN]=Zhang"], "one row selected")

        print("--- lists after the actions")
        print_tree(favorites)
        print_tree(ini)
    finally:
        if proc is not None:
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
