#!/usr/bin/python3
"""Fails when a file under src/ includes a header from a folder its layer may
not use. Each folder is one library; a layer may use the layers it names and,
through them, theirs. Prints every offending include, one a line."""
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

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')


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
            match = INCLUDE.match(line)
            if match and match.group(1) in LAYERS and match.group(1) not in ok:
                faults.append(f"{path.relative_to(src)}:{number}: {folder} may not include {match.group(1)}/ ({line.strip()})")
    for fault in faults:
        print(fault)
    print(f"layers: {len(faults)} include(s) pointing the wrong way")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
