#!/usr/bin/python3
"""What a program shows on the screen, read through the desktop's accessibility bus (AT-SPI), as a
screen reader reads it:

  read_windows.py <pid>

prints one line for every window of the process and, below each window other than the main
window (its lists and grids are not walked), the texts and buttons it shows:

  window<TAB><role><TAB><title>
  label<TAB><text>
  text<TAB><what an edit holds>
  button<TAB><name><TAB><x> <y><TAB><enabled 1|0>

x and y are the middle of the button on the screen. Exit 1 when the process shows nothing (yet).
"""
import sys

import pyatspi


def walk(node, out, depth=0):
    if depth > 40:
        return
    try:
        role = node.getRole()
        name = node.name or ""
    except Exception:
        return
    if role == pyatspi.ROLE_LABEL and name:
        out.append("label\t" + name.replace("\n", " "))
    elif role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
        try:
            text = node.queryText()
            out.append("text\t" + text.getText(0, text.characterCount).replace("\n", " "))
        except Exception:
            pass
    elif role == pyatspi.ROLE_PUSH_BUTTON and name:
        try:
            x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            enabled = node.getState().contains(pyatspi.STATE_SENSITIVE)
            out.append("button\t%s\t%d %d\t%d" % (name, x + w // 2, y + h // 2, 1 if enabled else 0))
        except Exception:
            pass
    if role in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_TREE, pyatspi.ROLE_MENU_BAR):
        return
    for i in range(node.childCount):
        try:
            walk(node.getChildAtIndex(i), out, depth + 1)
        except Exception:
            pass


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        for j in range(app.childCount):
            try:
                window = app.getChildAtIndex(j)
                role = window.getRole()
                if not window.getState().contains(pyatspi.STATE_SHOWING):
                    continue
            except Exception:
                continue
            out.append("window\t%s\t%s" % (window.getRoleName(), window.name or ""))
            if role != pyatspi.ROLE_FRAME:
                walk(window, out)
    print("\n".join(out))
    return 0 if out else 1


if __name__ == "__main__":
    sys.exit(main())
