"""A table as LibreOffice Calc opened it, saved as HTML: every cell below the header is a number
(Calc keeps its value in sdval), and the figure that Calc shows is the table's own number, so
that no digits are hidden behind an exponent.

    check_calc_table.py TABLE.csv CALC.html SEPARATOR DECIMAL_SIGN
"""
import csv
import html
import re
import sys

table_file, calc_file, separator, decimal_sign = sys.argv[1:5]
with open(table_file, newline="", encoding="utf-8-sig") as table:
    rows = list(csv.reader(table, delimiter=separator))
shown = []
for row in re.findall(r"<tr.*?</tr>", open(calc_file, encoding="utf-8").read(), re.S):
    shown.append([(attributes, html.unescape(re.sub(r"<[^>]+>", "", text)).strip())
                  for attributes, text in re.findall(r"<td([^>]*)>(.*?)</td>", row, re.S)])
failures = []
if len(shown) != len(rows):
    failures.append(f"{len(shown)} rows in Calc, {len(rows)} in the table")
for k, (row, calc_row) in enumerate(zip(rows[1:], shown[1:]), start=2):
    for cell, (attributes, text) in zip(row, calc_row):
        value = float(cell.replace(decimal_sign, "."))
        if "sdval" not in attributes:
            failures.append(f"row {k}: {cell!r} is text in Calc")
        elif float(text.replace(",", ".")) != value:
            failures.append(f"row {k}: {cell!r} shows as {text!r}")
for failure in failures[:10]:
    print(f"{table_file}: {failure}")
sys.exit(1 if failures else 0)
