#!/usr/bin/python3
"""Fails when a file under src/ includes a header from a folder its layer may
not use. Each folder is one library; a layer may use the layers it names and,
through them, theirs. Prints every offending include, one a line."""
import os
import pathlib
import re
import sys

# folder -> folders it may include directly
LAYERS = {
    "db": [],
    "core": ["db"],
    "web": ["core"],
    "ui": ["core"],
    "settings": ["core", "web", "ui"],
    "registers": ["core", "web", "ui"],
    "movements": ["core", "web", "ui", "registers"],
    "reports": ["core", "web", "ui", "movements"],
    "sync": ["core", "web", "ui"],
    "shell": ["core", "web", "ui", "settings", "registers", "movements", "reports", "sync"],
}

# Every form an include takes: <shell/x.h>, "shell/x.h", #include"shell/x.h",
# and a path relative to the including file ("../shell/x.h").
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def included_folder(src, path, line):
    """The folder under src/ that an include line points into, or None."""
    match = INCLUDE.match(line)
    if not match:
        return None
    bracket, name = match.groups()
    name = name.strip()
    if bracket == '"' and name.startswith("."):
        # Relative to the including file's folder.
        name = os.path.normpath(path.parent.relative_to(src) / name)
    parts = pathlib.PurePosixPath(name).parts
    if len(parts) > 1 and parts[0] in LAYERS:
        return parts[0]
    return None


def allowed(folder):
    seen = {folder}
    todo = list(LAYERS[folder])
    while todo:
        layer = todo.pop()
        if layer not in seen:
            seen.add(layer)
            todo.extend(LAYERS[layer])
    return seen


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in LAYERS:
            faults.append(f"{path.relative_to(src)}: folder '{folder}' has no layer; add it to {__file__}")
            continue
        ok = allowed(folder)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            target = included_folder(src, path, line)
            if target is not None and target not in ok:
                faults.append(f"{path.relative_to(src)}:{number}: {folder} may not include {target}/ ({line.strip()})")
    for fault in faults:
        print(fault)
    print(f"layers: {len(faults)} include(s) pointing the wrong way")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
