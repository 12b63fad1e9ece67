#!/usr/bin/python3
"""Dumps a workbook as JSON for the tests, read by a library the program did
not write: xlrd for Excel 97 (.xls), openpyxl for Office Open XML (.xlsx).

Per sheet: name, frozen rows, whether grid lines show, column widths in
characters, and every row as a list of cells {"v": value, "f": number
format, "formula": text (xlsx), "font": [name, size, bold, colour]}."""
import json
import sys


def xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sh in book.sheets():
        rows = []
        for r in range(sh.nrows):
            row = []
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                colour = book.colour_map.get(font.colour_index)
                row.append({
                    "v": None if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) else cell.value,
                    "f": book.format_map[xf.format_key].format_str,
                    # xlrd leaves its bold flag unset and reports the weight (700 = bold).
                "font": [font.name, font.height / 20, font.weight >= 700, list(colour) if colour else None],
                    "align": xf.alignment.hor_align,
                })
            rows.append(row)
        widths = [round(sh.colinfo_map[c].width / 256.0, 2) if c in sh.colinfo_map else None
                  for c in range(sh.ncols)]
        heights = {str(r): sh.rowinfo_map[r].height / 20 for r in sh.rowinfo_map}
        sheets.append({
            "name": sh.name,
            "frozen": sh.horz_split_pos if sh.panes_are_frozen else 0,
            "grid": bool(sh.show_grid_lines),
            "widths": widths,
            "heights": heights,
            "rows": rows,
        })
    return sheets


def xlsx(path):
    import datetime
    import openpyxl
    from openpyxl.utils.datetime import to_excel
    from openpyxl.utils import get_column_letter
    from openpyxl.utils.cell import coordinate_from_string
    book = openpyxl.load_workbook(path)
    cached = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for sh in book.worksheets:
        values = cached[sh.title]
        rows = []
        for r in range(1, sh.max_row + 1):
            row = []
            for c in range(1, sh.max_column + 1):
                cell = sh.cell(r, c)
                v = cell.value
                formula = None
                if isinstance(v, str) and v.startswith("="):
                    formula = v
                    v = values.cell(r, c).value
                # openpyxl turns numbers with date formats into dates and
                # times; the tests compare the serial numbers the file holds.
                if hasattr(v, "isoformat") or isinstance(v, datetime.timedelta):
                    v = to_excel(v)
                colour = cell.font.color.rgb if cell.font and cell.font.color is not None else None
                row.append({
                    "v": v,
                    "f": cell.number_format,
                    "formula": formula,
                    "font": [cell.font.name, cell.font.sz, bool(cell.font.b), colour if isinstance(colour, str) else None],
                    "align": cell.alignment.horizontal,
                })
            rows.append(row)
        frozen = 0
        if sh.freeze_panes:
            frozen = coordinate_from_string(sh.freeze_panes)[1] - 1
        widths = [sh.column_dimensions[get_column_letter(c)].width for c in range(1, sh.max_column + 1)]
        heights = {str(r - 1): d.height for r, d in sh.row_dimensions.items() if d.height}
        sheets.append({
            "name": sh.title,
            "frozen": frozen,
            "grid": bool(sh.sheet_view.showGridLines),
            "widths": widths,
            "heights": heights,
            "rows": rows,
        })
    return sheets


def main():
    path = sys.argv[1]
    sheets = xls(path) if path.endswith(".xls") else xlsx(path)
    json.dump({"sheets": sheets}, sys.stdout, default=str)


if __name__ == "__main__":
    main()
