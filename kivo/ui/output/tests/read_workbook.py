# Prints every cell of a workbook's first sheet as openpyxl reads it: reference, type ("n" a
# number, "d" a date, "s" a text) and value (a date as yyyy-mm-dd), line feeds inside a cell
# written as "\n".
import sys

import openpyxl

sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = []
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        if cell.is_date:
            kind, value = 'd', cell.value.date().isoformat()
        elif cell.data_type == 'n':
            kind, value = 'n', repr(cell.value)
        else:
            kind, value = cell.data_type, str(cell.value).replace('\n', '\\n')
        out.append('%s\t%s\t%s' % (cell.coordinate, kind, value))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
