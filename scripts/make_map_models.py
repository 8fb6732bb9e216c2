#!/usr/bin/env python3
"""Writes the map generator's hand-made inputs: model map, pedestrian layer, tile set and the tutorial map."""
import os
import struct
import sys
import zlib

ROWS, COLS = 90, 40
LOT_TOP, LOT_BOTTOM, LOT_LEFT, LOT_RIGHT = 41, 72, 10, 29
ROAD_LEFT, ROAD_RIGHT, ROAD_TOP, ROAD_BOTTOM = 7, 32, 38, 75  # map columns and rows of the loop
CRLF = "\r\n"

GRASS, LOT, ROAD = 1, 2, 17
HOR_WALL, VER_WALL, OBSTACLE = 40, 41, 49
SPACE_UP, SPACE_DOWN = 51, 52
HOUSE_HOR, HOUSE_VER, SNOWMAN, TREE = 53, 54, 55, 56
ROUTE_FIRST = 65


def grid(value=0):
    return [[value] * COLS for _ in range(ROWS)]


def csv_lines(g):
    return ("," + CRLF).join(",".join(str(v) for v in row) for row in g)


def layer(lid, name, g):
    return (f' <layer id="{lid}" name="{name}" width="{COLS}" height="{ROWS}">{CRLF}'
            f'  <data encoding="csv">{CRLF}{csv_lines(g)}{CRLF}</data>{CRLF} </layer>{CRLF}')


def ground():
    g = grid(GRASS)
    for r in range(LOT_TOP, LOT_BOTTOM + 1):
        for c in range(LOT_LEFT, LOT_RIGHT + 1):
            g[r][c] = LOT
    return g


def road():
    g = grid()
    for r in range(0, ROAD_BOTTOM + 1):
        g[r][ROAD_LEFT] = ROAD
    for c in range(ROAD_LEFT, ROAD_RIGHT + 1):
        g[ROAD_BOTTOM][c] = ROAD
    for r in range(ROAD_TOP, ROAD_BOTTOM + 1):
        g[r][ROAD_RIGHT] = ROAD
    for c in range(LOT_LEFT, ROAD_RIGHT + 1):
        g[ROAD_TOP][c] = ROAD
    return g


def decor():
    g = grid()
    for r in range(4, ROWS - 4, 6):
        g[r][2] = TREE
        g[r][37] = TREE if r % 12 else SNOWMAN
    for c in range(12, 30, 6):
        g[30][c] = HOUSE_HOR
        g[82][c] = HOUSE_HOR
    g[50][35] = HOUSE_VER
    g[62][35] = HOUSE_VER
    return g


def spaces():
    g = grid()
    for c in range(LOT_LEFT + 1, LOT_RIGHT - 1, 2):
        g[LOT_TOP + 3][c] = SPACE_DOWN
        g[LOT_BOTTOM - 1][c] = SPACE_UP
    return g


def walls(g, openings):
    """The lot's outer wall; `openings` lists (row, column) cells left free."""
    for c in range(LOT_LEFT, LOT_RIGHT + 1):
        g[LOT_TOP][c] = HOR_WALL
        g[LOT_BOTTOM][c] = HOR_WALL
    for r in range(LOT_TOP + 1, LOT_BOTTOM):
        g[r][LOT_LEFT] = VER_WALL
        g[r][LOT_RIGHT] = VER_WALL
    for r, c in openings:
        g[r][c] = 0


def header(step, tileset):
    return (f'<?xml version="1.0" encoding="UTF-8"?>{CRLF}'
            f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
            f'width="{COLS}" height="{ROWS}" tilewidth="16" tileheight="16" infinite="0" '
            f'nextlayerid="2000" nextobjectid="1">{CRLF}'
            f' <properties>{CRLF}  <property name="step" type="int" value="{step}"/>{CRLF} </properties>{CRLF}'
            f' <tileset firstgid="1" source="{tileset}"/>{CRLF}')


def fixed_layers():
    return layer(1, "ground", ground()) + layer(2, "road", road()) + layer(3, "decor", decor()) + layer(4, "spaces", spaces())


def model():
    cars = grid()
    walls(cars, [])
    # The car layer sits on one line so its text can be swapped for the generated one.
    cars_text = ",".join(",".join(str(v) for v in row) for row in cars)
    empty_people = (f' <layer id="InsteadId" name="people" width="{COLS}" height="{ROWS}">{CRLF}'
                    f'  <data encoding="csv">{CRLF}  </data>{CRLF} </layer>{CRLF}')
    return (header(58, "../QuillonTiles.tsx") + fixed_layers() +
            f' <layer id="5" name="cars" width="{COLS}" height="{ROWS}">{CRLF}'
            f'  <data encoding="csv">{cars_text}</data>{CRLF} </layer>{CRLF}' + empty_people + f'</map>{CRLF}')


def people_template():
    return (f' <layer id="InsteadId" name="people" width="{COLS}" height="{ROWS}">{CRLF}'
            f'  <data encoding="csv">{CRLF}{csv_lines(grid())}{CRLF}</data>{CRLF} </layer>{CRLF}')


def level_row(z):
    return 89 - z


def tutorial():
    """Four cars that must leave in one order: right, down, right, up."""
    cars = grid()
    # Openings: right wall at z 36-37 and 40-41, bottom wall at x 20-21, top wall at x 16-17.
    walls(cars, [(level_row(36), LOT_RIGHT), (level_row(37), LOT_RIGHT), (level_row(40), LOT_RIGHT),
                 (level_row(41), LOT_RIGHT), (LOT_BOTTOM, 20), (LOT_BOTTOM, 21), (LOT_TOP, 16), (LOT_TOP, 17)])
    cars[level_row(36)][19] = 34  # small along x, cells x 19-21, z 36-37: leaves right
    cars[level_row(38)][20] = 35  # middle along z, cells x 20-21, z 38-41: leaves down once the first is out
    cars[level_row(40)][15] = 34  # small along x, cells x 15-17, z 40-41: leaves right once the second is out
    cars[level_row(36)][16] = 35  # middle along z, cells x 16-17, z 36-39: leaves up once the third is out
    cars_text = ",".join(",".join(str(v) for v in row) for row in cars)
    return (header(4, "QuillonTiles.tsx") + fixed_layers() +
            f' <layer id="5" name="cars" width="{COLS}" height="{ROWS}">{CRLF}'
            f'  <data encoding="csv">{cars_text}</data>{CRLF} </layer>{CRLF}</map>{CRLF}')


TILE, PER_ROW, TILE_ROWS = 16, 8, 10
COLOURS = {GRASS: (96, 160, 80), LOT: (120, 120, 128), ROAD: (60, 60, 66), HOR_WALL: (230, 200, 60),
           VER_WALL: (230, 170, 40), OBSTACLE: (200, 60, 40), SPACE_UP: (240, 240, 240),
           SPACE_DOWN: (200, 200, 240), HOUSE_HOR: (170, 110, 70), HOUSE_VER: (150, 90, 60),
           SNOWMAN: (250, 250, 255), TREE: (30, 110, 40),
           33: (80, 150, 240), 34: (80, 200, 240), 35: (150, 90, 240), 36: (190, 120, 240),
           37: (240, 90, 150), 38: (240, 130, 190)}


def tile_colour(gid):
    if gid >= ROUTE_FIRST:
        k = gid - ROUTE_FIRST
        return (255, 40 + 12 * k, 255 - 8 * k)
    return COLOURS.get(gid, (0, 0, 0))


def png():
    w, h = TILE * PER_ROW, TILE * TILE_ROWS
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            gid = (y // TILE) * PER_ROW + (x // TILE) + 1
            r, g, b = tile_colour(gid)
            edge = x % TILE in (0, TILE - 1) or y % TILE in (0, TILE - 1)
            alpha = 0 if (r, g, b) == (0, 0, 0) else 255
            if edge and alpha:
                r, g, b = r * 3 // 4, g * 3 // 4, b * 3 // 4
            row += bytes([r, g, b, alpha])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def tileset():
    return (f'<?xml version="1.0" encoding="UTF-8"?>{CRLF}'
            f'<tileset version="1.8" tiledversion="1.8.2" name="QuillonTiles" tilewidth="{TILE}" tileheight="{TILE}" '
            f'tilecount="{PER_ROW * TILE_ROWS}" columns="{PER_ROW}">{CRLF}'
            f' <image source="QuillonTiles.png" width="{TILE * PER_ROW}" height="{TILE * TILE_ROWS}"/>{CRLF}'
            f'</tileset>{CRLF}')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "DevRes", "Data")
    os.makedirs(out, exist_ok=True)
    files = {"LevelModel.tmx": model(), "PeopleModel.txt": people_template(), "Tutorial.tmx": tutorial(),
             "QuillonTiles.tsx": tileset()}
    for name, text in files.items():
        with open(os.path.join(out, name), "w", newline="") as f:
            f.write(text)
    with open(os.path.join(out, "QuillonTiles.png"), "wb") as f:
        f.write(png())


if __name__ == "__main__":
    main()
