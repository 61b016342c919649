#!/usr/bin/env python3
"""Writes the fixtures of the spreadsheet tests. Run it from this folder:
    python3 make_fixtures.py

sample.xls: a minimal BIFF8 workbook (two sheets, shared strings, NUMBER and
RK cells) in a version-3 compound file.
sample.xlsx: a hand-written workbook with what our own writer never makes:
rich and inline strings, truth values, a formula's cached text, rows and
cells without references, a prefixed namespace and a second sheet.
logo.png: a small picture for the templates the tests draw up.
"""
import struct
import zipfile
import zlib

FREE, END_OF_CHAIN, FAT_SECTOR, NO_STREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
SECTOR = 512


def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def bof(sheet_kind):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, sheet_kind, 0x0DBB, 0x07CC, 0, 6))


def eof():
    return record(0x000A)


def unicode_text(text, length_format):
    utf16 = text.encode("utf-16-le")
    return struct.pack(length_format, len(text)) + b"\x01" + utf16


def sheet_stream(cells, strings):
    rows = max(r for r, _, _ in cells) + 1
    columns = max(c for _, c, _ in cells) + 1
    body = bof(0x0010) + record(0x0200, struct.pack("<IIHHH", 0, rows, 0, columns, 0))
    for row, column, value in cells:
        if isinstance(value, str):
            body += record(0x00FD, struct.pack("<HHHI", row, column, 15, strings.index(value)))
        elif isinstance(value, int):
            # RK with an integer payload: value << 2, bit 1 set.
            body += record(0x027E, struct.pack("<HHHI", row, column, 15, ((value << 2) | 2) & 0xFFFFFFFF))
        else:
            body += record(0x0203, struct.pack("<HHHd", row, column, 15, value))
    return body + eof()


def workbook_stream(sheets):
    strings = []
    for _, cells in sheets:
        for _, _, value in cells:
            if isinstance(value, str) and value not in strings:
                strings.append(value)
    sst = struct.pack("<II", len(strings), len(strings))
    sst += b"".join(unicode_text(s, "<H") for s in strings)

    def globals_part(offsets):
        part = bof(0x0005) + record(0x0042, struct.pack("<H", 0x04B0))
        for (name, _), offset in zip(sheets, offsets):
            part += record(0x0085, struct.pack("<IBB", offset, 0, 0) + unicode_text(name, "<B"))
        return part + record(0x00FC, sst) + eof()

    bodies = [sheet_stream(cells, strings) for _, cells in sheets]
    offsets = [0] * len(sheets)
    start = len(globals_part(offsets))
    for i, body in enumerate(bodies):
        offsets[i] = start
        start += len(body)
    return globals_part(offsets) + b"".join(bodies)


def directory_entry(name, kind, child, start, size):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
            + struct.pack("<III", NO_STREAM, NO_STREAM, child) + bytes(16)
            + struct.pack("<I", 0) + bytes(16) + struct.pack("<III", start, size, 0))


def compound_file(stream):
    # Streams under 4096 bytes would belong in the mini stream; padding keeps
    # this writer to the plain sector chain.
    stream = stream.ljust(max(4096, len(stream)), b"\0")
    stream_sectors = -(-len(stream) // SECTOR)
    fat = [FAT_SECTOR, END_OF_CHAIN]
    fat += [2 + i + 1 for i in range(stream_sectors - 1)] + [END_OF_CHAIN]
    assert len(fat) <= SECTOR // 4
    fat += [FREE] * (SECTOR // 4 - len(fat))

    header = bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16)
    header += struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + bytes(6)
    header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, END_OF_CHAIN, 0, END_OF_CHAIN, 0)
    header += struct.pack("<I", 0) + struct.pack("<I", FREE) * 108

    directory = directory_entry("Root Entry", 5, 1, END_OF_CHAIN, 0)
    directory += directory_entry("Workbook", 2, NO_STREAM, 2, len(stream))
    directory += directory_entry("", 0, NO_STREAM, 0, 0) * 2

    return header + struct.pack("<128I", *fat) + directory + stream.ljust(stream_sectors * SECTOR, b"\0")


SHEETS = [
    ("貨品", [
        (0, 0, "條碼"), (0, 1, "數量"), (0, 2, "單價"),
        (1, 0, 4710123456789.0), (1, 1, 12), (1, 2, 2.5),
        (2, 0, "  ABC-1  "), (2, 1, -3), (2, 2, 1234.75),
    ]),
    ("Second", [(0, 0, "second sheet")]),
]

XLSX_PARTS = {
    "[Content_Types].xml": """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/other.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>""",
    "_rels/.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>""",
    # The sheets are listed out of part order: the second part is the first sheet.
    "xl/workbook.xml": """<?xml version="1.0" encoding="UTF-8"?>
<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:sheets><x:sheet name="清單" sheetId="1" rel:id="rId2"/><x:sheet name="Other" sheetId="2" rel:id="rId1"/></x:sheets>
</x:workbook>""",
    "xl/_rels/workbook.xml.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/other.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>""",
    "xl/sharedStrings.xml": """<?xml version="1.0" encoding="UTF-8"?>
<x:sst xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
<x:si><x:t>條碼</x:t></x:si>
<x:si><x:r><x:t>紅</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t xml:space="preserve"> 色</x:t></x:r><x:rPh><x:t>ignored</x:t></x:rPh></x:si>
</x:sst>""",
    "xl/worksheets/sheet1.xml": """<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="s"><x:v>1</x:v></x:c></x:row>
<x:row r="2"><x:c r="A2"><x:v>4710123456789</x:v></x:c><x:c r="B2" t="inlineStr"><x:is><x:t xml:space="preserve">  inline  </x:t></x:is></x:c><x:c r="C2" t="b"><x:v>1</x:v></x:c><x:c r="D2" t="str"><x:f>A1</x:f><x:v>formula text</x:v></x:c></x:row>
<x:row><x:c><x:v>0.1</x:v></x:c><x:c t="b"><x:v>0</x:v></x:c><x:c r="E3"><x:v>-2.5E-3</x:v></x:c><x:c><x:v>1E+20</x:v></x:c></x:row>
<x:row r="5"><x:c r="A5"/><x:c r="B5" t="e"><x:v>#DIV/0!</x:v></x:c></x:row>
</x:sheetData></x:worksheet>""",
    "xl/worksheets/other.xml": """<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>other sheet</t></is></c></row>
</sheetData></worksheet>""",
}



def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def logo_png(size=64):
    """A blue rounded square with a white ring and tail: a "Q"."""
    rows = b""
    centre = (size - 1) / 2
    for y in range(size):
        rows += b"\0"
        for x in range(size):
            dx, dy = x - centre, y - centre
            cx, cy = max(abs(dx) - (centre - 10), 0), max(abs(dy) - (centre - 10), 0)
            corner = cx * cx + cy * cy > 100
            ring = 14 <= (dx * dx + dy * dy) ** 0.5 <= 21
            tail = 8 <= dx <= 24 and abs(dx - dy) <= 3
            if corner:
                rows += bytes([255, 255, 255, 0])
            elif ring or tail:
                rows += bytes([255, 255, 255, 255])
            else:
                rows += bytes([32, 84, 160, 255])
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(rows, 9))
            + png_chunk(b"IEND", b""))


if __name__ == "__main__":
    with open("logo.png", "wb") as out:
        out.write(logo_png())
    with open("sample.xls", "wb") as out:
        out.write(compound_file(workbook_stream(SHEETS)))
    with zipfile.ZipFile("sample.xlsx", "w", zipfile.ZIP_DEFLATED) as out:
        for name, text in XLSX_PARTS.items():
            out.writestr(zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0)), text.encode("utf-8"),
                         zipfile.ZIP_DEFLATED)
