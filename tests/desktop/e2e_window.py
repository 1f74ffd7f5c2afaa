"""Drives the page in the real desktop window through its accessibility tree,
as a screen reader or a keyboard user reaches it: links and buttons are
pressed, options chosen, and text typed as key presses into the focused field.

    e2e_window.py <pid> tree                      every element: role, name and text
    e2e_window.py <pid> wait <text> [<text>...]   every text is on the page (60 s)
    e2e_window.py <pid> absent <role> <name>      no such element on the page
    e2e_window.py <pid> press <role> <name>       a link or a button (waits 60 s for it
                                                  to be there and enabled)
    e2e_window.py <pid> follow <role> <start>     the first such element whose name
                                                  begins so (a run's link names its accounts too)
    e2e_window.py <pid> choose <combo name> <start of an option's text>  (typed)
    e2e_window.py <pid> type <entry name> <text>

Exit 1 with a line on standard error when the page does not show what is asked.
"""

import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The interface getters this version offers are marked for a later rename.
warnings.filterwarnings("ignore", category=DeprecationWarning)

WAIT_S = 60
POLL_S = 0.25
OBJECT_MARK = "\ufffc"


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def nodes(node):
    yield node
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield from nodes(child)


def document(pid):
    app = application(pid)
    if app is None:
        return None
    for node in nodes(app):
        if node.get_role_name() == "document web":
            return node
    return None


def page_lines(pid):
    page = document(pid)
    if page is None:
        return []
    lines = []
    for node in nodes(page):
        text = node.get_text_iface()
        if text is None:
            continue
        words = text.get_text(0, text.get_character_count()).replace(OBJECT_MARK, " ")
        words = " ".join(words.split())
        if words:
            lines.append(words)
    return lines


def tree_lines(pid):
    page = document(pid)
    if page is None:
        return []
    lines = []

    def walk(node, depth):
        text = node.get_text_iface()
        words = ""
        if text is not None:
            words = " ".join(text.get_text(0, text.get_character_count()).replace(OBJECT_MARK, " ").split())
        lines.append(f"{'  ' * depth}{node.get_role_name()} {node.get_name()!r} {words}".rstrip())
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None:
                walk(child, depth + 1)

    walk(page, 0)
    return lines


def element(pid, role, name, enabled=False, starts=False):
    page = document(pid)
    if page is None:
        return None
    for node in nodes(page):
        named = node.get_name()
        if node.get_role_name() != role or not (named.startswith(name) if starts else named == name):
            continue
        if enabled and not node.get_state_set().contains(Atspi.StateType.ENABLED):
            continue
        return node
    return None


def until(find, what):
    deadline = time.monotonic() + WAIT_S
    while True:
        try:
            found = find()
        except GLib.Error:
            # The tree changes while it is walked: look again.
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise LookupError(what)
        time.sleep(POLL_S)


def press(pid, role, name, starts=False):
    node = until(lambda: element(pid, role, name, enabled=True, starts=starts), f"no enabled {role} {name!r}")
    node.get_action_iface().do_action(0)


def choose(pid, combo_name, option_start):
    # Typed into the focused list, as a keyboard user picks an option: the page
    # hears the change only from a person's choice, not from a selection set
    # through the tree.
    def option():
        combo = element(pid, "combo box", combo_name, enabled=True)
        if combo is None or combo.get_child_count() == 0:
            return None
        menu = combo.get_child_at_index(0)
        for index in range(menu.get_child_count()):
            item = menu.get_child_at_index(index)
            if item is not None and item.get_name().startswith(option_start):
                return combo
        return None

    combo = until(option, f"no option {option_start!r} in {combo_name!r}")
    combo.get_component_iface().grab_focus()
    subprocess.run(["xdotool", "type", "--delay", "15", "--clearmodifiers", option_start], check=True)


def type_into(pid, entry_name, text):
    entry = until(lambda: element(pid, "entry", entry_name, enabled=True), f"no field {entry_name!r}")
    entry.get_component_iface().grab_focus()
    subprocess.run(["xdotool", "type", "--delay", "15", "--clearmodifiers", text], check=True)

    # The keys are sent before the page has taken them all: wait until it has.
    def holds_text():
        field = entry.get_text_iface()
        return field is not None and field.get_text(0, field.get_character_count()) == text

    until(holds_text, f"the field {entry_name!r} does not hold {text!r}")


def main(argv):
    pid = int(argv[1])
    command = argv[2]
    args = argv[3:]
    try:
        if command == "tree":
            print("\n".join(tree_lines(pid)))
        elif command == "wait":
            def shown():
                lines = page_lines(pid)
                return all(any(text in line for line in lines) for text in args)

            until(shown, "the page does not show " + " and ".join(repr(text) for text in args))
        elif command == "absent":
            if element(pid, args[0], args[1]) is not None:
                raise LookupError(f"the page still offers {args[0]} {args[1]!r}")
        elif command == "press":
            press(pid, args[0], args[1])
        elif command == "follow":
            press(pid, args[0], args[1], starts=True)
        elif command == "choose":
            choose(pid, args[0], args[1])
        elif command == "type":
            type_into(pid, args[0], args[1])
        else:
            print(f"unknown command {command}", file=sys.stderr)
            return 2
    except LookupError as missing:
        print(missing, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
