#!/usr/bin/env python3
"""Writes a zip archive whose bytes depend only on the files' names and contents and on one given time.

Usage: make-zip.py ARCHIVE EPOCH_SECONDS FILE[=NAME]...

The entries come in the order given, each named NAME (the file's own name when none is given), deflated at
level 9, dated EPOCH_SECONDS (read as UTC; the archive's times have no zone), with the same plain attributes,
no data descriptors and no comment. Nothing of the machine, the folder or the clock goes in.

A name beyond ASCII is written in code page 936 (GBK), which Windows' own zip folders read on a Chinese system
(where the system's OEM code page is 936, also on Windows 7, which does not read the UTF-8 flag), and once more
in UTF-8 in an Info-ZIP Unicode Path field (0x7075), which 7-Zip, Info-ZIP's unzip and others take instead.
"""
import struct
import sys
import time
import zlib

UNICODE_PATH = 0x7075


def dos_time(epoch):
    t = time.gmtime(max(epoch, 315532800))  # the format starts in 1980
    return ((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2),
            ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday)


def encoded_name(name):
    """The name's bytes for the headers, and the extra field that carries it in UTF-8 when it is not ASCII."""
    if name.isascii():
        return name.encode("ascii"), b""
    header = name.encode("gbk")
    utf8 = name.encode("utf-8")
    field = struct.pack("<BI", 1, zlib.crc32(header)) + utf8
    return header, struct.pack("<HH", UNICODE_PATH, len(field)) + field


def deflate(data):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return compressor.compress(data) + compressor.flush()


def write_zip(path, epoch, entries):
    clock, day = dos_time(epoch)
    body, directory = bytearray(), bytearray()
    for name, data in entries:
        header_name, extra = encoded_name(name)
        packed = deflate(data)
        crc = zlib.crc32(data)
        offset = len(body)
        # Version 2.0 needed (deflate), made by MS-DOS; flags 2: maximum compression.
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 2, 8, clock, day, crc, len(packed), len(data),
                            len(header_name), len(extra))
        body += header_name + extra + packed
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 2, 8, clock, day, crc, len(packed),
                                 len(data), len(header_name), len(extra), 0, 0, 0, 0x20, offset)
        directory += header_name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory), len(body), 0)
    with open(path, "wb") as f:
        f.write(bytes(body) + bytes(directory) + end)


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    path, epoch = sys.argv[1], int(sys.argv[2])
    entries = []
    for argument in sys.argv[3:]:
        file, _, name = argument.partition("=")
        with open(file, "rb") as f:
            entries.append((name or file.replace("\\", "/").rsplit("/", 1)[-1], f.read()))
    names = [name for name, _ in entries]
    if len(set(names)) != len(names):
        raise SystemExit("make-zip: two entries of the same name")
    write_zip(path, epoch, entries)


if __name__ == "__main__":
    main()
