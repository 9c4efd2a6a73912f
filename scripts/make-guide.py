#!/usr/bin/env python3
"""Makes the user's guide of the release archive from its source (packaging/guide/使用说明.txt).

Usage: make-guide.py SOURCE OUTPUT VERSION COMMIT

The guide is read in Notepad on Windows, which wants a byte-order mark to take the file as UTF-8, wants CR LF
line ends and by default does not wrap long lines. So the output is UTF-8 with a byte-order mark and CR LF, its
paragraphs wrapped at 76 columns (a Chinese character, and a mark such as “ that a Chinese font draws as wide, takes two). The source's format:
- lines starting with "#" are left out;
- a blank line ends a paragraph; the lines of a paragraph are joined (with a blank unless both characters
  that meet are Chinese) and wrapped;
- a line starting with "- " or with a number and ". " starts a list item, whose further lines are indented
  under its text;
- a line starting with two blanks is kept as it is; it must fit in the width;
- @VERSION@ and @COMMIT@ are replaced.
A line never starts with a closing mark (，。）and the like) nor ends with an opening one.
"""
import re
import sys
import unicodedata

WIDTH = 76
NO_LINE_START = set("，。、；：！？）」』”’》〉】…·,.;:!?)]}%")
NO_LINE_END = set("（「『“‘《〈【([{")


def columns(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WFA" else 1 for c in text)


def wide(c):
    return unicodedata.east_asian_width(c) in "WFA"


def tokens(text):
    """Words of non-wide characters, single blanks, and single wide characters."""
    return re.findall(r"[^\s\u1100-\uffff]+| |[\u1100-\uffff]", text)


def join_lines(lines):
    text = ""
    for line in lines:
        line = line.strip()
        if text and not (wide(text[-1]) and wide(line[0])):
            text += " "
        text += line
    return text


def wrap(text, first_prefix, next_prefix):
    lines, line, prefix = [], [], first_prefix
    for part in tokens(text):
        if part == " " and not line:
            continue
        if line and part != " " and columns(prefix + "".join(line) + part) > WIDTH:
            # Break before `part`, or earlier where a line would start with a closing mark or end with an
            # opening one.
            run = line + [part]
            k = len(line)
            while k > 1 and (run[k][0] in NO_LINE_START or run[k - 1][-1] in NO_LINE_END):
                k -= 1
            lines.append(prefix + "".join(run[:k]).rstrip())
            line, prefix = run[k:], next_prefix
            while line and line[0] == " ":
                line.pop(0)
            continue
        line.append(part)
    if line:
        lines.append(prefix + "".join(line).rstrip())
    for out in lines:
        if columns(out) > WIDTH:
            raise SystemExit(f"make-guide: cannot wrap within {WIDTH} columns: {out}")
    return lines


ITEM = re.compile(r"^(- |\d+\. )")


def render(source, version, commit):
    out = []
    paragraph, item_prefix = [], None

    def flush():
        nonlocal paragraph, item_prefix
        if paragraph:
            text = join_lines(paragraph)
            if item_prefix is None:
                out.extend(wrap(text, "", ""))
            else:
                out.extend(wrap(text[len(item_prefix):], item_prefix, " " * len(item_prefix)))
        paragraph, item_prefix = [], None

    for raw in source.splitlines():
        line = raw.replace("@VERSION@", version).replace("@COMMIT@", commit).rstrip()
        if line.startswith("#"):
            continue
        if not line:
            flush()
            if out and out[-1] != "":
                out.append("")
            continue
        if line.startswith("  "):
            flush()
            if columns(line) > WIDTH:
                raise SystemExit(f"make-guide: a line kept as it is is wider than {WIDTH} columns: {line}")
            out.append(line)
            continue
        match = ITEM.match(line)
        if match:
            flush()
            item_prefix = match.group(1)
        paragraph.append(line)
    flush()
    while out and out[-1] == "":
        out.pop()
    return "\ufeff" + "".join(line + "\r\n" for line in out)


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    source_path, output_path, version, commit = sys.argv[1:]
    with open(source_path, encoding="utf-8") as f:
        source = f.read()
    if "\r" in source or source.startswith("\ufeff"):
        raise SystemExit(f"make-guide: {source_path} is to be plain UTF-8 with LF line ends")
    with open(output_path, "wb") as f:
        f.write(render(source, version, commit).encode("utf-8"))


if __name__ == "__main__":
    main()
