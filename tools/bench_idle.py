#!/usr/bin/env python3
"""Measures what a still main menu costs and how soon the first picture shows.

    tools/bench_idle.py OWLROUTE [--runs N] [--cpus LIST]

Each run starts a virtual X server of its own and the game on a fresh profile, waits on the main
menu until the splash and the banner have come and gone (6 s), then reads the CPU time the game
and the X server used over the next 5 s (from /proc/PID/stat), once with vsync and once without.
The game's `--frame-stats` gives the time from launch to the first picture on screen. Prints
the median of the runs and their spread:

    menu_idle_cores: 0.050 (vsync; runs 0.040 to 0.060)
    menu_idle_cores_no_vsync: 0.050 (runs 0.040 to 0.060)
    startup_first_frame_ms: 180.0 (runs 170.0 to 200.0)

`--cpus 12,13` pins the game and the X server to those cores (and the GL rasteriser to as many
threads).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SETTLE_SECONDS = 6.0
WINDOW_SECONDS = 5.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, every thread of the process included.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def free_display():
    for n in range(90, 400):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    sys.exit("bench_idle: no free X display number")


def run_once(owlroute, vsync, pin):
    display = free_display()
    server = subprocess.Popen(
        pin + ["Xvfb", f":{display}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    profile = tempfile.mkdtemp(prefix="owl-idle-")
    try:
        for _ in range(200):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.02)
        env = dict(os.environ, DISPLAY=f":{display}", SDL_AUDIODRIVER="dummy")
        args = pin + [owlroute, "--profile", profile, "--frame-stats",
                      "--max-seconds", str(SETTLE_SECONDS + WINDOW_SECONDS + 1)]
        if not vsync:
            args.append("--no-vsync")
        game = subprocess.Popen(args, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        time.sleep(SETTLE_SECONDS)
        start = time.monotonic()
        used = cpu_seconds(game.pid) + cpu_seconds(server.pid)
        time.sleep(WINDOW_SECONDS)
        used = cpu_seconds(game.pid) + cpu_seconds(server.pid) - used
        cores = used / (time.monotonic() - start)
        out, _ = game.communicate(timeout=60)
        first = None
        for line in out.splitlines():
            if line.startswith("startup_first_frame_ms:"):
                first = float(line.split()[1])
        return cores, first
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)


def summary(values, digits):
    return tuple(f"{v:.{digits}f}" for v in (statistics.median(values), min(values), max(values)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("owlroute")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cpus", default=os.environ.get("OWL_BENCH_CPUS", ""))
    options = parser.parse_args()
    pin = ["taskset", "-c", options.cpus] if options.cpus else []
    if options.cpus:
        os.environ["LP_NUM_THREADS"] = str(len(options.cpus.split(",")))
    idle = {True: [], False: []}
    firsts = []
    # The two modes alternate run by run, so a busy machine weighs on both alike.
    for _ in range(options.runs):
        for vsync in (True, False):
            cores, first = run_once(options.owlroute, vsync, pin)
            idle[vsync].append(cores)
            if first is not None:
                firsts.append(first)
    median, low, high = summary(idle[True], 3)
    print(f"menu_idle_cores: {median} (vsync; runs {low} to {high})")
    median, low, high = summary(idle[False], 3)
    print(f"menu_idle_cores_no_vsync: {median} (runs {low} to {high})")
    if firsts:
        median, low, high = summary(firsts, 1)
        print(f"startup_first_frame_ms: {median} (runs {low} to {high})")
    return 0 if firsts else 1


if __name__ == "__main__":
    sys.exit(main())
