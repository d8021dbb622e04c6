#!/usr/bin/env python3
"""The leaderboard server end to end, on loopback only (make server-test).

Starts a private Redis and tessel-server on free ports in a temporary folder and stops both
whatever happens. Then: runs played by the game and by the rules are accepted with their replayed
score; mutated runs, wrong tokens, other players' ids, oversized and malformed bodies get their
codes; 50 clients send 2,000 runs (throughput, p50 / p99); Redis is SIGKILLed and restarted in
the middle of a load, then the server is; a fuzz pass over the API. Standard library only.
"""
import argparse
import http.client
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

DOCUMENTED = {200, 201, 304, 400, 401, 404, 405, 413, 414, 422, 429, 503}
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return ok


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def utc_day(offset_days=0):
    return int(time.strftime("%Y%m%d", time.gmtime(time.time() + offset_days * 86400)))


# --- Redis, spoken directly ------------------------------------------------------------------

def redis_cmd(port, *args, timeout=2.0):
    out = b"*%d\r\n" % len(args)
    for a in args:
        a = str(a).encode()
        out += b"$%d\r\n%s\r\n" % (len(a), a)
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(out)
        f = s.makefile("rb")
        return _read_reply(f)


def _read_reply(f):
    line = f.readline()
    if not line:
        raise ConnectionError("Redis closed")
    kind, rest = line[:1], line[1:-2]
    if kind == b"+":
        return rest.decode()
    if kind == b"-":
        raise RuntimeError(rest.decode())
    if kind == b":":
        return int(rest)
    if kind == b"$":
        n = int(rest)
        if n < 0:
            return None
        data = f.read(n + 2)[:-2]
        return data.decode()
    if kind == b"*":
        n = int(rest)
        return None if n < 0 else [_read_reply(f) for _ in range(n)]
    raise RuntimeError("odd reply %r" % line)


class Redis:
    def __init__(self, folder):
        self.folder = folder
        self.port = free_port()
        self.proc = None
        os.makedirs(folder, exist_ok=True)

    def start(self):
        self.proc = subprocess.Popen(
            ["redis-server", "--port", str(self.port), "--bind", "127.0.0.1", "--dir", self.folder,
             "--appendonly", "yes", "--appendfsync", "always", "--save", "", "--daemonize", "no",
             "--logfile", os.path.join(self.folder, "redis.log")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                if redis_cmd(self.port, "PING") == "PONG":
                    return
            except (OSError, RuntimeError):
                pass
            time.sleep(0.02)
        raise SystemExit("redis-server did not start on port %d" % self.port)

    def kill(self, sig=signal.SIGKILL):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(sig)
            self.proc.wait(10)
        self.proc = None


class Server:
    def __init__(self, binary, redis_port, extra=()):
        self.binary = binary
        self.port = free_port()
        self.redis_port = redis_port
        self.extra = list(extra)
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen(
            [self.binary, "--listen", "127.0.0.1:%d" % self.port,
             "--redis", "127.0.0.1:%d" % self.redis_port] + self.extra,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise SystemExit("tessel-server exited: " + self.proc.stderr.read().decode())
            try:
                status, _ = request(self.port, "GET", "/healthz")
                if status in (200, 503):
                    return
            except OSError:
                time.sleep(0.02)
        raise SystemExit("tessel-server did not answer on port %d" % self.port)

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def kill(self, sig=signal.SIGKILL):
        if self.alive():
            self.proc.send_signal(sig)
            self.proc.wait(10)
        self.proc = None


# --- HTTP ------------------------------------------------------------------------------------

def request(port, method, path, body=None, headers=None, conn=None, timeout=5.0):
    own = conn is None
    if own:
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        data = None if body is None else (body if isinstance(body, bytes) else json.dumps(body).encode())
        conn.request(method, path, body=data, headers=headers or {})
        answer = conn.getresponse()
        raw = answer.read()
        try:
            parsed = json.loads(raw) if raw else None
        except ValueError:
            parsed = raw
        return answer.status, parsed
    finally:
        if own:
            conn.close()


def new_player(port, name):
    status, body = request(port, "POST", "/api/players", {"name": name})
    if status != 201:
        raise SystemExit("POST /api/players %s: %s %s" % (name, status, body))
    return body


def send_run(port, player, run, token=None, conn=None, timeout=5.0):
    headers = {"Authorization": "Bearer " + (token or player["token"]),
               "Content-Type": "application/json"}
    return request(port, "POST", "/api/runs", {"player": player["id"], "run": run}, headers,
                   conn=conn, timeout=timeout)


def board_key(run):
    return "daily:%d" % run["day"] if run["mode"] == "daily" else "challenge:%d" % run["level"]


# --- Runs ------------------------------------------------------------------------------------

def make_runs(build, kind, day, count, seed, level=0):
    args = [os.path.join(build, "tessel_runmaker"), kind, "--day", str(day), "--count", str(count),
            "--seed", str(seed)]
    if level:
        args += ["--level", str(level)]
    out = subprocess.run(args, check=True, capture_output=True, text=True, timeout=60).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


class Game:
    """The game on its automation: the demo plays, the test picks the mode and takes the run."""

    def __init__(self, build, seed):
        self.proc = subprocess.Popen(
            [os.path.join(build, "tessel"), "--automation", "--memory-store", "--headless", "--demo",
             "--seed", str(seed)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def say(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().strip()

    def state(self):
        return json.loads(self.say("state"))

    def close(self):
        try:
            self.say("quit")
            self.proc.wait(10)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()


def game_run(build, seed, mode):
    """A daily (mode "daily") or challenge ("challenge 1") the game played to game over, and
    the run it answers for it."""
    game = Game(build, seed)
    try:
        for _ in range(200):  # the first start's tutorial, which the demo plays through
            s = game.state()
            if s["tutorial"]["step"] == 0 and s["state"] == "Ingame":
                break
            game.say("step 30")
        for _ in range(600):  # refused while the demo holds a piece: a frame later, again
            if game.say("mode " + mode) == "ok":
                break
            game.say("step 1")
        for _ in range(4000):
            game.say("step 10")
            s = game.state()
            if s["state"] == "GameOver" and s["mode"]["kind"] == mode.split()[0]:
                answer = game.say("run")
                check(answer.startswith("{"), "the game answers its run: %s" % answer[:200])
                return (json.loads(answer), s["score"]) if answer.startswith("{") else (None, 0)
        check(False, "the game's %s reached no game over" % mode)
        return None, 0
    finally:
        game.close()


def game_runs(build):
    runs = []
    for seed, mode in ((1, "daily"), (2, "daily"), (3, "challenge 1")):
        run, shown = game_run(build, seed, mode)
        if run is not None:
            check(run["score"] == shown, "the run's score is the game's (%s, %s)" % (run["score"], shown))
            runs.append(run)
    return runs


# --- Phases ----------------------------------------------------------------------------------

def phase_acceptance(build, port, redis_port):
    print("== runs from the game and from the rules", flush=True)
    played = game_runs(build)
    check(len(played) == 3, "the game gave its runs (%d)" % len(played))
    made = make_runs(build, "valid", utc_day(), 10, 7) + make_runs(build, "valid", utc_day(-1), 5, 8)
    made += make_runs(build, "valid", 0, 5, 9, level=3)
    player = new_player(port, "Accept")
    for run in played + made:
        status, body = send_run(port, player, run)
        if check(status == 201, "valid run accepted: %s %s" % (status, body)):
            check(body["score"] == run["score"], "replayed score %s is the run's %s"
                  % (body["score"], run["score"]))
            best = redis_cmd(redis_port, "ZSCORE", board_key(run), player["id"])
            check(best is not None and int(best) >= run["score"], "the run is in Redis")
    print("   %d played by the game, %d made by the rules: accepted" % (len(played), len(made)))

    print("== mutated runs", flush=True)
    mutated = make_runs(build, "mutated", utc_day(), 200, 11)
    check(len(mutated) == 200, "200 mutations made (%d)" % len(mutated))
    kinds = {}
    cheater = new_player(port, "Cheat")
    players = [cheater]
    for i, m in enumerate(mutated):
        if i and i % 25 == 0:  # stays under the rate limit
            players.append(new_player(port, "Cheat%d" % i))
        status, body = send_run(port, players[-1], m["run"])
        kinds[m["kind"]] = kinds.get(m["kind"], 0) + 1
        if check(status == 422, "mutated run (%s) rejected: %s %s" % (m["kind"], status, body)):
            check(body.get("move") == m["move"], "mutation %s: move %s, expected %s"
                  % (m["kind"], body.get("move"), m["move"]))
    for p in players:
        for day in (utc_day(), utc_day(-1)):
            check(redis_cmd(redis_port, "ZSCORE", "daily:%d" % day, p["id"]) is None,
                  "no mutated run is on the board")
    print("   rejected:", ", ".join("%s %d" % kv for kv in sorted(kinds.items())))

    print("== who may send, and what", flush=True)
    ada, bob = new_player(port, "Ada"), new_player(port, "Bob")
    run = made[0]
    check(send_run(port, ada, run, token="0" * 32)[0] == 401, "wrong token: 401")
    check(send_run(port, ada, run, token=bob["token"])[0] == 401, "another player's token: 401")
    check(send_run(port, {"id": bob["id"], "token": ada["token"]}, run)[0] == 401,
          "another player's id: 401")
    headers = {"Authorization": "Bearer " + ada["token"]}
    check(request(port, "POST", "/api/runs", b"x" * 70000, headers)[0] == 413, "oversized body: 413")
    check(request(port, "POST", "/api/runs", b'{"player": ', headers)[0] == 400, "malformed: 400")
    check(request(port, "POST", "/api/players", b'{"name": "a;b"}')[0] == 422, "bad name: 422")
    old = dict(run, day=utc_day(-2))
    check(send_run(port, ada, old)[0] == 422, "a daily two days old: 422")
    return made


class Load:
    """50 clients (tessel_loadclient, so the client's own speed does not count) sending their
    share of runs, each again after a 503 or a dropped connection until it is accepted."""

    def __init__(self, build, port, runs, clients, players_per_client, folder):
        self.build = build
        self.port = port
        self.runs = runs
        self.clients = clients
        players = [[new_player(port, "L%d_%d" % (c, k)) for k in range(players_per_client)]
                   for c in range(clients)]
        self.owners = []
        self.file = os.path.join(folder, "load-%d.jsonl" % random.randrange(10 ** 9))
        with open(self.file, "w") as out:
            for i, run in enumerate(runs):
                mine = players[i % clients]
                player = mine[(i // clients) % len(mine)]
                self.owners.append(player["id"])
                out.write(json.dumps({"player": player["id"], "token": player["token"], "run": run}) + "\n")
        self.accepted = []  # (board, player id, score)
        self.summary = {}

    def run(self, during=None):
        proc = subprocess.Popen([os.path.join(self.build, "tessel_loadclient"), str(self.port),
                                 str(self.clients), self.file, "90"], stdout=subprocess.PIPE, text=True)
        if during:
            during()
        out, _ = proc.communicate(timeout=120)
        for line in out.splitlines():
            item = json.loads(line)
            if item.get("summary"):
                self.summary = item
                continue
            run = self.runs[item["line"]]
            check(item["score"] == run["score"], "load: replayed score %s is the run's %s"
                  % (item["score"], run["score"]))
            self.accepted.append((board_key(run), self.owners[item["line"]], item["score"]))
        return self.summary

    def codes(self):
        return {int(k): v for k, v in self.summary.get("codes", {}).items()}

    def verify(self, redis_port):
        best = {}
        for key, pid, score in self.accepted:
            best[(key, pid)] = max(best.get((key, pid), -1), score)
        missing = 0
        for (key, pid), score in best.items():
            kept = redis_cmd(redis_port, "ZSCORE", key, pid)
            if kept is None or int(kept) < score:
                missing += 1
        check(missing == 0, "every accepted run is in Redis (%d of %d missing)" % (missing, len(best)))
        return len(best)


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p))] if values else 0


def phase_load(build, folder, port, redis_port, runs):
    print("== load: 50 clients, %d runs" % len(runs), flush=True)
    load = Load(build, port, runs, 50, 2, folder)
    summary = load.run()
    check(len(load.accepted) == len(runs), "all %d runs accepted (%d)" % (len(runs), len(load.accepted)))
    check(summary.get("dropped") == 0 and set(load.codes()) == {201}, "no request failed: %s, %d dropped"
          % (load.codes(), summary.get("dropped", -1)))
    print("   %.0f runs/s, p50 %.1f ms, p99 %.1f ms (goal p99 <= 50 ms), max %.1f ms"
          % (summary["runsPerSecond"], summary["p50"], summary["p99"], summary["max"]), flush=True)
    # A goal, not a pass mark: the machine is shared with other builds.
    if summary["p99"] > 50:
        print("   note: p99 above the 50 ms goal", flush=True)
    load.verify(redis_port)


def phase_faults(build, folder, server, redis, runs):
    print("== faults: Redis SIGKILLed mid-load, then the server", flush=True)
    load = Load(build, server.port, runs, 50, 4, folder)
    seen = {}

    def kill_redis():
        time.sleep(0.2)
        redis.kill(signal.SIGKILL)
        down = time.monotonic()
        codes = set()
        while time.monotonic() - down < 1.0:
            t0 = time.perf_counter()
            status, _ = request(server.port, "GET", "/healthz")
            check(time.perf_counter() - t0 < 2.0, "an answer within 2 s while Redis is down")
            codes.add(status)
            time.sleep(0.05)
        seen["healthz"] = codes
        redis.start()

    summary = load.run(during=kill_redis)
    check(seen.get("healthz") == {503}, "503 while Redis was down: %s" % seen.get("healthz"))
    check(load.codes().get(503, 0) > 0, "runs met a 503 while Redis was down: %s" % load.codes())
    check(set(load.codes()) <= {201, 503}, "only 201 and 503 meanwhile: %s" % load.codes())
    check(len(load.accepted) == len(runs), "every run accepted after Redis came back (%d of %d)"
          % (len(load.accepted), len(runs)))
    load.verify(redis.port)
    print("   Redis: %s in %.1f s, every 201 kept" % (load.codes(), summary["seconds"]), flush=True)

    load = Load(build, server.port, runs, 50, 4, folder)
    state = {"server": server}

    def kill_server():
        time.sleep(0.2)
        old = state["server"]
        old.kill(signal.SIGKILL)
        fresh = Server(old.binary, redis.port, old.extra)
        fresh.port = old.port
        fresh.start()
        state["server"] = fresh

    summary = load.run(during=kill_server)
    check(len(load.accepted) == len(runs), "every run accepted after the server came back (%d of %d)"
          % (len(load.accepted), len(runs)))
    check(set(load.codes()) <= {201, 503}, "only 201 and 503 meanwhile: %s" % load.codes())
    load.verify(redis.port)
    print("   server: %s, %d dropped connections, in %.1f s, every 201 kept"
          % (load.codes(), summary["dropped"], summary["seconds"]), flush=True)
    return state["server"]


def fuzz_request(rng, run, player):
    methods = ["GET", "POST", "PUT", "DELETE", "PATCH", "OPTIONS", "HEAD", "FOO", "G ET", ""]
    paths = ["/api/players", "/api/runs", "/api/boards/daily/%d" % utc_day(), "/api/boards/challenge/3",
             "/healthz", "/", "/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/api/boards/daily/x",
             "/api/boards/challenge/99999999999", "/api//runs", "/\x00", "/" + "a" * 9000, "*",
             "/api/boards/daily/%d?top=%s&player=%s" % (utc_day(), rng.choice(["1", "100", "-1", "x", "1e9"]),
                                                         rng.choice([player["id"], "", "%00", "a" * 300]))]
    method = rng.choice(methods)
    path = rng.choice(paths)
    if rng.random() < 0.3:
        path = "/" + "".join(chr(rng.randrange(32, 127)) for _ in range(rng.randrange(0, 40)))
    bodies = [b"", b"{", b"null", b"[]", b'{"name": "Fuzz"}', b'{"name": 1}',
              json.dumps({"player": player["id"], "run": run}).encode(),
              json.dumps({"player": player["id"], "run": dict(run, moves="x")}).encode(),
              json.dumps({"player": player["id"], "run": dict(run, moves=[[9, 99, -1]] * 50)}).encode(),
              json.dumps({"player": player["id"], "run": dict(run, score=-5, day="x")}).encode(),
              b"[" * 20000, bytes(rng.randrange(256) for _ in range(rng.randrange(0, 2000)))]
    body = rng.choice(bodies)
    headers = []
    if rng.random() < 0.7:
        headers.append("Authorization: " + rng.choice(
            ["Bearer " + player["token"], "Bearer ", "Basic abc", "Bearer " + "x" * 5000, "bearer"]))
    if rng.random() < 0.8:
        length = len(body) if rng.random() < 0.85 else rng.choice([0, 10 ** 12, -1])
        headers.append("Content-Length: %d" % length)
    if rng.random() < 0.1:
        headers.append("Transfer-Encoding: chunked")
    if rng.random() < 0.1:
        headers.append("X-" + "h" * rng.randrange(1, 10000) + ": v")
    text = "%s %s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n%s\r\n" % (
        method, path, "".join(h + "\r\n" for h in headers))
    return text.encode("latin-1", "replace") + body


def phase_fuzz(server, run, count, seed, workers=25):
    print("== fuzz: %d random requests from %d clients" % (count, workers), flush=True)
    player = new_player(server.port, "Fuzz")
    codes = {}
    silent = [0]
    lock = threading.Lock()

    def worker(k):
        rng = random.Random(seed * 1000 + k)
        for i in range(k, count, workers):
            data = fuzz_request(rng, run, player)
            try:
                with socket.create_connection(("127.0.0.1", server.port), timeout=5) as s:
                    s.sendall(data)
                    head = s.makefile("rb").readline()
            except OSError:
                head = b""
            with lock:
                if not head:
                    silent[0] += 1
                    continue
                parts = head.split()
                status = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else -1
                codes[status] = codes.get(status, 0) + 1
                check(status in DOCUMENTED, "fuzz %d: undocumented answer %r to %r" % (i, head, data[:120]))

    threads = [threading.Thread(target=worker, args=(k,)) for k in range(workers)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    check(server.alive(), "the server lived through the fuzz")
    check(server.alive() and request(server.port, "GET", "/healthz")[0] == 200,
          "the server is well after the fuzz")
    print("   answers %s, %d closed without one" % (dict(sorted(codes.items())), silent[0]), flush=True)


def stop_on_signal(signum, _frame):
    # Ctrl-C or a timeout's SIGTERM still runs the clean-up below: nothing is left running.
    raise SystemExit("server-test: stopped by signal %d" % signum)


def main():
    signal.signal(signal.SIGTERM, stop_on_signal)
    signal.signal(signal.SIGINT, stop_on_signal)
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=2000)
    parser.add_argument("--fuzz", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    folder = tempfile.mkdtemp(prefix="tessel-server-test-")
    redis = Redis(os.path.join(folder, "redis"))
    server = Server(os.path.join(build, "tessel-server"), redis.port)
    began = time.monotonic()
    try:
        redis.start()
        server.start()
        phase_acceptance(build, server.port, redis.port)
        runs = make_runs(build, "valid", utc_day(), args.runs // 2, 100)
        runs += make_runs(build, "valid", utc_day(-1), args.runs - len(runs), 200)
        random.Random(args.seed).shuffle(runs)
        phase_load(build, folder, server.port, redis.port, runs)
        server = phase_faults(build, folder, server, redis, runs + runs)
        phase_fuzz(server, runs[0], args.fuzz, args.seed)
    finally:
        server.kill(signal.SIGTERM)
        redis.kill(signal.SIGTERM)
        shutil.rmtree(folder, ignore_errors=True)
    print("server-test: %.0f s" % (time.monotonic() - began))
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
