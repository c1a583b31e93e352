#!/usr/bin/env python3
"""Writes the definition files of the order ("command"), the quotation request ("offer") and the
budget ("budget"): the
file for screen, printer and PDF (<word>.ini) and the one for mail, text and Excel (<word>r.ini),
which holds the texts alone, one row per printed row, so that the raw text keeps its columns.
Labels are language texts of section "printforms" (codes 11 and 13), so one file serves every
dialog language. Run it again after changing the layout.

Coordinates are 0.1 mm; A4 portrait with margins of 10 mm: x from 100 to 2000."""

FONTS = [
    ('title', '"Liberation Sans",0,60,1'),
    ('label', '"Liberation Sans",0,30,1'),
    ('text', '"Liberation Sans",0,30,0'),
    ('small', '"Liberation Sans",0,26,0'),
]

GREY = 15790320  # RGB(240, 240, 240) as 0x00BBGGRR


class Section:
    def __init__(self, name):
        self.name, self.lines = name, []

    def add(self, kind, value):
        self.lines.append((kind, value))

    # kinds: 'text' (kept in the raw file), 'shape' (left out there), 'rawtext' (in the raw file
    # alone: the text outputs leave out the page header, so its column captions go there),
    # 'drawn' (a text of the drawn file alone, where the raw file places the field otherwise)
    def text(self, field, l, t, r, b, text, align=0, font='text'):
        self.add('text', f'001,{field},{l},{t},{r},{b},{text},{align},{font},-1')

    def label(self, l, t, r, b, key, align=0, font='label'):
        self.add('text', f'011,0,{l},{t},{r},{b},{key},{align},{font},-1')

    def block(self, field, l, t, r, b, line, limit, align=0, font='text'):
        self.add('text', f'002,{field},{l},{t},{r},{b},,{line},{limit},{align},{font},-1')

    def pageno(self, l, t, r, b, font='small'):
        self.add('text', f'008,0,{l},{t},{r},{b},0,0,{font},-1')

    def pagecount(self, l, t, r, b, font='small'):
        self.add('text', f'009,0,{l},{t},{r},{b},0,0,{font},-1')

    def line(self, l, t, r, b, width=2):
        self.add('shape', f'004,0,{l},{t},{r},{b},{width},0,0')

    def rect(self, l, t, r, b, fill=-1, width=1):
        self.add('shape', f'007,0,{l},{t},{r},{b},{width},0,{fill}')

    def image(self, l, t, r, b, name):
        self.add('shape', f'006,0,{l},{t},{r},{b},$progpath\\printing\\{name}')

    def write(self, out, raw):
        out.append(f'[{self.name}]')
        n = 0
        for kind, value in self.lines:
            if raw and kind in ('shape', 'drawn'):
                continue
            if not raw and kind == 'rawtext':
                continue
            n += 1
            out.append(value if kind == 'font' else f'e{n:03d}={value}')
        out.append('')


# Columns of a position line: (field, left, right, alignment, caption key)
COLUMNS = [
    (501, 100, 190, 1, 'Best_ColPos'),
    (502, 210, 360, 0, 'Best_ColRoom'),
    (503, 370, 460, 1, 'Best_ColQuantity'),
    (504, 480, 1000, 0, 'Best_ColModel'),
    (505, 1010, 1180, 0, 'Best_ColLength'),
    (507, 1190, 1390, 0, 'Best_ColConnection'),
    (510, 1400, 1560, 0, 'Best_ColColour'),
    (511, 1570, 1700, 1, 'Best_ColUnitPrice'),
    (513, 1710, 1840, 1, 'Best_ColDiscount'),
    (514, 1850, 2000, 1, 'Best_ColNet'),
]


# The position line of the raw file: one row a position, a column a value under its caption, so
# that a workbook's column holds one kind of value and the mail's columns stand apart.
# (field, width in characters of the mail's 160, alignment, caption: a "printforms" key, or a
# literal text in quotes). A workbook takes a right-aligned field that reads as a plain number as
# a number, every other field as text. A field placed twice side by side is split at its "/": the
# length and the section count of a radiator.
RAW_COLUMNS = [
    (501, 4, 1, 'Best_ColPos'),
    (502, 9, 0, 'Best_ColRoom'),
    (503, 5, 1, 'Best_ColQuantity'),
    (504, 34, 0, 'Best_ColModel'),
    (505, 6, 1, 'Best_ColLength'),
    (505, 4, 1, 'Object_Sections'),
    (507, 8, 0, 'Best_ColConnection'),
    (508, 6, 0, '"LUGTD"'),
    (509, 2, 0, '"H"'),
    (510, 10, 0, 'Best_ColColour'),
    (511, 9, 1, 'Best_ColUnitPrice'),
    (512, 10, 1, 'Best_Total'),
    (513, 7, 1, 'Best_ColDiscount'),
    (514, 10, 1, 'Best_ColNet'),
    (516, 29, 0, 'Best_Execution'),
]


def raw_columns():
    """(field, left, right, alignment, caption) of RAW_COLUMNS, from x 100 on."""
    unit = 2100 / 160
    left, out = 100, []
    for field, width, align, caption in RAW_COLUMNS:
        right = left + round(width * unit) - 10
        out.append((field, left, right, align, caption))
        left = right + 10
    return out


def raw_caption(l, t, r, b, caption, align):
    if caption.startswith('"'):
        return f'001,0,{l},{t},{r},{b},{caption.strip(chr(34))},{align},label,-1'
    return f'011,0,{l},{t},{r},{b},{caption},{align},label,-1'


def form(title_key):
    fonts = Section('fonts')
    fonts.lines = [('font', f'{k}={v}') for k, v in FONTS]

    header = Section('header')
    header.image(100, 100, 580, 300, 'logo.wmf')
    header.label(650, 100, 2000, 170, title_key, 0, 'title')
    header.text(100, 650, 180, 2000, 225, '', 0, 'label')
    # The blocks take every line they print: the object's two address lines and its place, the
    # client's name, up to three address lines and its place, and the six lines of a remark,
    # which the print dialog lets through.
    header.block(103, 650, 230, 1300, 320, 30, 3, 0, 'small')
    header.label(1320, 230, 1550, 265, 'Best_Principal')
    header.text(104, 1560, 230, 2000, 265, '', 0, 'small')
    header.label(1320, 265, 1550, 300, 'Best_Contact')
    header.text(107, 1560, 265, 2000, 300, '', 0, 'small')
    header.block(106, 100, 320, 640, 470, 30, 5, 0, 'small')
    header.label(650, 325, 900, 360, 'Best_OrderDate')
    header.text(108, 910, 325, 1100, 360, '')
    header.label(1120, 325, 1370, 360, 'Best_ConstructionStart')
    header.text(109, 1380, 325, 1550, 360, '')
    header.label(1570, 325, 1820, 360, 'Best_ConstructionEnd')
    header.text(110, 1830, 325, 2000, 360, '')
    header.block(105, 650, 365, 2000, 545, 30, 6, 0, 'small')
    header.rect(100, 550, 2000, 600, GREY, 0)
    for field, l, r, align, key in COLUMNS:
        header.label(l, 560, r, 595, key, align)
    header.line(100, 600, 2000, 600)

    footer = Section('footer')
    footer.line(100, 0, 2000, 0, 1)
    footer.block(901, 100, 10, 700, 160, 30, 5, 0, 'small')
    footer.label(720, 10, 860, 45, 'Best_Phone', 0, 'small')
    footer.text(902, 870, 10, 1250, 45, '', 0, 'small')
    footer.label(720, 45, 860, 80, 'Best_Fax', 0, 'small')
    footer.text(903, 870, 45, 1250, 80, '', 0, 'small')
    footer.label(720, 80, 860, 115, 'Best_Mail', 0, 'small')
    footer.text(904, 870, 80, 1250, 160, '', 0, 'small')
    footer.text(102, 1270, 10, 2000, 45, '', 1, 'small')
    footer.block(905, 1270, 45, 2000, 225, 30, 6, 1, 'small')
    footer.label(1600, 230, 1820, 260, 'Best_Page', 1, 'small')
    footer.pageno(1830, 230, 1900, 260)
    footer.pagecount(1930, 230, 2000, 260)
    footer.add('text', '001,0,1900,230,1930,260,/,2,small,-1')
    # An invisible line: the footer ends 5 mm above the page edge.
    footer.add('shape', '004,0,0,310,0,310,0,0,5')

    dataheader = Section('dataheader')
    # The client's name and place take the whole width; the other fields stand in two columns.
    dataheader.label(100, 20, 400, 55, 'Best_Client')
    dataheader.text(401, 410, 20, 2000, 55, '')
    rows = [('Best_OrderDate', 411), ('Best_Contact', 412), ('Best_DeliveryDate', 413),
            ('Best_Today', 414), ('Best_Program', 415), ('Best_Project', 416), ('Best_CustomerNo', 417)]
    for i, (key, field) in enumerate(rows):
        col, row = i % 2, i // 2
        left = 100 + col * 950
        top = 60 + row * 40
        dataheader.label(left, top, left + 300, top + 35, key)
        dataheader.text(field, left + 310, top, left + 940, top + 35, '')
    dataheader.line(100, 230, 2000, 230, 1)
    for field, l, r, align, caption in raw_columns():
        dataheader.add('rawtext', raw_caption(l, 240, r, 275, caption, align))

    line = Section('line')
    for field, l, r, align, key in COLUMNS:
        # The model's name has the free second line below it, where a long catalogue text wraps.
        bottom = 78 if field == 504 else 45
        line.add('drawn', f'001,{field},{l},10,{r},{bottom},,{align},text,-1')
    line.add('drawn', '001,508,1190,45,1290,78,,0,small,-1')
    line.add('drawn', '001,509,1300,45,1390,78,,0,small,-1')
    line.add('drawn', '001,512,1570,45,1700,78,,1,small,-1')
    line.add('drawn', '001,506,1010,45,1180,78,,0,small,-1')
    line.add('drawn', '001,515,1710,45,2000,78,,1,small,-1')
    # The executions grow downwards when filled; the closing rule stands at the block's bottom,
    # so that it moves down with it.
    line.add('drawn', '002,516,480,80,1180,80,,35,-1,0,small,-1')
    line.line(100, 80, 2000, 80, 1)
    for field, l, r, align, caption in raw_columns():
        if field == 516:
            line.add('rawtext', f'002,516,{l},10,{r},10,,35,-1,{align},text,-1')
        else:
            line.add('rawtext', f'001,{field},{l},10,{r},45,,{align},text,-1')

    surcharge = Section('surcharge')
    surcharge.label(480, 10, 1000, 45, 'Best_ColourSurcharge')
    surcharge.text(601, 1010, 10, 1560, 45, '')
    surcharge.text(602, 1850, 10, 2000, 45, '', 1)
    surcharge.line(100, 55, 2000, 55, 1)

    datafooter = Section('datafooter')
    # 605 and 606 are the same net amount with its rounding; 607 adds the delivery fees and is the
    # total before VAT, 608 the VAT that 801 names with its rate, 609 what the client pays.
    totals = [('Best_TotGross', 600), ('Best_TotNet', 601), ('Best_TotRounding', 602), ('Best_TotNetRounded', 605),
              ('Best_TotExclVat', 607), (None, 608), ('Best_TotPayable', 609)]
    for i, (key, field) in enumerate(totals):
        top = 20 + i * 40
        if key:
            datafooter.label(1100, top, 1600, top + 35, key)
        else:
            datafooter.text(801, 1100, top, 1600, top + 35, '', 0, 'label')
        datafooter.text(field, 1610, top, 2000, top + 35, '', 1)
    datafooter.label(100, 20, 500, 55, 'Best_RadiatorCount')
    # A count: right-aligned in the raw file, so that a workbook takes it as a number.
    datafooter.add('drawn', '001,603,510,20,1000,55,,0,text,-1')
    datafooter.add('rawtext', '001,603,510,20,1000,55,,1,text,-1')
    datafooter.label(100, 60, 500, 95, 'Best_Weight')
    datafooter.text(604, 510, 60, 1000, 95, '')
    datafooter.label(100, 400, 640, 435, 'Best_InvoiceAddress')
    datafooter.block(701, 100, 440, 640, 440, 35, -1)
    datafooter.label(700, 400, 1240, 435, 'Best_DeliveryAddress')
    datafooter.block(702, 700, 440, 1240, 440, 35, -1)
    datafooter.label(1300, 400, 2000, 435, 'Best_Signature')
    datafooter.text(703, 1300, 440, 2000, 475, '')
    datafooter.line(1300, 600, 2000, 600, 1)
    datafooter.block(704, 100, 660, 2000, 660, 35, -1, 0, 'small')

    return [fonts, header, footer, dataheader, line, surcharge, datafooter]


def budget():
    """The budget: the object list narrowed to its radiators and ceiling panels, each line the
    object list's line followed by its position number and its product group's text, which
    grows by 3.6 mm a line (the height the form counts for it). The object list's head stays."""
    sections = objectlist('Budget_Title')
    by_name = {section.name: section for section in sections}
    for name in ('radiator', 'dsp'):
        row = by_name[name]
        row.label(100, 150, 300, 185, 'Budget_Pos')
        row.text(551, 310, 150, 450, 185, '')
        row.block(550, 480, 150, 2000, 150, 36, -1, 0, 'text')
    # Accessories and custom articles have no line in a budget.
    return [section for section in sections if section.name != 'accessory']


HEAD = '; KIVO print-form definition file: {what}. Written by make_forms.py.\n'
for word, make, what in (('command', lambda: form('Best_Title'), 'order'),
                         ('offer', lambda: form('Best_TitleOffer'), 'quotation request')):
    for raw in (False, True):
        out = [HEAD.format(what=what + (' (mail, text and Excel)' if raw else ''))]
        for section in make():
            section.write(out, raw)
        with open(word + ('r' if raw else '') + '.ini', 'w', encoding='utf-8', newline='\r\n') as f:
            f.write('\n'.join(out))


def objectlist(title_key='Object_Title'):
    """The object list: a head of the building object on page 1, then per record its element
    line (technical data in small rows), its price line, its comment and a closing rule. The
    element lines hold no price fields, so that a price stands on the page once, in the price line."""
    fonts = Section('fonts')
    fonts.lines = [('font', f'{k}={v}') for k, v in FONTS]
    header = Section('header')
    header.image(100, 100, 580, 300, 'logo.wmf')
    header.label(650, 100, 2000, 170, title_key, 0, 'title')
    header.line(100, 320, 2000, 320, 1)
    footer = Section('footer')
    footer.line(100, 0, 2000, 0, 1)
    footer.text(101, 100, 10, 1200, 45, '', 0, 'small')
    footer.label(1600, 10, 1820, 45, 'Best_Page', 1, 'small')
    footer.pageno(1830, 10, 1900, 45)
    footer.add('text', '001,0,1900,10,1930,45,/,2,small,-1')
    footer.pagecount(1930, 10, 2000, 45)
    footer.add('shape', '004,0,0,120,0,120,0,0,5')

    headbegin = Section('headbegin')
    headbegin.label(100, 20, 500, 55, 'Best_Project')
    headbegin.text(501, 510, 20, 2000, 55, '', 0, 'label')
    headbegin.label(100, 60, 500, 95, 'Best_ConstructionStart')
    headbegin.text(502, 510, 60, 1000, 95, '')
    headbegin.label(100, 100, 500, 135, 'Best_Principal')
    headbegin.text(503, 510, 100, 2000, 135, '')
    headbegin.label(100, 140, 500, 175, 'Object_Address')
    headbegin.text(504, 510, 140, 2000, 175, '')
    dataline = Section('dataline')
    dataline.text(501, 510, 0, 2000, 35, '')
    surcharge = Section('surcharge')
    surcharge.label(100, 10, 500, 45, 'Best_ColourSurcharge')
    surcharge.text(601, 510, 10, 1700, 45, '')
    surcharge.text(602, 1710, 10, 2000, 45, '', 1)
    commentline = Section('commentline')
    commentline.label(100, 10, 500, 45, 'Object_Comment')
    commentline.block(501, 510, 10, 2000, 10, 35, -1)
    headend = Section('headend')
    headend.line(100, 60, 2000, 60, 2)

    def main_row(section, with_connection):
        section.text(501, 100, 10, 900, 45, '', 0, 'label')
        section.text(526, 910, 10, 1300, 45, '')
        section.label(1310, 10, 1420, 45, 'Best_ColQuantity')
        section.text(503, 1430, 10, 1520, 45, '', 1)
        section.label(1540, 10, 1650, 45, 'Best_ColRoom')
        section.text(504 if with_connection else 502, 1660, 10, 2000, 45, '')

    def data_rows(section, length_field):
        cells = [('Best_ColLength', length_field), ('Object_Sections', 507 if length_field == 502 else None),
                 ('Object_Volume', 506), ('Object_Surface', 508), ('Object_Weight', 509), ('Object_Height', 510),
                 ('Object_Depth', 511), ('Object_Power', 512), ('Object_Water', 513), ('Object_Flow', 514),
                 ('Object_Return', 515), ('Object_RoomTemp', 516)]
        cells = [c for c in cells if c[1]]
        for i, (key, field) in enumerate(cells):
            col, row = i % 6, i // 6
            left = 100 + col * 317
            top = 50 + row * 32
            section.label(left, top, left + 190, top + 30, key, 0, 'small')
            section.text(field, left + 195, top, left + 310, top + 30, '', 1, 'small')

    radiator = Section('radiator')
    main_row(radiator, True)
    data_rows(radiator, 502)
    radiator.label(100, 114, 300, 144, 'Best_ColConnection', 0, 'small')
    radiator.text(505, 305, 114, 500, 144, '', 0, 'small')
    radiator.label(520, 114, 700, 144, 'Best_ColColour', 0, 'small')
    radiator.text(517, 705, 114, 1000, 144, '', 0, 'small')
    radiator.text(518, 1010, 114, 1300, 144, '', 0, 'small')
    radiator.text(421, 1310, 114, 1800, 144, '', 0, 'small')
    radiator.text(527, 1810, 114, 2000, 144, '', 1, 'small')

    dsp = Section('dsp')
    main_row(dsp, False)
    data_rows(dsp, 507)
    dsp.label(100, 114, 300, 144, 'Best_ColColour', 0, 'small')
    dsp.text(517, 305, 114, 1000, 144, '', 0, 'small')

    accessory = Section('accessory')
    accessory.text(501, 100, 10, 900, 45, '', 0, 'label')
    accessory.label(910, 10, 1100, 45, 'Object_ArtNo')
    accessory.text(504, 1110, 10, 1300, 45, '')
    accessory.label(1310, 10, 1420, 45, 'Best_ColQuantity')
    accessory.text(503, 1430, 10, 1520, 45, '', 1)
    accessory.label(1540, 10, 1650, 45, 'Best_ColRoom')
    accessory.text(502, 1660, 10, 2000, 45, '')

    price = Section('price')
    cells = [('Object_Gross', 521), ('Object_Base', 522), ('Object_Discount1', 523), ('Object_Discount2', 524),
             ('Best_ColNet', 525)]
    for i, (key, field) in enumerate(cells):
        left = 100 + i * 380
        price.label(left, 5, left + 160, 40, key, 0, 'small')
        price.text(field, left + 165, 5, left + 370, 40, '', 1, 'label' if field == 525 else 'text')

    comment = Section('elecommentline')
    for i in range(3):
        comment.text(501 + i, 100, 5 + i * 33, 2000, 38 + i * 33, '', 0, 'small')
    lineend = Section('elelineend')
    lineend.line(100, 10, 2000, 10, 1)
    return [fonts, header, footer, headbegin, dataline, surcharge, commentline, headend, radiator, dsp, accessory,
            price, comment, lineend]


def quote():
    """The quote letter: the order form's page frame and position lines, with a letter head
    (sender line, client address, title with the quote number, salutation) and a closing block
    (count, conditions, validity)."""
    sections = form('Quote_Letter')
    fonts, footer, line, surcharge, datafooter = sections[0], sections[2], sections[4], sections[5], sections[6]
    # A letter's page head is the logo and its title; the client and the comment stand in the
    # letter head once.
    header = Section('header')
    header.image(100, 100, 580, 300, 'logo.wmf')
    header.label(650, 100, 2000, 170, 'Quote_Letter', 0, 'title')
    header.line(100, 320, 2000, 320, 1)
    footer.lines = [l for l in footer.lines if ',905,' not in l[1] and ',901,' not in l[1]]
    # The order line shows an accessory's or custom article's text in 504 already; the letter's
    # article text (515) would print it a second time.
    line.lines = [l for l in line.lines if ',515,' not in l[1]]
    dataheader = Section('dataheader')
    dataheader.text(401, 100, 20, 1000, 50, '', 0, 'small')
    dataheader.line(100, 52, 1000, 52, 1)
    for i, field in enumerate((402, 403, 404)):
        dataheader.text(field, 100, 60 + i * 36, 1000, 95 + i * 36, '')
    dataheader.block(405, 100, 168, 1000, 168, 36, -1)
    dataheader.text(406, 100, 240, 1000, 275, '')
    dataheader.label(100, 280, 300, 315, 'Best_Fax', 0, 'small')
    dataheader.text(407, 310, 280, 1000, 315, '', 0, 'small')
    rows = [('Best_Today', 414), ('Best_OrderDate', 411), ('Best_DeliveryDate', 413), ('Best_Contact', 412),
            ('Best_CustomerNo', 420), ('Best_Program', 415), ('Best_Project', 416)]
    for i, (key, field) in enumerate(rows):
        top = 60 + i * 36
        dataheader.label(1100, top, 1400, top + 35, key, 0, 'small')
        dataheader.text(field, 1410, top, 2000, top + 35, '', 0, 'small')
    dataheader.text(417, 100, 340, 2000, 395, '', 0, 'title')
    # The remark takes the three lines the print dialog lets through; the salutation follows it.
    dataheader.block(105, 100, 400, 2000, 505, 35, 3, 0, 'small')
    dataheader.text(418, 100, 510, 1300, 545, '')
    dataheader.text(419, 1310, 510, 2000, 545, '', 1, 'small')
    dataheader.text(421, 100, 550, 2000, 585, '')
    dataheader.line(100, 595, 2000, 595, 1)
    datafooter.label(100, 100, 500, 135, 'Quote_Count')
    datafooter.add('drawn', '001,610,510,100,1000,135,,0,text,-1')
    datafooter.add('rawtext', '001,610,510,100,1000,135,,1,text,-1')
    datafooter.block(611, 100, 780, 2000, 780, 35, -1, 0, 'small')
    datafooter.text(612, 100, 870, 2000, 905, '', 0, 'label')
    return [fonts, header, footer, dataheader, line, surcharge, datafooter]


for word, make, what in (('object', objectlist, 'object list'), ('quote', quote, 'quote letter'),
                         ('budget', budget, 'budget')):
    for raw in (False, True):
        out = [HEAD.format(what=what + (' (mail, text and Excel)' if raw else ''))]
        for section in make():
            section.write(out, raw)
        with open(word + ('r' if raw else '') + '.ini', 'w', encoding='utf-8', newline='\r\n') as f:
            f.write('\n'.join(out))
