"""Reads a stored costing card as another program would (openpyxl) and checks its product lines.

Usage: card_lines.py card.xlsx first_row norm price sum unit...

Every line from first_row on whose number column (A) holds a number must give
price x norm = sum to 0.005, and its norm cell must show the unit given for it in its number
format. Prints one line per product line; exits 1 when a line fails, 2 when the file cannot be
read or the lines are not as many as the units.
"""
import sys

import openpyxl


def main():
    path, first, norm, price, summ = sys.argv[1:6]
    units = sys.argv[6:]
    try:
        sheet = openpyxl.load_workbook(path).active
    except Exception as error:  # a file no reader takes is a failure of its own
        print(f"cannot read {path}: {error}")
        return 2
    failed = False
    row = int(first)
    lines = 0
    while isinstance(sheet[f"A{row}"].value, (int, float)):
        n, p, s = (sheet[f"{c}{row}"].value for c in (norm, price, summ))
        cell_format = sheet[f"{norm}{row}"].number_format
        unit = units[lines] if lines < len(units) else None
        adds_up = all(isinstance(v, (int, float)) for v in (n, p, s)) and abs(n * p - s) <= 0.005
        # The unit as the format shows it after the figure, quoted or escaped.
        shown_text = cell_format.replace('"', "").replace("\\", "").strip()
        shown = unit is not None and shown_text.endswith(" " + unit)
        print(f"row {row}: {n} x {p} = {s}; format {cell_format!r}; unit {unit!r}: "
              f"{'ok' if adds_up and shown else 'WRONG'}")
        failed |= not (adds_up and shown)
        row += 1
        lines += 1
    if lines != len(units):
        print(f"{lines} lines, {len(units)} units expected")
        return 2
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
