#!/usr/bin/env python3
"""Writes assets/city.json and assets/levels.json: the night city on its street grid and the
fifteen routes through it. The files are the game's content and may be edited by hand; this
script is how they were laid out, kept so that a change to the grid or a route can be redone
consistently (run it from the repository root, then play the levels with the autopilot).

`--grow-city DIR` instead writes DIR/city.json: the shipped city four times over, for measuring
how the game's cost grows with the city. The shipped blocks keep their place (so the fifteen
routes stay as they are, `--city-config DIR/city.json` plays them); three copies of them, with
their buildings, landmarks, lamps, shelters, crossings, cars and people, stand beside, beyond
and diagonally past it, a row and a column of empty blocks between, on a grid of 21 x 21
blocks. It never writes into assets/."""
import argparse
import copy
import json
import math
import os
import random
import sys

BLOCKS = 10
BLOCK = 66.0
STREET = 14.0
PITCH = BLOCK + STREET
LANE = 3.5  # a lane's centre from the street's centre line
KERB = STREET / 2
SIDEWALK = 4.0
RING = 26.0  # the boulevard round the city, from the outer streets' centre lines
DIRS = {"N": (0, 1), "E": (1, 0), "S": (0, -1), "W": (-1, 0)}

rng = random.Random(7)


def r2(v):
    return round(v, 2)


def vec(x, z, y=0.0):
    return [r2(x), r2(y), r2(z)]


def node(i, j):
    return (i * PITCH, j * PITCH)


def side(d):
    """The kerb side of a bus heading d: the bus keeps to this side, its door faces it."""
    return (d[1], -d[0])


def yaw_of(d):
    return r2(math.degrees(math.atan2(d[0], d[1])))


def add(p, d, s):
    return (p[0] + d[0] * s, p[1] + d[1] * s)


# ---------------------------------------------------------------- routes

ROUTES = [
    ((1, 0), [("N", 5)]),
    ((3, 1), [("N", 3), ("E", 4)]),
    ((0, 2), [("E", 4), ("N", 3), ("E", 2)]),
    ((9, 0), [("N", 4), ("W", 4), ("N", 3)]),
    ((2, 9), [("S", 4), ("E", 5), ("S", 3)]),
    ((10, 10), [("W", 3), ("S", 5), ("W", 3), ("S", 3)]),
    ((0, 0), [("N", 3), ("E", 3), ("N", 3), ("E", 4), ("N", 3)]),
    ((5, 10), [("S", 3), ("E", 3), ("S", 4), ("W", 6), ("S", 2)]),
    ((0, 8), [("E", 6), ("S", 3), ("W", 4), ("S", 4), ("E", 3)]),
    ((10, 0), [("W", 4), ("N", 4), ("E", 3), ("N", 5), ("W", 5)]),
    ((1, 10), [("S", 6), ("E", 3), ("N", 4), ("E", 4), ("S", 6)]),
    ((0, 5), [("E", 5), ("S", 4), ("E", 4), ("N", 7), ("W", 5)]),
    ((3, 0), [("N", 8), ("E", 4), ("S", 5), ("W", 2), ("S", 2), ("E", 5), ("N", 1)]),
    ((10, 9), [("W", 9), ("S", 3), ("E", 6), ("S", 3), ("W", 5), ("S", 3)]),
    ((0, 1), [("N", 8), ("E", 3), ("S", 6), ("E", 3), ("N", 7), ("E", 3), ("S", 1)]),
]

ALLOWANCES = [30, 27, 25, 22, 20, 18, 16, 14, 12, 11, 10, 8, 7, 6, 5]
CHECKPOINTS = [1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6]

# Where each level's route goes, as the bus's destination display shows it.
DESTINATIONS = ["CITY AVENUE", "CAFE SQUARE", "MARKET STREET", "HARBOUR ROAD", "PARK NORTH",
                "TRAM SQUARE", "CLOCK TOWER", "DOCKS ROAD", "NEW CROSSINGS", "HOSPITAL",
                "RIVERSIDE HALL", "DEPOT", "HARBOUR", "OLD TOWN", "DEPOT"]

STORIES = [
    "The night shift begins at the depot: the first riders wait on the avenue, dressed up for "
    "the weekend, and the city's lights are just coming on.",
    "The late film at the old cinema has let out. Take the happy crowd across town to the "
    "square, where the cafes are still serving.",
    "Road works have sprung up overnight along the market streets. Weave through them and "
    "bring the night-market traders home with their takings.",
    "The harbour festival is in full swing by the water. Fetch the dancers waiting at the "
    "station stop before the fireworks start.",
    "The hospital's evening shift is over. Carry the tired nurses back to the quiet streets "
    "north of the park, gently.",
    "A concert crowd spills out of the stadium, humming the encore. Get them to the tram "
    "square before the last trams leave.",
    "Midnight, and the jazz club on the corner has opened its doors. Pick up the musicians "
    "at the stop by the clock tower and the set can start.",
    "Fog rolls in from the harbour. Find your way past the barriers on the docks road and set "
    "the sailors down at their lodgings.",
    "The city is painting its crossings tonight and cones are everywhere. Thread through them "
    "to take the painters to their next street.",
    "The night market closes in an hour. Collect the shoppers by the hospital with their bags "
    "before the stalls shut for good.",
    "A wedding party has run out of taxis. Drive the whole laughing party from the chapel to "
    "the riverside hall for the dance.",
    "The stadium lights are still on after the late match. Get the cleaning crews across the "
    "busy centre to the depot before dawn's first buses.",
    "Students pour out of the library after the all-night study session. Pick them up at the "
    "station and get them to breakfast at the harbour.",
    "A burst water main has closed half the old town. Find the long way round and bring the "
    "bakers to their ovens on time.",
    "The last owl run of the night crosses the whole city. Bring every straggler home and end "
    "the shift at the depot as the sky turns grey.",
]


def route_nodes(start, legs):
    nodes = [start]
    dirs = []
    i, j = start
    for name, count in legs:
        d = DIRS[name]
        for _ in range(count):
            i, j = i + d[0], j + d[1]
            assert 0 <= i <= BLOCKS and 0 <= j <= BLOCKS, (start, legs)
            nodes.append((i, j))
            dirs.append(d)
    return nodes, dirs


def lane_point(n, d, offset, along):
    """A point on the street from node n heading d: `along` metres on, `offset` towards the kerb."""
    p = node(*n)
    s = side(d)
    return (p[0] + d[0] * along + s[0] * offset, p[1] + d[1] * along + s[1] * offset)


def turn_points(n, d1, d2):
    """The arc from the lane of d1 to the lane of d2 around node n."""
    p = node(*n)
    s1, s2 = side(d1), side(d2)
    corner = (p[0] + LANE * (s1[0] + s2[0]), p[1] + LANE * (s1[1] + s2[1]))
    inner = (s1 == d2)
    radius = 9.0 if inner else 14.0
    centre = (corner[0] + radius * (d2[0] - d1[0]), corner[1] + radius * (d2[1] - d1[1]))
    start = add(corner, d1, -radius)
    pts = []
    a0 = math.atan2(start[1] - centre[1], start[0] - centre[0])
    end = add(corner, d2, radius)
    a1 = math.atan2(end[1] - centre[1], end[0] - centre[0])
    da = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
    for k in range(5):
        a = a0 + da * k / 4
        pts.append((centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)))
    return pts


OBSTACLE_KINDS = {
    "roadworks": ([2.6, 1.2, 3.0], 0.0),
    "barrier": ([2.8, 1.1, 0.4], 0.0),
    "parkedCar": ([1.9, 1.5, 4.4], 0.0),
    "cone": ([0.5, 0.75, 0.5], 0.0),
    "bollard": ([0.35, 1.0, 0.35], 0.0),
}


def obstacle(kind, at, d):
    size, _ = OBSTACLE_KINDS[kind]
    return {"kind": kind, "position": vec(*at), "yaw": yaw_of(d), "size": size}


def make_level(index):
    start, legs = ROUTES[index]
    nodes, dirs = route_nodes(start, legs)
    segs = len(dirs)
    difficulty = index / 14.0
    rnd = random.Random(100 + index)

    # Which segments carry what: the first holds the start, the last the finish.
    middle = list(range(1, segs - 1))
    cp_count = CHECKPOINTS[index]
    cp_segs = []
    if middle:
        for k in range(cp_count):
            cp_segs.append(middle[min(len(middle) - 1, (k + 1) * len(middle) // (cp_count + 1))])
    cp_segs = sorted(set(cp_segs))
    free = [s for s in middle if s not in cp_segs]
    if segs <= 5:
        free = [s for s in range(0, segs) if s not in cp_segs and s != segs - 1] or free
    share = 0.45 + 0.5 * difficulty
    event_segs = sorted(rnd.sample(free, max(2 if index == 0 else 1, round(len(free) * share))
                                   if len(free) >= 2 else len(free)))
    if index == 0:
        event_segs = [s for s in range(segs - 1) if s not in cp_segs][:3]

    route = []
    obstacles = []
    traffic = []
    pedestrians = []
    checkpoints = []
    gap = 5.4 - 1.0 * difficulty  # the free width a gate leaves
    for s in range(segs):
        n, d = nodes[s], dirs[s]
        if s == 0:
            route.append(lane_point(n, d, LANE, 12.0))
        mid = PITCH / 2
        if s in event_segs:
            kind = "gate" if (rnd.random() < 0.45 or s == 0) else "swerve"
            if kind == "swerve":
                blocker = rnd.choice(["roadworks", "barrier", "parkedCar"])
                obstacles.append(obstacle(blocker, lane_point(n, d, LANE, mid), d))
                if difficulty > 0.3:
                    # A bollard at the far kerb keeps the way round narrow.
                    obstacles.append(obstacle("bollard", lane_point(n, d, -6.3, mid), d))
                # Out early and back late: a 12 m bus clears the blocker with its whole length.
                route += [lane_point(n, d, LANE, mid - 26), lane_point(n, d, -LANE, mid - 11),
                          lane_point(n, d, -LANE, mid + 13), lane_point(n, d, LANE, mid + 27)]
            else:
                item = "cone" if rnd.random() < 0.5 else "bollard"
                w = OBSTACLE_KINDS[item][0][0]
                centre = 0.0 if difficulty > 0.2 else LANE * 0.5
                for side_sign in (-1, 1):
                    for k in ((-1, 0, 1) if difficulty > 0.5 else (0,)):
                        obstacles.append(obstacle(item, lane_point(
                            n, d, centre + side_sign * (gap / 2 + w / 2), mid + k * 2.5), d))
                route += [lane_point(n, d, LANE, mid - 24), lane_point(n, d, centre, mid - 10),
                          lane_point(n, d, centre, mid + 13), lane_point(n, d, LANE, mid + 27)]
        elif s in cp_segs or s == segs - 1:
            pass
        elif rnd.random() < 0.6:
            # A car parked at the far kerb, its wheels turning as it waits with the engine on.
            traffic.append({"position": vec(*lane_point(n, d, -5.9, mid + rnd.uniform(-8, 8))),
                            "yaw": yaw_of((-d[0], -d[1])), "size": [1.9, 1.5, 4.4]})
        if s in cp_segs:
            at = lane_point(n, d, LANE, mid)
            checkpoints.append({"position": vec(*at), "yaw": yaw_of(d)})
        # People on the pavements beside the route, walking up and down.
        if rnd.random() < 0.35 + 0.3 * difficulty:
            sgn = rnd.choice([-1, 1])
            a = lane_point(n, d, sgn * 9.2, 26 + rnd.uniform(0, 6))
            b = lane_point(n, d, sgn * 9.2, 50 + rnd.uniform(0, 6))
            pedestrians.append({"position": vec(*a), "yaw": yaw_of(d), "walk": [vec(*b), vec(*a)]})
        if s == segs - 1:
            break
        nxt = dirs[s + 1]
        if nxt != d:
            route += turn_points(nodes[s + 1], d, nxt)
        else:
            route.append(lane_point(n, d, LANE, PITCH))

    # The finish: the last street, short of its end; the stop on the kerb beside it.
    n, d = nodes[-2], dirs[-1]
    s_ = side(d)
    finish_along = PITCH - 26
    finish = lane_point(n, d, LANE, finish_along)
    route.append(lane_point(n, d, LANE, finish_along + 6))
    stop = lane_point(n, d, 9.4, finish_along + 4)
    parking = lane_point(n, d, 5.0, finish_along + 4)
    drop = lane_point(n, d, 9.8, finish_along + 14)
    cam_a = lane_point(n, d, -5.0, finish_along + 26)
    cam_b = lane_point(n, d, 2.0, finish_along - 14)
    cam_c = lane_point(n, d, 12.5, finish_along + 12)

    def look(frm, to):
        return yaw_of((to[0] - frm[0], to[1] - frm[1]))

    boarding = index % 3 == 0
    waiting = (3 + (index * 5) // 14) if boarding else (index % 3 == 2) * 2
    passengers = []
    for k in range(waiting):
        passengers.append(vec(0.4 + 0.5 * (k % 2), (k - (waiting - 1) / 2) * 1.1))

    start_pose = {"position": vec(*route[0]), "yaw": yaw_of(dirs[0])}
    length = 0.0
    for a, b in zip(route, route[1:]):
        length += math.dist(a, b)
    return {
        "name": DESTINATIONS[index],
        "story": STORIES[index],
        "hitsAllowed": ALLOWANCES[index],
        "points": [dict(name="Reset Point", tag="Reset Point", **start_pose),
                   dict(name="startPoint", **start_pose)],
        "checkpoints": checkpoints,
        "finish": {
            "position": vec(*finish), "yaw": yaw_of(d), "size": [7.0, 4.0, 6.0],
            "parking": {"position": vec(*parking), "yaw": yaw_of(d)},
            "cameras": [{"position": vec(*cam_a, 4.5), "yaw": look(cam_a, stop)},
                        {"position": vec(*cam_b, 3.0), "yaw": look(cam_b, stop)},
                        {"position": vec(*cam_c, 2.2), "yaw": look(cam_c, parking)}],
        },
        "busStop": {"position": vec(*stop), "yaw": yaw_of(d), "passengers": passengers},
        "dropOffPoint": vec(*drop),
        "obstacles": obstacles,
        "pedestrians": pedestrians,
        "traffic": traffic,
        "route": [vec(*p) for p in route],
    }, nodes, length


# ---------------------------------------------------------------- city

def make_city():
    buildings = []
    landmarks = []
    special = {(0, 0): "busDepot", (4, 5): "station", (7, 7): "hospital", (2, 7): "stadium",
               (5, 2): "park", (8, 3): "park"}
    for bx in range(BLOCKS):
        for bz in range(BLOCKS):
            x0, z0 = bx * PITCH + KERB + SIDEWALK, bz * PITCH + KERB + SIDEWALK
            span = BLOCK - 2 * SIDEWALK
            if (bx, bz) in special:
                continue
            centre_pull = 1.0 - math.dist((bx, bz), (4.5, 4.5)) / 6.5
            cols = rng.choice([1, 2, 2, 3])
            rows = rng.choice([1, 2, 2, 3])
            xs = [0.0] + sorted(rng.uniform(k / cols - 0.08, k / cols + 0.08)
                                for k in range(1, cols)) + [1.0]
            zs = [0.0] + sorted(rng.uniform(k / rows - 0.08, k / rows + 0.08)
                                for k in range(1, rows)) + [1.0]
            for a in range(cols):
                for b in range(rows):
                    w = (xs[a + 1] - xs[a]) * span - 2.0
                    dpt = (zs[b + 1] - zs[b]) * span - 2.0
                    cx = x0 + (xs[a] + xs[a + 1]) / 2 * span
                    cz = z0 + (zs[b] + zs[b + 1]) / 2 * span
                    h = max(7.0, rng.uniform(8, 22) + max(0.0, centre_pull) * rng.uniform(10, 55))
                    tint = rng.uniform(0.16, 0.3)
                    hue = rng.choice([(1.0, 0.95, 1.1), (1.05, 1.0, 0.92), (0.95, 1.0, 1.0)])
                    buildings.append({"position": vec(cx, cz), "size": [r2(w), r2(h), r2(dpt)],
                                      "color": [r2(tint * hue[0]), r2(tint * hue[1]),
                                                r2(tint * hue[2])]})

    def block_centre(bx, bz):
        return (bx * PITCH + PITCH / 2, bz * PITCH + PITCH / 2)

    def part(shape, off, size, color, emissive=None, solid=True, windows=False):
        p = {"shape": shape, "offset": off, "size": size, "color": color}
        if emissive:
            p["emissive"] = emissive
        if not solid:
            p["solid"] = False
        if windows:
            p["litWindows"] = True
        return p

    cx, cz = block_centre(0, 0)
    landmarks.append({"name": "busDepot", "position": vec(cx, cz), "yaw": 0, "parts": [
        part("Box", [0, 0, 8], [52, 9, 30], [0.32, 0.3, 0.28], windows=True),
        part("Box", [0, 9.5, 8], [54, 1, 32], [0.2, 0.2, 0.22]),
        part("Box", [0, 7.5, -7.2], [40, 1.2, 0.3], [0.9, 0.7, 0.2], emissive=[1.2, 0.8, 0.2],
             solid=False),
        part("Plane", [0, 0.17, -14], [56, 0, 16], [0.18, 0.18, 0.2], solid=False),
        part("Box", [-14, 0, -15], [2.5, 3.0, 12], [0.95, 0.72, 0.1]),
        part("Box", [-9, 0, -15], [2.5, 3.0, 12], [0.15, 0.45, 0.85]),
    ]})
    cx, cz = block_centre(4, 5)
    landmarks.append({"name": "station", "position": vec(cx, cz), "yaw": 0, "parts": [
        part("Box", [0, 0, 0], [54, 14, 36], [0.36, 0.3, 0.26], windows=True),
        part("Cylinder", [0, 14, 0], [30, 6, 30], [0.3, 0.34, 0.4]),
        part("Box", [-22, 0, -14], [6, 32, 6], [0.4, 0.33, 0.28]),
        part("Box", [-22, 26, -17.1], [3.5, 3.5, 0.2], [0.95, 0.95, 0.85], emissive=[2, 2, 1.6],
             solid=False),
    ]})
    cx, cz = block_centre(7, 7)
    landmarks.append({"name": "hospital", "position": vec(cx, cz), "yaw": 0, "parts": [
        part("Box", [0, 0, 4], [40, 34, 24], [0.75, 0.77, 0.8], windows=True),
        part("Box", [0, 0, -14], [50, 8, 12], [0.7, 0.72, 0.75], windows=True),
        part("Box", [0, 28, -8.2], [4.5, 1.4, 0.3], [1, 0.1, 0.1], emissive=[2.2, 0.1, 0.1],
             solid=False),
        part("Box", [0, 28, -8.2], [1.4, 4.5, 0.3], [1, 0.1, 0.1], emissive=[2.2, 0.1, 0.1],
             solid=False),
    ]})
    cx, cz = block_centre(2, 7)
    landmarks.append({"name": "stadium", "position": vec(cx, cz), "yaw": 0, "parts": [
        part("Cylinder", [0, 0, 0], [56, 16, 56], [0.4, 0.4, 0.45]),
        part("Cylinder", [0, 16, 0], [58, 1, 58], [0.9, 0.9, 1.0], emissive=[1.2, 1.2, 1.5],
             solid=False),
        part("Box", [-27, 0, -27], [1.2, 30, 1.2], [0.3, 0.3, 0.3]),
        part("Box", [27, 0, -27], [1.2, 30, 1.2], [0.3, 0.3, 0.3]),
        part("Box", [-27, 0, 27], [1.2, 30, 1.2], [0.3, 0.3, 0.3]),
        part("Box", [27, 0, 27], [1.2, 30, 1.2], [0.3, 0.3, 0.3]),
    ]})
    for name, (bx, bz) in (("park", (5, 2)), ("gardens", (8, 3))):
        cx, cz = block_centre(bx, bz)
        parts = [part("Plane", [0, 0.18, 0], [58, 0, 58], [0.08, 0.2, 0.08], solid=False),
                 part("Cylinder", [0, 0, 0], [6, 0.8, 6], [0.5, 0.5, 0.55]),
                 part("Sphere", [0, 1.6, 0], [1.5, 1.5, 1.5], [0.6, 0.8, 1], emissive=[0.4, 0.6, 1],
                      solid=False)]
        for _ in range(14):
            tx, tz = rng.uniform(-25, 25), rng.uniform(-25, 25)
            if abs(tx) < 6 and abs(tz) < 6:
                continue
            h = rng.uniform(3, 5)
            parts.append(part("Cylinder", [r2(tx), 0, r2(tz)], [0.5, r2(h), 0.5], [0.25, 0.17, 0.1]))
            parts.append(part("Sphere", [r2(tx), r2(h + 1.2), r2(tz)], [3.6, 3.2, 3.6],
                              [0.07, 0.22, 0.09], solid=False))
        landmarks.append({"name": name, "position": vec(cx, cz), "yaw": 0, "parts": parts})
    # The harbour east of the city: a quay, the water, cranes and stacked containers.
    hx = BLOCKS * PITCH + RING + 34
    parts = [part("Plane", [60, 0.05, 0], [120, 0, 900], [0.02, 0.05, 0.1], solid=False),
             part("Box", [-14, 0, 0], [24, 1.2, 820], [0.3, 0.3, 0.3])]
    for k in range(4):
        z = -300 + k * 190
        parts.append(part("Box", [-6, 0, z], [1.5, 28, 1.5], [0.8, 0.35, 0.1]))
        parts.append(part("Box", [4, 27, z], [30, 1.5, 1.5], [0.8, 0.35, 0.1],
                          emissive=[0.3, 0.1, 0.0]))
        for c in range(6):
            parts.append(part("Box", [-18 + (c % 2) * 3, 1.2 + (c // 2) * 2.6, z + 20 + c * 7],
                              [2.6, 2.6, 6.1], [rng.choice([0.7, 0.2, 0.1]), rng.uniform(0.1, 0.5),
                                                 rng.choice([0.2, 0.6, 0.1])]))
    landmarks.append({"name": "harbour", "position": vec(hx, BLOCKS * PITCH / 2), "yaw": 0,
                      "parts": parts})

    lamps = []
    for bx in range(BLOCKS):
        for bz in range(BLOCKS):
            x0, z0 = bx * PITCH, bz * PITCH
            for t in (0.3, 0.7):
                lamps.append(vec(x0 + KERB + 0.8, z0 + PITCH * t))
                lamps.append(vec(x0 + PITCH * t, z0 + PITCH - KERB - 0.8))

    shelters = []
    for bx, bz in rng.sample([(x, z) for x in range(BLOCKS) for z in range(BLOCKS)], 18):
        # On the block's west pavement, its back to the buildings.
        at = lane_point((bx, bz), (0, 1), KERB + 2.2, PITCH * 0.45)
        shelters.append({"position": vec(*at), "yaw": 90})

    # Traffic runs both ways round the boulevard that rings the city, out of the routes' way.
    traffic = []
    pedestrians = []
    lo, hi = -RING, BLOCKS * PITCH + RING
    ring_length = 4 * (hi - lo)
    for lane, clockwise in ((RING - LANE, True), (RING + LANE, False)):
        a, b = lo + (RING - lane), hi - (RING - lane)
        loop = [vec(a, a), vec(a, b), vec(b, b), vec(b, a)]
        if not clockwise:
            loop.reverse()
        for car in range(8):
            color = rng.choice([[0.6, 0.1, 0.1], [0.1, 0.2, 0.5], [0.8, 0.8, 0.8],
                                [0.1, 0.1, 0.1], [0.9, 0.7, 0.1], [0.2, 0.45, 0.3]])
            traffic.append({"path": loop, "speed": r2(rng.uniform(7.0, 9.0)),
                            "startAt": r2(car * ring_length / 8 + rng.uniform(0, 60)),
                            "color": color, "size": [1.9, 1.45, 4.4]})
    # People walk round the blocks on the pavement.
    for bx, bz in rng.sample([(x, z) for x in range(BLOCKS) for z in range(BLOCKS)], 40):
        x0, z0 = bx * PITCH + KERB + 2.0, bz * PITCH + KERB + 2.0
        x1, z1 = x0 + BLOCK - 4.0, z0 + BLOCK - 4.0
        loop = [vec(x0, z0), vec(x0, z1), vec(x1, z1), vec(x1, z0)]
        k = rng.randrange(4)
        pedestrians.append({"path": loop[k:] + loop[:k], "speed": r2(rng.uniform(1.0, 1.6))})
    # Zebra crossings over the boulevard; the cars wait for the people on them.
    crossings = []
    for k in range(1, BLOCKS, 3):
        mid = k * PITCH + PITCH / 2
        for x in (lo, hi):
            crossings.append({"position": vec(x, mid), "yaw": 90})
            pedestrians.append({"path": [vec(x - 9, mid), vec(x + 9, mid)], "speed": 1.2,
                                "pause": 6.0})
        crossings.append({"position": vec(mid, lo), "yaw": 0})
        pedestrians.append({"path": [vec(mid, lo - 9), vec(mid, lo + 9)], "speed": 1.3,
                            "pause": 5.0})
    return {
        "grid": {"blocksX": BLOCKS, "blocksZ": BLOCKS, "blockSize": BLOCK,
                 "streetWidth": STREET, "sidewalk": SIDEWALK, "ring": RING},
        "buildings": buildings,
        "landmarks": landmarks,
        "lamps": lamps,
        "shelters": shelters,
        "crossings": crossings,
        "traffic": traffic,
        "pedestrians": pedestrians,
    }


# ---------------------------------------------------------------- traffic on a level's streets

class Near:
    """Points hashed into cells, to ask quickly whether any lies within a distance."""

    def __init__(self, points, cell=8.0):
        self.cell, self.cells = cell, {}
        for p in points:
            self.cells.setdefault(self.key(p), []).append(p)

    def key(self, p):
        return (int(math.floor(p[0] / self.cell)), int(math.floor(p[1] / self.cell)))

    def within(self, p, reach):
        kx, kz = self.key(p)
        span = int(math.ceil(reach / self.cell))
        for x in range(kx - span, kx + span + 1):
            for z in range(kz - span, kz + span + 1):
                for q in self.cells.get((x, z), ()):
                    if math.dist(p, q) < reach:
                        return True
        return False


def dense(points, closed, step=1.0):
    out = []
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    for a, b in pairs:
        n = max(1, int(math.dist(a, b) / step))
        out += [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n)]
    return out


def block_loop(bx, bz):
    """Round block (bx, bz) in the lane beside it, turning at its corners as the bus turns."""
    sides = [((bx, bz), DIRS["N"]), ((bx, bz + 1), DIRS["E"]), ((bx + 1, bz + 1), DIRS["S"]),
             ((bx + 1, bz), DIRS["W"])]
    pts = []
    for k, (n, d) in enumerate(sides):
        nxt = sides[(k + 1) % 4][1]
        pts += turn_points((n[0] + d[0], n[1] + d[1]), d, nxt)
    return pts


BODIES = [[1.9, 1.45, 4.4], [1.8, 1.45, 4.0], [1.95, 2.1, 5.0]]
PAINTS = [[0.6, 0.1, 0.1], [0.1, 0.2, 0.5], [0.8, 0.8, 0.8], [0.9, 0.7, 0.1], [0.2, 0.45, 0.3],
          [0.55, 0.55, 0.6], [0.45, 0.2, 0.5]]


def level_cars(index, level):
    """Cars that drive round the blocks beside a level's route, so the player meets traffic on
    the streets he drives: each keeps to the lane by its block, which along the route is the
    oncoming one. A block is taken only where the route (its swerves and turns included), an
    obstacle or a parked car of the level comes nowhere near that lane, so no car stands in the
    bus's way or drives through what the level put on the road."""
    route = Near(dense([(p[0], p[2]) for p in level["route"]], False))
    things = [((o["position"][0], o["position"][2]), o["size"][0] / 2)
              for o in level["obstacles"] + level["traffic"]]
    stop = (level["busStop"]["position"][0], level["busStop"]["position"][2])
    keep_off = 5.6  # the bus's lane is 7 m from the oncoming one; a swerve into it comes nearer
    pick = random.Random(300 + index)
    cars = []
    for bx in range(BLOCKS):
        for bz in range(BLOCKS):
            lane = dense(block_loop(bx, bz), True, 1.0)
            if not any(route.within(p, 2 * LANE + 1.0) for p in lane[::4]):
                continue  # not beside the route: the player would hardly see it
            if any(route.within(p, keep_off) for p in lane):
                continue
            if any(math.dist(at, q) < half + 1.3 for at, half in things for q in lane
                   if abs(at[0] - q[0]) < 8 and abs(at[1] - q[1]) < 8):
                continue
            if any(math.dist(stop, q) < 9.0 for q in lane):
                continue
            pts = block_loop(bx, bz)
            length = sum(math.dist(a, b) for a, b in zip(pts, pts[1:] + pts[:1]))
            for car in range(2):
                cars.append({"path": [vec(*p) for p in pts], "speed": r2(pick.uniform(6.5, 8.5)),
                             "startAt": r2(car * length / 2 + pick.uniform(0, 40)),
                             "color": pick.choice(PAINTS), "size": pick.choice(BODIES)})
    return cars


def dump(path, data):
    """One item of a long list per line: readable, and diffs stay small."""
    def fmt(value, indent):
        pad = " " * indent
        if isinstance(value, dict):
            items = [f'{pad} "{k}": {fmt(v, indent + 1)}' for k, v in value.items()]
            if len(json.dumps(value)) < 110:
                return json.dumps(value)
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(value, list):
            if len(json.dumps(value)) < 110:
                return json.dumps(value)
            return "[\n" + ",\n".join(pad + " " + fmt(v, indent + 1) for v in value) + "\n" + pad + "]"
        return json.dumps(value)
    with open(path, "w") as f:
        f.write(fmt(data, 0) + "\n")


def grow_city(city, out_dir):
    """The city four times over: the shipped quarter and three shifted copies of it."""
    blocks = city["grid"]["blocksX"]
    assert city["grid"]["blocksZ"] == blocks, "a square city"
    pitch = city["grid"]["blockSize"] + city["grid"]["streetWidth"]
    step = (blocks + 1) * pitch  # one empty row of blocks between the copies
    grown = copy.deepcopy(city)
    grown["grid"]["blocksX"] = grown["grid"]["blocksZ"] = 2 * blocks + 1

    def shifted(point, dx, dz):
        return [r2(point[0] + dx), point[1], r2(point[2] + dz)]

    for dx, dz, suffix in ((step, 0, "East"), (0, step, "North"), (step, step, "NorthEast")):
        for b in city["buildings"]:
            grown["buildings"].append(dict(b, position=shifted(b["position"], dx, dz)))
        for m in city["landmarks"]:
            grown["landmarks"].append(dict(m, name=m["name"] + suffix,
                                           position=shifted(m["position"], dx, dz)))
        grown["lamps"] += [shifted(p, dx, dz) for p in city["lamps"]]
        for key in ("shelters", "crossings"):
            grown[key] += [dict(p, position=shifted(p["position"], dx, dz)) for p in city[key]]
        for key in ("traffic", "pedestrians"):
            grown[key] += [dict(m, path=[shifted(p, dx, dz) for p in m["path"]])
                           for m in city[key]]
    target = os.path.join(out_dir, "city.json")
    shipped = os.path.realpath("assets")
    if os.path.commonpath([os.path.realpath(target), shipped]) == shipped:
        sys.exit("make_content.py: --grow-city writes beside the shipped assets, never into them")
    os.makedirs(out_dir, exist_ok=True)
    dump(target, grown)
    print(f"{target}: {len(grown['buildings'])} buildings, {len(grown['traffic'])} cars, "
          f"{len(grown['pedestrians'])} pedestrians, {len(grown['lamps'])} lamps")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--grow-city", metavar="DIR",
                        help="write DIR/city.json, the shipped city four times over")
    args = parser.parse_args()
    if args.grow_city:
        with open("assets/city.json") as f:
            grow_city(json.load(f), args.grow_city)
        return
    levels = []
    for i in range(15):
        level, nodes, length = make_level(i)
        level["cars"] = level_cars(i, level)
        levels.append(level)
        print(f"level {i + 1}: {length:.0f} m, {len(level['checkpoints'])} checkpoints, "
              f"{len(level['obstacles'])} obstacles, {len(level['cars'])} cars, "
              f"allowance {level['hitsAllowed']}")
    city = make_city()
    print(f"city: {len(city['buildings'])} buildings, {len(city['traffic'])} cars, "
          f"{len(city['pedestrians'])} pedestrians, {len(city['lamps'])} lamps")
    dump("assets/levels.json", {"levels": levels})
    dump("assets/city.json", city)


if __name__ == "__main__":
    main()
