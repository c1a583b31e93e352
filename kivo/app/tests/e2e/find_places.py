#!/usr/bin/env python3
"""Finds the main window's lists and tabs on a screenshot, from its pixels alone: the left pane is as
wide as its texts need in the language, so everything right of it and its tabs move with it.

  find_places.py lists GRAY WIDTH HEIGHT    one line "left top right bottom" (the inside of its
                                            frame) for each framed list above the article list,
                                            left to right: the models, the lengths, the results
  find_places.py rows GRAY WIDTH HEIGHT L T R B
                                            one line "top bottom" for each line of text inside
                                            the box, top to bottom (its first column's texts)
  find_places.py tabs GRAY WIDTH HEIGHT     one line "left right middle" for each tab of the
                                            left pane's tab bar, left to right
  find_places.py pane GRAY WIDTH HEIGHT     "left top right bottom": the inside of the left
                                            pane's list or tree below its tabs
  find_places.py check GRAY WIDTH HEIGHT    "x y": the middle of the first check box below it

GRAY is 8-bit grey as `import -depth 8 gray:FILE` writes it. Exits 1 when nothing is found."""

import sys

FRAME = range(150, 216)  # a list's or a tab's frame; a group box's frame is lighter
LIGHT = 240              # the panel a frame stands on
DARK = 110               # text


def pixels(path, width, height):
    data = open(path, "rb").read()
    if len(data) < width * height:
        raise SystemExit("find_places: %s holds %d bytes, not %dx%d pixels" % (path, len(data), width, height))
    return lambda x, y: data[y * width + x]


def frame_lines(at, width, top, bottom, minimum, outside):
    """Columns that are a frame (a frame pixel with the light panel on the `outside` side) for at
    least `minimum` rows in one run: (x, first row, last row)."""
    lines = []
    for x in range(1, width - 1):
        best = None
        y = top
        while y < bottom:
            if at(x, y) in FRAME and at(x + outside, y) >= LIGHT:
                start = y
                while y < bottom and at(x, y) in FRAME and at(x + outside, y) >= LIGHT:
                    y += 1
                if best is None or y - start > best[1] - best[0]:
                    best = (start, y - 1)
            else:
                y += 1
        if best and best[1] - best[0] + 1 >= minimum:
            lines.append((x, best[0], best[1]))
    return lines


def lists(at, width, height):
    # Above the article list: the upper third of the screen.
    bottom = height * 46 // 100
    lefts = frame_lines(at, width, 28, bottom, 100, -1)
    rights = frame_lines(at, width, 28, bottom, 100, +1)
    boxes = []
    for x, top, low in lefts:
        # The right frame of the list before has the list's white on its left side too.
        if boxes and x <= boxes[-1][2] + 1:
            continue
        for rx, rtop, rlow in rights:
            if rx > x + 20 and abs(rtop - top) <= 2 and abs(rlow - low) <= 2:
                boxes.append((x + 1, top + 1, rx - 1, low - 1))
                break
    return boxes


def rows(at, left, top, right, bottom):
    # The first column's texts: the left third of the box.
    end = left + max(20, (right - left) // 3)
    bands = []
    for y in range(top, bottom + 1):
        if any(at(x, y) < DARK for x in range(left, end)):
            if bands and bands[-1][1] >= y - 1:
                bands[-1][1] = y
            else:
                bands.append([y, y])
    return [b for b in bands if b[1] - b[0] >= 4]


def page(at, width, height):
    """The left pane's lower list (the page of its tab bar): its top frame is the first frame run
    over more than half of the left half of the screen below the lists. (left, top, right, bottom)
    of its frame, or None."""
    half = width // 2
    for y in range(height * 30 // 100, height * 70 // 100):
        run = 0
        for x in range(half):
            run = run + 1 if at(x, y) in FRAME else 0
            if run >= half * 55 // 100:
                left = x - run + 1
                right = x
                while right + 1 < width and at(right + 1, y) in FRAME:
                    right += 1
                bottom = y
                while bottom + 1 < height and at(left, bottom + 1) in FRAME:
                    bottom += 1
                return (left, y, right, bottom)
    return None


def pane(at, width, height):
    box = page(at, width, height)
    return [(box[0] + 1, box[1] + 1, box[2] - 1, box[3] - 1)] if box else []


def check(at, width, height):
    """The middle of the first check box below the pane's lower list: a square frame of 10 to 24
    pixels."""
    box = page(at, width, height)
    if not box:
        return []
    for y in range(box[3] + 1, height):
        x = box[0]
        while x < box[0] + 100:
            if at(x, y) in FRAME:
                start = x
                while at(x, y) in FRAME:
                    x += 1
                side = x - start
                if 10 <= side <= 24 and all(at(start, y + i) in FRAME for i in range(side)):
                    return [(start + side // 2, y + side // 2)]
            x += 1
    return []


def tabs(at, width, height):
    """The tab bar stands on the pane's lower list; the tabs' own frames part them in the rows
    just above it."""
    half = width // 2
    box = page(at, width, height)
    if not box:
        return []
    page_top = box[1]
    # The tabs' frames: columns of frame pixels standing at least 12 rows above the page.
    probe = page_top - 6
    edges = []
    for x in range(half):
        if all(at(x, y) in FRAME for y in range(probe - 8, probe + 1)):
            if not edges or x > edges[-1] + 3:
                edges.append(x)
    out = []
    for a, b in zip(edges, edges[1:]):
        if b - a >= 30:
            out.append((a, b, probe - 4))
    return out


def main(argv):
    finders = {"lists": lists, "tabs": tabs, "pane": pane, "check": check}
    if len(argv) >= 5 and argv[1] in finders:
        width, height = int(argv[3]), int(argv[4])
        found = finders[argv[1]](pixels(argv[2], width, height), width, height)
        for item in found:
            print(*item)
        return 0 if found else 1
    if len(argv) >= 9 and argv[1] == "rows":
        width, height = int(argv[3]), int(argv[4])
        found = rows(pixels(argv[2], width, height), *map(int, argv[5:9]))
        for item in found:
            print(*item)
        return 0 if found else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
