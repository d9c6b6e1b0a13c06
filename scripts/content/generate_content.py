#!/usr/bin/env python3
"""Writes the game's content JSON (vehicles, coin store, environments, levels) into content/.

Deterministic: the same script always writes the same files. The committed JSON
is the content; the game never runs this script. Heights are not computed here:
the game turns each environment's description into its heightfield, so objects
placed on the ground leave their height out.

    scripts/content/generate_content.py [content-dir]
"""

import json
import math
import os
import random
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# ---------------------------------------------------------------- geometry


def polyline_length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def point_at(points, s):
    """Point and heading (degrees, clockwise from +z) at arc length s."""
    for a, b in zip(points, points[1:]):
        seg = math.dist(a, b)
        if s <= seg or b is points[-1]:
            t = min(max(s / seg, 0.0), 1.0) if seg > 0 else 0.0
            x = a[0] + (b[0] - a[0]) * t
            z = a[1] + (b[1] - a[1]) * t
            yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
            return (x, z), yaw
        s -= seg
    raise AssertionError("unreachable")


def r1(v):
    return round(v, 1)


def xz(p):
    return [r1(p[0]), r1(p[1])]


def serpentine(rows, x0, x1, wobble, period, turn_steps=10, step=20.0):
    """A road running east and west along `rows` (z values), joined by half circles."""
    pts = []
    for i, z in enumerate(rows):
        east = i % 2 == 0
        xs = [x0 + k * step for k in range(int((x1 - x0) / step) + 1)]
        if not east:
            xs.reverse()
        for x in xs:
            pts.append((x, z + wobble * math.sin(x / period)))
        if i + 1 < len(rows):
            zn = rows[i + 1]
            r = (zn - z) / 2
            cx = xs[-1]
            cz = z + r
            ze = pts[-1][1]
            zs = zn + wobble * math.sin(cx / period)
            for k in range(1, turn_steps):
                a = math.pi * k / turn_steps
                side = 1 if east else -1
                # blend the wobble offsets of both rows across the turn
                off = (ze - z) * (1 - k / turn_steps) + (zs - zn) * (k / turn_steps)
                pts.append((cx + side * r * math.sin(a), cz - r * math.cos(a) + off))
    return pts


# ---------------------------------------------------------------- environments

OFFROAD_ROWS = [-420 + 120 * i for i in range(8)]
OFFROAD_ROAD = serpentine(OFFROAD_ROWS, -420, 420, 14, 70)
# Lakes the main road crosses on bridges, and lakes off the road.
BRIDGE_LAKES = [((100.0, -300.0), 32.0), ((-180.0, 180.0), 30.0)]
OFF_LAKES = [((-300.0, -240.0), 22.0), ((260.0, 0.0), 24.0), ((40.0, 360.0), 22.0)]
WATER_LEVEL = 12.0


def offroad_environment():
    lakes = []
    for (c, r) in BRIDGE_LAKES + OFF_LAKES:
        lakes.append({"centre": [c[0], c[1]], "radius": r, "depth": 5.0})
    return {
        "name": "offroad",
        "origin": [-512, 0, -512],
        "size": [1024, 80, 1024],
        "resolution": 513,
        "baseHeight": 20,
        "seed": 20240611,
        "hills": {"count": 70, "minRadius": 60, "maxRadius": 170, "minHeight": -6, "maxHeight": 14},
        "waterLevel": WATER_LEVEL,
        "lakes": lakes,
        "roads": [{"name": "main", "width": 10, "shoulder": 10, "maxGrade": 0.07,
                   "points": [xz(p) for p in OFFROAD_ROAD]}],
        "bridges": {"width": 10, "thickness": 1.0, "railHeight": 1.0},
    }


PARKING_ROWS = [-90 + 45 * i for i in range(5)]
PARKING_ROAD = serpentine(PARKING_ROWS, -90, 90, 0, 1, turn_steps=8, step=10.0)


def parking_environment():
    return {
        "name": "parking",
        "origin": [-128, 0, -128],
        "size": [256, 20, 256],
        "resolution": 129,
        "baseHeight": 5,
        "seed": 77,
        # Nearly flat: containers and parked vehicles stand level on it.
        "hills": {"count": 12, "minRadius": 30, "maxRadius": 60, "minHeight": -0.15, "maxHeight": 0.15},
        "waterLevel": 0,
        "lakes": [],
        "roads": [{"name": "lanes", "width": 12, "shoulder": 6, "maxGrade": 0.03,
                   "points": [xz(p) for p in PARKING_ROAD]}],
        "bridges": {"width": 12, "thickness": 1.0, "railHeight": 1.0},
    }


# ---------------------------------------------------------------- vehicles

VEHICLE_NAMES = [
    "Rust Bucket", "Dune Mule", "Ridge Hauler", "Mud Ox", "Canyon King", "Iron Yak",
    "Granite Bull", "Thunder Rig", "Desert Titan", "Glacier Beast", "Volcano Prime", "Black Gold",
]
# Coins. A level pays 1000 and more (plus its coins), so vehicle 1 is a few levels away
# and the last one takes most of both lists, with the daily rewards and the store.
PRICES = [0, 2500, 5000, 8000, 12000, 16000, 21000, 27000, 34000, 42000, 50000, 60000]
# Vehicles that open by a number of rewarded videos instead of a trial run (never vehicle 0).
VIDEOS_TO_UNLOCK = {4: 3, 7: 4, 9: 5}
# Each truck's look: cab paint, chassis paint, stripe, rims, then its shape. Told apart at a
# glance: cab style, sleeper and fairing, stacks, bars and twin rears all vary.
LOOKS = [
    # cab, body, accent, rim, style, sleeper, fairing, stacks, bullBar, lightBar, twinRears
    ("#9a5b32", "#3b3b3d", "#d8c9a8", "#8c8f93", "cabOver", False, False, 1, False, False, False),
    ("#d6a21e", "#2e2e30", "#1c1c1c", "#c9c9c9", "longHood", False, False, 2, True, False, True),
    ("#2f7a3e", "#1f2a22", "#f2f2ee", "#d0d2d4", "cabOver", True, True, 1, False, False, False),
    ("#d9742b", "#4a3526", "#2a2a2a", "#3a3a3a", "longHood", False, False, 1, True, True, True),
    ("#b52a1c", "#d8d8d8", "#f2f2f2", "#e6e7ea", "longHood", True, False, 2, False, False, False),
    ("#3d5a80", "#cfd3d8", "#e0a526", "#cfd3d8", "cabOver", True, True, 0, False, True, False),
    ("#8d9196", "#1e1e20", "#c2261f", "#2a2a2a", "longHood", False, False, 2, True, True, True),
    ("#1f4fa8", "#e8e8e8", "#f5f5f5", "#e6e7ea", "cabOver", True, True, 2, False, False, True),
    ("#c98b3a", "#5a3c22", "#f0e2c0", "#b08a4a", "cabOver", True, False, 1, True, True, True),
    ("#e9eef2", "#7fb3d1", "#1c6e9c", "#d8dde2", "cabOver", True, True, 1, False, True, False),
    ("#7a1414", "#141414", "#d9b04a", "#e6e7ea", "longHood", True, True, 2, False, False, True),
    ("#151515", "#151515", "#d4a93a", "#d4a93a", "longHood", True, False, 2, True, True, True),
]


def visual(i, f):
    cab, body, accent, rim, style, sleeper, fairing, stacks, bull_bar, light_bar, twin = LOOKS[i]
    return {
        "bodyColour": body,
        "cabColour": cab,
        "accentColour": accent,
        "rimColour": rim,
        "length": round(7.6 + 0.4 * f, 2),
        "width": 2.5,
        "cabHeight": round(1.4 + 0.3 * f, 2),
        "cabStyle": style,
        "sleeper": sleeper,
        "roofFairing": fairing,
        "stacks": stacks,
        "bullBar": bull_bar,
        "lightBar": light_bar,
        "twinRears": twin,
    }


def vehicles():
    out = []
    for i, name in enumerate(VEHICLE_NAMES):
        f = i / 11.0
        entry = {
            "index": i,
            "name": name,
            "price": PRICES[i],
        }
        if i in VIDEOS_TO_UNLOCK:
            entry["videosToUnlock"] = VIDEOS_TO_UNLOCK[i]
        entry.update({
            "stats": {"speed": 40 + 5 * i, "power": 35 + 5 * i, "brake": 40 + 4 * i, "handling": 45 + 4 * i},
            "physics": {
                "mass": round(8000 + 250 * i),
                "engineTorque": round(24000 + 1400 * i),
                "maxSpeed": 80 + 3 * i,
                "reverseMaxSpeed": 20,
                "brakeTorque": round(9000 + 300 * i),
                "handbrakeTorque": 14000,
                "steerSpeed": 90,
                "lowSpeedSteerAngle": 30,
                "highSpeedSteerAngle": 8,
                "wheelRadius": round(0.55 + 0.03 * (i % 3), 2),
                "frontAxle": 2.6,
                "rearAxles": [-1.3, -2.7],
                "halfTrack": 1.05,
            },
            "camera": {
                "distance": round(9 + 0.2 * i, 1), "height": round(3.5 + 0.1 * i, 1),
                # high enough behind a tanker to see the cab and the road over it
                "trailerDistance": round(20 + 0.3 * i, 1), "trailerHeight": round(7.5 + 0.1 * i, 1),
                "secondTrailerDistance": round(30 + 0.3 * i, 1), "secondTrailerHeight": round(10 + 0.1 * i, 1),
            },
            "trailerAttachPoint": [0, 0.6, -1.9],
            "visual": visual(i, f),
        })
        out.append(entry)
    return {"vehicles": out}


# ---------------------------------------------------------------- coin store


def store():
    """The coin store's offers: videos to watch, coins paid."""
    return {"offers": [{"videos": 1, "coins": 500}, {"videos": 3, "coins": 2000}, {"videos": 5, "coins": 4000}]}


# ---------------------------------------------------------------- levels

CHALLANGE_NO_TRAILER = {2, 3, 5, 8, 11, 14, 17, 20, 23}  # level 1 is a plain first drive
SPEED_KMH = 35.0
# Time allowed for each stop on top of the drive: a station (its zone, the ~6.6 s
# cut-scene and ~3.4 s of filling, then starting off again), a passenger level (both
# rings of ~3.3 s, stopping twice), a coupling cut-scene.
STATION_TIME = 20
PASSENGER_TIME = 15
COUPLING_TIME = 20

# Stretches of the offroad main road (arc length, m) where 44 m of road centred on any
# point are straight and nearly level (under 2.5 % end to end, 3.5 % at the steepest)
# and clear of bridges: the places a truck and tanker can stop and stand. Read off the
# heights the game builds from offroad.json; the content tests check every stop.
FLAT_STRETCHES = [(30, 88), (710, 742), (1108, 1242), (1452, 1466), (1824, 1832), (2404, 2480),
                  (2526, 2562), (2752, 2764), (3242, 3354), (3436, 3458), (3624, 3862), (4236, 4472),
                  (4944, 4958), (5192, 5204), (5876, 5930), (5998, 6012), (6248, 6260), (6308, 6342),
                  (6408, 6414), (6952, 6958), (7578, 7588)]

# Stops per level, arc lengths on the main road. Station entries are (s, kind, options);
# `end` moves the whole route so it ends on a flat stretch (a station that completes the
# level, or a drop-off). Passenger levels: `pickup` on the way, the drop-off at the end.
LEVEL_STOPS = {
    4: {"end": 4420, "stations": [(4420, "Park", {"isCompleteLevel": True})]},
    7: {"stations": [(726, "FuelPark", {"isAnimateObject": True})]},
    8: {"end": 2442, "stations": [(2442, "FuelPark", {"isCompleteLevel": True, "isAnimateObject": True})]},
    9: {"stations": [(3447, "Park", {})]},
    10: {"stations": [(4951, "FuelPark", {"isAnimateObject": True, "isChangeMesh": True})]},
    11: {"stations": [(6325, "Park", {})]},
    12: {"stations": [(726, "Park", {})]},
    13: {"end": 3298, "pickup": 2758},
    14: {"stations": [(3298, "FuelPark", {"isAnimateObject": True, "isPatrollevel": True})]},
    15: {"end": 5198, "pickup": 4951},
    16: {"stations": [(6254, "Park", {})]},
    17: {"stations": [(1175, "FuelPark", {"isAnimateObject": True, "isChangeMesh": True})]},
    18: {"stations": [(2442, "Park", {})]},
    19: {"end": 4360, "pickup": 3743},
    20: {"end": 5903, "stations": [(5903, "Park", {"isCompleteLevel": True})]},
    22: {"stations": [(1459, "FuelPark", {"isAnimateObject": True})]},
    23: {"stations": [(3298, "Park", {})]},
    24: {"stations": [(4354, "Park", {}), (5198, "FuelPark", {"isAnimateObject": True, "isPatrollevel": True})]},
    25: {"end": 6955, "stations": [(6955, "FuelPark", {"isCompleteLevel": True, "isAnimateObject": True,
                                                          "isChangeMesh": True})]},
}

# A station's zone holds the whole rig: the truck's nose is 4.4 m ahead of its origin and
# the tanker's tail 11.1 m behind, so the truck is parked 3.5 m ahead of the zone's centre.
STATION_ZONE = [12, 6, 24]
STATION_PARK_AHEAD = 3.5
# Past the station the next checkpoint stands clear of the parked rig's nose.
AFTER_STATION = 22
# Regular checkpoints keep this far from a stop: the cut-scene moves the truck past them.
STOP_CLEARANCE = 25
PASSENGER_ZONE = [12, 6, 16]
# The passenger waits at the roadside, right of the road.
PASSENGER_ASIDE = 8


def on_flat_stretch(s):
    return any(lo <= s <= hi for lo, hi in FLAT_STRETCHES)


def level_time(route_m, speed_kmh, extra):
    drive = route_m / (0.6 * speed_kmh / 3.6)
    t = drive * 1.4 + 30 + extra
    return float(int(math.ceil(t / 5.0)) * 5)


def on_road(points, s, y_up=None):
    p, yaw = point_at(points, s)
    return p, yaw


def marker(points, s, extra=None):
    p, yaw = point_at(points, s)
    m = {"position": xz(p), "yaw": r1(yaw)}
    if extra:
        m.update(extra)
    return m


def facing_back(m):
    yaw = m["yaw"] + 180.0
    m["yaw"] = r1(yaw - 360.0 if yaw > 180.0 else yaw)
    return m


def volume(points, s, size, lateral=0.0):
    p, yaw = point_at(points, s)
    rad = math.radians(yaw)
    # right of travel is (cos, -sin) for a clockwise-from-+z heading
    x = p[0] + lateral * math.cos(rad)
    z = p[1] - lateral * math.sin(rad)
    return {"position": [r1(x), r1(z)], "size": size, "yaw": r1(yaw)}


def water_volumes():
    vols = []
    for (c, r) in BRIDGE_LAKES + OFF_LAKES:
        # top below the water line, so bridge decks and banks stay clear of it
        vols.append({"position": [c[0], WATER_LEVEL - 4.0, c[1]], "size": [2 * r, 7.0, 2 * r], "yaw": 0})
    return vols


FAIL_BELOW = [{"position": [0, -20, 0], "size": [1400, 20, 1400], "yaw": 0}]


def station(road, s, kind, options):
    assert on_flat_stretch(s), f"station at {s} m is off the flat stretches"
    st = {"kind": kind, "zone": volume(road, s, STATION_ZONE),
          "position": marker(road, s + STATION_PARK_AHEAD)}
    st.update(options)
    return st


def passenger(road, pickup, dropoff):
    assert on_flat_stretch(pickup) and on_flat_stretch(dropoff), "passenger stops must be on flat stretches"
    waiting = volume(road, pickup, [1, 1, 1], lateral=PASSENGER_ASIDE)
    # facing the road, where the truck pulls up
    yaw = volume(road, pickup, [1, 1, 1])["yaw"] - 90.0
    return {"pickup": volume(road, pickup, PASSENGER_ZONE), "dropoff": volume(road, dropoff, PASSENGER_ZONE),
            "passenger": {"position": waiting["position"], "yaw": r1(yaw + 360.0 if yaw < -180.0 else yaw)}}


STATEMENTS = {
    "deliver": "Follow the checkpoints and deliver the oil to the destination before time runs out.",
    "couple": "Couple the oil tanker, then follow the checkpoints to the destination before time runs out.",
    "fill": "Fill the tanker at the refinery, then follow the checkpoints to the destination before time runs out.",
    "couple fill": "Couple the oil tanker, fill it at the refinery and deliver it to the destination before time "
                   "runs out.",
    "fill end": "Follow the checkpoints to the refinery and fill the tanker before time runs out.",
    "couple fill end": "Couple the oil tanker, then follow the checkpoints to the refinery and fill it before time "
                       "runs out.",
    "passenger": "Follow the checkpoints, pick up the passenger and drop them at the destination before time runs "
                 "out.",
}


def challange_level(n):
    road = OFFROAD_ROAD
    total = polyline_length(road)
    route = 300 + (1500 - 300) * (n - 1) / 24.0
    stops = LEVEL_STOPS.get(n, {})
    s0 = stops["end"] - route if "end" in stops else 40 + ((n - 1) * 1310) % int(total - route - 80)
    with_trailer = n not in CHALLANGE_NO_TRAILER
    stations = [station(road, s, kind, opts) for (s, kind, opts) in stops.get("stations", [])]
    station_s = [s for (s, _, _) in stops.get("stations", [])]
    ends_at_station = bool(stations) and stations[-1].get("isCompleteLevel", False)
    pickup = stops.get("pickup")
    end = s0 + route
    extra = (0 if with_trailer else COUPLING_TIME) + STATION_TIME * len(stations) + \
        (PASSENGER_TIME if pickup else 0)
    if pickup:
        statement = "passenger"
    else:
        statement = " ".join(w for w, on in (("couple", not with_trailer), ("fill", bool(stations)),
                                               ("end", ends_at_station)) if on) or "deliver"
    level = {
        "mode": "challange",
        "number": n,
        "environment": "offroad",
        "properties": {
            "isTrailor": with_trailer,
            "showEndAnimation": n % 5 == 0,
            "Reward": 1000 + 100 * (n - 1),
            "levelTime": level_time(route, SPEED_KMH, extra),
            "statment": STATEMENTS[statement],
            "lowSpeedAngle": 10,
            "speedLimiter": SPEED_KMH,
        },
        "playerposition": marker(road, s0),
    }
    chain_start = s0
    if not with_trailer:
        a = s0 + 45
        zone = volume(road, a, [8, 4, 12])
        zone["truckPosition"] = marker(road, a + 12)
        zone["isSecondTruck"] = False
        level["attach"] = zone
        chain_start = a + 12
        assert all(s > chain_start + 60 for s in station_s), f"level {n}: a station before the coupling"
    # The chain ends before the stop that ends the level (its zone is then the final point).
    chain_end = end
    if ends_at_station:
        chain_end = station_s[-1] - STOP_CLEARANCE
    if pickup:
        chain_end = pickup - STOP_CLEARANCE
    # checkpoints roughly every 180 m between the chain start and its end, at least two so
    # that a respawn after the first still has the chain ahead
    span = chain_end - chain_start
    count = max(2, int(span // 180))
    marks = [chain_start + span * (k + 1) / (count + 1) for k in range(count)]
    mid_stations = station_s[:-1] if ends_at_station else station_s
    # None where the cut-scene moves the truck past them, nor just behind the one after a station.
    marks = [m for m in marks if all(not (s - STOP_CLEARANCE < m < s + AFTER_STATION + 60) for s in mid_stations)]
    # Through each mid-route station: a checkpoint just past the parked truck leads on from it.
    marks = sorted(marks + [s + AFTER_STATION for s in mid_stations])
    # A respawn puts the vehicle on the last checkpoint turned round, so checkpoints
    # face back along the route and the vehicle comes back facing along it.
    chain = [facing_back(marker(road, m)) for m in marks]
    if not with_trailer:
        # The first checkpoint marks the coupling place; the cut-scene passes it.
        chain.insert(0, facing_back(marker(road, chain_start)))
    level["checkpoints"] = chain
    if stations:
        level["stations"] = stations
    if pickup:
        level["passenger"] = passenger(road, pickup, end)
    elif not ends_at_station:
        level["finish"] = volume(road, end, [12, 6, 12])
    rnd = random.Random(1000 + n)
    coins = []
    s = s0 + 25
    while s < end - 20:
        lateral = rnd.choice([-2.5, 0.0, 2.5])
        # none where a station's cut-scene moves the truck past them
        if all(abs(s - st) > STATION_ZONE[2] for st in station_s):
            coins.append(volume(road, s, [1.5, 1.5, 1.5], lateral=lateral)["position"])
        s += 40
    level["coins"] = coins
    level["rings"] = [volume(road, s0 + route * f, [7, 6, 2])["position"] for f in (0.33, 0.66)]
    level["water"] = water_volumes()
    level["fail"] = FAIL_BELOW
    return level


# ---------------------------------------------------------------- parking courses
#
# Each course is laid out in a frame of its own: the truck starts at (0, 0) facing +z, +x is its
# right. The layout is then turned and moved onto the yard. Walls are containers (6.06 m) and
# barriers (2 m) set end to end; cones and bollards mark bays and gates.

PIECE_LENGTH = {"container": 6.06, "barrier": 2.0}
PIECE_THICKNESS = {"container": 2.44, "barrier": 0.6}
WALL_SLACK = 0.3  # m a wall may stop short of its ends
STAGGER = 0.15  # m a wall's closing piece stands back from the line
PARKING_LOW_SPEED_ANGLE = 25  # the mode adds 10 more: about 35 degrees, a turning radius near 7 m
PARKING_SPEED_KMH = 6.0  # a careful slow drive, for the time allowance
GUARD_SPEED = 1.0  # m/s, a slow walk, for the time allowance
YARD_HALF = 128.0
YARD_KEEP_OFF = 10.0


def r2(v):
    return round(v + 0.0, 2)


def norm_yaw(y):
    y = math.fmod(y, 360.0)
    if y > 180.0:
        y -= 360.0
    if y <= -180.0:
        y += 360.0
    return r2(y)


def heading(dx, dz):
    return math.degrees(math.atan2(dx, dz))


class Course:
    def __init__(self):
        self.hurdles = []
        self.bay = None
        self.scan = None
        self.route = 0.0
        self.reverse_m = 0.0

    def add(self, kind, x, z, yaw=0.0):
        self.hurdles.append((kind, x, z, yaw))

    def covered(self, x, z):
        """True when (x, z) lies on the ground of a wall piece already placed."""
        for kind, hx, hz, yaw in self.hurdles:
            if kind not in PIECE_LENGTH:
                continue
            a = math.radians(yaw)
            dx, dz = x - hx, z - hz
            across = abs(dx * math.cos(a) - dz * math.sin(a))
            along = abs(dx * math.sin(a) + dz * math.cos(a))
            sx, sz = (PIECE_THICKNESS[kind], PIECE_LENGTH[kind]) if kind == "container" else \
                (PIECE_LENGTH[kind], PIECE_THICKNESS[kind])
            if across < sx * 0.5 - 0.01 and along < sz * 0.5 - 0.01:
                return True
        return False

    def wall(self, kind, x0, z0, x1, z1, gap=0.0, outward=0.0):
        """A line of pieces from (x0, z0) to (x1, z1), end to end (`gap` m apart), shifted
        `outward` times half its thickness to its left, so one face lies on the line.

        Pieces never stand inside each other along the line: the whole pieces that fit go end to
        end from the start; a remainder of more than WALL_SLACK is closed by one more piece, flush
        with the end and set STAGGER further back from the line, so from the lane it reads as a
        container standing behind its neighbour instead of two fighting over the same face."""
        length = math.hypot(x1 - x0, z1 - z0)
        piece = PIECE_LENGTH[kind]
        pitch = piece + gap
        d = ((x1 - x0) / length, (z1 - z0) / length)
        left = (-d[1], d[0])
        off = outward * PIECE_THICKNESS[kind] * 0.5
        # Where the wall meets one already standing (a corner), it starts or stops at that wall's far
        # face instead of running through it: two containers never share the corner's ground.
        def inside(s):
            return self.covered(x0 + d[0] * s + left[0] * off, z0 + d[1] * s + left[1] * off)
        head = 0.0
        while head < length * 0.5 and inside(head + 0.05):
            head += 0.1
        tail = 0.0
        while tail < length * 0.5 and inside(length - tail - 0.05):
            tail += 0.1
        if head or tail:
            x0, z0 = x0 + d[0] * head, z0 + d[1] * head
            x1, z1 = x1 - d[0] * tail, z1 - d[1] * tail
            length -= head + tail
        back = math.copysign(STAGGER, outward) if outward else STAGGER
        yaw = heading(*d) + (90.0 if kind == "barrier" else 0.0)
        n = int(math.floor((length + gap) / pitch + 1e-6))
        placed = []  # (distance along the line, sideways offset)
        if n == 0:
            placed.append((length * 0.5, off))
        else:
            rest = length - (n * pitch - gap)
            # A sliver left open at the ends is narrower than anything that could pass.
            shift = rest * 0.5 if rest <= WALL_SLACK else 0.0
            placed += [(shift + piece * 0.5 + i * pitch, off) for i in range(n)]
            if rest > WALL_SLACK:
                placed.append((length - piece * 0.5, off + back))
        for s, side in placed:
            self.add(kind, x0 + d[0] * s + left[0] * side, z0 + d[1] * s + left[1] * side, yaw)

    def row(self, kind, x0, z0, x1, z1, step):
        """Cones or bollards from (x0, z0) to (x1, z1), about `step` m apart."""
        length = math.hypot(x1 - x0, z1 - z0)
        n = max(1, int(round(length / step)))
        for i in range(n + 1):
            self.add(kind, x0 + (x1 - x0) * i / n, z0 + (z1 - z0) * i / n)

    def set_bay(self, x, z, yaw, width, length, reverse=False, marks="cone", end="barrier"):
        """The bay and its marks: cones (or bollards) at its mouth corners, a barrier line at its far end."""
        self.bay = (x, z, yaw, width, length, reverse)
        rad = math.radians(yaw)
        fwd = (math.sin(rad), math.cos(rad))
        right = (math.cos(rad), -math.sin(rad))

        def at(u, v):
            return x + right[0] * u + fwd[0] * v, z + right[1] * u + fwd[1] * v

        side = width * 0.5 + 0.45
        if marks:
            for u in (-side, side):
                self.add(marks, *at(u, -length * 0.5))
        if end:
            a, b = at(-width * 0.5, length * 0.5 + 0.35), at(width * 0.5, length * 0.5 + 0.35)
            self.wall("barrier", a[0], a[1], b[0], b[1])


def open_bay_course(t, side):
    """A bay ahead on the open yard, a few cones on the way; later ones offset, narrower, between parked vehicles."""
    c = Course()
    width = 5.6 - 1.1 * t
    dist = 32 + 16 * t
    off = side * 9 * t
    c.set_bay(off, dist, 0.0, width, 12)
    for z in (10, 20):
        lane = 7 - 1.5 * t
        mid = off * z / dist
        c.add("cone", mid - lane, z)
        c.add("cone", mid + lane, z)
    if t >= 0.5:
        c.row("cone", off - width * 0.5 - 0.45, dist - 2, off - width * 0.5 - 0.45, dist + 5.5, 3.75)
        c.row("cone", off + width * 0.5 + 0.45, dist - 2, off + width * 0.5 + 0.45, dist + 5.5, 3.75)
    if t >= 0.99:
        for u in (-1, 1):
            c.add("vehicle", off + u * (width * 0.5 + 2.2), dist + 1.5, 0.0)
        for z in (24, 27):
            c.add("bollard", off * z / dist, z)
    c.route = math.hypot(off, dist) + 6
    return c


def slalom_course(t, tooth_kind):
    """A walled lane with teeth from alternate sides: the truck weaves through the gaps to the bay."""
    c = Course()
    lane = 16 - 2 * t
    teeth = 4 + int(1.5 * t)
    # A truck at full lock (about 7 m radius, 7.6 m long) weaves two alternating gaps forward only when
    # the rows stand 17 m or more apart and each gap is about half the lane: tighter asks for shunting.
    spacing = 19 - 2 * t
    tooth = lane * (0.45 + 0.05 * t)
    first = 16
    bay_z = first + spacing * (teeth - 1) + 16
    end = bay_z + 6 + 0.7
    half = lane * 0.5
    # Gaps between the containers narrower than any truck.
    c.wall("container", -half, -8, -half, end + 2.44, gap=2.4, outward=1)
    c.wall("container", half, -8, half, end + 2.44, gap=2.4, outward=-1)
    for i in range(teeth):
        z = first + spacing * i
        x0 = -half if i % 2 == 0 else half
        x1 = x0 + (tooth if i % 2 == 0 else -tooth)
        if tooth_kind == "barrier":
            c.wall("barrier", x0, z, x1, z)
        else:
            c.row(tooth_kind, x0 + (0.4 if i % 2 == 0 else -0.4), z, x1, z, 1.7 if tooth_kind == "cone" else 2.1)
    c.set_bay(0.0, bay_z, 0.0, 5.0 - 0.6 * t, 12)
    c.route = bay_z + teeth * 3
    return c


def alley_course(t, turns, side):
    """Lanes between container walls with one (L) or two (Z) right-angle turns; the bay at the far end."""
    c = Course()
    w = 12 - 3 * t
    h = w * 0.5
    z1 = 30 - 4 * t
    leg2 = 26 if turns == 2 else 34
    s = side  # +1: first turn to the right

    def X(x):
        return x * s

    # Leg 1 along +z, leg 2 along +x (mirrored by `side`).
    x2 = h + leg2
    c.wall("container", X(-h), -8, X(-h), z1 + h, gap=1.2, outward=s)
    c.wall("container", X(h), -8, X(h), z1 - h, gap=1.2, outward=-s)
    if turns == 1:
        c.wall("container", X(-h), z1 + h, X(x2 + 1.0), z1 + h, gap=1.2, outward=s)
        c.wall("container", X(h), z1 - h, X(x2 + 1.0), z1 - h, gap=1.2, outward=-s)
        c.set_bay(X(x2 - 7.2), z1, 90.0 * s, 4.8 - 0.5 * t, 12)
        c.wall("barrier", X(x2 + 1.0), z1 - h, X(x2 + 1.0), z1 + h)
        c.route = z1 + leg2
    else:
        # Leg 3 along +z again, from the end of leg 2.
        xc = h + leg2 * 0.5 + h  # leg 3's centre line
        top = z1 + 38
        c.wall("container", X(-h), z1 + h, X(xc - h), z1 + h, gap=1.2, outward=s)
        c.wall("container", X(h), z1 - h, X(xc + h), z1 - h, gap=1.2, outward=-s)
        c.wall("container", X(xc - h), z1 + h, X(xc - h), top, gap=1.2, outward=s)
        c.wall("container", X(xc + h), z1 - h, X(xc + h), top, gap=1.2, outward=-s)
        c.wall("barrier", X(xc - h), top + 0.35, X(xc + h), top + 0.35)
        c.set_bay(X(xc), top - 7.5, 0.0, 4.8 - 0.5 * t, 12, end=None)
        if t > 0.4:
            c.add("vehicle", X(xc - h + 1.4), top - 18, 0.0)
        c.route = z1 + xc + (top - z1)
    if t > 0.6:
        c.add("bollard", X(0.0), 12.0)
    return c


def reverse_course(t, side):
    """The truck starts in a dead-end alley too narrow to turn in; the bay lies behind it, beside the
    alley's mouth, between parked vehicles or containers: backing in is the way."""
    c = Course()
    a = 3.2  # the alley's half width
    mouth = -6.0
    c.wall("container", -a, mouth, -a, 16, outward=1)
    c.wall("container", a, mouth, a, 16, outward=-1)
    c.wall("barrier", -a, 16.35, a, 16.35)
    # The apron behind the alley: room to swing the tail, not to turn round.
    apron = 13 + 2 * t
    off = side * (3.5 + 4.5 * t)
    width = 4.6 - 0.6 * t
    half = abs(off) + width * 0.5 + 3.6
    bay_z = mouth - apron - 6.0
    c.wall("container", -a, mouth, -half, mouth, outward=-1)
    c.wall("container", a, mouth, half, mouth, outward=1)
    c.wall("container", -half, mouth, -half, bay_z - 6.8, gap=1.0, outward=-1)
    c.wall("container", half, mouth, half, bay_z - 6.8, gap=1.0, outward=1)
    c.set_bay(off, bay_z, 180.0, width, 12, reverse=True, marks=None)
    # Neighbours on both sides of the bay.
    neighbour = "vehicle" if t < 0.7 else "container"
    for u in (-1, 1):
        nx = off + u * (width * 0.5 + (1.4 if neighbour == "vehicle" else 1.7))
        if abs(nx) + 1.3 < half:
            c.add(neighbour, nx, bay_z - (0.5 if neighbour == "vehicle" else 0.0), 180.0)
    c.add("cone", off - width * 0.5 - 0.45, bay_z + 6.0)
    c.add("cone", off + width * 0.5 + 0.45, bay_z + 6.0)
    c.route = 20 + abs(off)
    # Backing is slower and may take a shunt forward and back again.
    c.reverse_m = 2 * c.route
    return c


def tanker_course(t, turn, side):
    """With the tanker coupled: a long bay at the end of a wide lane; gentle offsets or one wide turn."""
    c = Course()
    width, length = 5.8, 24
    if not turn:
        dist = 56 + 14 * t
        off = side * 9 * t
        c.set_bay(off, dist, 0.0, width, length, marks="bollard")
        for z in (12, 26, 40):
            mid = off * z / dist
            c.add("cone", mid - 10, z)
            c.add("cone", mid + 10, z)
        if t > 0.5:
            c.wall("barrier", off - width * 0.5 - 0.35, dist - 8, off - width * 0.5 - 0.35, dist + 12)
            c.wall("barrier", off + width * 0.5 + 0.35, dist - 8, off + width * 0.5 + 0.35, dist + 12)
        c.route = math.hypot(off, dist) + 10
        return c
    lane = 22 - 3 * t
    h = lane * 0.5
    z1 = 40
    leg2 = 52
    s = side

    def X(x):
        return x * s

    c.wall("container", X(-h), -20, X(-h), z1 + h, gap=2.0, outward=s)
    c.wall("container", X(h), -20, X(h), z1 - h, gap=2.0, outward=-s)
    c.wall("container", X(-h), z1 + h, X(h + leg2), z1 + h, gap=2.0, outward=s)
    c.wall("container", X(h), z1 - h, X(h + leg2), z1 - h, gap=2.0, outward=-s)
    c.set_bay(X(h + leg2 - 13), z1, 90.0 * s, width, length)
    if t > 0.3:
        c.add("vehicle", X(h + leg2 - 13), z1 - h + 2.0, 90.0 * s)
    c.route = z1 + leg2 + 10
    return c


def scan_course(t, reverse, tanker, slalom=False):
    """A compound of containers with a gate; the scan zone before it on the lane in. The bay inside is
    straight ahead, offset, or (backing) beside the gate behind the front wall."""
    c = Course()
    lane = 16 if tanker else 13
    gate_w = 9.0 if tanker else 7.0
    zone_len = 12.0
    zone_z = 34.0 if tanker else 24.0 + (24 if slalom else 0)
    gate_z = zone_z + zone_len * 0.5 + 8
    cw = 34.0 if not tanker else 30.0
    cd = (40.0 if reverse else 30.0) if not tanker else 46.0
    half = lane * 0.5
    back = -20 if tanker else -8
    # The lane in.
    fence = 2.4 if slalom else 1.2  # the long lane of the slalom is fenced more sparsely
    c.wall("container", -half, back, -half, gate_z - 1.22, gap=fence, outward=1)
    c.wall("container", half, back, half, gate_z - 1.22, gap=fence, outward=-1)
    if slalom:
        for i, z in enumerate((12, 23, 34)):
            x0 = -half if i % 2 == 0 else half
            c.wall("barrier", x0, z, x0 + (5.5 if i % 2 == 0 else -5.5), z)
    # The compound: front wall with the gate's gap, sides, back.
    g = gate_w * 0.5
    c.wall("container", -cw * 0.5 - 2.44, gate_z, -g, gate_z)
    c.wall("container", g, gate_z, cw * 0.5 + 2.44, gate_z)
    c.wall("container", -cw * 0.5, gate_z + 1.22, -cw * 0.5, gate_z + cd, outward=1)
    c.wall("container", cw * 0.5, gate_z + 1.22, cw * 0.5, gate_z + cd, outward=-1)
    c.wall("container", -cw * 0.5 - 2.44, gate_z + cd + 1.22, cw * 0.5 + 2.44, gate_z + cd + 1.22)
    inner = gate_z + 1.22
    if tanker:
        off = (t - 0.5) * 8
        c.set_bay(off, inner + cd - 14, 0.0, 5.8, 24, marks="bollard")
    elif reverse:
        x = -(g + 4.5 + 2 * t)
        w = 4.6 - 0.4 * t
        c.set_bay(x, inner + 7.5, 180.0, w, 12, reverse=True, marks=None)
        c.add("vehicle", x - w * 0.5 - 1.4, inner + 7.0, 180.0)
        c.add("cone", x - w * 0.5 - 0.45, inner + 13.5)
        c.add("cone", x + w * 0.5 + 0.45, inner + 13.5)
    else:
        off = (8 * t) * (1 if t < 0.5 else -1)
        w = 5.0 - 0.6 * t
        c.set_bay(off, inner + cd - 8.5, 0.0, w, 12)
        for u in (-1, 1):
            c.add("vehicle", off + u * (w * 0.5 + 1.6), inner + cd - 9.5, 0.0)
    guard_x = 1.25 + 1.6
    guard_front = 4.2 + 1.4
    guard_back = -(11.5 + 1.4) if tanker else -(4.2 + 1.4)
    path = [(-guard_x, guard_front), (guard_x, guard_front), (guard_x, guard_back), (-guard_x, guard_back),
            (-guard_x, guard_front)]
    rnd = random.Random(int(t * 100) + (7 if tanker else 0) + (3 if reverse else 0))
    pauses = [0.0, float(rnd.choice([1, 2, 3])), float(rnd.choice([1, 2])), float(rnd.choice([2, 3])), 0.0]
    c.scan = {"zone_z": zone_z, "zone_len": zone_len, "zone_w": lane - 5.0, "gate_z": gate_z, "gate_w": gate_w,
              "path": path, "pauses": pauses}
    loop = sum(math.dist(a, b) for a, b in zip(path, path[1:]))
    c.scan_time = 2.0 + loop / GUARD_SPEED + sum(pauses) + 3
    c.route = gate_z + cd + (30 if reverse else 0) + (20 if slalom else 0)
    c.reverse_m = 18 if reverse else 0
    return c


STATEMENT_FORWARD = "Drive into the marked bay without touching the hurdles."
STATEMENT_REVERSE = "Reverse into the marked bay without touching the hurdles."
STATEMENT_TANKER = "Park the truck and its tanker in the marked bay without touching the hurdles."
STATEMENT_SCAN = "Stop in the scan zone until the guard has checked the truck, then park in the marked bay."
STATEMENT_SCAN_REVERSE = ("Stop in the scan zone until the guard has checked the truck, then reverse into the "
                          "marked bay.")

# Level by level: the kind of course and its difficulty (0 easy .. 1 hard).
PARKING_COURSES = {
    1: ("open", 0.0, 1), 2: ("open", 0.25, 1), 3: ("open", 0.5, -1), 4: ("open", 0.75, 1), 5: ("open", 1.0, -1),
    6: ("slalom", 0.0, "barrier"), 7: ("tanker", 0.0, 1), 8: ("slalom", 0.3, "cone"), 9: ("alley", 0.0, 1, 1),
    10: ("scan", 0.0, False), 11: ("slalom", 0.6, "barrier"), 12: ("reverse", 0.0, 1), 13: ("alley", 0.3, 1, -1),
    14: ("tanker", 0.5, -1), 15: ("scan", 0.25, False), 16: ("reverse", 0.25, -1), 17: ("alley", 0.0, 2, 1),
    18: ("slalom", 1.0, "bollard"), 19: ("tanker_turn", 0.0, 1), 20: ("scan", 0.3, True), 21: ("reverse", 0.5, 1),
    22: ("alley", 0.5, 2, -1), 23: ("tanker_scan", 0.0), 24: ("alley", 0.7, 1, 1), 25: ("reverse", 0.75, -1),
    26: ("slalom", 0.8, "barrier"), 27: ("tanker_turn", 0.5, -1), 28: ("scan", 0.6, False), 29: ("alley", 0.8, 2, 1),
    30: ("reverse", 1.0, 1), 31: ("tanker", 1.0, 1), 32: ("scan", 0.7, True), 33: ("alley", 1.0, 1, -1),
    34: ("tanker_scan", 0.6), 35: ("slalom", 0.9, "cone"), 36: ("reverse", 0.9, -1), 37: ("scan", 1.0, False),
    38: ("alley", 1.0, 2, -1), 39: ("tanker_turn", 1.0, 1), 40: ("scan_slalom", 1.0, True),
}


def build_course(n):
    layout = PARKING_COURSES[n]
    kind, t = layout[0], layout[1]
    tanker = kind.startswith("tanker")
    if kind == "open":
        c = open_bay_course(t, layout[2])
    elif kind == "slalom":
        c = slalom_course(t, layout[2])
    elif kind == "alley":
        c = alley_course(t, layout[2], layout[3])
    elif kind == "reverse":
        c = reverse_course(t, layout[2])
    elif kind == "tanker":
        c = tanker_course(t, False, layout[2])
    elif kind == "tanker_turn":
        c = tanker_course(t, True, layout[2])
    elif kind == "tanker_scan":
        c = scan_course(t, False, True)
    elif kind == "scan":
        c = scan_course(t, layout[2], False)
    else:
        c = scan_course(t, layout[2], False, slalom=True)
    return c, tanker


def place_course(c, n):
    """Turns the course by a quarter turn per level and centres it on the yard."""
    pts = [(h[1], h[2]) for h in c.hurdles] + [(0.0, 0.0), (c.bay[0], c.bay[1])]
    cx = (min(p[0] for p in pts) + max(p[0] for p in pts)) * 0.5
    cz = (min(p[1] for p in pts) + max(p[1] for p in pts)) * 0.5
    turn = 90.0 * (n % 4)
    rad = math.radians(turn)
    shift = ((n * 37) % 21 - 10, (n * 53) % 21 - 10)

    def to_world(x, z):
        x, z = x - cx, z - cz
        wx = x * math.cos(rad) + z * math.sin(rad) + shift[0]
        wz = -x * math.sin(rad) + z * math.cos(rad) + shift[1]
        return [r2(wx), r2(wz)]

    for p in pts:
        w = to_world(*p)
        assert abs(w[0]) < YARD_HALF - YARD_KEEP_OFF and abs(w[1]) < YARD_HALF - YARD_KEEP_OFF, (n, p, w)
    return to_world, turn


def parking_level(n):
    c, tanker = build_course(n)
    to_world, turn = place_course(c, n)
    bx, bz, byaw, bw, bl, brev = c.bay
    scan_time = getattr(c, "scan_time", 0.0)
    if c.scan:
        statement = STATEMENT_SCAN_REVERSE if brev else STATEMENT_SCAN
    elif tanker:
        statement = STATEMENT_TANKER
    else:
        statement = STATEMENT_REVERSE if brev else STATEMENT_FORWARD
    spot = {"position": to_world(bx, bz), "yaw": norm_yaw(byaw + turn), "width": r2(bw), "length": r2(bl)}
    if brev:
        spot["reverse"] = True
    level = {
        "mode": "ParkingMode",
        "number": n,
        "environment": "parking",
        "properties": {
            "isTrailor": tanker,
            "showEndAnimation": False,
            "Reward": 500 + 60 * (n - 1),
            "levelTime": level_time(c.route + c.reverse_m, PARKING_SPEED_KMH / 0.6, 30 + scan_time),
            "statment": statement,
            "lowSpeedAngle": PARKING_LOW_SPEED_ANGLE,
            "speedLimiter": 25.0,
        },
        "playerposition": {"position": to_world(0.0, 0.0), "yaw": norm_yaw(turn)},
        "parkingSpot": spot,
        "hurdles": [{"kind": k, "position": to_world(x, z), "yaw": norm_yaw(y + turn)} for k, x, z, y in c.hurdles],
    }
    if c.scan:
        s = c.scan
        level["scan"] = {
            "zone": {"position": to_world(0.0, s["zone_z"]), "yaw": norm_yaw(turn),
                     "size": [r2(s["zone_w"]), 4.0, r2(s["zone_len"])]},
            "playerPosition": {"position": to_world(0.0, s["zone_z"]), "yaw": norm_yaw(turn)},
            "guard": {"path": [to_world(x, s["zone_z"] + z) for x, z in s["path"]], "pauses": s["pauses"]},
            "gate": {"position": to_world(0.0, s["gate_z"]), "yaw": norm_yaw(turn), "width": s["gate_w"]},
        }
    level["fail"] = [{"position": [0, -20, 0], "size": [400, 20, 400], "yaw": 0}]
    return level


def free_level():
    road = OFFROAD_ROAD
    total = polyline_length(road)
    coins = []
    s = 60.0
    rnd = random.Random(4242)
    while s < total - 20:
        coins.append(volume(road, s, [1.5, 1.5, 1.5], lateral=rnd.choice([-2.5, 0.0, 2.5]))["position"])
        s += 55
    return {
        "mode": "free",
        "number": 1,
        "environment": "offroad",
        "properties": {
            "isTrailor": True, "showEndAnimation": False, "Reward": 0, "levelTime": 300.0,
            "statment": "Collect as many coins as you can.", "lowSpeedAngle": 10, "speedLimiter": 35.0,
        },
        # the free-roam clock (s)
        "timeForFreeCoin": 300,
        "playerposition": marker(road, 20),
        "coins": coins,
        "water": water_volumes(),
        "fail": FAIL_BELOW,
    }


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content")
    write(os.path.join(out, "vehicles.json"), vehicles())
    write(os.path.join(out, "store.json"), store())
    write(os.path.join(out, "environments", "offroad.json"), offroad_environment())
    write(os.path.join(out, "environments", "parking.json"), parking_environment())
    for n in range(1, 26):
        write(os.path.join(out, "levels", "challange", f"{n:02d}.json"), challange_level(n))
    for n in range(1, 41):
        write(os.path.join(out, "levels", "parking", f"{n:02d}.json"), parking_level(n))
    write(os.path.join(out, "levels", "free.json"), free_level())


if __name__ == "__main__":
    main()
