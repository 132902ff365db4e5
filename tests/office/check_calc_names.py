"""A key's table as LibreOffice Calc opened it with formulas evaluated, saved as HTML: every cell
of the named columns shows exactly the text the table holds, so that no name a student typed
(=1+2, @SUM(1), =HYPERLINK(...)) became a formula's result or a link.

    check_calc_names.py TABLE.csv CALC.html SEPARATOR COLUMN...
"""
import csv
import html
import re
import sys

table_file, calc_file, separator = sys.argv[1:4]
columns = [int(column) for column in sys.argv[4:]]
with open(table_file, newline="", encoding="utf-8-sig") as table:
    rows = list(csv.reader(table, delimiter=separator))
page = open(calc_file, encoding="utf-8").read()
shown = [[html.unescape(re.sub(r"<[^>]+>", "", text)).strip()
          for text in re.findall(r"<td[^>]*>(.*?)</td>", row, re.S)]
         for row in re.findall(r"<tr.*?</tr>", page, re.S)]
failures = []
if len(shown) != len(rows):
    failures.append(f"{len(shown)} rows in Calc, {len(rows)} in the table")
if "<a " in page:
    failures.append("a link in Calc")
for k, (row, calc_row) in enumerate(zip(rows[1:], shown[1:]), start=2):
    for column in columns:
        if calc_row[column] != row[column]:
            failures.append(f"row {k}: {row[column]!r} shows as {calc_row[column]!r}")
for failure in failures[:10]:
    print(f"{table_file}: {failure}")
sys.exit(1 if failures else 0)
