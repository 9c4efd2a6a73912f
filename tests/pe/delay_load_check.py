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
import sys

from pe_image import Image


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
