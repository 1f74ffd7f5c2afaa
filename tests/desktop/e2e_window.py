"""Drives the page in the real desktop window through its accessibility tree,
as a screen reader or a keyboard user reaches it: links and buttons are
pressed, options chosen, and text typed as key presses into the focused field.

    e2e_window.py <pid> tree                      every element: role, name and text
    e2e_window.py <pid> wait <text> [<text>...]   every text is on the page (60 s)
    e2e_window.py <pid> line <text> [<text>...]   one line of the page holds every text (60 s)
    e2e_window.py <pid> gone <text>               no line holds the text (60 s)
    e2e_window.py <pid> unsaid <text>             no line holds the text now
    e2e_window.py <pid> focused <role> <name>     the element has the keyboard's focus (60 s)
    e2e_window.py <pid> absent <role> <name>      no such element on the page
    e2e_window.py <pid> offers <role> <name>      the element is there (60 s)
    e2e_window.py <pid> inview <role> <name>      the element is shown whole within the
                                                  window's height (60 s)
    e2e_window.py <pid> press <role> <name>       a link or a button (waits 60 s for it
                                                  to be there and enabled)
    e2e_window.py <pid> follow <role> <start>     the first such element whose name
                                                  begins so (a run's link names its accounts too)
    e2e_window.py <pid> choose <combo name> <start of an option's text>  (typed)
    e2e_window.py <pid> chosen <combo name> <start>   the list shows an option that
                                                  begins so (60 s)
    e2e_window.py <pid> type <entry name> <text>
    e2e_window.py <pid> fits                      the page is no wider than the window, and
                                                  every field shows its whole value
    e2e_window.py <pid> unwrapped <pattern>       some text on the page is all of the regular
                                                  expression, and each such text is laid out on
                                                  one line (a date never broken inside itself)

Exit 1 with a line on standard error when the page does not show what is asked.
"""

import re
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
TYPEAHEAD_S = 1.2
# Keys sent while the page is busy (a search re-drawing beside the field) can come
# late, or not at all: each try clears the field, or asks the list, again.
TYPE_TRIES = 4
# How long a field may show part of the text, unchanged, before that try is given up.
TYPE_STALL_S = 10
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


def chosen_name(combo):
    """The name of the option the list shows, or None."""
    menu = combo.get_child_at_index(0)
    for index in range(menu.get_child_count()):
        item = menu.get_child_at_index(index)
        if item is not None and item.get_state_set().contains(Atspi.StateType.SELECTED):
            return item.get_name()
    return None


def shows_option(pid, combo_name, option_start):
    combo = element(pid, "combo box", combo_name)
    if combo is None or combo.get_child_count() == 0:
        return False
    name = chosen_name(combo)
    return name is not None and name.startswith(option_start)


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

    def chosen():
        name = chosen_name(combo)
        return name is not None and name.startswith(option_start)

    # Keys lost while the page is busy leave another option chosen: the list is asked again.
    for _ in range(TYPE_TRIES):
        combo.get_component_iface().grab_focus()
        # A list joins keys typed within about a second into one search: keys typed just
        # after an earlier choice would look for both ("NoneE") and find nothing.
        time.sleep(TYPEAHEAD_S)
        subprocess.run(["xdotool", "type", "--delay", "15", "--clearmodifiers", option_start], check=True)
        deadline = time.monotonic() + WAIT_S / TYPE_TRIES
        while time.monotonic() < deadline:
            try:
                if chosen():
                    return
            except GLib.Error:
                pass
            time.sleep(POLL_S)
    raise LookupError(f"the option {option_start!r} of {combo_name!r} was not taken")


def type_into(pid, entry_name, text):
    entry = until(lambda: element(pid, "entry", entry_name, enabled=True), f"no field {entry_name!r}")

    def held():
        try:
            field = entry.get_text_iface()
            return None if field is None else field.get_text(0, field.get_character_count())
        except GLib.Error:
            return None

    def settles_on_text():
        """Whether the field comes to hold the text: it has while the keys arrive, as
        long as what it holds is the start of the text and keeps growing."""
        deadline = time.monotonic() + WAIT_S
        last, since = None, time.monotonic()
        while time.monotonic() < deadline:
            now = held()
            if now == text:
                return True
            if now is not None and not text.startswith(now):
                return False
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since > TYPE_STALL_S:
                return False
            time.sleep(POLL_S)
        return False

    for _ in range(TYPE_TRIES):
        entry.get_component_iface().grab_focus()
        if held():
            subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace"], check=True)
            until(lambda: held() == "", f"the field {entry_name!r} was not cleared")
        subprocess.run(["xdotool", "type", "--delay", "15", "--clearmodifiers", text], check=True)
        if settles_on_text():
            return
    raise LookupError(f"the field {entry_name!r} does not hold {text!r} (last {held()!r})")


def extents(node):
    box = node.get_component_iface().get_extents(Atspi.CoordType.WINDOW)
    return box.x, box.width


def in_view(pid, role, name):
    """Where the element stands against the window's height: None when it is shown whole
    within it, else what keeps it out of sight (scrolled out of it, below its fold)."""
    page = document(pid)
    node = element(pid, role, name)
    if page is None or node is None:
        return "it is not on the page"
    if not node.get_state_set().contains(Atspi.StateType.SHOWING):
        return "it is not shown"
    # The window itself: the page and the panes inside it scroll, it does not.
    window = page
    while window.get_parent() is not None and window.get_role_name() not in ("frame", "window"):
        window = window.get_parent()
    # On the screen: the page's own coordinates move with its scrolling.
    view = window.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
    box = node.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
    if box.height > 0 and box.y >= view.y and box.y + box.height <= view.y + view.height:
        return None
    return f"it stands at {box.y} to {box.y + box.height} px of a window from {view.y} to {view.y + view.height} px"


def overflow(pid):
    """What does not fit the window: the page wider than the view that shows it, and
    each field whose value is wider than the field. The page's own extents are those
    of all it lays out, so a part wider than the window widens it; a pane that scrolls
    on its own (the page viewer, the rows) does not."""
    page = document(pid)
    if page is None:
        return ["no page is shown"]
    view_x, view_width = extents(page.get_parent())
    page_x, page_width = extents(page)
    out = []
    if page_x + page_width > view_x + view_width + 1:
        out.append(f"the page is {page_width} px wide in a {view_width} px window")
    for node in nodes(page):
        if node.get_role_name() != "entry" or not node.get_state_set().contains(Atspi.StateType.SHOWING):
            continue
        text = node.get_text_iface()
        count = text.get_character_count() if text is not None else 0
        if count == 0:
            continue
        shown = text.get_range_extents(0, count, Atspi.CoordType.WINDOW)
        _, width = extents(node)
        if shown.width > width + 1:
            out.append(f"the field {node.get_name()!r} shows {width} px of a {shown.width} px value")
    return out[:8]


def broken_texts(pid, pattern):
    """The texts on the page that are all of the pattern, and those of them whose last
    character is laid out below their first: broken over two lines."""
    page = document(pid)
    if page is None:
        return [], []
    whole = re.compile(pattern)
    found, broken = [], []
    for node in nodes(page):
        # A text scrolled out of the view is laid out all the same.
        text = node.get_text_iface()
        if text is None:
            continue
        count = text.get_character_count()
        words = text.get_text(0, count)
        if count == 0 or not whole.fullmatch(words.replace(OBJECT_MARK, " ").strip()):
            continue
        found.append(words)
        first = text.get_character_extents(0, Atspi.CoordType.WINDOW)
        last = text.get_character_extents(count - 1, Atspi.CoordType.WINDOW)
        if last.y > first.y + first.height / 2:
            broken.append(words)
    return found, broken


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
        elif command == "line":
            until(
                lambda: any(all(text in line for text in args) for line in page_lines(pid)),
                "no line of the page shows " + " and ".join(repr(text) for text in args),
            )
        elif command == "gone":
            until(
                lambda: page_lines(pid) and not any(args[0] in line for line in page_lines(pid)),
                f"the page still shows {args[0]!r}",
            )
        elif command == "unsaid":
            said = [line for line in page_lines(pid) if args[0] in line]
            if said:
                raise LookupError(f"the page shows {args[0]!r}: {said[0][:160]!r}")
        elif command == "focused":
            until(
                lambda: (node := element(pid, args[0], args[1])) is not None
                and node.get_state_set().contains(Atspi.StateType.FOCUSED),
                f"{args[0]} {args[1]!r} does not have the focus",
            )
        elif command == "absent":
            if element(pid, args[0], args[1]) is not None:
                raise LookupError(f"the page still offers {args[0]} {args[1]!r}")
        elif command == "offers":
            until(lambda: element(pid, args[0], args[1]), f"the page does not offer {args[0]} {args[1]!r}")
        elif command == "inview":
            said = []

            def seen():
                said[:] = [in_view(pid, args[0], args[1])]
                return said[0] is None

            try:
                until(seen, "")
            except LookupError:
                raise LookupError(f"{args[0]} {args[1]!r} is not in the window's sight: {said[0] if said else 'not read'}")
        elif command == "press":
            press(pid, args[0], args[1])
        elif command == "follow":
            press(pid, args[0], args[1], starts=True)
        elif command == "choose":
            choose(pid, args[0], args[1])
        elif command == "chosen":
            until(lambda: shows_option(pid, args[0], args[1]), f"{args[0]!r} does not show an option {args[1]!r}")
        elif command == "type":
            type_into(pid, args[0], args[1])
        elif command == "unwrapped":
            # The page is laid out again a moment after the window is resized.
            time.sleep(POLL_S)
            def shown():
                found, broken = broken_texts(pid, args[0])
                return (found, broken) if found else None

            found, broken = until(shown, f"no text on the page is all of {args[0]!r}")
            if broken:
                raise LookupError(f"{len(broken)} of {len(found)} texts like {args[0]!r} break over lines: {broken[:4]!r}")
        elif command == "fits":
            # The page is laid out again a moment after the window is resized.
            time.sleep(POLL_S)
            misfits = overflow(pid)
            if misfits:
                raise LookupError("; ".join(misfits))
        else:
            print(f"unknown command {command}", file=sys.stderr)
            return 2
    except LookupError as missing:
        print(missing, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
