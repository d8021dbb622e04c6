#!/usr/bin/env python3
"""Writes the fuzz seed corpus: saved games the game itself wrote, plus a few made by hand.

Usage: fuzz/make_seeds.py [path to the tessel binary] (default build/tessel)

A bot plays seeded games headless through the automation commands (first fitting place of the
first piece that fits), sends the app away after a chosen number of drops and keeps the text the
game stored under "continuedata". The texts go to fuzz/corpus/save_text and, as plain saves
(restored normal games) to fuzz/corpus/startup, where a few also get control bytes (drops,
other stored values) after a newline.
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "tessel")
SIZE = (360, 640)


class Game:
    def __init__(self, store, seed):
        self.proc = subprocess.Popen(
            [BINARY, "--automation", "--store", store, "--seed", str(seed),
             "--size", "%dx%d" % SIZE],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def do(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().strip()

    def state(self):
        return json.loads(self.do("state"))

    def quit(self):
        self.do("quit")
        self.proc.wait()

    def screen(self, s, x, y):
        w, h = s["screen"]
        cx, cy = s["camera"]["position"]
        ppu = h / (2.0 * s["camera"]["halfHeight"])
        return (x - cx) * ppu + w / 2, h / 2 - (y - cy) * ppu

    def drop_first_fit(self):
        s = self.state()
        cells = s["board"]["cells"]
        rows, cols = s["board"]["rows"], s["board"]["cols"]
        for slot in s["tray"]:
            if slot["state"] != "Show":
                continue
            for r in range(rows):
                for c in range(cols):
                    if all(0 <= r + b[0] < rows and 0 <= c + b[1] < cols
                           and cells[r + b[0]][c + b[1]] == -1 for b in slot["blocks"]):
                        self.do("press %f %f" % tuple(slot["screen"]))
                        self.do("step 12")
                        fx = c - slot["mainLocal"][0]
                        fy = r - slot["mainLocal"][1] - s["distanceTouch"]
                        self.do("move %f %f" % self.screen(s, fx, fy))
                        self.do("step 6")
                        self.do("release")
                        self.do("step 40")
                        return True
        return False


def saved_game(seed, drops):
    """The text the game stores when sent away after `drops` drops of a seeded game, or after
    the last drop before its game over."""
    with tempfile.TemporaryDirectory() as tmp:
        store = os.path.join(tmp, "store.db")
        game = Game(store, seed)
        game.do("step 200")  # the loading lights and the first start (the tutorial)
        game.quit()
        game = Game(store, seed)  # the second start is a normal game
        game.do("step 200")
        for played in range(drops):
            if not game.drop_first_fit() or game.state()["state"] != "Ingame":
                game.quit()  # the game is over and saves nothing: stop one drop earlier
                return saved_game(seed, played - 1) if played > 0 else None
        game.do("background")
        game.do("step 1")
        game.quit()
        with sqlite3.connect(store) as db:
            (text,) = db.execute(
                "SELECT value FROM settings WHERE key = 'continuedata'").fetchone()
        return text


def by_hand():
    cells = ["9"] * 64
    cells[0], cells[9], cells[10] = "3", "0", "7"  # the 2 x 3 worked example on the 8 x 8 board
    worked8 = "".join(v + "-" for v in cells) + "+125+I1-1++LB0-0"
    full = "".join(str(i % 9) + "-" for i in range(64))
    return {
        "worked_example_2x3": "3-9-9-9-0-7-+125+I1-1++LB0-0",
        "worked_example_8x8": worked8,
        "empty": "",
        "full_board_empty_tray": full + "+0+++",
        "full_board_pieces": full + "+990+O0-0+Plus-2+W-7",
        "fresh_before_first_deal": "9-" * 64 + "+0+++",
    }


def main():
    texts = by_hand()
    for seed, drops in [(3, 0), (5, 3), (7, 12), (11, 25), (13, 60), (17, 200)]:
        text = saved_game(seed, drops)
        if text is not None:
            texts["played_seed%d_drops%d" % (seed, drops)] = text
    for name, text in texts.items():
        for target in ("save_text", "startup"):
            folder = os.path.join(HERE, "corpus", target)
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, name + ".txt"), "w") as f:
                f.write(text)
    # Control tails for the start-up, after a newline: flags, the values the flags ask for
    # (4 bytes each, lowest first), the seed (4 bytes), the drop count and per drop its slot,
    # row, column and first-fit byte.
    def word(v):
        return (v & 0xFFFFFFFF).to_bytes(4, "little")

    four_first_fit = b"".join(bytes([slot, 0, 0, 1]) for slot in (0, 1, 2, 0))
    tails = {
        "played_seed7_drops12_four_drops": (
            texts["played_seed7_drops12"], bytes([0x00]) + word(7) + bytes([4]) + four_first_fit),
        "worked_example_8x8_first_start": (texts["worked_example_8x8"], bytes([0x04]) + word(1)),
        "played_seed11_drops25_best_sound": (
            texts["played_seed11_drops25"],
            bytes([0x18]) + word(500) + word(0) + word(3) + bytes([2, 1, 0, 0, 0, 2, 3, 4, 0])),
        "played_seed13_drops60_flag_cleared": (
            texts["played_seed13_drops60"], bytes([0x01]) + word(0) + word(5)),
    }
    for name, (text, tail) in tails.items():
        with open(os.path.join(HERE, "corpus", "startup", name + ".txt"), "wb") as f:
            f.write(text.encode() + b"\n" + tail)

if __name__ == "__main__":
    main()
