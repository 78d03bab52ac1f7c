#!/usr/bin/env python3
"""Checks the layering on what the build made (docs/ARCHITECTURE.md, "Targets and layers", "View folders" and
"Process-wide objects"). Run as a test on a built tree:

  check_layers.py includes BUILD SOURCE   every object's headers, as the compiler resolved them (Ninja's deps log,
                                          `ninja -t deps`), lie in its own or a lower layer; inside the app layer
                                          and the view, folders reach only the folders below them; the audio
                                          module reaches only its platform interface
  check_layers.py symbols BUILD SOURCE    every data symbol the layer libraries' objects define (.data, .bss, thread
                                          locals; a guard variable counts as its object) is in the allow-list that
                                          SOURCE/docs/ARCHITECTURE.md prints; only the files that build the run's
                                          objects (and, in the view, the shell) refer to their accessors; no object
                                          refers to a symbol defined only by a higher layer, or, inside the app
                                          layer, only by a folder above its own; the audio module refers to
                                          nothing the layers define

Fails with one line per finding. A header is judged by where it really is (symbolic links and "..", as in
"model/../view_model/x.h", resolved), so no spelling of an include steps around a rule.
"""
import os
import re
import functools
import subprocess
import sys
from collections import defaultdict

LAYERS = ["platform", "model", "app", "view"]
# Inside the app layer, each folder reaches only the folders before it.
APP_ORDER = ["repositories", "state", "l10n", "services", "view_model"]
# The view's folders by rank and what each rank reaches besides itself; areas never reach each other, and
# only main.cpp reaches the shell. The generated asset table (src/gen) is the whole view's.
VIEW_RANKS = {
    "foundation": ["common", "dialogs", "theme", "util", "pombit"],
    "navigation": ["navigation"],
    "shared": ["shared"],
    "areas": ["control", "settings", "firmware", "guidance", "legal", "about", "diagnostic", "splash"],
    "home": ["home"],
    "phone": ["phone"],
    "shell": ["shell"],
}
VIEW_MAY = {
    "foundation": ["navigation"],
    "navigation": [],
    "shared": ["foundation", "navigation"],
    "areas": ["foundation", "navigation", "shared"],
    "home": ["foundation", "navigation", "shared", "areas"],
    "phone": ["foundation", "navigation", "shared", "areas", "home"],
    "shell": ["foundation", "navigation", "shared", "areas", "home", "phone"],
}
# The audio module (a loadable module, no layer) and the one header it may use: its platform interface.
AUDIO_TARGET = "corvane_audio"
AUDIO_FOLDER = "audio_module"
AUDIO_INTERFACE = "platform/audio_backend.h"
# In the view, the shell gathers the run's objects into the services it hands the pages.
VIEW_COMPOSITION = "view/shell/"
# Test programs by their folder under tests/ (as tests/CMakeLists.txt links them).
TEST_LAYER = {"platform": "platform", "model": "model", "support": "model", "tools": "app", "services": "app",
              "view_model": "app", "repositories": "app", "state": "app", "l10n": "app"}


def view_rank(folder):
    for rank, folders in VIEW_RANKS.items():
        if folder in folders:
            return rank
    return None


class Tree:
    def __init__(self, build, source):
        self.build = os.path.realpath(build)
        self.source = os.path.realpath(source)
        self.src = os.path.join(self.source, "src")
        self.gen = os.path.join(self.build, "src")
        # Which library each folder of src/ belongs to: the build's own include roots, one link per folder.
        self.folder_layer = {}
        root = os.path.join(self.build, "include")
        for layer in LAYERS:
            d = os.path.join(root, "corvane_" + layer)
            if os.path.isdir(d):
                for folder in os.listdir(d):
                    self.folder_layer[folder] = layer
        if not self.folder_layer:
            sys.exit(f"check_layers: no include roots under {root}: not a configured build tree")

    @functools.lru_cache(maxsize=None)
    def place(self, path):
        """(path under src/, its folder) for a file of src/ or of the generated src/ of the build; else None."""
        if not os.path.isabs(path):
            path = os.path.join(self.build, path)
        real = os.path.realpath(path)
        for base in (self.src, self.gen):
            if real.startswith(base + os.sep):
                rel = os.path.relpath(real, base)
                return rel, rel.split(os.sep)[0]
        # Ninja stores "root/model/../view_model/x.h" as "root/view_model/x.h" (it drops ".." without following
        # the link): an include root mirrors src/, so a path under one names the file of src/ at the same place.
        roots = os.path.join(self.build, "include") + os.sep
        normal = os.path.normpath(path)
        if normal.startswith(roots):
            parts = os.path.relpath(normal, roots).split(os.sep)
            if len(parts) > 2 and os.path.isfile(os.path.join(self.src, *parts[1:])):
                rel = os.path.join(*parts[1:])
                return rel, parts[1]
        return None


def unit_of(tree, obj, source):
    """What an object is judged as: (kind, layer, folder, area, shown name); None for objects not checked."""
    m = re.match(r"^(?:(tests)/)?CMakeFiles/([^/]+)\.dir/", obj)
    if not m:
        return None
    target = m.group(2)
    placed = tree.place(source)
    if m.group(1) is None and target.startswith("corvane_") and target[len("corvane_"):] in LAYERS:
        layer = target[len("corvane_"):]
        if placed is None:  # generated sources: the moc files, the resource
            return ("layer", layer, None, None, f"{target} ({os.path.basename(source)})")
        rel, folder = placed
        parts = rel.split(os.sep)
        area = parts[1] if folder == "view" and len(parts) > 2 else None
        return ("src", layer, folder, area, "src/" + rel)
    if m.group(1) is None and target == AUDIO_TARGET:
        return ("module", None, None, None, "src/" + placed[0] if placed else f"{target} ({os.path.basename(source)})")
    if m.group(1) is None and placed and placed[0] == "main.cpp":
        return ("main", "main", None, None, "src/main.cpp")
    if m.group(1):
        real = os.path.realpath(source if os.path.isabs(source) else os.path.join(tree.build, source))
        tests = os.path.join(tree.source, "tests") + os.sep
        if real.startswith(tests):
            area = os.path.relpath(real, tests).split(os.sep)[0]
            return ("test", TEST_LAYER.get(area, "view"), None, None, os.path.relpath(real, tree.source))
    return None


def read_deps(build):
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    deps, current, stale = {}, None, 0
    for line in out.splitlines():
        if not line.strip():
            current = None
            continue
        if not line.startswith(" "):
            m = re.match(r"^(.*): #deps \d+, deps mtime \d+ \((VALID|STALE)\)", line)
            current = m.group(1) if m else None
            if current is not None:
                deps[current] = []
                stale += m.group(2) == "STALE"
            continue
        if current is not None:
            deps[current].append(line.strip())
    return deps, stale


def check_includes(tree):
    deps, stale = read_deps(tree.build)
    rank = {layer: i for i, layer in enumerate(LAYERS)}
    rank["main"] = len(LAYERS)
    # One finding per unit and rule broken, naming the headers that break it.
    found = defaultdict(list)

    def finding(unit, what, rel):
        if rel not in found[(unit, what)]:
            found[(unit, what)].append(rel)

    errors, checked = [], 0
    for obj, files in sorted(deps.items()):
        if not files:
            continue
        unit = unit_of(tree, obj, files[0])
        if unit is None:
            continue
        kind, layer, folder, area, shown = unit
        checked += 1
        seen = set()
        for header in files[1:]:
            placed = tree.place(header)
            if placed is None:
                continue
            rel, hfolder = placed
            if rel in seen:
                continue
            seen.add(rel)
            if kind == "module":
                if hfolder != AUDIO_FOLDER and rel != AUDIO_INTERFACE:
                    finding(shown, f"the audio module reaches beyond {AUDIO_INTERFACE}", rel)
                continue
            hlayer = tree.folder_layer.get(hfolder)
            if hlayer is None:
                errors.append(f"{shown}: reaches src/{rel}, in no layer's folders")
                continue
            if rank[hlayer] > rank[layer]:
                finding(shown, f"the {layer} layer reaches {hlayer}", rel)
                continue
            if kind != "src" or hlayer != layer:
                continue
            if layer == "app" and folder in APP_ORDER and hfolder in APP_ORDER:
                if APP_ORDER.index(hfolder) > APP_ORDER.index(folder):
                    finding(shown, f"{folder}/ reaches {hfolder}/, above it in the app layer", rel)
            elif layer == "view" and folder == "view" and hfolder == "view":
                parts = rel.split(os.sep)
                if len(parts) < 3 or area is None:
                    continue
                to = parts[1]
                if to == area:
                    continue
                from_rank, to_rank = view_rank(area), view_rank(to)
                if from_rank is None:
                    finding(shown, f"folder view/{area} is not in the view's map (cmake/check_layers.py)", rel)
                elif to_rank is None:
                    finding(shown, f"reaches view/{to}/, a folder not in the view's map", rel)
                elif to == "shell":
                    finding(shown, "reaches view/shell/, which only main.cpp does", rel)
                elif to_rank == from_rank and from_rank != "foundation":
                    finding(shown, f"view/{area}/ ({from_rank}) reaches view/{to}/, another of its rank", rel)
                elif to_rank != from_rank and to_rank not in VIEW_MAY[from_rank]:
                    finding(shown, f"view/{area}/ ({from_rank}) reaches view/{to}/ ({to_rank})", rel)
    for (unit, what), headers in found.items():
        more = f" and {len(headers) - 1} more" if len(headers) > 1 else ""
        errors.append(f"{unit}: {what} (src/{headers[0]}{more})")
    if checked == 0:
        errors.append(f"no object of the layers in {tree.build}'s deps log: build the tree first")
    print(f"check_layers: {checked} objects read ({stale} with deps older than the object)")
    return errors


# ---- symbols

ALLOW_BEGIN = "<!-- process-wide objects: begin -->"
ALLOW_END = "<!-- process-wide objects: end -->"
# Data the toolchain and the libraries we build on put in every object that uses them: exception-handling
# references, the sanitizers' bookkeeping, Qt's per-type meta-type caches.
IGNORED = re.compile(r"^(DW\.ref\.|__odr_asan|\.L|__dso_handle$|completed\.|std::|__gnu_cxx::|QtPrivate::|"
                     r"QMetaTypeId<|QMetaTypeIdQObject<|__tls_guard$)")


def read_allow_list(source):
    """Entries "<where> <name> [handed]" between the markers of docs/ARCHITECTURE.md's fenced block. <where> is a
    layer (any file of it) or a path under src/ (that file only: what a file keeps to itself, in an anonymous
    namespace or static, must be listed with its file); <name> is one object as the compiler names it (a
    function-local static is "f()::x"; its guard counts as it), never a pattern or a function, so a second
    object beside a listed one is a finding. "handed": below the view only the files that build the run's
    objects ("composition <files>") refer to the accessor (the function the object is a static of, or <name>
    itself when it is a function that keeps no object), and the uses listed as "uses <file> <function>"."""
    doc = os.path.join(source, "docs", "ARCHITECTURE.md")
    text = open(doc, encoding="utf-8").read()
    if ALLOW_BEGIN not in text or ALLOW_END not in text:
        sys.exit(f"check_layers: {doc} has no list between '{ALLOW_BEGIN}' and '{ALLOW_END}'")
    block = text.split(ALLOW_BEGIN, 1)[1].split(ALLOW_END, 1)[0]
    entries, composition, uses, lineno = [], [], [], text.split(ALLOW_BEGIN, 1)[0].count("\n") + 1
    for line in block.splitlines():
        lineno += 1
        line = line.split("#", 1)[0].strip()
        if not line or line.startswith("```"):
            continue
        if line.startswith("composition "):
            composition.extend(line.split()[1:])
            continue
        if line.startswith("uses "):
            parts = line.split(None, 2)
            uses.append({"src": parts[1], "name": parts[2], "line": lineno, "used": False})
            continue
        m = re.match(r"^(\S+)\s+(.+?)(\s+handed)?$", line)
        if not m:
            sys.exit(f"check_layers: docs/ARCHITECTURE.md:{lineno}: not an entry: {line}")
        name, handed = m.group(2), bool(m.group(3))
        entry = {"where": m.group(1), "name": name, "handed": handed, "line": lineno, "used": False,
                 "accessor": name, "error": None}
        if PATTERN.search(name):
            entry["error"] = "a pattern: list each object by its name"
        elif FUNCTION.search(name):
            # A function's statics are listed one by one; only a handed accessor that keeps none is a function.
            if not handed:
                entry["error"] = "a function: list each of its objects by its name (f()::x)"
        else:
            local = LOCAL_STATIC.match(name)
            if local:
                entry["accessor"] = local.group(1)
        entries.append(entry)
    return entries, composition, uses


# A "*" that ends the name or stands before a name's letter is a wildcard ("k*", "*Key"); a pointer type's is
# followed by ",", ")", ">" or a space.
PATTERN = re.compile(r"\*($|[A-Za-z_])")
# A name that ends in a parameter list (and qualifiers) names a function, not an object.
FUNCTION = re.compile(r"\)( const)?( &|&&)?$")
# A function-local static: "<function>::<name>" with the function's parameter list before the last "::".
LOCAL_STATIC = re.compile(r"^(.*\)(?: const)?)::[A-Za-z_]\w*$")


def demangle(names):
    names = list(names)
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True).stdout
    return dict(zip(names, out.splitlines()))


SYMBOL = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\t[0-9a-f]+ (?:\.hidden )?(\S+)$")


def read_objects(tree):
    """Per layer object: (layer, source under src/ or None, defined data, defined code, undefined)."""
    objects = []
    for layer in LAYERS + ["module"]:
        target = AUDIO_TARGET if layer == "module" else f"corvane_{layer}"
        d = os.path.join(tree.build, "CMakeFiles", f"{target}.dir")
        for base, _, files in os.walk(d):
            for f in files:
                if f.endswith(".o"):
                    objects.append((layer, os.path.join(base, f)))
    result = []
    for i in range(0, len(objects), 200):
        batch = objects[i:i + 200]
        out = subprocess.run(["objdump", "-t"] + [p for _, p in batch], capture_output=True, text=True,
                             check=True).stdout
        by_path = {p: layer for layer, p in batch}
        current = None
        for line in out.splitlines():
            if line.endswith(":     file format elf64-x86-64") or re.match(r"^\S.*:\s+file format ", line):
                path = line.split(":", 1)[0]
                rel = os.path.relpath(path, os.path.join(tree.build, "CMakeFiles"))
                m = re.match(r"^corvane_[a-z_]+\.dir/(.*)\.o$", rel)
                src = m.group(1) if m else None
                if src and src.startswith("src/"):
                    src = src[4:]
                elif src:
                    src = None
                current = {"layer": by_path.get(path), "src": src, "path": path, "data": [], "code": set(),
                           "undefined": set()}
                result.append(current)
                continue
            if current is None:
                continue
            m = SYMBOL.match(line)
            if not m:
                continue
            flags, section, name = m.groups()
            local = flags[0] == "l"
            if section == "*UND*":
                current["undefined"].add(name)
                continue
            if section == "*ABS*" or "d" in flags or "f" in flags:
                continue  # file names, section symbols
            if not local:
                current["code"].add(name)
            writable = re.match(r"^\.(bss|tbss|tdata)(\.|$)", section) or (
                re.match(r"^\.data(\.|$)", section) and not section.startswith(".data.rel.ro"))
            # Thread-local symbols carry no "O" (their type is TLS), so the section decides for them.
            tls = re.match(r"^\.(tbss|tdata)(\.|$)", section)
            if writable and ("O" in flags or tls):
                current["data"].append((name, local))
    return result


def allowed(entry, name):
    """The one object the entry names (its guard variable is read as it)."""
    return entry["error"] is None and not FUNCTION.search(entry["name"]) and name == entry["name"]


def check_symbols(tree):
    entries, composition, uses = read_allow_list(tree.source)
    objects = read_objects(tree)
    rank = {layer: i for i, layer in enumerate(LAYERS)}
    names = set()
    for o in objects:
        names.update(n for n, _ in o["data"])
        names.update(o["undefined"])
    shown = demangle(sorted(names))
    errors = []

    # Data: each symbol once, at the lowest layer that defines it (an inline variable is in every user).
    found = {}
    module = [o for o in objects if o["layer"] == "module"]
    objects = [o for o in objects if o["layer"] != "module"]
    for o in objects:
        for name, local in o["data"]:
            text = shown.get(name, name)
            text = re.sub(r"^guard variable for ", "", text)
            if IGNORED.match(text):
                continue
            key = (text, o["src"] if local else None)
            if key not in found or rank[o["layer"]] < rank[found[key]["layer"]]:
                found[key] = {"layer": o["layer"], "src": o["src"], "local": local, "srcs": set()}
            if rank[o["layer"]] == rank[found[key]["layer"]]:
                found[key]["srcs"].add(o["src"])
    kept = 0
    for (text, _), where in sorted(found.items(), key=lambda kv: (kv[1]["src"] or "", kv[0][0])):
        kept += 1
        match = None
        for e in entries:
            if not allowed(e, text):
                continue
            # What a file keeps to itself is listed with its file (a generated file's with its layer).
            if (e["where"] in where["srcs"]) or (
                    e["where"] == where["layer"] and (not where["local"] or where["src"] is None)):
                match = e
                break
        if match:
            match["used"] = True
        else:
            place = f"src/{where['src']}" if where["src"] else f"the {where['layer']} layer"
            kind = "keeps to itself" if where["local"] else "defines"
            errors.append(f"{place} ({where['layer']}) {kind} data {text}: not in the list of process-wide objects")

    # The run's objects are handed in: only the composition files (and, in the view, the shell) refer to their
    # accessors, however the reference is spelt (a call, the address, a function value).
    handed = [e for e in entries if e["handed"]]
    for o in objects:
        if o["layer"] not in ("model", "app", "view") or (o["src"] in composition):
            continue
        if o["layer"] == "view" and (o["src"] or "").startswith(VIEW_COMPOSITION):
            continue
        for name in o["undefined"]:
            text = shown.get(name, name)
            for e in handed:
                if text == e["accessor"]:
                    use = next((u for u in uses if u["src"] == o["src"] and u["name"] == text), None)
                    if use:
                        use["used"] = True
                        continue
                    where = f"src/{o['src']}" if o["src"] else os.path.relpath(o["path"], tree.build)
                    errors.append(f"{where} ({o['layer']}) refers to {text}: hand the object in")
                    e["used"] = True

    # No object refers to what only a higher layer defines (a declaration written by hand instead of an include),
    # nor, inside the app layer, to what only a folder above its own defines.
    defined = defaultdict(set)
    app_folders = defaultdict(set)
    for o in objects:
        for name in o["code"]:
            defined[name].add(o["layer"])
            folder = (o["src"] or "").split("/")[0]
            if o["layer"] == "app" and folder in APP_ORDER:
                app_folders[name].add(APP_ORDER.index(folder))
    for o in objects:
        where = f"src/{o['src']}" if o["src"] else os.path.relpath(o["path"], tree.build)
        folder = (o["src"] or "").split("/")[0]
        for name in o["undefined"]:
            layers = defined.get(name)
            if not layers:
                continue
            if min(rank[lyr] for lyr in layers) > rank[o["layer"]]:
                up = min(layers, key=lambda lyr: rank[lyr])
                errors.append(f"{where} ({o['layer']}) refers to {shown.get(name, name)}, defined in the {up} layer")
            elif (o["layer"] == "app" and folder in APP_ORDER and layers == {"app"} and app_folders[name]
                  and min(app_folders[name]) > APP_ORDER.index(folder)):
                up = APP_ORDER[min(app_folders[name])]
                errors.append(f"{where} (app) refers to {shown.get(name, name)}, defined in {up}/, above {folder}/ "
                              f"in the app layer")
    # The audio module uses its platform interface (header-only) and nothing the layers define.
    for o in module:
        where = f"src/{o['src']}" if o["src"] else os.path.relpath(o["path"], tree.build)
        for name in o["undefined"]:
            if name in defined:
                up = min(defined[name], key=lambda lyr: rank[lyr])
                errors.append(f"{where} (audio module) refers to {shown.get(name, name)}, defined in the {up} layer")

    for e in entries:
        if e["error"]:
            errors.append(f"docs/ARCHITECTURE.md:{e['line']}: {e['where']} {e['name']}: {e['error']}")
    for e in uses:
        if not e["used"]:
            print(f"check_layers: docs/ARCHITECTURE.md:{e['line']}: uses {e['src']} {e['name']} is not in the "
                  f"build any more: remove the entry")
    for e in entries:
        if not e["used"] and not e["handed"] and not e["error"]:
            print(f"check_layers: docs/ARCHITECTURE.md:{e['line']}: {e['where']} {e['name']} is not in the build "
                  f"any more: remove the entry")
    print(f"check_layers: {len(objects)} objects read, {kept} data objects, {len(entries)} entries")
    if not objects:
        errors.append(f"no object of the layers under {tree.build}: build the tree first")
    return errors


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("includes", "symbols"):
        sys.exit(__doc__)
    tree = Tree(sys.argv[2], sys.argv[3])
    errors = check_includes(tree) if sys.argv[1] == "includes" else check_symbols(tree)
    if errors:
        errors = sorted(set(errors))
        what = "includes against the layering" if sys.argv[1] == "includes" else "symbols against the layering"
        print(f"{len(errors)} {what} (see docs/ARCHITECTURE.md):")
        print("\n".join(errors))
        sys.exit(1)
    print("check_layers: no findings")


if __name__ == "__main__":
    main()
