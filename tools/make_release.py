#!/usr/bin/env python3
"""Packs Varnook.dll and its readme into the release zip, byte-identical for
identical inputs (fixed time stamps and order, no extra fields)."""
import sys
import zipfile

FIXED_TIME = (2026, 1, 1, 0, 0, 0)


def add(archive, name, data):
    info = zipfile.ZipInfo(name, FIXED_TIME)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 0  # MS-DOS, as Windows' own zip writes
    info.external_attr = 0x20  # archive attribute
    archive.writestr(info, data)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_release.py OUT.zip Varnook.dll readme.txt")
    out, dll, readme = sys.argv[1:]
    with open(dll, "rb") as f:
        dll_bytes = f.read()
    with open(readme, "rb") as f:
        text = f.read().decode("utf-8")
    # Notepad on every Windows reads UTF-8 with a byte order mark; CRLF line ends.
    readme_bytes = b"\xef\xbb\xbf" + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    with zipfile.ZipFile(out, "w") as archive:
        add(archive, "Varnook/Varnook.dll", dll_bytes)
        add(archive, "Varnook/readme.txt", readme_bytes)


if __name__ == "__main__":
    main()
