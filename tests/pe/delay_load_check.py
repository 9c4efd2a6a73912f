#!/usr/bin/env python3
"""Checks the delay-loaded imports of a Windows exe, as the loader and the delay-load helper will see them.

A function of a delay-loaded DLL is called through a slot of the import address table that no import descriptor
fills: it starts out holding the address of a small piece of the exe's code, which loads the DLL, puts the
function's address in the slot and jumps there. A slot that holds 0 sends the first call to address 0.

Usage: delay_load_check.py EXE DEF...
Each DEF lists a delay-loaded DLL (LIBRARY) and its functions (EXPORTS). The check passes when the exe imports none
of those DLLs at load and exactly one slot outside the import descriptors points into its code per function.
"""
import re
import struct
import sys


class Image:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise SystemExit(f"{path}: not a PE image")
        sections = struct.unpack_from("<H", self.data, pe + 6)[0]
        optional_size = struct.unpack_from("<H", self.data, pe + 20)[0]
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        self.wide = magic == 0x20B  # PE32+
        self.slot = 8 if self.wide else 4
        self.base = (struct.unpack_from("<Q", self.data, optional + 24)[0] if self.wide
                     else struct.unpack_from("<I", self.data, optional + 28)[0])
        directories = optional + (112 if self.wide else 96)
        self.directory = [struct.unpack_from("<II", self.data, directories + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, vsize, rva, rsize, raw = struct.unpack_from("<8sIIII", self.data, table + 40 * i)
            flags = struct.unpack_from("<I", self.data, table + 40 * i + 36)[0]
            self.sections.append((name.rstrip(b"\0").decode(), rva, max(vsize, rsize), raw, rsize, flags))

    def offset(self, rva):
        for _, start, size, raw, rsize, _ in self.sections:
            if start <= rva < start + size:
                return raw + rva - start if rva - start < rsize else None
        return None

    def read(self, rva, size):
        at = self.offset(rva)
        if at is None:
            return 0
        return int.from_bytes(self.data[at:at + size], "little")

    def string(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    def in_code(self, address):
        rva = address - self.base
        return any(start <= rva < start + size and flags & 0x20000000  # IMAGE_SCN_MEM_EXECUTE
                   for _, start, size, _, _, flags in self.sections)

    def imports(self):
        """The DLLs imported at load, and the RVAs of the slots their descriptors fill."""
        rva, _ = self.directory[1]
        names, filled = [], set()
        while rva:
            lookup, _, _, name, first = struct.unpack_from("<IIIII", self.data, self.offset(rva))
            if not (lookup or name or first):
                break
            names.append(self.string(name).lower())
            slot = first
            while self.read(slot, self.slot):
                filled.add(slot)
                slot += self.slot
            filled.add(slot)  # the list's end
            rva += 20
        return names, filled


def delay_loaded(def_paths):
    dlls = {}
    for path in def_paths:
        text = open(path, encoding="utf-8").read()
        dll = re.search(r"^LIBRARY\s+(\S+)", text, re.M).group(1).lower()
        exports = re.search(r"^EXPORTS\s*$(.*)", text, re.M | re.S).group(1)
        dlls[dll] = [line.split("@")[0] for line in (l.strip() for l in exports.splitlines())
                     if line and not line.startswith(";")]
    return dlls


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    image = Image(sys.argv[1])
    dlls = delay_loaded(sys.argv[2:])
    names, filled = image.imports()
    failures = []
    for dll in dlls:
        if dll in names:
            failures.append(f"{dll} is imported at load, not on first use")
    iat, iat_size = image.directory[12]
    pending = [slot for slot in range(iat, iat + iat_size, image.slot)
               if slot not in filled and image.in_code(image.read(slot, image.slot))]
    expected = sum(len(functions) for functions in dlls.values())
    if len(pending) != expected:
        failures.append(f"{len(pending)} delay-load slots point at their loading code, {expected} functions are "
                        f"delay-loaded ({', '.join(f'{d}: {len(f)}' for d, f in dlls.items())})")
    bits = 64 if image.wide else 32
    for failure in failures:
        print(f"FAIL {sys.argv[1]} ({bits}-bit): {failure}")
    if failures:
        return 1
    print(f"PASS {sys.argv[1]} ({bits}-bit): {', '.join(dlls)} load on first use; {expected} slots wait for it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
