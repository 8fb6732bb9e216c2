#!/usr/bin/env python3
"""Draws the README's pictures of the city: a player's store is written for each picture (level, coins and
building states), then the game opens the city from the puzzle screen and writes one frame, offscreen.
Run from the repository root after `make build`; name shots to draw only those."""
import os
import sqlite3
import subprocess
import sys
import tempfile

GAME = "build/bin/quillon"
OUT = "docs/screenshots"
FRAMES = 420

# name, city, level, coins, {building id: state}, camera (x, z, distance) or None for where the city opens
SHOTS = [
    ("city1_start", 1, 4, 600, {}, None),
    ("city1_midway", 1, 22, 900, {1: 3, 2: 3, 3: 2, 4: 1, 5: 3, 6: 2, 7: 1}, None),
    ("city1_complete", 1, 40, 2000, {i: 3 for i in range(1, 13)}, None),
    ("city3_guangzhou", 3, 100, 1500, {**{i: 3 for i in range(1, 27)}, 27: 3, 28: 3, 29: 2, 30: 1, 31: 3, 32: 1},
     None),
    # Far out over the coast, once the first cars are on the avenues.
    ("city1_coast", 1, 22, 900, {1: 3, 2: 3, 3: 2, 4: 1, 5: 3, 6: 2, 7: 1}, (72, 30, 60)),
    ("city4_shenzhen_coast", 4, 150, 3000, {}, (26, 2, 60)),
]
AMBIENT_FRAMES = 1800


def store(folder, city, level, coins, states):
    db = sqlite3.connect(os.path.join(folder, "prefs.sqlite"))
    db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
    values = {"LevelSign": level, "CoinSign": coins, "BuildUsedSign": 2, "BuildGuideSign": 2, "BuildSceneSign": city}
    values.update({f"BuildHousesSign{i}": s for i, s in states.items()})
    db.executemany("INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", values.items())
    db.commit()
    db.close()


def main():
    os.makedirs(OUT, exist_ok=True)
    only = sys.argv[1:]
    for i, (name, city, level, coins, states, view) in enumerate(SHOTS, start=1):
        if only and name not in only:
            continue
        print(f"[{i}/{len(SHOTS)}] {name}", file=sys.stderr)
        with tempfile.TemporaryDirectory() as folder:
            store(folder, city, level, coins, states)
            args = [GAME, "--data-dir", folder, "--open-city", "--frames", str(AMBIENT_FRAMES if view else FRAMES),
                    "--screenshot", os.path.join(OUT, name + ".png")]
            if view:
                args += ["--city-view", ",".join(str(v) for v in view)]
            subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
