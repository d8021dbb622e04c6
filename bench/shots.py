#!/usr/bin/env python3
"""Screenshots of the same moments of a headless game at a few screen sizes, and a pixel
comparison of two such sets: `shots.py take BINARY DIR`, `shots.py compare DIR_A DIR_B`."""
import json, os, struct, subprocess, sys, zlib

SIZES = ["540x960", "1080x2400", "768x1024"]


def drive(binary, size, out):
    p = subprocess.Popen([binary, "--automation", "--memory-store", "--seed", "3", "--size", size],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def do(cmd):
        p.stdin.write(cmd + "\n")
        p.stdin.flush()
        return p.stdout.readline().strip()

    def shot(name):
        assert do("screenshot " + os.path.join(out, f"{name}-{size}.png")) == "ok"

    do("step 40")
    shot("loading")
    do("step 160")
    shot("tutorial")
    s = json.loads(do("state"))
    w, h = s["screen"]
    cam = s["camera"]
    ppu = h / (2 * cam["halfHeight"])
    sl = s["tray"][1]
    do(f"press {sl['screen'][0]} {sl['screen'][1]}")
    do("step 2")
    fx = 2 - sl["mainLocal"][0]
    fy = 3 - sl["mainLocal"][1] - s["distanceTouch"]
    do(f"move {(fx - cam['position'][0]) * ppu + w / 2} {h / 2 - (fy - cam['position'][1]) * ppu}")
    do("step 14")
    shot("drag")
    do("release")
    do("step 8")
    shot("burst")
    do("step 40")
    shot("after")
    do("quit")
    p.wait()


def read_png(path):
    data = open(path, "rb").read()
    pos, chunks, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), path
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + n
    raw = zlib.decompress(chunks)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def compare(a_dir, b_dir):
    same = True
    for name in sorted(os.listdir(a_dir)):
        a, b = os.path.join(a_dir, name), os.path.join(b_dir, name)
        if not os.path.exists(b):
            print(f"{name}: missing in {b_dir}")
            same = False
            continue
        wa, ha, bppa, ra = read_png(a)
        wb, hb, bppb, rb = read_png(b)
        if (wa, ha) != (wb, hb):
            print(f"{name}: sizes differ")
            same = False
            continue
        diff, worst, box = 0, 0, [wa, ha, -1, -1]
        for y in range(ha):
            if ra[y] == rb[y]:
                continue
            for x in range(wa):
                pa = ra[y][x * bppa:x * bppa + 3]
                pb = rb[y][x * bppb:x * bppb + 3]
                if pa != pb:
                    diff += 1
                    worst = max(worst, max(abs(i - j) for i, j in zip(pa, pb)))
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
        if diff:
            same = False
            print(f"{name}: {diff} pixels differ (largest channel step {worst}), within x {box[0]}-{box[2]}, y {box[1]}-{box[3]}")
        else:
            print(f"{name}: identical")
    return same


if __name__ == "__main__":
    if sys.argv[1] == "take":
        os.makedirs(sys.argv[3], exist_ok=True)
        for size in SIZES:
            drive(sys.argv[2], size, sys.argv[3])
    else:
        sys.exit(0 if compare(sys.argv[2], sys.argv[3]) else 1)
