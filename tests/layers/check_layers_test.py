#!/usr/bin/env python3
"""The layer check refuses each kind of bad include in a small planted tree, and passes a clean one."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tools", "check_layers.py")

# A tree of the real shape: base <- core (PRIVATE platform) <- engine; a backend; two behaviours.
GRAPH = {
    "gunsim_base": {"kind": "engine", "files": ["engine/base/Math.h"], "link": [], "interface": []},
    "gunsim_platform": {"kind": "engine", "files": ["engine/platform/Store.h"],
                        "link": ["gunsim_base"], "interface": ["gunsim_base"]},
    "gunsim_core": {"kind": "engine", "files": ["engine/core/World.h", "engine/core/World.cpp"],
                    "link": ["gunsim_base", "gunsim_platform"],
                    "interface": ["gunsim_base", "$<LINK_ONLY:gunsim_platform>"]},
    "gunsim_engine": {"kind": "engine", "files": [], "link": [],
                      "interface": ["gunsim_core", "gunsim_platform"]},
    "gunsim_store_sqlite": {"kind": "backend", "files": ["engine/platform/sqlite/Sqlite.h",
                                                         "engine/platform/sqlite/Sqlite.cpp"],
                            "link": ["gunsim_platform"], "interface": ["gunsim_platform"]},
    "gunsim_game": {"kind": "behaviour", "files": ["game/Game.h", "game/Game.cpp"],
                    "link": ["gunsim_engine"], "interface": ["gunsim_engine"]},
    "gunsim_pistol": {"kind": "behaviour", "files": ["pistol/Pistol.h", "pistol/Pistol.cpp"],
                      "link": ["gunsim_engine", "gunsim_game"],
                      "interface": ["gunsim_engine", "$<LINK_ONLY:gunsim_game>"]},
}

CLEAN = {
    "engine/base/Math.h": "#include <cmath>\n",
    "engine/platform/Store.h": '#include "engine/base/Math.h"\n',
    "engine/core/World.h": '#include <vector>\n#include "engine/base/Math.h"\n',
    "engine/core/World.cpp": '#include "engine/core/World.h"\n#include "engine/platform/Store.h"\n',
    "engine/platform/sqlite/Sqlite.h": '#include "engine/platform/Store.h"\n',
    "engine/platform/sqlite/Sqlite.cpp": '#include "engine/platform/sqlite/Sqlite.h"\n#include <sqlite3.h>\n',
    "game/Game.h": '#include "engine/core/World.h"\n',
    "game/Game.cpp": '#include "game/Game.h"\n#include "engine/platform/Store.h"\n',
    "pistol/Pistol.h": '#include "engine/core/World.h"\n',
    "pistol/Pistol.cpp": '#include "pistol/Pistol.h"\n#include "game/Game.h"\n',
    "app/main.h": "\n",
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        graph = os.path.join(root, "layers.json")
        with open(graph, "w", encoding="utf-8") as f:
            json.dump(GRAPH, f)
        p = subprocess.run([sys.executable, CHECK, graph, "--root", root],
                           capture_output=True, text=True)
        return p.returncode, p.stdout


class LayerCheck(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)

    def test_each_bad_include_is_refused_with_its_file_and_line(self):
        cases = [
            # (file, added line, what the message must say)
            ("pistol/Pistol.cpp", "#include <SDL.h>", "third-party header SDL.h in the behaviour"),
            ("engine/core/World.h", "#include <yaml-cpp/yaml.h>", "in an engine header"),
            ("engine/platform/sqlite/Sqlite.h", "#include <sqlite3.h>", "in an engine header"),
            ("engine/core/World.cpp", '#include "game/Game.h"', "of gunsim_game, which it does not declare"),
            ("engine/base/Math.h", '#include "engine/core/World.h"', "of gunsim_core, which it does not declare"),
            ("game/Game.cpp", '#include "app/main.h"', "app/main.h, which is in no library"),
            ("game/Game.cpp", '#include "pistol/Pistol.h"', "of gunsim_pistol, which it does not declare"),
            ("pistol/Pistol.h", '#include "game/Game.h"', "which it does not expose publicly"),
            ("game/Game.cpp", '#include "engine/platform/sqlite/Sqlite.h"', "of gunsim_store_sqlite"),
        ]
        for path, line, message in cases:
            with self.subTest(path=path, include=line):
                files = dict(CLEAN)
                files[path] = files[path] + line + "\n"
                code, out = run(files)
                self.assertEqual(code, 1, out)
                number = files[path].count("\n")
                self.assertIn(f"{path}:{number}:", out)
                self.assertIn(message, out)

    def test_a_cycle_between_engine_layers_is_refused(self):
        GRAPH["gunsim_base"]["link"] = ["gunsim_core"]
        try:
            code, out = run(CLEAN)
        finally:
            GRAPH["gunsim_base"]["link"] = []
        self.assertEqual(code, 1, out)
        self.assertIn("gunsim_base: depends on itself", out)


if __name__ == "__main__":
    unittest.main()
