"""Reads a stored requirement as another program would (openpyxl) and prints its cells.

Usage: requirement_cells.py book.xlsx

Prints one line per cell that holds a value (a formula's value as last computed), in row order: its address, "*" when its font is
bold, its value (numbers as Python writes them) and, for a number, its number format:
"B8 Картофель", "D8 34.0 0.000", "*B12 Итого". Exits 2 when the file cannot be read.
"""
import sys

import openpyxl


def main():
    try:
        sheet = openpyxl.load_workbook(sys.argv[1], data_only=True).active
    except Exception as error:  # a file no reader takes is a failure of its own
        print(f"cannot read {sys.argv[1]}: {error}")
        return 2
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None or isinstance(cell, openpyxl.cell.cell.MergedCell):
                continue
            bold = "*" if cell.font is not None and cell.font.b else ""
            if isinstance(cell.value, (int, float)):
                print(f"{bold}{cell.coordinate} {float(cell.value)!r} {cell.number_format}")
            else:
                print(f"{bold}{cell.coordinate} {cell.value}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
