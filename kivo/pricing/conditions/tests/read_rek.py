# An independent reader of a purchase-conditions file: Python's configparser. Prints one line per
# value, "section/key=value", with pair values split at ";" and every number with "." as its
# separator, so the test can compare what another program would read.
import configparser
import sys

parser = configparser.ConfigParser(interpolation=None, strict=True)
with open(sys.argv[1], encoding="utf-8") as f:
    parser.read_file(f)
for section in parser.sections():
    for key, value in parser.items(section):
        if section in ("values", "groupvalues", "accgroupvalues") and key != "type":
            parts = [float(p.replace(",", ".")) for p in value.split(";")]
            value = ";".join(repr(p) for p in parts)
        print(f"{section}/{key}={value}")
