#!/usr/bin/env python3
"""Runs make_forms.py into a fresh folder and compares what it writes, byte for byte, with the
definition files shipped beside it (or in the folder given as the argument). The program prints
with the shipped files and the golden files of the print tests stand on them, so a layout changed
in the generator and not written out (or a shipped file edited by hand) fails here, naming the
files that differ."""

import difflib
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent


def main():
    shipped = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else HERE
    with tempfile.TemporaryDirectory() as tmp:
        written = pathlib.Path(tmp)
        subprocess.run([sys.executable, str(HERE / 'make_forms.py')], cwd=written, check=True)
        made = sorted(p.name for p in written.glob('*.ini'))
        if not made:
            print('make_forms.py wrote no definition file')
            return 1
        problems = []
        for name in made:
            ours = shipped / name
            if not ours.exists():
                problems.append(f'{name}: written by make_forms.py, not shipped')
                continue
            new, old = (written / name).read_bytes(), ours.read_bytes()
            if new == old:
                continue
            # The first lines that differ show where to look; the endings count as well.
            diff = list(difflib.unified_diff(old.decode('utf-8', 'replace').splitlines(True),
                                             new.decode('utf-8', 'replace').splitlines(True),
                                             f'shipped/{name}', f'make_forms.py/{name}', n=0))
            problems.append(f'{name}: differs from what make_forms.py writes\n' + ''.join(diff[:12]))
        for ours in sorted(shipped.glob('*.ini')):
            if ours.name not in made:
                problems.append(f'{ours.name}: shipped, but make_forms.py does not write it')
    if problems:
        print('\n'.join(problems))
        print('Differing files: ' + ' '.join(p.split(':', 1)[0] for p in problems))
        return 1
    print(f'{len(made)} definition files match make_forms.py')
    return 0


if __name__ == '__main__':
    sys.exit(main())
