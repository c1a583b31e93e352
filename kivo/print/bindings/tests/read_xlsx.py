# Prints what a workbook holds, read with Python's own zip and XML readers: per sheet its name,
# its page setup and header/footer, and each cell as reference, type and value.
import sys
import xml.etree.ElementTree as ET
import zipfile

M = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'

book = zipfile.ZipFile(sys.argv[1])
bad = book.testzip()
if bad:
    sys.exit('damaged member ' + bad)
strings = []
if 'xl/sharedStrings.xml' in book.namelist():
    for si in ET.fromstring(book.read('xl/sharedStrings.xml')).iter(M + 'si'):
        strings.append(''.join(t.text or '' for t in si.iter(M + 't')))
targets = {}
for rel in ET.fromstring(book.read('xl/_rels/workbook.xml.rels')):
    targets[rel.get('Id')] = rel.get('Target')
out = []
for sheet in ET.fromstring(book.read('xl/workbook.xml')).iter(M + 'sheet'):
    out.append('sheet\t' + sheet.get('name'))
    ws = ET.fromstring(book.read('xl/' + targets[sheet.get(R + 'id')]))
    setup = ws.find(M + 'pageSetup')
    if setup is not None:
        out.append('setup\t%s\t%s' % (setup.get('orientation', ''), setup.get('scale', '')))
    for kind in ('oddHeader', 'oddFooter'):
        node = ws.find(M + 'headerFooter/' + M + kind)
        if node is not None:
            out.append(kind + '\t' + (node.text or ''))
    for cell in ws.iter(M + 'c'):
        value = cell.find(M + 'v')
        kind = cell.get('t', 'n')
        text = '' if value is None else value.text
        if kind == 's':
            text = strings[int(text)]
        out.append('%s\t%s\t%s' % (cell.get('r'), kind, text))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
