#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets (fuzz/corpus/<target>/).

Run from anywhere; the seeds are committed, so this only needs running again
when a request layout changes."""
import gzip
import os
import shutil
import struct
import zipfile
import io

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def i32(v):
    return struct.pack("<i", v)


def text(s):
    return s.encode("cp950") + b"\0"


def request(code, body=None):
    if body is None:
        return i32(code)
    return i32(code) + i32(len(body)) + body


LOGGED_IN, ANONYMOUS = b"\x01", b"\x00"
login = request(1, i32(11) + i32(0) + text("ADMIN") + text("KTRVO"))
branch = text("B1") + text("北倉") + text("PN") + text("SN") + text("TN") + i32(1) * 3 + i32(0) + b"\0"
seeds = {
    "login": ANONYMOUS + login + request(11),
    "login_then_get": ANONYMOUS + login + request(5, text("Employee") + i32(1)),
    "change_password": LOGGED_IN + request(3, text("KTRVO") + text("NEWPW")),
    "get_product": LOGGED_IN + request(5, text("Product") + i32(1)),
    "get_barcode": LOGGED_IN + request(5, text("BS") + i32(1) + text("4711")),
    "insert_branch": LOGGED_IN + request(6, text("Branch") + branch),
    "update_branch": LOGGED_IN + request(7, text("Branch") + i32(1) + branch),
    "delete_branch": LOGGED_IN + request(8, text("Branch") + i32(1)),
    "list_branch": LOGGED_IN + request(9, text("Branch")),
    "list_product": LOGGED_IN + request(9, text("Product") + i32(0) + text("and name like '%A%'") + i32(0)),
    "report_stock": LOGGED_IN + request(10, text("STOCK") + i32(0) + text("")),
    "report_so_product": LOGGED_IN + request(10, text("SO_PRODUCT") + i32(1) + i32(1)),
    "send_backup": LOGGED_IN + request(2),
    "send_client": ANONYMOUS + request(0),
}
for name, data in seeds.items():
    write("requests", name, data)

conditions = {
    "product_like": (0, "and name like '%陳%'"),
    "po_nested": (5, "and (supplier.name like '%x%' or branch=3) and cancel=false"),
    "customer_null": (2 | 0x80, "category!=null"),
    "shift_from_to": (7, "and (from=5 or to=5) and id>=9"),
    "po_oid_range": (5, "and branch=3 and oid>2147483647 and oid<=-2147483648"),
    "supplier_oid_or": (1 | 0x80, "(name='a' or id='b') and oid>-9223372036854775808"),
    "stock_oid_huge": (8, "and oid>9223372036854775808"),
    "employee_oid": (3 | 0x80, "oid>1"),
}
for name, (table, condition) in conditions.items():
    write("condition", name, bytes([table]) + condition.encode("utf-8"))

write("big5", "ascii", b"ADMIN KTRVO")
write("big5", "chinese", "北倉商品名稱".encode("cp950"))
write("big5", "trail_backslash", "許功蓋".encode("cp950"))

write("gzip_archive", "small", gzip.compress(b"SQLite format 3\0" + b"\0" * 100))
write("gzip_archive", "empty_member", gzip.compress(b""))


def xlsx():
    parts = {
        "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>',
        "xl/sharedStrings.xml": '<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>品名</t></si></sst>',
        "xl/worksheets/sheet1.xml": '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>12.5</v></c><c r="C1" t="inlineStr"><is><t>x</t></is></c></row>'
        '<row r="3"><c r="AA3" t="b"><v>1</v></c><c r="B3"><f>1+1</f><v>2</v></c></row></sheetData></worksheet>',
    }
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, content in parts.items():
            z.writestr(name, content.encode("utf-8"))
    return buffer.getvalue()


write("xlsx", "small", xlsx())

# The reader tests' own fixtures, made by tests/spreadsheet/make_fixtures.py.
fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "spreadsheet")
for target, name in (("xlsx", "sample.xlsx"), ("xls", "sample.xls")):
    os.makedirs(os.path.join(root, target), exist_ok=True)
    shutil.copyfile(os.path.join(fixtures, name), os.path.join(root, target, name))
