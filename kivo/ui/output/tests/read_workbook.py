# Prints every cell of a workbook's first sheet as openpyxl reads it: reference, type ("n" a
# number, "s" a text) and value, line feeds inside a cell written as "\n".
import sys

import openpyxl

sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = []
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        value = repr(cell.value) if cell.data_type == 'n' else str(cell.value).replace('\n', '\\n')
        out.append('%s\t%s\t%s' % (cell.coordinate, cell.data_type, value))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
