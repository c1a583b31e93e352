#!/usr/bin/env python3
"""Judges the program look on a screenshot, from its pixels alone.

  check_look.py buttons RAW WIDTH HEIGHT MIN   the command buttons (panels of the program's button
                                               grey, or its hover red) hold a label whose contrast
                                               to the panel is at least 4.5:1; at least MIN such
                                               buttons are found
  check_look.py first RAW WIDTH HEIGHT         prints the middle of the first grey command button
  check_look.py lowest RAW WIDTH HEIGHT        prints the middle of the lowest one
  check_look.py nth N RAW WIDTH HEIGHT         prints the middle of the N-th from the top
  check_look.py hovered RAW WIDTH HEIGHT       the picture (a piece of a button) shows the hover red
  check_look.py text RAW WIDTH HEIGHT          the darkest and the lightest pixels of the picture
                                               (a strip of a dialog) differ by at least 4.5:1

RAW is 8-bit RGB as `import -depth 8 rgb:FILE` writes it. Exits 1 with one line per failure."""

import sys

PANELS = {(0x50, 0x50, 0x50): "grey", (0xB0, 0x00, 0x00): "hover red"}


def luminance(rgb):
    def channel(v):
        c = v / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def pixels(path, width, height):
    data = open(path, "rb").read()
    if len(data) < width * height * 3:
        raise SystemExit("check_look: %s holds %d bytes, not %dx%d pixels" % (path, len(data), width, height))
    return lambda x, y: tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3])


def panels(at, width, height, colour):
    """Boxes of rows whose runs of `colour` overlap the row above (a label splits a row into short
    runs); boxes of at least 30 x 12 pixels."""
    boxes = []
    open_boxes = []
    for y in range(height):
        runs = []
        x = 0
        while x < width:
            if at(x, y) == colour:
                start = x
                while x < width and at(x, y) == colour:
                    x += 1
                if x - start >= 4:
                    runs.append((start, x - 1))
            else:
                x += 1
        still = []
        for left, right in runs:
            for box in open_boxes:
                if left <= box[2] and right >= box[0]:
                    box[0], box[2], box[3] = min(box[0], left), max(box[2], right), y
                    if box not in still:
                        still.append(box)
                    break
            else:
                box = [left, y, right, y]
                boxes.append(box)
                still.append(box)
        open_boxes = still
    return [b for b in boxes if b[3] - b[1] >= 12 and b[2] - b[0] >= 30]


def check_buttons(path, width, height, minimum):
    at = pixels(path, width, height)
    failures = 0
    found = 0
    for colour, name in PANELS.items():
        for left, top, right, bottom in panels(at, width, height, colour):
            best = max(contrast(at(x, y), colour) for y in range(top, bottom + 1) for x in range(left, right + 1))
            # A box of the grey with nothing on it is no button (an empty cell of a grid's totals).
            if best < 1.05:
                continue
            found += 1
            if best < 4.5:
                print("check_look: %s: the %s button at %d,%d %dx%d has a label of %.2f:1"
                      % (path, name, left, top, right - left + 1, bottom - top + 1, best))
                failures += 1
    if found < minimum:
        print("check_look: %s: %d command buttons found, %d expected" % (path, found, minimum))
        failures += 1
    return failures


def check_text(path, width, height):
    at = pixels(path, width, height)
    values = {at(x, y) for y in range(height) for x in range(width)}
    light = max(values, key=luminance)
    dark = min(values, key=luminance)
    if contrast(light, dark) < 4.5:
        print("check_look: %s: its text reaches only %.2f:1" % (path, contrast(light, dark)))
        return 1
    return 0


def main(argv):
    if len(argv) >= 6 and argv[1] == "buttons":
        return 1 if check_buttons(argv[2], int(argv[3]), int(argv[4]), int(argv[5])) else 0
    if len(argv) >= 5 and argv[1] in ("first", "lowest"):
        boxes = panels(pixels(argv[2], int(argv[3]), int(argv[4])), int(argv[3]), int(argv[4]), (0x50, 0x50, 0x50))
        if not boxes:
            return 1
        left, top, right, bottom = boxes[0] if argv[1] == "first" else max(boxes, key=lambda b: b[3])
        print((left + right) // 2, (top + bottom) // 2)
        return 0
    if len(argv) >= 6 and argv[1] == "nth":
        boxes = panels(pixels(argv[3], int(argv[4]), int(argv[5])), int(argv[4]), int(argv[5]), (0x50, 0x50, 0x50))
        n = int(argv[2])
        if len(boxes) < n:
            return 1
        left, top, right, bottom = boxes[n - 1]
        print((left + right) // 2, (top + bottom) // 2)
        return 0
    if len(argv) >= 5 and argv[1] == "hovered":
        # A piece of a button: a tenth of it in the hover red is the button's panel behind its label.
        width, height = int(argv[3]), int(argv[4])
        at = pixels(argv[2], width, height)
        red = sum(at(x, y) == (0xB0, 0x00, 0x00) for y in range(height) for x in range(width))
        return 0 if red * 10 >= width * height else 1
    if len(argv) >= 5 and argv[1] == "text":
        return 1 if check_text(argv[2], int(argv[3]), int(argv[4])) else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
