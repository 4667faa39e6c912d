#!/usr/bin/env python3
"""Prints a daily menu file as openpyxl reads it: one line per non-empty row, its cells
separated by "|" (numbers with up to two decimals, dates as dd.mm.yyyy, empty cells empty)."""
import datetime
import sys

import openpyxl


def shown(value):
    if value is None:
        return ""
    if isinstance(value, datetime.datetime):
        return value.strftime("%d.%m.%Y")
    if isinstance(value, float):
        return f"{value:.2f}".rstrip("0").rstrip(".")
    return str(value)


book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
for row in sheet.iter_rows(values_only=True):
    cells = [shown(v) for v in row]
    while cells and cells[-1] == "":
        cells.pop()
    if cells:
        print("|".join(cells))
