#!/usr/bin/env python3
"""Checks what scripts/release.sh wrote, as a user and a package manager will take it.

Usage: check_release.py OUT_DIR UNPACKED_DIR VERSION COMMIT EPOCH

OUT_DIR holds the archive, its .sha256 and the filled manifests; UNPACKED_DIR is the archive unpacked by another
tool (Info-ZIP's unzip). COMMIT is the commit text the exes must carry, EPOCH the commit's time. Prints one PASS
or FAIL line per check; exits 1 when any failed.
"""
import glob
import hashlib
import json
import os
import re
import struct
import sys
import time
import unicodedata
import zipfile
import zlib

import yaml

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pe"))
from pe_image import Image, version_info  # noqa: E402

# What the archive holds, in its order: name, and for an exe the machine it is built for.
EXPECTED = [
    ("Tovrek2010.exe", 0x14C),  # i386: the shipped exe
    ("Tovrek2010-x64.exe", 0x8664),  # x86_64
    ("backpicture.jpg", None),
    ("使用说明.txt", None),
    ("SHA256SUMS.txt", None),
]
GUIDE = "使用说明.txt"
MIB = 1024 * 1024
GUIDE_WIDTH = 76

failures = 0


def check(ok, what):
    global failures
    print(("PASS: " if ok else "FAIL: ") + what)
    if not ok:
        failures += 1
    return ok


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def entry_names(info):
    """The name in the headers (code page 936 beyond ASCII) and the one in the Unicode Path field, if any."""
    raw = info.orig_filename.encode("cp437") if not info.flag_bits & 0x800 else info.orig_filename.encode()
    header = raw.decode("gbk")
    unicode_name, extra = None, info.extra
    while len(extra) >= 4:
        kind, size = struct.unpack_from("<HH", extra)
        if kind == 0x7075:
            version, crc = struct.unpack_from("<BI", extra, 4)
            ok = version == 1 and crc == zlib.crc32(raw)
            unicode_name = extra[9:4 + size].decode("utf-8") if ok else "(a Unicode Path field that does not match)"
        extra = extra[4 + size:]
    return header, unicode_name


def check_archive(archive_path, unpacked, epoch):
    with zipfile.ZipFile(archive_path) as archive:
        check(archive.testzip() is None, "every entry of the archive reads back with its CRC")
        infos = archive.infolist()
        names = []
        for info in infos:
            header, unicode_name = entry_names(info)
            if not header.isascii():
                check(unicode_name == header, f"entry {header}: its UTF-8 name (field 0x7075) is the same name")
            names.append(header)
        check(names == [name for name, _ in EXPECTED], f"the archive holds exactly {', '.join(n for n, _ in EXPECTED)}"
              f" (it holds {', '.join(names)})")
        contents = {name: archive.read(info) for name, info in zip(names, infos)}
        dos = time.gmtime(max(epoch, 315532800))
        expected_time = (dos.tm_year, dos.tm_mon, dos.tm_mday, dos.tm_hour, dos.tm_min, dos.tm_sec // 2 * 2)
        check(all(info.date_time == expected_time for info in infos),
              f"every entry is dated at the commit, {time.strftime('%Y-%m-%d %H:%M:%S', dos)} UTC")
        check(all(info.external_attr == 0x20 and info.create_system == 0 for info in infos),
              "every entry has the same plain attributes")
    on_disk = sorted(os.listdir(unpacked))
    check(on_disk == sorted(contents), f"unzip unpacked the same names ({', '.join(on_disk)})")
    for name in contents:
        path = os.path.join(unpacked, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                check(f.read() == contents[name], f"{name} unpacked by unzip is the archive's")
    return contents


def check_exe(name, machine, data, commit):
    image = Image(name, data)
    check(len(data) < MIB, f"{name} is under 1 MiB ({len(data)} bytes, {len(data) / 1024:.0f} KiB)")
    check(image.machine == machine, f"{name} is built for machine {machine:#x} (it is for {image.machine:#x})")
    check(image.timestamp == 0, f"{name}: no time stamp in the file header ({image.timestamp})")
    stamps = image.resource_timestamps()
    check(stamps and not any(stamps), f"{name}: no time stamp in its {len(stamps)} resource directories")
    check(not any(image.debug_timestamps()), f"{name}: no time stamp in a debug directory")
    block = image.resource(16, 1)  # RT_VERSION
    if not check(block is not None, f"{name} has a version resource"):
        return
    file_version, product_version, strings = version_info(block)
    check(file_version == (2, 1, 0, 0) and product_version == (2, 1, 0, 0),
          f"{name}: its version numbers are 2.1.0.0 ({file_version}, {product_version})")
    check(strings.get("FileVersion") == "2.1.0.0", f"{name}: FileVersion reads {strings.get('FileVersion')}")
    check(strings.get("ProductVersion") == f"2.1.0.0+{commit}",
          f"{name}: ProductVersion names the commit ({strings.get('ProductVersion')})")


def check_guide(data, version, commit):
    check(data.startswith(b"\xef\xbb\xbf"), f"{GUIDE} starts with the UTF-8 byte-order mark")
    body = data[3:]
    try:
        text = body.decode("utf-8")
    except UnicodeDecodeError as error:
        check(False, f"{GUIDE} is UTF-8 ({error})")
        return
    lines = text.split("\r\n")
    check(text.endswith("\r\n") and not any("\n" in line or "\r" in line for line in lines),
          f"{GUIDE}: every line ends in CR LF, and no other line end ({len(lines) - 1} lines)")
    widths = [sum(2 if unicodedata.east_asian_width(c) in "WFA" else 1 for c in line) for line in lines]
    check(max(widths) <= GUIDE_WIDTH, f"{GUIDE}: no line wider than {GUIDE_WIDTH} columns (widest {max(widths)})")
    check(lines[0] == "Tovrek2010 使用说明", f"{GUIDE} starts with its title ({lines[0]})")
    check(f"版本 {version}（源代码提交 {commit}）" in text, f"{GUIDE} names the version and the commit")
    check("@" not in re.sub(r"\S+@\S+\.\w+", "", text), f"{GUIDE}: no field left unfilled")


def check_sums(contents, archive_path, archive_name):
    listed = {}
    text = contents["SHA256SUMS.txt"].decode("utf-8")
    for line in text.split("\r\n")[:-1]:
        match = re.fullmatch(r"([0-9a-f]{64})  (.+)", line)
        if check(match is not None, f"SHA256SUMS.txt line in sha256sum's form: {line}"):
            listed[match.group(2)] = match.group(1)
    others = [name for name, _ in EXPECTED if name != "SHA256SUMS.txt"]
    check(list(listed) == others, f"SHA256SUMS.txt lists {', '.join(others)} ({', '.join(listed)})")
    for name in others:
        check(listed.get(name) == sha256(contents[name]), f"SHA256SUMS.txt: the sum of {name} matches")
    with open(archive_path, "rb") as f:
        archive_sum = sha256(f.read())
    with open(archive_path + ".sha256", encoding="utf-8") as f:
        beside = f.read()
    check(beside == f"{archive_sum}  {archive_name}\n", f"{archive_name}.sha256 holds the archive's sum ({beside.strip()})")
    return archive_sum


def check_manifests(out, version, archive_name, archive_sum):
    scoop_path = os.path.join(out, "scoop", "tovrek2010.json")
    try:
        with open(scoop_path, encoding="utf-8") as f:
            scoop = json.load(f)
    except (OSError, ValueError) as error:
        check(False, f"Scoop's manifest parses as JSON ({error})")
        scoop = None
    if scoop is not None:
        check(True, "Scoop's manifest parses as JSON")
        check(scoop.get("version") == version, f"Scoop: version {scoop.get('version')}")
        check(scoop.get("hash") == archive_sum, "Scoop: the hash is the archive's")
        check(str(scoop.get("url", "")).endswith("/" + archive_name), f"Scoop: the address names the archive")
        bins = {arch: spec["bin"][0][0] for arch, spec in scoop.get("architecture", {}).items()}
        check(bins == {"64bit": "Tovrek2010-x64.exe", "32bit": "Tovrek2010.exe"}, f"Scoop: each kind's exe ({bins})")

    folder = os.path.join(out, "winget", "manifests", "t", "Tovrek", "Tovrek2010", version)
    # Each manifest of the set: its file and its type.
    kinds = {"Tovrek.Tovrek2010.yaml": "version", "Tovrek.Tovrek2010.installer.yaml": "installer",
             "Tovrek.Tovrek2010.locale.zh-CN.yaml": "defaultLocale"}
    found = sorted(os.path.basename(p) for p in glob.glob(os.path.join(folder, "*.yaml")))
    check(found == sorted(kinds), f"winget's manifest set in {folder} ({', '.join(found)})")
    manifests = {}
    for name, kind in kinds.items():
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                manifests[kind] = yaml.safe_load(f)
        except (OSError, yaml.YAMLError) as error:
            check(False, f"winget {name} parses as YAML ({error})")
            continue
        manifest = manifests[kind]
        check(manifest.get("ManifestType") == kind and manifest.get("PackageIdentifier") == "Tovrek.Tovrek2010"
              and manifest.get("PackageVersion") == version,
              f"winget {name} parses as YAML: {kind}, Tovrek.Tovrek2010 {manifest.get('PackageVersion')!r}")
    installers = manifests.get("installer", {}).get("Installers", [])
    files = {item.get("Architecture"): item.get("NestedInstallerFiles", [{}])[0].get("RelativeFilePath")
             for item in installers}
    check(files == {"x86": "Tovrek2010.exe", "x64": "Tovrek2010-x64.exe"}, f"winget: each kind's exe ({files})")
    check(installers and all(item.get("InstallerSha256") == archive_sum.upper() for item in installers),
          "winget: every installer's hash is the archive's")
    check(installers and all(str(item.get("InstallerUrl", "")).endswith("/" + archive_name) for item in installers),
          "winget: every installer's address names the archive")


def main():
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    out, unpacked, version, commit, epoch = sys.argv[1:]
    archive_name = f"Tovrek2010-{version}.zip"
    archive_path = os.path.join(out, archive_name)
    contents = check_archive(archive_path, unpacked, int(epoch))
    for name, machine in EXPECTED:
        if machine and name in contents:
            check_exe(name, machine, contents[name], commit)
    if GUIDE in contents:
        check_guide(contents[GUIDE], version, commit)
    if "SHA256SUMS.txt" in contents:
        archive_sum = check_sums(contents, archive_path, archive_name)
        check_manifests(out, version, archive_name, archive_sum)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
