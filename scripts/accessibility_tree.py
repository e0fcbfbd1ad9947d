#!/usr/bin/python3
"""Lists the accessible tree of a running program's windows over AT-SPI.

Waits until the program with the given process id shows a window (a frame) on the accessibility bus
and its tree has stopped changing, then prints one line per accessible object: role, name, states
worth reading, description, text, value, actions.
Run it with Debian's /usr/bin/python3, which has python3-pyatspi.
"""
import argparse
import subprocess
import sys
import time

import pyatspi

STATES = [
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SELECTED, "selected"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_EDITABLE, "editable"),
    (pyatspi.STATE_BUSY, "busy"),
    (pyatspi.STATE_MODAL, "modal"),
]


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def readable_text(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def readable_value(accessible):
    try:
        value = accessible.queryValue()
    except NotImplementedError:
        return None
    return "%g of %g" % (value.currentValue, value.maximumValue)


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def describe(accessible):
    parts = [accessible.getRoleName()]
    if accessible.name:
        parts.append('"%s"' % accessible.name)
    states = accessible.getState()
    flags = [label for state, label in STATES if states.contains(state)]
    if not states.contains(pyatspi.STATE_ENABLED):
        flags.append("disabled")
    if not states.contains(pyatspi.STATE_SHOWING):
        flags.append("hidden")
    if flags:
        parts.append("(" + ", ".join(flags) + ")")
    if accessible.description:
        parts.append("description=%r" % accessible.description)
    text = readable_text(accessible)
    if text is not None:
        parts.append("text=%r" % text)
    value = readable_value(accessible)
    if value is not None:
        parts.append("value=%s" % value)
    names = actions(accessible)
    if names:
        parts.append("[" + ", ".join(names) + "]")
    return " ".join(parts)


def tree_lines(accessible, depth, show_hidden):
    if not show_hidden and depth > 0 and not accessible.getState().contains(pyatspi.STATE_SHOWING):
        return []
    lines = ["  " * depth + describe(accessible)]
    for child in accessible:
        if child is not None:
            lines += tree_lines(child, depth + 1, show_hidden)
    return lines


def has_frame(app):
    return any(child is not None and child.getRole() == pyatspi.ROLE_FRAME for child in app)


def settled_tree(pid, timeout, settle, show_hidden):
    """The tree once the program shows a frame and the tree stays the same for `settle` seconds."""
    deadline = time.monotonic() + timeout
    last = None
    since = time.monotonic()
    while time.monotonic() < deadline:
        app = find_application(pid)
        lines = tree_lines(app, 0, show_hidden) if app is not None and has_frame(app) else None
        if lines != last:
            last = lines
            since = time.monotonic()
        elif lines is not None and time.monotonic() - since >= settle:
            return lines
        time.sleep(0.2)
    return last


def find_named(accessible, name):
    """The first showing object named `name` that offers an action, depth first."""
    if accessible is None or not accessible.getState().contains(pyatspi.STATE_SHOWING):
        return None
    if accessible.name == name and actions(accessible):
        return accessible
    for child in accessible:
        found = find_named(child, name)
        if found is not None:
            return found
    return None


def press_key(pid, key, timeout):
    """Presses `key` in the program's window, where its keyboard focus is (xdotool's key names)."""
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                                capture_output=True, text=True, timeout=timeout, check=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0], "key", key], timeout=timeout, check=True)
    except (OSError, IndexError, subprocess.SubprocessError):
        return False
    return True


def act(pid, step, timeout):
    """Does `step` ("NAME" presses it, "NAME:ACTION" runs that action, "@KEY" presses that key),
    waiting for NAME to show."""
    if step.startswith("@"):
        return press_key(pid, step[1:], timeout)
    name, _, wanted = step.partition(":")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        app = find_application(pid)
        target = find_named(app, name) if app is not None else None
        if target is not None:
            names = actions(target)
            action = target.queryAction()
            action.doAction(names.index(wanted) if wanted in names else 0)
            return True
        time.sleep(0.2)
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pid", type=int, required=True, help="process id of the program")
    parser.add_argument("--timeout", type=float, default=30, help="seconds to wait for its window")
    parser.add_argument("--settle", type=float, default=1.5,
                        help="seconds the tree must stay the same before it is listed")
    parser.add_argument("--hidden", action="store_true", help="also list objects not on screen")
    parser.add_argument("--act", action="append", default=[], metavar="NAME[:ACTION]",
                        help="before listing, press the object so named (or run its ACTION); repeatable")
    args = parser.parse_args()

    for step in args.act:
        if settled_tree(args.pid, args.timeout, args.settle, args.hidden) is None or not act(
                args.pid, step, args.timeout):
            print("accessibility_tree.py: found nothing named %r to act on" % step, file=sys.stderr)
            return 1

    lines = settled_tree(args.pid, args.timeout, args.settle, args.hidden)
    if lines is None:
        print("accessibility_tree.py: no window of process %d on the accessibility bus" % args.pid,
              file=sys.stderr)
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
