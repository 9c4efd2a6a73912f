"""A Windows exe read as the loader reads it: its header, sections, data directories, imports and resources."""
import struct


class Image:
    def __init__(self, path, data=None):
        """The exe at `path`, or the bytes `data` of one (`path` then only names it)."""
        if data is None:
            with open(path, "rb") as f:
                data = f.read()
        self.data = data
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise SystemExit(f"{path}: not a PE image")
        self.machine, sections, self.timestamp = struct.unpack_from("<HHI", self.data, pe + 4)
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

    def _resource_entries(self, table):
        """The (name or id, target) pairs of the resource directory table at `table` (from the section's start)."""
        at = self.offset(self.directory[2][0]) + table
        named, ids = struct.unpack_from("<HH", self.data, at + 12)
        return [struct.unpack_from("<II", self.data, at + 16 + 8 * i) for i in range(named + ids)]

    def resource_timestamps(self):
        """The time stamp of every directory table of the resources (none without resources)."""
        if not self.directory[2][0]:
            return []
        stamps, pending = [], [0]
        while pending:
            table = pending.pop()
            stamps.append(struct.unpack_from("<I", self.data, self.offset(self.directory[2][0]) + table + 4)[0])
            pending += [target & 0x7FFFFFFF for _, target in self._resource_entries(table) if target & 0x80000000]
        return stamps

    def resource(self, kind, ident):
        """The bytes of the resource of this type and id, in its first language; None when there is none."""
        if not self.directory[2][0]:
            return None
        table = 0
        for wanted in (kind, ident):
            targets = [target for name, target in self._resource_entries(table) if name == wanted]
            if not targets or not targets[0] & 0x80000000:
                return None
            table = targets[0] & 0x7FFFFFFF
        languages = self._resource_entries(table)
        if not languages or languages[0][1] & 0x80000000:
            return None
        entry = self.offset(self.directory[2][0]) + languages[0][1]
        rva, size = struct.unpack_from("<II", self.data, entry)
        at = self.offset(rva)
        return self.data[at:at + size]

    def debug_timestamps(self):
        """The time stamps of the debug directory's entries (none without one)."""
        rva, size = self.directory[6]
        if not rva:
            return []
        at = self.offset(rva)
        return [struct.unpack_from("<I", self.data, at + 28 * i + 4)[0] for i in range(size // 28)]


def version_info(block):
    """The version resource: its fixed part's file and product versions as (a, b, c, d), and its string values.

    Each node is: length, value length, type (1: text), a NUL-ended UTF-16 key, padding to 4 bytes, the value,
    padding, then child nodes up to the node's length."""
    strings = {}

    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        end = block.index(b"\0\0", at + 6)
        while (end - at - 6) % 2:
            end = block.index(b"\0\0", end + 1)
        key = block[at + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        value_size = value_length * 2 if kind == 1 else value_length
        value = block[value_at:value_at + value_size]
        children, child = [], (value_at + value_size + 3) & ~3
        while child < at + length:
            children.append(node(child))
            child = (child + children[-1][3] + 3) & ~3
        if kind == 1 and not children:
            strings[key] = value.decode("utf-16-le").rstrip("\0")
        return key, value, children, length

    key, fixed, _, _ = node(0)
    if key != "VS_VERSION_INFO" or struct.unpack_from("<I", fixed, 0)[0] != 0xFEEF04BD:
        raise ValueError("not a version resource")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", fixed, 8)

    def numbers(ms, ls):
        return ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF

    return numbers(file_ms, file_ls), numbers(product_ms, product_ls), strings
