#!/usr/bin/env python3
"""Judges what a walk through the program wrote, with tools that are not the program's own.

  check_outputs.py pdf  FILE TEXT...   qpdf --check passes, every page renders with pdftoppm without
                                       a message, and pdftotext finds every TEXT; with
                                       "--positions TEXT..." at the end, each TEXT is in a
                                       numbered line that ends in its total, and the sum of all
                                       those totals must be printed as well
  check_outputs.py xlsx FILE TEXT...   the workbook opens (openpyxl, or its XML read by hand) and its
                                       cells hold every TEXT
  check_outputs.py words FILE          no two words of a page overlap (pdftotext -bbox)
  check_outputs.py totals FILE GROSS NET ROUNDING NETROUNDED EXCLVAT VAT PAY
                                       the order's totals block, each amount found right of its
                                       label on its line: net + rounding = net rounded, the total
                                       before VAT is at least that, before VAT + VAT = to pay,
                                       which is a multiple of 0.05
  check_outputs.py document FILE TEXT...
                                       a document fit to send: qpdf --check passes, no two words
                                       of a page overlap, no word lies off its page, every font is
                                       embedded (pdffonts), and every TEXT (a remark or address
                                       line) is printed whole, its words in reading order, a
                                       wrap between them allowed; with "--dates DATE..."
                                       after the texts every date the document prints (numbers
                                       with points, an ISO date, or a day, a German, French or
                                       Italian month and a year) is one of those DATEs, the
                                       form of the dialog language, and with "--dated" at least
                                       one stands there; with "--labels TEXT..." each TEXT
                                       stands before a thread size (½", 3/8" ...) as a
                                       connection sketch's label, with "--no-labels TEXT..."
                                       none does. A document's arguments may end in a check of
                                       the figures in a check of the figures:
                                       "--offer POS QTY UNIT TOTAL MATGROSS MATDISCOUNT MATNET
                                       HOURS RATE WORKGROSS WORKDISCOUNT WORKNET SURCHARGE
                                       GRANDTOTAL" (column captions, then the labels of the totals
                                       block) or "--order POS QTY UNIT NET GROSS NET ROUNDING
                                       NETROUNDED EXCLVAT VAT PAY STEP" (STEP: the multiple the
                                       amount to pay is rounded to, 0.05, or 0.01 when it is not);
                                       on the order each position's quantity x printed unit
                                       price, rounded once to cents, is its printed line total; on
                                       the offer the line total is the position's price and its
                                       unit price that total over the quantity, rounded once to
                                       cents; every printed sum is the sum of the printed figures
                                       above it (worked out in decimal arithmetic). No word of a
                                       document is smaller than 6 pt (its box, as pdftotext -bbox
                                       gives it, is at least 6 pt high)
  check_outputs.py png  FILE...        each picture is a PNG of more than one colour
  check_outputs.py same FILE FILE      two saved project files are equal byte for byte
  check_outputs.py project FILE        the saved project (read with xml.etree) holds a coupled
                                       installation (a first radiator "K-A" with its connections, a
                                       last one "K-E") and an electric radiator whose control
                                       articles are its children

Exits 1 with one line per failure."""

import os
import re
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET
from decimal import ROUND_HALF_UP, Decimal


def fail(message):
    print("check_outputs: " + message)
    return 1


def normalise(text):
    # pdftotext lays text out in columns; compare with runs of blanks collapsed.
    return re.sub(r"\s+", " ", text)


AMOUNT = re.compile(r"-?\d[\d']*\.\d\d(?!\d)")


POSITION = re.compile(r"^\s{0,6}\d+\s{2,}")


def check_total(path, layout, positions):
    # Every numbered line of the table is a position ending in its total; their sum is the total.
    lines = layout.splitlines()
    numbered = [line for line in lines if POSITION.match(line) and AMOUNT.search(line)]
    for position in positions:
        if not any(position in line for line in numbered):
            return fail(f"{path}: the position {position!r} is no numbered line with an amount")
    total = sum(float(AMOUNT.findall(line)[-1].replace("'", "")) for line in numbered)
    expected = f"{total:.2f}"
    rest = [line for line in lines if line not in numbered]
    if not any(expected in AMOUNT.findall(line) for line in rest):
        return fail(f"{path}: the positions add up to {expected}, which is printed nowhere")
    return 0


def check_pdf(path, texts):
    positions = []
    if "--positions" in texts:
        at = texts.index("--positions")
        texts, positions = texts[:at], texts[at + 1:]
    failures = 0
    if not os.path.isfile(path) or os.path.getsize(path) == 0:
        return fail(f"{path}: no PDF written")
    qpdf = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    if qpdf.returncode != 0:
        failures += fail(f"{path}: qpdf --check: {qpdf.stdout.strip()} {qpdf.stderr.strip()}")
    with tempfile.TemporaryDirectory(prefix="kivo-e2e-pages-") as folder:
        render = subprocess.run(["pdftoppm", "-r", "40", "-png", path, os.path.join(folder, "p")],
                                capture_output=True, text=True)
        if render.returncode != 0 or render.stderr.strip():
            failures += fail(f"{path}: pdftoppm: {render.stderr.strip()}")
        elif not os.listdir(folder):
            failures += fail(f"{path}: pdftoppm rendered no page")
    extract = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True)
    if extract.returncode != 0 or extract.stderr.strip():
        failures += fail(f"{path}: pdftotext: {extract.stderr.strip()}")
    body = normalise(extract.stdout)
    for text in texts + positions:
        if normalise(text) not in body:
            failures += fail(f"{path}: text not found: {text!r}")
    if positions and not failures:
        failures += check_total(path, extract.stdout, positions)
    return failures


def workbook_cells(path):
    try:
        import openpyxl
    except ImportError:
        openpyxl = None
    if openpyxl is not None:
        book = openpyxl.load_workbook(path, read_only=True)
        for sheet in book.worksheets:
            for row in sheet.iter_rows(values_only=True):
                for value in row:
                    if value is not None:
                        yield str(value)
        return
    ns = {"s": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
    with zipfile.ZipFile(path) as archive:
        shared = []
        if "xl/sharedStrings.xml" in archive.namelist():
            root = ET.fromstring(archive.read("xl/sharedStrings.xml"))
            for item in root.findall("s:si", ns):
                shared.append("".join(t.text or "" for t in item.iter("{%s}t" % ns["s"])))
        for name in archive.namelist():
            if not name.startswith("xl/worksheets/sheet"):
                continue
            root = ET.fromstring(archive.read(name))
            for cell in root.iter("{%s}c" % ns["s"]):
                value = cell.find("s:v", ns)
                inline = cell.find("s:is", ns)
                if cell.get("t") == "s" and value is not None:
                    yield shared[int(value.text)]
                elif inline is not None:
                    yield "".join(t.text or "" for t in inline.iter("{%s}t" % ns["s"]))
                elif value is not None:
                    yield value.text or ""


def check_xlsx(path, texts):
    if not os.path.isfile(path) or os.path.getsize(path) == 0:
        return fail(f"{path}: no workbook written")
    try:
        cells = list(workbook_cells(path))
    except Exception as error:  # a damaged workbook is the finding
        return fail(f"{path}: unreadable workbook: {error}")
    if not cells:
        return fail(f"{path}: the workbook holds no cell")
    body = normalise(" | ".join(cells))
    failures = 0
    for text in texts:
        if normalise(text) not in body:
            failures += fail(f"{path}: text not in any cell: {text!r}")
    return failures


def png_colours(path):
    # `identify` counts the colours without a Python imaging package.
    result = subprocess.run(["identify", "-format", "%m %k", path], capture_output=True, text=True)
    if result.returncode != 0:
        return None, result.stderr.strip()
    kind, _, count = result.stdout.strip().partition(" ")
    return kind, int(count or 0)


def check_png(paths):
    failures = 0
    for path in paths:
        kind, colours = png_colours(path)
        if kind != "PNG":
            failures += fail(f"{path}: no PNG ({colours})")
        elif colours < 2:
            failures += fail(f"{path}: blank picture")
    return failures


def check_same(first, second):
    with open(first, "rb") as a, open(second, "rb") as b:
        left, right = a.read(), b.read()
    if left == right:
        return 0
    lines_a, lines_b = left.split(b"\n"), right.split(b"\n")
    for number, (x, y) in enumerate(zip(lines_a, lines_b), 1):
        if x != y:
            return fail(f"{first} and {second} differ in line {number}: {x[:120]!r} / {y[:120]!r}")
    return fail(f"{first} and {second} differ in length ({len(left)} / {len(right)} bytes)")


def words_of(path):
    # Every word with its page and box, as pdftotext -bbox places it.
    run = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True)
    if run.returncode != 0:
        return None
    root = ET.fromstring(re.sub(rb"<!DOCTYPE[^>]*>", b"", run.stdout))
    out = []
    for number, page in enumerate(root.iter("{http://www.w3.org/1999/xhtml}page"), 1):
        for word in page.iter("{http://www.w3.org/1999/xhtml}word"):
            out.append((number, word.text or "", float(word.get("xMin")), float(word.get("yMin")),
                        float(word.get("xMax")), float(word.get("yMax"))))
    return out


def check_words(path):
    words = words_of(path)
    if words is None:
        return fail(f"{path}: pdftotext -bbox failed")
    failures = 0
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            dx = min(a[4], b[4]) - max(a[2], b[2])
            dy = min(a[5], b[5]) - max(a[3], b[3])
            if a[0] == b[0] and dx > 0.5 and dy > 0.5:
                failures += fail(f"{path}: page {a[0]}: {a[1]!r} overlaps {b[1]!r}")
    return failures


LEAST_SIZE = 6.0


def check_sizes(path, words):
    # A word's box is as high as its font's ascent and descent: below 6 pt nobody reads it.
    failures = 0
    for number, text, x0, y0, x1, y1 in words:
        if y1 - y0 < LEAST_SIZE - 0.05:
            failures += fail(f"{path}: page {number}: {text!r} is printed at {y1 - y0:.1f} pt, below {LEAST_SIZE:g} pt")
    return failures


def pages_of(path):
    # The size of every page, as pdftotext -bbox gives it.
    run = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True)
    if run.returncode != 0:
        return None
    root = ET.fromstring(re.sub(rb"<!DOCTYPE[^>]*>", b"", run.stdout))
    return [(float(page.get("width")), float(page.get("height")))
            for page in root.iter("{http://www.w3.org/1999/xhtml}page")]


def check_on_page(path, words):
    pages = pages_of(path)
    if pages is None:
        return fail(f"{path}: pdftotext -bbox failed")
    failures = 0
    for number, text, x0, y0, x1, y1 in words:
        width, height = pages[number - 1]
        if x0 < -0.5 or y0 < -0.5 or x1 > width + 0.5 or y1 > height + 0.5:
            failures += fail(f"{path}: page {number}: {text!r} lies off the page "
                             f"({x0:.0f} {y0:.0f} {x1:.0f} {y1:.0f} of {width:.0f} x {height:.0f})")
    return failures


def check_fonts(path):
    run = subprocess.run(["pdffonts", path], capture_output=True, text=True)
    if run.returncode != 0:
        return fail(f"{path}: pdffonts: {run.stderr.strip()}")
    failures = 0
    for line in run.stdout.splitlines()[2:]:
        # name type encoding emb sub uni object ID: the flags stand fifth to third from the end.
        fields = line.split()
        if len(fields) >= 7 and fields[-5] != "yes":
            failures += fail(f"{path}: the font {fields[0]} is not embedded")
    return failures


def follows(a, b):
    # b is read after a: to its right on the same line, or on a line below it (a wrap).
    same_line = abs(a[3] - b[3]) < 0.3 * (a[5] - a[3])
    if same_line:
        return b[2] >= a[4] - 0.5 and b[2] - a[4] < 3 * (a[5] - a[3])
    return b[3] > a[3] and b[3] - a[5] < 1.5 * (a[5] - a[3])


def printed_whole(boxes, wanted):
    # Some run of boxes spelling the words of `wanted` one after the other.
    def extend(previous, rest):
        if not rest:
            return True
        return any(follows(previous, box) and extend(box, rest[1:]) for box in boxes.get(rest[0], ()))
    return any(extend(first, wanted[1:]) for first in boxes.get(wanted[0], ()))


def check_lines_printed(path, words, texts):
    # A line is printed whole when its words follow each other on one page in reading order,
    # wrapped onto the next lines where its box ends.
    failures = 0
    pages = {}
    for w in words:
        pages.setdefault(w[0], {}).setdefault(w[1], []).append(w)
    for text in texts:
        wanted = text.split()
        if not any(printed_whole(boxes, wanted) for boxes in pages.values()):
            failures += fail(f"{path}: the line {text!r} is not printed whole")
    return failures


MONTHS = ("januar februar märz april mai juni juli august september oktober november dezember "
          "janvier février mars avril mai juin juillet août septembre octobre novembre décembre "
          "gennaio febbraio marzo aprile maggio giugno luglio agosto settembre ottobre novembre dicembre")
DATES = [
    # 16.12.26, 16. 12. 26, 01.04.2025
    re.compile(r"(?<![\d.])\d{1,2}\. ?\d{1,2}\. ?(?:\d{4}|\d{2})(?![\d.])"),
    # 2025-04-01
    re.compile(r"(?<![\d-])\d{4}-\d{2}-\d{2}(?![\d-])"),
    # 16. décembre 26, 16 dicembre 2026
    re.compile(r"(?<!\d)\d{1,2}\.? (?:%s) (?:\d{4}|\d{2})(?!\d)" % "|".join(sorted(set(MONTHS.split()))),
               re.IGNORECASE),
]


def check_dates(path, allowed, required):
    # Every date of the document in one form, that of the dates the caller allows.
    run = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True)
    if run.returncode != 0:
        return fail(f"{path}: pdftotext failed")
    found = [m.group(0) for pattern in DATES for m in pattern.finditer(run.stdout)]
    failures = 0
    for date in found:
        if date not in allowed:
            failures += fail(f"{path}: the date {date!r} is in another form than {sorted(set(allowed))}")
    if required and not found:
        failures += fail(f"{path}: no date printed")
    return failures


SIZE = re.compile(r'^(?:\d/\d|½|¾|1|5/4)"$')


def check_labels(path, words, labels, present):
    # A connection sketch's label: the text, then a thread size right beside it on its line.
    def labelled(text):
        for w in words:
            if w[1] != text:
                continue
            for v in words:
                if (v[0] == w[0] and SIZE.match(v[1]) and abs(v[3] - w[3]) < 0.5
                        and 0 <= v[2] - w[4] < 2 * (w[5] - w[3])):
                    return True
        return False
    failures = 0
    for text in labels:
        if labelled(text) != present:
            failures += fail(f"{path}: the sketch label {text!r} is " + ("missing" if present else "printed"))
    return failures


def options_of(texts, names):
    # The TEXT arguments and, after each "--name", the values of that option.
    values = {name: [] for name in names}
    current = None
    rest = []
    for text in texts:
        if text in values:
            current = text
        elif current:
            values[current].append(text)
        else:
            rest.append(text)
    return rest, values


CENT = Decimal("0.01")
NUMBER = re.compile(r"-?\d[\d']*(?:\.\d+)?")


def decimal_of(text):
    # A printed number as the reader takes it, with the thousands marks left out; None for a word
    # that is no number.
    text = text.replace("'", "")
    return Decimal(text) if NUMBER.fullmatch(text) else None


def cents(value):
    # Rounded once, to cents, halves away from zero as on paper.
    return value.quantize(CENT, rounding=ROUND_HALF_UP)


def rows_of(words):
    # The words of each printed line, left to right: (page, top, bottom, words).
    rows = []
    for word in sorted(words, key=lambda w: (w[0], w[3], w[2])):
        if rows and rows[-1][0] == word[0] and abs(rows[-1][1] - word[3]) < 1.5:
            rows[-1][3].append(word)
        else:
            rows.append([word[0], word[3], word[5], [word]])
    for row in rows:
        row[3].sort(key=lambda w: w[2])
    return rows


def phrase_span(row, phrase):
    # Where the words of `phrase` stand one after the other in the row, apart from the words
    # before them ("MWST" is not the end of "Total exkl. MWST"): (left, right), or None.
    parts = phrase.split()
    line = row[3]
    texts = [w[1] for w in line]
    for k in range(len(texts) - len(parts) + 1):
        if texts[k:k + len(parts)] == parts and (k == 0 or line[k][2] - line[k - 1][4] > 8):
            return line[k][2], line[k + len(parts) - 1][4]
    return None


def fixed_span(caption):
    # A column given by its place instead of a caption: "@157-170", millimetres from the left.
    left, _, right = caption[1:].partition("-")
    return float(left) * 72 / 25.4, float(right) * 72 / 25.4


def number_under(row, span, pad=12.0):
    # The number of the row that stands in the column of a caption spanning `span` (its centre
    # within the caption's width and a little more: captions and cells are aligned alike).
    middle = (span[0] + span[1]) / 2
    found = sorted((abs((w[2] + w[4]) / 2 - middle), decimal_of(w[1])) for w in row[3]
                   if span[0] - pad <= (w[2] + w[4]) / 2 <= span[1] + pad and decimal_of(w[1]) is not None)
    return found[0][1] if found else None


def table_rows(words, captions):
    # The position rows of every page under its column head: the head is the row holding all
    # captions (a form without captions names its columns by place, and then every row of every
    # page is looked at); a position row has a whole number under the first caption, a number
    # under the second and an amount under the third. Each item is the position number, the
    # row, the columns' spans and the rows below it on the page.
    rows = rows_of(words)
    fixed = all(caption.startswith("@") for caption in captions)
    heads = [(-1, [fixed_span(caption) for caption in captions])] if fixed else []
    for i, head in enumerate(rows if not fixed else []):
        spans = [phrase_span(head, caption) for caption in captions]
        if None not in spans:
            heads.append((i, spans))
    out = []
    for i, spans in heads:
        below = [r for r in rows[i + 1:] if fixed or r[0] == rows[i][0]]
        for k, row in enumerate(below):
            position, quantity, unit = (number_under(row, span) for span in spans[:3])
            if (position is not None and position == position.to_integral_value() and position > 0
                    and quantity is not None and unit is not None and unit.as_tuple().exponent == -2):
                out.append((int(position), row, spans, [r for r in below[k + 1:] if r[0] == row[0]]))
    return out


def texts_after(words, label):
    # For every line that carries the label, the words printed right of it.
    for row in rows_of(words):
        span = phrase_span(row, label)
        if span is not None:
            yield [w[1] for w in row[3] if w[2] > span[1]]


def figure_beside(words, label):
    # The number printed right after the label's words on its line (after a rate, when the label
    # carries one: "MWST 8.10% 61.11"); None when there is none.
    for after in texts_after(words, label):
        if after and after[0].endswith("%"):
            after = after[1:]
        if after and decimal_of(after[0]) is not None:
            return decimal_of(after[0])
    return None


def rate_beside(words, label):
    # The percentage printed after a label ("MWST 8.10%"), as a number.
    for after in texts_after(words, label):
        if after and after[0].endswith("%") and decimal_of(after[0][:-1]) is not None:
            return decimal_of(after[0][:-1])
    return None


def figures_of(path, words, labels):
    values = {}
    for label in labels:
        values[label] = figure_beside(words, label)
        if values[label] is None:
            return None, fail(f"{path}: no figure beside {label!r}")
    return [values[label] for label in labels], 0


def check_offer_figures(path, words, args):
    if len(args) != 14:
        return fail(f"{path}: --offer takes 14 captions and labels, not {len(args)}")
    captions, labels = args[:4], args[4:]
    failures = 0
    lines = []
    rows = table_rows(words, captions)
    for position, row, (_, qty, unit, total), _ in rows:
        q, u, t = (number_under(row, span) for span in (qty, unit, total))
        if None in (q, u, t):
            failures += fail(f"{path}: position {position}: no quantity, unit price and total ({q}, {u}, {t})")
            continue
        lines.append(t)
        if q != 0 and cents(t / q) != u:
            failures += fail(f"{path}: position {position}: {t} / {q} = {cents(t / q)}, printed {u}")
    if not rows:
        return failures + fail(f"{path}: no position rows under {captions}")
    figures, missing = figures_of(path, words, [label for label in labels if label != "-"])
    if missing:
        return failures + missing
    if labels[-2] == "-":
        figures.insert(len(figures) - 1, Decimal(0))
    gross, discount, net, hours, rate, work, workdiscount, worknet, surcharge, total = figures
    sums = [(sum(lines), gross, "the line totals add up to"),
            (gross - discount, net, "material gross less its discount is"),
            (cents(hours * rate), work, f"{hours} hours x {rate} is"),
            (work - workdiscount, worknet, "work gross less its discount is"),
            (net + worknet + surcharge, total, "material net + work net + surcharge is")]
    for worked, printed, what in sums:
        if worked != printed:
            failures += fail(f"{path}: {what} {worked}, printed {printed}")
    return failures


def check_order_figures(path, words, args):
    if len(args) != 12:
        return fail(f"{path}: --order takes 12 captions, labels and the rounding step, not {len(args)}")
    captions, labels, step = args[:4], args[4:11], Decimal(args[11])
    failures = 0
    gross_lines, net_lines = [], []
    rows = table_rows(words, captions)
    for position, row, (_, qty, unit, net), below in rows:
        q, u, n = (number_under(row, span) for span in (qty, unit, net))
        # The line total stands under the unit price, on the next line.
        under = [number_under(r, unit) for r in below[:1] if r[1] - row[2] < 2 * (row[2] - row[1])]
        t = under[0] if under else None
        if None in (q, u, n, t):
            failures += fail(f"{path}: position {position}: no quantity, unit price, line total and net ({q}, {u}, {t}, {n})")
            continue
        gross_lines.append(t)
        net_lines.append(n)
        if cents(q * u) != t:
            failures += fail(f"{path}: position {position}: {q} x {u} = {cents(q * u)}, printed {t}")
    if not rows:
        return failures + fail(f"{path}: no position rows under {captions}")
    vat_label = labels[5]
    figures, missing = figures_of(path, words, labels)
    if missing:
        return failures + missing
    gross, net, rounding, rounded, excl, vat, pay = figures
    rate = rate_beside(words, vat_label)
    if rate is None:
        return failures + fail(f"{path}: no VAT rate beside {vat_label!r}")
    sums = [(sum(gross_lines), gross, "the line totals add up to"),
            (sum(net_lines), net, "the net prices add up to"),
            (net + rounding, rounded, "the net total and its rounding are"),
            (cents(net * rate / 100), vat, f"{rate}% of {net} is"),
            (excl + vat, pay, "the total before VAT and the VAT are")]
    for worked, printed, what in sums:
        if worked != printed:
            failures += fail(f"{path}: {what} {worked}, printed {printed}")
    if excl < rounded:
        failures += fail(f"{path}: the total before VAT {excl} is below the net {rounded}")
    if pay % step != 0:
        failures += fail(f"{path}: the amount to pay {pay} is no multiple of {step}")
    return failures


def check_document(path, texts):
    figures = None
    for flag in ("--offer", "--order"):
        if flag in texts:
            at = texts.index(flag)
            texts, figures = texts[:at], (flag, texts[at + 1:])
    if not os.path.isfile(path) or os.path.getsize(path) == 0:
        return fail(f"{path}: no PDF written")
    required = "--dated" in texts
    texts = [text for text in texts if text != "--dated"]
    texts, options = options_of(texts, ("--dates", "--labels", "--no-labels"))
    failures = 0
    qpdf = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    if qpdf.returncode != 0:
        failures += fail(f"{path}: qpdf --check: {qpdf.stdout.strip()} {qpdf.stderr.strip()}")
    words = words_of(path)
    if words is None:
        return failures + fail(f"{path}: pdftotext -bbox failed")
    failures += check_words(path)
    failures += check_on_page(path, words)
    failures += check_sizes(path, words)
    failures += check_fonts(path)
    failures += check_lines_printed(path, words, texts)
    if options["--dates"]:
        failures += check_dates(path, options["--dates"], required)
    failures += check_labels(path, words, options["--labels"], True)
    failures += check_labels(path, words, options["--no-labels"], False)
    if figures and figures[0] == "--offer":
        failures += check_offer_figures(path, words, figures[1])
    elif figures:
        failures += check_order_figures(path, words, figures[1])
    return failures


def amount_beside(words, label):
    # The label's words in a row on one line; the amount is the next word to their right.
    parts = label.split()
    for i, w in enumerate(words):
        line = sorted((v for v in words if v[0] == w[0] and abs(v[3] - w[3]) < 1.5), key=lambda v: v[2])
        texts = [v[1] for v in line]
        for k in range(len(texts) - len(parts)):
            if texts[k:k + len(parts)] == parts:
                rest = line[k + len(parts):]
                if rest and rest[0][2] - line[k + len(parts) - 1][4] > 10:
                    value = rest[0][1].replace("'", "")
                    if AMOUNT.fullmatch(value):
                        return float(value)
    return None


def check_totals(path, labels):
    words = words_of(path)
    if words is None:
        return fail(f"{path}: pdftotext -bbox failed")
    values = {}
    for label in labels:
        values[label] = amount_beside(words, label)
        if values[label] is None:
            return fail(f"{path}: no amount beside {label!r}")
    gross, net, rounding, rounded, excl, vat, pay = (values[label] for label in labels)
    failures = 0
    if abs(net + rounding - rounded) > 0.005:
        failures += fail(f"{path}: {net} + {rounding} is not {rounded}")
    if excl + 0.005 < rounded:
        failures += fail(f"{path}: the total before VAT {excl} is below the net {rounded}")
    if abs(excl + vat - pay) > 0.005:
        failures += fail(f"{path}: {excl} + VAT {vat} is not the amount to pay {pay}")
    if round(pay * 100) % 5 != 0:
        failures += fail(f"{path}: the amount to pay {pay} is no multiple of 0.05")
    if gross + 0.005 < net:
        failures += fail(f"{path}: the gross {gross} is below the net {net}")
    return failures


def check_project(path):
    try:
        records = ET.parse(path).getroot().iter("Record")
    except (ET.ParseError, OSError) as error:
        return fail(f"{path}: {error}")
    failures = 0
    radiators, children = [], {}
    for record in records:
        kind = record.findtext("RecordType")
        parent = record.findtext("ParentID")
        if kind == "Radiator":
            radiators.append(record)
        elif kind == "Accessory" and parent not in (None, "0"):
            children.setdefault(parent, []).append(record.findtext("AccessoryData/MaterialNo"))
    codes = [r.findtext(".//AccessionCode") for r in radiators]
    first = [r for r in radiators if r.findtext(".//AccessionCode") == "K-A"]
    if not first or "K-E" not in codes:
        failures += fail(f"{path}: no coupled installation among the connection codes {codes}")
    elif not first[0].findall(".//AccessionList/Accession"):
        failures += fail(f"{path}: the first coupled radiator has no connections")
    electric = [r for r in radiators if (r.findtext("RelationshipID") or "0") not in ("0", "-1")
                and len(children.get(r.findtext("RelationshipID"), [])) >= 2]
    if not electric:
        failures += fail(f"{path}: no radiator with its control articles as children ({children})")
    return failures


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    kind, rest = argv[1], argv[2:]
    if kind == "pdf":
        failures = check_pdf(rest[0], rest[1:])
    elif kind == "xlsx":
        failures = check_xlsx(rest[0], rest[1:])
    elif kind == "words" and len(rest) == 1:
        failures = check_words(rest[0])
    elif kind == "totals" and len(rest) == 8:
        failures = check_totals(rest[0], rest[1:])
    elif kind == "document":
        failures = check_document(rest[0], rest[1:])
    elif kind == "png":
        failures = check_png(rest)
    elif kind == "same" and len(rest) == 2:
        failures = check_same(rest[0], rest[1])
    elif kind == "project" and len(rest) == 1:
        failures = check_project(rest[0])
    else:
        print(__doc__)
        return 2
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
