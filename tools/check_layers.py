#!/usr/bin/env python3
"""Checks that every include under src/ points down the layers or across rooms that may see
each other, and that each library is included only where it belongs.

    tools/check_layers.py [ROOT]

The allowed arrows are read from the CMake files themselves: a file in folder F may include
"G/..." when F's library links G's library, directly or through others (an executable's own
sources count as its target). Prints one line per broken include, `FILE:LINE: ...`, and exits 1
when there is any, 0 when there is none.
"""
import os
import re
import sys

# Outside libraries, and the folders whose files may include them.
LIBRARIES = [
    (re.compile(r"^(SDL2?/|SDL\.h|epoxy/|GL/)"), {"desktop"}, "SDL or OpenGL"),
    (re.compile(r"^(btBullet|Bullet|BulletDynamics|BulletCollision|LinearMath)"), {"physics"}, "Bullet"),
    (re.compile(r"^sqlite3\.h$"), {"store"}, "SQLite"),
]


def read_targets(src):
    """target -> (folder, [linked targets]), and file -> target for executables' own sources."""
    folder_of, links, own_files = {}, {}, {}
    for d, _, files in os.walk(src):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(d, "CMakeLists.txt"), encoding="utf-8").read()
        text = re.sub(r"#[^\n]*", "", text)
        folder = os.path.basename(d)
        for m in re.finditer(r"owl_library\(\s*(\w+)", text):
            folder_of[m.group(1)] = folder
        for m in re.finditer(r"add_executable\(\s*(\w+)([^)]*)\)", text):
            folder_of[m.group(1)] = folder
            for f in m.group(2).split():
                own_files[os.path.join(d, f)] = m.group(1)
        for m in re.finditer(r"target_link_libraries\(\s*(\w+)([^)]*)\)", text):
            links.setdefault(m.group(1), []).extend(re.findall(r"\bowl_\w+", m.group(2)))
    return folder_of, links, own_files


def reachable(target, links):
    seen, todo = set(), [target]
    while todo:
        t = todo.pop()
        for n in links.get(t, []):
            if n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


def check(root):
    src = os.path.join(root, "src")
    folder_of, links, own_files = read_targets(src)
    target_of_folder = {}
    for target, folder in folder_of.items():
        if target.startswith("owl_"):
            target_of_folder[folder] = target
    known = set(target_of_folder)
    problems, bullet_headers, included_from = [], [], {}
    include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
    for d, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(d, name)
            folder = os.path.basename(d)
            target = own_files.get(path, target_of_folder.get(folder))
            if target is None:
                problems.append(f"{os.path.relpath(path, root)}: its folder builds no library")
                continue
            visible = {folder_of[t] for t in reachable(target, links) if t in folder_of}
            visible.add(folder)
            for number, line in enumerate(open(path, encoding="utf-8"), 1):
                m = include.match(line)
                if not m:
                    continue
                header = m.group(2)
                included_from.setdefault(header, set()).add(folder)
                where = f"{os.path.relpath(path, root)}:{number}"
                head = header.split("/")[0]
                if m.group(1) == '"' and "/" in header and head in known and head not in visible:
                    problems.append(f'{where}: "{header}" is in {head}/, which {folder}/ may not use')
                for pattern, allowed, what in LIBRARIES:
                    if pattern.match(header) and folder not in allowed:
                        problems.append(f"{where}: {what} belongs in {'/'.join(sorted(allowed))}/ only")
                    elif pattern.match(header) and what == "Bullet" and name.endswith(".h"):
                        bullet_headers.append((where, f"physics/{name}"))
    # A physics header may hold Bullet types only while no other folder includes it.
    for where, header in bullet_headers:
        if included_from.get(header, set()) - {"physics"}:
            problems.append(f"{where}: Bullet stays inside physics/ (this header is used outside)")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check_layers: {len(problems)} include(s) break the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
