#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of play and checks what the next start restores.

Usage: tests/crash_soak.py [--binary build/tessel] [--seconds 25] [--seed N] [--keep DIR]

Each round starts the real game headless (--automation, a real --store file). A bot plays:
it drops pieces where they fit, now and then starts a daily deal or a challenge, and after a
game over starts the next game. At a random moment the round's process is killed with SIGKILL.
A checker process then starts on the same store and reports the game it restored, which must be
the game as of the last committed move:

- the last state the bot read (board cells, score, tray pieces and turns, mode), or
- when a command was in flight at the kill, the state that command leads to, found by replaying
  every command of the round in a fresh process on a copy of the store as it was before the
  round (the headless game is deterministic for a seed and a store), or
- a fresh game (empty board, score 0) when the last game had ended (the move in flight included),
  or a command starting a new game was in flight.

Anything else, and a store the checker cannot restore from, is a failure; the round's store, its
commands and both states are kept under --keep (default: a temporary folder that is named).
Prints the figures at the end; exits 1 on any failure.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = "360x640"
DAYS = ["20261223", "20270101", "20260301"]


class Killed(Exception):
    pass


class Game:
    def __init__(self, binary, store, seed):
        # What the game says on standard error, for the reason when it does not start.
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen(
            [binary, "--automation", "--store", store, "--seed", str(seed), "--size", SIZE,
             "--ads", "off"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.errors, text=True)
        self.log = []

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read().strip()[-500:]

    def do(self, line):
        self.log.append(line)
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise Killed()
        answer = self.proc.stdout.readline()
        if not answer:
            raise Killed()
        answer = answer.strip()
        if answer.startswith("error"):
            raise RuntimeError("%s -> %s" % (line, answer))
        return answer

    def state(self):
        return json.loads(self.do("state"))

    def quit(self):
        try:
            self.do("quit")
        except Killed:
            pass
        self.proc.wait()

    def kill(self):
        try:
            os.kill(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def to_screen(s, x, y):
    w, h = s["screen"]
    cx, cy = s["camera"]["position"]
    ppu = h / (2.0 * s["camera"]["halfHeight"])
    return (x - cx) * ppu + w / 2, h / 2 - (y - cy) * ppu


def find_move(s, rng):
    cells = s["board"]["cells"]
    rows, cols = s["board"]["rows"], s["board"]["cols"]
    moves = []
    for i, slot in enumerate(s["tray"]):
        if slot["state"] != "Show":
            continue
        for r in range(rows):
            for c in range(cols):
                if all(0 <= r + b[0] < rows and 0 <= c + b[1] < cols
                       and cells[r + b[0]][c + b[1]] == -1 for b in slot["blocks"]):
                    moves.append((i, r, c))
    return rng.choice(moves) if moves else None


def drop(game, s, move):
    i, r, c = move
    slot = s["tray"][i]
    game.do("press %f %f" % tuple(slot["screen"]))
    game.do("step 2")
    fx = c - slot["mainLocal"][0]
    fy = r - slot["mainLocal"][1] - s["distanceTouch"]
    game.do("move %f %f" % to_screen(s, fx, fy))
    game.do("step 12")
    game.do("release")
    game.do("step 20")


def settle(game):
    """Steps until the main scene runs a game with a dealt tray, or one that has ended."""
    for _ in range(40):
        s = game.state()
        if s["scene"] == "MainScene" and s["state"] in ("Waiting", "GameOver"):
            return s
        if (s["scene"] == "MainScene" and s["state"] == "Ingame"
                and any(t["state"] != "Null" for t in s["tray"])):
            return s
        game.do("step 15")
    raise RuntimeError("the game did not settle: " + json.dumps(s)[:300])


def start_mode(game, rng):
    choice = rng.random()
    if choice < 0.4:
        game.do("mode daily " + rng.choice(DAYS))
    elif choice < 0.7:
        game.do("mode challenge 1")
    else:
        game.do("mode normal")


def canon(s):
    tray = [None if t["state"] == "Null" else (t["type"], t["rotateTime"]) for t in s["tray"]]
    m = s["mode"]
    return {"cells": s["board"]["cells"], "score": s["score"], "tray": tray,
            "mode": [m["kind"], m["seed"], m["level"], m["target"]]}


def is_fresh(s):
    return s["score"] == 0 and all(v == -1 for row in s["board"]["cells"] for v in row)


def ended(s):
    return s["state"] in ("Waiting", "GameOver")


def copy_store(src, dst):
    for tail in ("", "-wal", "-shm"):
        if os.path.exists(dst + tail):
            os.remove(dst + tail)
        if os.path.exists(src + tail):
            shutil.copyfile(src + tail, dst + tail)


def new_store(path):
    with sqlite3.connect(path) as db:
        db.execute("CREATE TABLE IF NOT EXISTS settings "
                   "(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")
        db.execute("INSERT OR REPLACE INTO settings VALUES ('timeplay', 1)")
    db.close()


def play_round(binary, store, seed, rng, seen, delay):
    """Plays until killed; returns (last state the bot read, commands sent, new game in flight)."""
    game = Game(binary, store, seed)
    timer = threading.Timer(delay, game.kill)
    timer.start()
    mark = 0  # commands up to here were answered when `seen` was read
    try:
        s = settle(game)
        seen, mark = s, len(game.log)
        while True:
            if ended(s) or rng.random() < 0.04:
                while s["state"] == "Waiting":  # the game-over sequence runs its course
                    game.do("step 30")
                    s = game.state()
                start_mode(game, rng)
                game.do("step 50")
            else:
                move = find_move(s, rng)
                if move is None:
                    game.do("step 10")
                else:
                    drop(game, s, move)
            s = settle(game)
            seen, mark = s, len(game.log)
    except Killed:
        pass
    finally:
        timer.cancel()
        game.kill()
        game.proc.wait()
    in_flight = game.log[mark:]
    new_game = any(line.startswith("mode ") for line in in_flight)
    return seen, game.log, in_flight, new_game


def restored_state(binary, store, seed):
    game = Game(binary, store, seed)
    try:
        return settle(game)
    except Killed:
        game.proc.wait()
        raise RuntimeError("the game ended at start (exit %s): %s"
                           % (game.proc.returncode, game.stderr() or "no message"))
    finally:
        game.quit()


def replay(binary, snapshot, seed, log, work):
    store = os.path.join(work, "replay.db")
    copy_store(snapshot, store)
    game = Game(binary, store, seed)
    try:
        for line in log:
            if line != "state":
                game.do(line)
        return settle(game)
    finally:
        game.quit()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(HERE, "..", "build", "tessel"))
    ap.add_argument("--seconds", type=float, default=25)
    ap.add_argument("--seed", type=int, default=int(time.time()))
    ap.add_argument("--keep", default=None)
    args = ap.parse_args()
    if not os.path.exists(args.binary):
        sys.exit("crash_soak: no game at %s; run `make build` first" % args.binary)
    rng = random.Random(args.seed)
    work = args.keep or tempfile.mkdtemp(prefix="tessel-crash-soak-")
    os.makedirs(work, exist_ok=True)
    store = os.path.join(work, "store.db")
    snapshot = os.path.join(work, "before-round.db")
    new_store(store)

    kills = restores = exact = replayed = fresh = failures = moves_seen = 0
    start_failures = 0  # in a row
    try:
        seen = restored_state(args.binary, store, 1)
    except RuntimeError as e:
        sys.exit("crash_soak: the game does not start: %s" % e)
    deadline = time.time() + args.seconds
    while time.time() < deadline:
        copy_store(store, snapshot)
        seed = rng.randrange(1, 1 << 30)
        delay = rng.uniform(0.05, 3.0)
        last, log, in_flight, new_game = play_round(args.binary, store, seed, rng, seen, delay)
        kills += 1
        moves_seen += sum(1 for line in log if line == "release")
        try:
            got = restored_state(args.binary, store, rng.randrange(1, 1 << 30))
        except Exception as e:  # a start that cannot restore is a failure too
            got, why = None, str(e)
        restores += 1
        verdict = None
        if got is None:
            verdict = "the next start failed: " + why
        elif canon(got) == canon(last) and not ended(last):
            exact += 1
        elif (ended(last) or new_game) and is_fresh(got):
            fresh += 1
        elif in_flight:
            again = replay(args.binary, snapshot, seed, log, work)
            if canon(got) == canon(again) and not ended(again):
                replayed += 1
            elif ended(again) and is_fresh(got):
                fresh += 1  # the move in flight ended the game
            else:
                verdict = "restored game is neither the last seen nor the one in flight"
        else:
            verdict = "restored game differs from the last seen one"
        start_failures = start_failures + 1 if got is None else 0
        if start_failures >= 3:
            # Three starts in a row that fail are no crash of ours to check: the game itself does
            # not start (a binary that does not match its assets, a missing file).
            print("crash_soak: the game no longer starts: " + why)
            sys.exit(1)
        if verdict:
            failures += 1
            folder = os.path.join(work, "failure-%d" % failures)
            os.makedirs(folder, exist_ok=True)
            copy_store(snapshot, os.path.join(folder, "before-round.db"))
            copy_store(store, os.path.join(folder, "after-kill.db"))
            with open(os.path.join(folder, "round.json"), "w") as f:
                json.dump({"verdict": verdict, "seed": seed, "delay": delay, "log": log,
                           "in_flight": in_flight, "last_seen": last, "restored": got}, f)
            print("FAILURE %d: %s (kept in %s)" % (failures, verdict, folder))
        seen = got if got is not None else last

    print("crash soak: %d kills, %d restores checked (%d as last seen, %d in-flight move "
          "replayed, %d fresh after a finished game or new-game command), %d drops sent, "
          "%d failures" % (kills, restores, exact, replayed, fresh, moves_seen, failures))
    if failures:
        print("kept in " + work)
        sys.exit(1)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
