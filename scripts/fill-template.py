#!/usr/bin/env python3
"""Fills the @NAME@ fields of a text template (the package manifests of packaging/).

Usage: fill-template.py TEMPLATE OUTPUT NAME=VALUE...
Fails when the template names a field that is not given, so that no manifest leaves with a blank in it.
"""
import re
import sys


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    template, output = sys.argv[1:3]
    values = dict(argument.split("=", 1) for argument in sys.argv[3:])
    with open(template, encoding="utf-8") as f:
        text = f.read()
    missing = sorted(set(re.findall(r"@([A-Z0-9_]+)@", text)) - set(values))
    if missing:
        raise SystemExit(f"fill-template: {template} needs {', '.join(missing)}")
    text = re.sub(r"@([A-Z0-9_]+)@", lambda m: values[m.group(1)], text)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
