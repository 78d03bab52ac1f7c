#!/usr/bin/env python3
"""Makes the licence entries of the licence page (assets/licenses/) from the Debian copyright files of the
libraries the executable links and the fonts it uses. Run by hand when a dependency changes; the texts are
read here, never at run time.

Each entry is one text file: the package's Debian copyright file (copyright lines and licence texts, in plain
text) followed by the full text of every licence of its main files that the copyright file only refers to in
/usr/share/common-licenses. licenses.json lists the entries in order, each with the package names it covers.
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "licenses")
COMMON = "/usr/share/common-licenses"

# (entry file, package names shown, Debian package whose copyright file is read)
ENTRIES = [
    ("qt6-base", ["Qt"], "libqt6core6"),
    ("qt6-multimedia", ["Qt"], "libqt6multimedia6"),
    ("qt6-svg", ["Qt"], "libqt6svg6"),
    ("hidapi", ["hidapi"], "libhidapi-hidraw0"),
    ("libsodium", ["libsodium"], "libsodium23"),
    ("qtkeychain", ["QtKeychain"], "libqt6keychain1"),
    ("rlottie", ["rlottie"], "librlottie0-1"),
    ("nlohmann-json", ["nlohmann-json"], "nlohmann-json3-dev"),
    ("libglvnd", ["libglvnd"], "libglvnd0"),
    ("noto-cjk", ["Noto CJK"], "fonts-noto-cjk"),
    ("material-icons", ["Material Icons"], "fonts-material-design-icons-iconfont"),
    ("courier-prime", ["Courier Prime"], "fonts-courier-prime"),
    ("dejavu", ["DejaVu fonts"], "fonts-dejavu-core"),
]


def plain_text(copyright_text):
    """DEP-5 to plain text: continuation lines lose their leading space, ' .' lines become blank lines."""
    out = []
    for line in copyright_text.splitlines():
        if line.startswith(" ") or line.startswith("\t"):
            body = line[1:]
            out.append("" if body.strip() == "." else body)
        else:
            out.append(line)
    return "\n".join(out).rstrip() + "\n"


def main_licences(copyright_text):
    """The licence names of the 'Files: *' stanza (or the first License field)."""
    m = re.search(r"^Files:\s*\*\s*$.*?^License:[ \t]*([^\n]+)", copyright_text, re.M | re.S)
    if not m:
        m = re.search(r"^License:[ \t]*([^\n]+)", copyright_text, re.M)
    if not m:
        return []
    names = re.split(r"\s+(?:or|and)\s+|,\s*", m.group(1).strip())
    return [n.strip() for n in names if n.strip()]


def common_licence_file(name):
    base = re.sub(r"\s+with\s+.*$", "", name, flags=re.I).rstrip("+")
    for candidate in (base, re.sub(r"\.0$", "", base)):
        path = os.path.join(COMMON, candidate)
        if os.path.isfile(path):
            return candidate, path
    return None, None


def main():
    os.makedirs(OUT, exist_ok=True)
    index = []
    for entry, packages, debian in ENTRIES:
        path = f"/usr/share/doc/{debian}/copyright"
        with open(path, encoding="utf-8") as f:
            raw = f.read()
        text = plain_text(raw)
        added = []
        for name in main_licences(raw):
            short, file = common_licence_file(name)
            if file and short not in added:
                added.append(short)
                with open(file, encoding="utf-8") as f:
                    text += "\n\n" + f.read().rstrip() + "\n"
        with open(os.path.join(OUT, entry + ".txt"), "w", encoding="utf-8") as f:
            f.write(text)
        index.append({"packages": packages, "file": f"licenses/{entry}.txt", "debianPackage": debian})
        print(f"{entry}: {debian} + {', '.join(added) or 'no common licence'}", file=sys.stderr)
    with open(os.path.join(OUT, "licenses.json"), "w", encoding="utf-8") as f:
        json.dump(index, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
