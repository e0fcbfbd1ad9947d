#!/usr/bin/python3
"""Reads the layer's scenes over the real accessibility bus (AT-SPI), as a screen reader does.

Run inside a virtual display and a private session bus, with the scenes program as argument:
    xvfb-run -a dbus-run-session -- /usr/bin/python3 accessibility_bus_e2e_test.py SCENES
Each case starts the program on a scene, walks from its application down, and checks what a screen
reader meets: while a layer is up, the window and everything on the way to the layer show (and what
the layer covers does not); the pad's title is read; the item of a tab bar or segmented control that
the arrows mark is the focused node, told with a focus event; a row of stars is one slider whose value
the arrows change, told with a value event after its description; the counting "获取验证码" keeps its
name, tells the seconds as its description once and is not enabled, with nothing to press, and the
focus goes on to the next stop, also once the alert that came meanwhile closes; a settings switch tells
each turn; and, from launch, a name heard on a view is never heard on another: the login's fields are
named by their own placeholders while the Me tab's rows open them, and a screen that goes is removed.
"""
import os
import socket
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import accessibility_tree  # noqa: E402  (the listing script's walk over the bus)

WAIT = 30

# Scene, the node a screen reader must reach on its layer (role, name), and the button the layer covers.
LAYERS = [
    ("alert", pyatspi.ROLE_ALERT, "提示", "登录"),
    ("pad", pyatspi.ROLE_DIALOG, "请输入支付密码", "提交订单"),
    ("pad", pyatspi.ROLE_LABEL, "请输入支付密码", "提交订单"),
]

# Scene and its items, the selected one first.
BARS = [
    ("tabs", ["首页", "抢货", "发现", "我的"]),
    ("segments", ["正在进行", "即将开始"]),
]


class Failure(Exception):
    pass


def wait_for(what, condition, timeout=WAIT):
    """Runs the bus's events until `condition` answers something true, and answers that."""
    deadline = time.monotonic() + timeout
    while True:
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            found = condition()
        except GLib.Error:  # an object that went away while it was read
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure("waited %d s for %s" % (timeout, what))
        time.sleep(0.05)


def wait_for_display(timeout=WAIT):
    """Waits until the virtual display takes connections: a scene started before it does cannot start."""
    number = os.environ["DISPLAY"].lstrip(":").split(".")[0]
    deadline = time.monotonic() + timeout
    while True:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            try:
                connection.connect("/tmp/.X11-unix/X" + number)
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise Failure("waited %d s for the display %s" % (timeout, os.environ["DISPLAY"]))
        time.sleep(0.05)


class Scene:
    def __init__(self, program, name):
        self.runtime = tempfile.TemporaryDirectory()
        os.chmod(self.runtime.name, 0o700)
        self.command = [program, name]
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime.name, QUELLARY_DATA_DIR=self.runtime.name,
                        QT_QPA_PLATFORM="xcb")
        self.starts = 0
        self.start()

    def start(self):
        self.starts += 1
        self.process = subprocess.Popen(self.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        env=self.env, text=True)

    def close(self):
        self.process.kill()
        self.process.wait()
        self.runtime.cleanup()

    def frame(self):
        def shown_frame():
            # A virtual display under a loaded machine can turn a first client away: a scene that ended
            # before its window showed is started once more, and fails if it ends again.
            if self.process.poll() is not None:
                status = self.process.returncode
                if self.starts > 1:
                    raise Failure("the scene ended with status %d before its window showed" % status)
                print("the scene ended with status %d before its window showed; started again" % status,
                      file=sys.stderr)
                self.start()
                return None
            app = accessibility_tree.find_application(self.process.pid)
            frames = [child for child in app if child is not None and child.getRole() == pyatspi.ROLE_FRAME] \
                if app is not None else []
            return frames[0] if frames else None
        return wait_for("the scene's window on the bus", shown_frame)

    def press(self, key):
        self.process.stdin.write(key + "\n")
        self.process.stdin.flush()
        if self.process.stdout.readline().strip() != "ok":
            raise Failure("the scene did not take the key %s" % key)


def shows(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def find_path(node, role, name, path=()):
    """The path from `node` down to the first object with `role` and `name`, hidden ones included."""
    path = path + (node,)
    if node.getRole() == role and node.name == name:
        return path
    for child in node:
        if child is not None:
            found = find_path(child, role, name, path)
            if found:
                return found
    return None


def role_name(role):
    return str(role).replace("ROLE_", "").lower()


def describe(path):
    return " > ".join("%s %r" % (node.getRoleName(), node.name) for node in path)


def check_layer(program, scene_name, role, name, covered):
    scene = Scene(program, scene_name)
    try:
        frame = scene.frame()
        path = wait_for("%s %r" % (role_name(role), name), lambda: find_path(frame, role, name))
        hidden = [node for node in path if not shows(node)]
        if hidden:
            raise Failure("on the way to it, not showing: " + describe(hidden) + "\n  path: " + describe(path))
        button = find_path(frame, pyatspi.ROLE_PUSH_BUTTON, covered)
        if button is None or shows(button[-1]):
            raise Failure("the button %r under the layer shows (or is gone)" % covered)
        if role == pyatspi.ROLE_DIALOG and not path[-1].getState().contains(pyatspi.STATE_MODAL):
            raise Failure("the dialog is not modal")
        # What a screen reader lists of the window, walking down only through what shows.
        listed = accessibility_tree.tree_lines(frame, 0, False)
        if not any(('"%s"' % name) in line for line in listed):
            raise Failure("a walk from the window does not reach it:\n" + "\n".join(listed))
    finally:
        scene.close()


def focus_events(events):
    def record(event):
        if event.detail1 == 1 and event.source is not None:
            events.append(event.source.name)
    return record


def item_states(frame, items):
    """Which of the items show as focused and which as selected."""
    found = [find_path(frame, pyatspi.ROLE_PAGE_TAB, item) for item in items]
    if not all(found):
        return None
    states = [path[-1].getState() for path in found]
    return ([item for item, state in zip(items, states) if state.contains(pyatspi.STATE_FOCUSED)],
            [item for item, state in zip(items, states) if state.contains(pyatspi.STATE_SELECTED)])


def check_bar(program, scene_name, items):
    events = []
    listener = focus_events(events)
    pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused")
    scene = Scene(program, scene_name)
    try:
        frame = scene.frame()
        wait_for("the items %s on the bus" % items, lambda: item_states(frame, items))
        scene.press("Tab")
        wait_for("%r focused when the bar takes the keyboard" % items[0],
                 lambda: item_states(frame, items) == ([items[0]], [items[0]]))
        wait_for("a focus event for %r" % items[0], lambda: items[0] in events)
        scene.press("Right")
        wait_for("%r focused, %r still selected, after Right" % (items[1], items[0]),
                 lambda: item_states(frame, items) == ([items[1]], [items[0]]))
        wait_for("a focus event for %r" % items[1], lambda: events[-1:] == [items[1]])
        scene.press("Return")
        wait_for("%r focused and selected after Return" % items[1],
                 lambda: item_states(frame, items) == ([items[1]], [items[1]]))
    finally:
        scene.close()
        pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:focused")


def find_showing(frame, role, name):
    path = find_path(frame, role, name)
    return path[-1] if path and all(shows(node) for node in path) else None


VALUE_CHANGED = "object:property-change:accessible-value"
DESCRIPTION_CHANGED = "object:property-change:accessible-description"


def check_stars(program):
    """The row of stars: one focusable slider named by its title; Right lights a star, Left takes one
    away, each change told to the bus, its description ("2星") before its value, so that a reader that
    reads the description as the value changes hears the new count."""
    changes = []

    def record(event):
        if event.source is not None and event.source.name == "描述相符":
            changes.append(str(event.type))

    for kind in (VALUE_CHANGED, DESCRIPTION_CHANGED):
        pyatspi.Registry.registerEventListener(record, kind)
    scene = Scene(program, "stars")
    try:
        frame = scene.frame()
        row = wait_for("the slider '描述相符'", lambda: find_showing(frame, pyatspi.ROLE_SLIDER, "描述相符"))
        if any(child is not None for child in row):
            raise Failure("the row's stars are items of their own")
        value = row.queryValue()
        if (value.currentValue, value.maximumValue) != (0, 5):
            raise Failure("a new row reads %s of %s" % (value.currentValue, value.maximumValue))
        scene.press("Tab")
        wait_for("the slider focused", lambda: row.getState().contains(pyatspi.STATE_FOCUSED))
        for told, (key, score) in enumerate([("Right", 1), ("Right", 2), ("Right", 3), ("Left", 2)], 1):
            scene.press(key)
            wait_for("the value %d after %s" % (score, key), lambda: row.queryValue().currentValue == score)
            if row.description != "%d星" % score:
                raise Failure("the value %d is told as '%s'" % (score, row.description))
            wait_for("a value event for the change to %d" % score, lambda: changes.count(VALUE_CHANGED) == told)
            if changes[-2:] != [DESCRIPTION_CHANGED, VALUE_CHANGED]:
                raise Failure("the change to %d was told as %s" % (score, changes))
    finally:
        scene.close()
        for kind in (VALUE_CHANGED, DESCRIPTION_CHANGED):
            pyatspi.Registry.deregisterEventListener(record, kind)


def check_countdown(program):
    """The counting button keeps its name, tells the seconds as its description once, as the count
    starts, and is not enabled; the focus goes on to "下一步", where it comes back as the alert that
    tells the code was sent closes."""
    told = []

    def record(event):
        if event.source is not None and event.source.name == "获取验证码":
            told.append(event.source.description)

    pyatspi.Registry.registerEventListener(record, DESCRIPTION_CHANGED)
    scene = Scene(program, "countdown")
    try:
        frame = scene.frame()
        button = wait_for("the button '获取验证码'",
                          lambda: find_showing(frame, pyatspi.ROLE_PUSH_BUTTON, "获取验证码"))
        if "Press" not in accessibility_tree.actions(button):
            raise Failure("the idle button offers no press: %s" % accessibility_tree.actions(button))
        scene.press("Tab")
        scene.press("Return")
        wait_for("the seconds in its description",
                 lambda: button.description.startswith("请等待") and button.description.endswith("秒"))
        if button.name != "获取验证码":
            raise Failure("the counting button is named %r" % button.name)
        if button.getState().contains(pyatspi.STATE_ENABLED):
            raise Failure("the counting button says it is enabled")
        if "Press" in accessibility_tree.actions(button):
            raise Failure("the counting button offers a press that does nothing")
        wait_for("the alert '提示'", lambda: find_showing(frame, pyatspi.ROLE_ALERT, "提示"))
        wait_for("three seconds of counting", lambda: button.description in ("请等待177秒", "请等待176秒"))
        if len(told) != 1:
            raise Failure("the seconds were told %d times: %s" % (len(told), told))
        scene.press("Return")
        next_step = wait_for("the button '下一步'", lambda: find_showing(frame, pyatspi.ROLE_PUSH_BUTTON, "下一步"))
        wait_for("'下一步' focused once the alert closed", lambda: next_step.getState().contains(pyatspi.STATE_FOCUSED))
    finally:
        scene.close()
        pyatspi.Registry.deregisterEventListener(record, DESCRIPTION_CHANGED)


def check_switch(program):
    """A settings switch is a check box named by its row's title, and each turn is told to the bus."""
    turns = []

    def record(event):
        if event.source is not None and event.source.name == "显示我的地理位置":
            turns.append(event.detail1)

    pyatspi.Registry.registerEventListener(record, "object:state-changed:checked")
    scene = Scene(program, "switch")
    try:
        frame = scene.frame()
        switch = wait_for("the switch '显示我的地理位置'",
                          lambda: find_showing(frame, pyatspi.ROLE_CHECK_BOX, "显示我的地理位置"))
        scene.press("Tab")
        wait_for("the switch focused", lambda: switch.getState().contains(pyatspi.STATE_FOCUSED))
        for count, on in enumerate([True, False], 1):
            scene.press("Space")
            wait_for("the switch %s" % ("on" if on else "off"),
                     lambda: switch.getState().contains(pyatspi.STATE_CHECKED) == on)
            wait_for("the turn told to the bus", lambda: turns == [1, 0][:count])
    finally:
        scene.close()
        pyatspi.Registry.deregisterEventListener(record, "object:state-changed:checked")


FIELDS = ("请输入手机号码", "请输入密码")
FIELD_ROLES = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)


def find_field(frame, name):
    """The path down to the first text field named `name`, whichever kind of text it is."""
    for role in FIELD_ROLES:
        found = find_path(frame, role, name)
        if found:
            return found
    return None
ROWS = ("我的赠品", "我的钱包")


def check_names_stay_with_their_views(program):
    """A screen reader running since launch: every name it hears on a view, as events come and as it
    reads the window, is that view's own. The Me tab's rows open the login screen, which slides in
    beside them: its fields are heard by their placeholders only; going back removes the login screen
    from the bus, so nothing it held stays."""
    heard = {}
    removed = set()

    def hear(node):
        """What a reader hears of `node` now; nothing of a view that is gone."""
        try:
            name = node.name if node is not None else ""
        except GLib.Error:
            return
        if name:
            heard.setdefault(node.path, set()).add(name)

    def record(event):
        hear(event.source)
        if str(event.type).startswith("object:children-changed"):
            if str(event.type).startswith("object:children-changed:remove") and event.any_data is not None:
                removed.add(event.any_data.path)
            else:
                hear(event.any_data)

    def read_window(frame):
        def walk(node):
            hear(node)
            for child in node:
                if child is not None:
                    walk(child)
        walk(frame)

    kinds = ("object:children-changed", "object:state-changed", "object:property-change:accessible-name")
    for kind in kinds:
        pyatspi.Registry.registerEventListener(record, kind)
    scene = Scene(program, "me")
    try:
        frame = scene.frame()
        fields = []
        for row_name in ROWS:
            row = wait_for("the row %r" % row_name, lambda: find_showing(frame, pyatspi.ROLE_LIST_ITEM, row_name))
            action = row.queryAction()
            action.doAction(accessibility_tree.actions(row).index("Press"))

            def login_fields():
                read_window(frame)
                found = [find_field(frame, name) for name in FIELDS]
                return found if all(found) and all(shows(path[-1]) for path in found) else None

            paths = wait_for("the login's fields", login_fields)
            read_window(frame)
            fields += [(path[-1].path, name, [node.path for node in path[1:]]) for path, name in zip(paths, FIELDS)]
            scene.press("Escape")
            wait_for("the Me tab again", lambda: find_showing(frame, pyatspi.ROLE_LIST_ITEM, ROWS[-1]))
            wait_for("the login screen removed from the bus",
                     lambda: any(holder in removed for holder in fields[-1][2]))
        for path, name, _ in fields:
            if heard.get(path, set()) != {name}:
                raise Failure("the field %r was heard as %s" % (name, sorted(heard.get(path, set()))))
    finally:
        scene.close()
        for kind in kinds:
            pyatspi.Registry.deregisterEventListener(record, kind)


def main():
    program = sys.argv[1]
    cases = [("%s: %s %r shows with all that holds it" % (scene, role_name(role), name), check_layer,
              (program, scene, role, name, covered)) for scene, role, name, covered in LAYERS]
    cases += [("%s: the marked item is focused" % scene, check_bar, (program, scene, items))
              for scene, items in BARS]
    cases += [("stars: one slider the arrows move", check_stars, (program,)),
              ("countdown: a disabled button that keeps its name", check_countdown, (program,)),
              ("switch: each turn told", check_switch, (program,)),
              ("me: a name never heard on another view", check_names_stay_with_their_views, (program,))]
    wait_for_display()
    failed = 0
    for title, check, args in cases:
        try:
            check(*args)
            print("ok      %s" % title)
        except Failure as failure:
            failed += 1
            print("FAILED  %s\n  %s" % (title, failure))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
