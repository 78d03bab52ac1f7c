#!/usr/bin/python3
"""Finds what the running program's window shows, through its accessibility tree (AT-SPI on the session bus).

The screenshot scripts click and check by what the window shows, never by a fixed point: a button, a row or a
text is found by its accessible name (a label's text, a button's name), among the elements on screen (shown and
inside every element that holds it, so a row scrolled out of its list is not found).
    ui-target.py point NAME [N]   prints "X Y", the middle of the Nth (default 1st) element named NAME on screen
    ui-target.py rect NAME [N]    prints "X Y WIDTH HEIGHT", the part of it on screen
    ui-target.py has NAME         exits 0 when an element named NAME is on screen, 1 otherwise
    ui-target.py dump             prints every element on screen: its role, name and rectangle
NAME is the whole name, or with a leading "~" a part of it (letter case ignored), or "@ROLE" for the elements of
that role without a name (icon buttons: "@push button" 2 is the second on screen, in the tree's order, which is
the order of the widgets on the page; "@ROLE>ANCHOR" counts only those after the element named ANCHOR, e.g. a
card's icon button after the card's title), or "@ROLE=NAME" (or "@ROLE=~part") for a name of that role only. The
program must run with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a session bus whose accessibility bus was started before it.
Uses Debian's python3-dbus (hence /usr/bin/python3).
"""
import sys

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
COMPONENT = "org.a11y.atspi.Component"
STATE_SHOWING = 25
SCREEN = 0  # coordinates on the screen


def connect():
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    return dbus.bus.BusConnection(str(address))


def intersect(a, b):
    x, y = max(a[0], b[0]), max(a[1], b[1])
    r, t = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (x, y, r - x, t - y) if r > x and t > y else None


def elements(bus):
    """(role, name, visible rectangle) of every element on screen, in the tree's order."""
    root = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    out = []

    def walk(service, path, clip):
        node = bus.get_object(service, path)
        states = node.GetState(dbus_interface=ACCESSIBLE)
        if not (int(states[0]) >> STATE_SHOWING) & 1:
            return
        try:
            extents = tuple(int(v) for v in node.GetExtents(dbus.UInt32(SCREEN), dbus_interface=COMPONENT))
        except dbus.DBusException:
            extents = None
        if extents is not None:
            clip = intersect(clip, extents) if clip else extents
            if clip is None:
                return
        name = str(node.Get(ACCESSIBLE, "Name", dbus_interface="org.freedesktop.DBus.Properties"))
        role = str(node.GetRoleName(dbus_interface=ACCESSIBLE))
        if extents is not None:
            out.append((role, name, clip))
        for child_service, child_path in node.GetChildren(dbus_interface=ACCESSIBLE):
            walk(str(child_service), child_path, clip)

    for app_service, app_path in root.GetChildren(dbus_interface=ACCESSIBLE):
        app = bus.get_object(app_service, app_path)
        for child_service, child_path in app.GetChildren(dbus_interface=ACCESSIBLE):
            walk(str(child_service), child_path, None)
    return out


def matches(role, name, wanted):
    if wanted.startswith("@"):
        wanted_role, _, wanted = wanted[1:].partition("=")
        if role != wanted_role:
            return False
        if not wanted:
            return not name
    if wanted.startswith("~"):
        return wanted[1:].casefold() in name.casefold()
    return name == wanted


def main(argv):
    if len(argv) < 2 or argv[1] not in ("point", "rect", "has", "dump"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        found = elements(connect())
    except dbus.DBusException as e:
        print(f"ui-target.py: no accessibility tree: {e.get_dbus_message()}", file=sys.stderr)
        return 2
    if argv[1] == "dump":
        for role, name, (x, y, w, h) in found:
            print(f"{role}\t{name!r}\t{x},{y} {w}x{h}")
        return 0
    wanted = argv[2]
    if wanted.startswith("@") and ">" in wanted:
        wanted, _, anchor = wanted.partition(">")
        after = next((i for i, (_, name, _) in enumerate(found) if matches("", name, anchor)), None)
        found = found[after + 1:] if after is not None else []
    named = [rect for role, name, rect in found if matches(role, name, wanted)]
    if argv[1] == "has":
        return 0 if named else 1
    nth = int(argv[3]) if len(argv) > 3 else 1
    if len(named) < nth:
        return 1
    x, y, w, h = named[nth - 1]
    print(*((x, y, w, h) if argv[1] == "rect" else (x + w // 2, y + h // 2)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
