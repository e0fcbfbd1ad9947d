#!/usr/bin/python3
"""Lists the accessible tree of a running program's windows over AT-SPI.

Waits until the program with the given process id shows a window on the accessibility bus, then
prints one line per accessible object: role, name, states worth reading, value or text, actions.
Run it with Debian's /usr/bin/python3, which has python3-pyatspi.
"""
import argparse
import sys
import time

import pyatspi

STATES = [
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SELECTED, "selected"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_EDITABLE, "editable"),
    (pyatspi.STATE_BUSY, "busy"),
]


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def wait_for_window(pid, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        app = find_application(pid)
        if app is not None and app.childCount > 0:
            return app
        time.sleep(0.2)
    return None


def readable_text(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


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
    if not states.contains(pyatspi.STATE_SHOWING):
        flags.append("hidden")
    if flags:
        parts.append("(" + ", ".join(flags) + ")")
    text = readable_text(accessible)
    if text is not None:
        parts.append("text=%r" % text)
    names = actions(accessible)
    if names:
        parts.append("[" + ", ".join(names) + "]")
    return " ".join(parts)


def print_tree(accessible, depth, show_hidden):
    if not show_hidden and depth > 0 and not accessible.getState().contains(pyatspi.STATE_SHOWING):
        return
    print("  " * depth + describe(accessible))
    for child in accessible:
        if child is not None:
            print_tree(child, depth + 1, show_hidden)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pid", type=int, required=True, help="process id of the program")
    parser.add_argument("--timeout", type=float, default=30, help="seconds to wait for its window")
    parser.add_argument("--hidden", action="store_true", help="also list objects not on screen")
    args = parser.parse_args()

    app = wait_for_window(args.pid, args.timeout)
    if app is None:
        print("accessibility_tree.py: no window of process %d on the accessibility bus" % args.pid,
              file=sys.stderr)
        return 1
    print_tree(app, 0, args.hidden)
    return 0


if __name__ == "__main__":
    sys.exit(main())
