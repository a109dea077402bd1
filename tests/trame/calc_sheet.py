"""LibreOffice Calc importing CSV files as a French user's import dialog does, headless, and
the sheets it writes read back: what the spreadsheet tests of quarnel-trame share."""
import os
import pathlib
import xml.etree.ElementTree as ET
from decimal import Decimal

from trame_tool import run_bounded

# Calc's CSV filter options: separators, text delimiter ('"' = 34), character set (76 =
# UTF-8), first line, column formats (none), language (1036 = French).
FRENCH_DIALOG = "CSV:44/59/9,34,76,1,,1036"
SEMICOLON_ONLY = "CSV:59,34,76,1,,1036"

NS = {"office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}


def attribute(element, name):
    prefix, local = name.split(":")
    return element.get(f"{{{NS[prefix]}}}{local}")


def read_sheet(path):
    """The first sheet's rows, each a list of (value type, value) cells: the number for a
    float cell (a Decimal, exactly as Calc stored it), the text for a string cell."""
    table = ET.parse(path).getroot().find("office:body/office:spreadsheet/table:table", NS)
    rows = []
    for row in table.iter(f"{{{NS['table']}}}table-row"):
        cells = []
        for cell in row.findall("table:table-cell", NS):
            kind = attribute(cell, "office:value-type")
            if kind == "float":
                value = Decimal(attribute(cell, "office:value"))
            else:
                value = "\n".join("".join(p.itertext()) for p in cell.findall("text:p", NS))
            cells += [(kind, value)] * int(attribute(cell, "table:number-columns-repeated") or 1)
        rows += [cells] * int(attribute(row, "table:number-rows-repeated") or 1)
    return rows


def convert(paths, filter_options, out_dir, home, check):
    """Imports every CSV with one start of Calc, on a profile of its own (made afresh in the
    emptied work folder), and returns each one's rows (None where no file came out)."""
    profile = os.path.join(home, "profile")
    os.makedirs(out_dir, exist_ok=True)
    # HOME may be unset or read-only: Calc gets a home of its own.
    env = {**os.environ, "HOME": home}
    profile_url = pathlib.Path(profile).resolve().as_uri()
    status, out, err = run_bounded(
        ["soffice", "--headless", f"-env:UserInstallation={profile_url}",
         f"--infilter={filter_options}", "--convert-to", "fods", "--outdir", out_dir, *paths],
        timeout=300, env=env)
    check(status == 0, f"soffice {filter_options}: exit {status}, {out.strip()} {err.strip()}")
    sheets = []
    for path in paths:
        fods = os.path.join(out_dir, os.path.splitext(os.path.basename(path))[0] + ".fods")
        sheets.append(read_sheet(fods) if os.path.exists(fods) else None)
        check(sheets[-1] is not None, f"{filter_options}: no sheet from {path} ({out.strip()})")
    return sheets
