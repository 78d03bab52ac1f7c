#!/usr/bin/env python3
"""Checks that every build a script or a test starts takes the parallelism it is told (JOBS).

Each `cmake --build` and each ninja run that builds (not `ninja -t`) in the scripts (scripts/, tools/, .ci/) and in
the CMake files must pass -j or --parallel: without it ninja runs a compiler on every core plus two, whatever JOBS
says. Run as a test:
    python3 cmake/check_build_jobs.py <top of the tree>
Prints one line per build without it (file:line and the command) and exits 1, or the count of builds checked.
"""
import pathlib
import re
import sys

BUILD = re.compile(r"(\bcmake|CMAKE_COMMAND\}) --build\b|(^|[\s;&|(\"'])ninja(\s|$)")
TOOL = re.compile(r"\bninja(\s+-C\s+\S+)?\s+-t\s")
PARALLEL = re.compile(r"(\s-j|--parallel)")
# Lines that tell how to build, not builds.
TELLS = re.compile(r"^\s*#|\b(echo|message)[\s(]")


def files(top):
    for pattern in ("scripts/*.sh", "tools/**/*.sh", ".ci/*", "CMakeLists.txt", "*/CMakeLists.txt", "cmake/*.cmake"):
        yield from sorted(p for p in top.glob(pattern) if p.is_file())


def command_at(lines, i, cmake):
    """The whole command from line i: shell lines continued with a backslash, a CMake call to its parenthesis."""
    text, depth = lines[i], lines[i].count("(") - lines[i].count(")")
    j = i + 1
    while j < len(lines) and (text.rstrip().endswith("\\") or (cmake and depth > 0)):
        text += " " + lines[j]
        depth += lines[j].count("(") - lines[j].count(")")
        j += 1
    return text


def main(top):
    top = pathlib.Path(top)
    errors, builds = [], 0
    for path in files(top):
        cmake = path.suffix == ".cmake" or path.name == "CMakeLists.txt"
        lines = path.read_text(errors="replace").splitlines()
        for i, line in enumerate(lines):
            if TELLS.search(line) or not BUILD.search(line):
                continue
            command = command_at(lines, i, cmake)
            if TOOL.search(command):
                continue
            builds += 1
            if not PARALLEL.search(command):
                errors.append(f"{path.relative_to(top)}:{i + 1}: {line.strip()}")
    for e in errors:
        print(e)
    if errors:
        print(f"{len(errors)} of {builds} builds do not take the parallelism they are told (-j or --parallel)")
        return 1
    print(f"all {builds} builds take their parallelism")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
