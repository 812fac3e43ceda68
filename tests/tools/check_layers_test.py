#!/usr/bin/env python3
"""The layering check: the real tree passes; a tree with an include that points up a layer, or
into a room it does not link, or a library outside its room, fails with the offending line."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CHECK = os.path.join(ROOT, "tools", "check_layers.py")

# A small tree laid out as the game's: two engine rooms, a game layer on top.
FIXTURE = {
    "src/platform/core/CMakeLists.txt": "owl_library(owl_core)\n",
    "src/platform/render/CMakeLists.txt": "owl_library(owl_render)\ntarget_link_libraries(owl_render PUBLIC owl_core)\n",
    "src/platform/ui/CMakeLists.txt": "owl_library(owl_ui)\ntarget_link_libraries(owl_ui PUBLIC owl_core)\n",
    "src/shell/CMakeLists.txt": "owl_library(owl_shell)\ntarget_link_libraries(owl_shell PUBLIC owl_ui owl_render)\n",
    "src/platform/core/Engine.h": "#pragma once\n#include <vector>\n",
    "src/platform/render/Mesh.h": '#pragma once\n#include "core/Engine.h"\n',
    "src/platform/ui/Button.h": '#pragma once\n#include "core/Engine.h"\n',
    "src/shell/Prefs.cpp": '#include "ui/Button.h"\n#include "render/Mesh.h"\n',
}


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def tree(self, extra):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        for path, text in {**FIXTURE, **extra}.items():
            full = os.path.join(folder.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return folder.name

    def test_the_game_tree_passes(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_fixture_that_keeps_the_arrows_passes(self):
        result = run(self.tree({}))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_broken_arrows_fail_naming_the_line(self):
        cases = [
            ("an upward include", "src/platform/core/Time.h", '#pragma once\n\n#include "shell/Prefs.h"\n',
             'src/platform/core/Time.h:3: "shell/Prefs.h" is in shell/, which core/ may not use'),
            ("across rooms", "src/platform/render/Light.h", '#include "ui/Button.h"\n',
             'src/platform/render/Light.h:1: "ui/Button.h" is in ui/, which render/ may not use'),
            ("SDL outside the desktop", "src/platform/ui/Input.cpp", "#include <SDL2/SDL.h>\n",
             "src/platform/ui/Input.cpp:1: SDL or OpenGL belongs in desktop/ only"),
            ("SQLite in the game", "src/shell/Save.cpp", "#include <sqlite3.h>\n",
             "src/shell/Save.cpp:1: SQLite belongs in store/ only"),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                result = run(self.tree({path: text}))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout.splitlines())


if __name__ == "__main__":
    unittest.main()
