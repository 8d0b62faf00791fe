#!/usr/bin/python3
"""Finds the shown top-level windows whose title holds a text, on $DISPLAY.

  close_window.py find TEXT   prints how many there are (exit 0)
  close_window.py close TEXT  asks each to close, as a window manager's close
                              button does (WM_DELETE_WINDOW); exit 1 if none
"""
import sys

from Xlib import X, display, protocol


def titles(d, window):
    names = []
    for atom in ("_NET_WM_NAME", "WM_NAME"):
        prop = window.get_full_property(d.intern_atom(atom), X.AnyPropertyType)
        if prop and prop.value:
            value = prop.value
            names.append(value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value))
    return names


def shown_windows(d, text):
    found = []
    def walk(window, depth):
        try:
            children = window.query_tree().children
        except Exception:
            return
        for child in children:
            try:
                viewable = child.get_attributes().map_state == X.IsViewable
                if viewable and any(text in name for name in titles(d, child)):
                    found.append(child)
            except Exception:
                continue
            if depth < 2:
                walk(child, depth + 1)
    walk(d.screen().root, 0)
    return found


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("find", "close"):
        print("usage: close_window.py find|close TEXT", file=sys.stderr)
        return 2
    d = display.Display()
    windows = shown_windows(d, sys.argv[2])
    if sys.argv[1] == "find":
        print(len(windows))
        return 0
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    for window in windows:
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
    d.flush()
    return 0 if windows else 1


if __name__ == "__main__":
    sys.exit(main())
