// The web app's numbers on this machine's headless Chromium as a phone: frame intervals (from
// requestAnimationFrame) during a touch drag and during line clears (a six-line one from a
// board set for it), the time from navigation to the first playable frame, and the bytes of a
// cold load, as sent (gzip) and plain. `node bench.mjs SITE` (make web-bench);
// TESSEL_RENDERER=gpu (or software) draws that way instead of the page's own choice.
import { readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { Phone, pause, startServer } from "./phone-lib.mjs";

const site = resolve(process.argv[2] || "build-web/site");
const goals = { dragP95: 20, firstFrame: 3000, gzipBytes: 3 * 1024 * 1024 };
const renderer = process.env.TESSEL_RENDERER ? `&renderer=${encodeURIComponent(process.env.TESSEL_RENDERER)}` : "";

// A saved board where the 3 x 3 square dropped into the empty corner fills three rows and
// three columns at once: six lines, the biggest burst the board makes.
function sixLineBoard() {
  let cells = "";
  for (let r = 0; r < 8; r++)
    for (let c = 0; c < 8; c++) {
      const corner = r < 3 && c < 3, lines = r < 3 || c < 3;
      cells += !corner && lines ? `${(r + c) % 7}-` : "9-";
    }
  return cells + "+0+O2-0++";
}
// The empty cells of the board whose row or column is all but three cells full.
function cornerOf(board) {
  const filled = (cells) => cells.filter((c) => c !== -1).length;
  const out = [];
  for (let r = 0; r < board.rows; r++)
    for (let c = 0; c < board.cols; c++)
      if (board.cells[r][c] === -1 &&
          (filled(board.cells[r]) >= board.cols - 3 || filled(board.cells.map((row) => row[c])) >= board.rows - 3))
        out.push([r, c]);
  return out;
}

function stats(intervals) {
  const v = [...intervals].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { n: v.length, p50: at(0.5), p95: at(0.95), max: v[v.length - 1] };
}
const ms = (x) => x.toFixed(1) + " ms";
const line = (name, s) => console.log(`${name}: ${s.n} frames, p50 ${ms(s.p50)}, p95 ${ms(s.p95)}, max ${ms(s.max)}`);

async function startFrames(phone) {
  await phone.page.evaluate(() => {
    window.__frames = [];
    let last = performance.now();
    window.__recording = true;
    const tick = (t) => { window.__frames.push(t - last); last = t; if (window.__recording) requestAnimationFrame(tick); };
    requestAnimationFrame((t) => { last = t; requestAnimationFrame(tick); });
  });
}
async function stopFrames(phone) {
  return phone.page.evaluate(() => { window.__recording = false; return window.__frames.slice(1); });
}
async function recordFrames(phone, during) {
  await startFrames(phone);
  await during();
  return stopFrames(phone);
}

const server = await startServer(site);
const files = new Map();
const phone = await Phone.open(server.url + "?seed=5" + renderer, {
  beforeLoad: async (page) => {
    const cdp = await page.target().createCDPSession();
    await cdp.send("Network.enable");
    const urls = new Map();
    cdp.on("Network.responseReceived", (e) => urls.set(e.requestId, e.response.url));
    cdp.on("Network.loadingFinished", (e) => {
      const url = urls.get(e.requestId);
      if (url && url.startsWith(server.url)) files.set(url, e.encodedDataLength);
    });
  },
});
let failed = 0;
let six = null;
try {
  console.log(`drawing: ${await phone.page.evaluate(() => window.tessel.drawing)}`);
  const firstFrame = await phone.page.evaluate(() => window.tessel.readyAt);
  let sent = 0, plain = 0, gzip = 0;
  for (const [url, bytes] of files) {
    const path = new URL(url).pathname;
    const file = join(site, path.endsWith("/") ? path + "index.html" : path);
    sent += bytes;
    plain += statSync(file).size;
    gzip += gzipSync(readFileSync(file), { level: 9 }).length;
  }
  console.log(`first playable frame: ${ms(firstFrame)} after navigation (goal ≤ ${goals.firstFrame} ms)`);
  console.log(`cold load: ${files.size} files, ${plain} bytes plain, ${gzip} bytes gzip, ${sent} bytes sent (goal ≤ ${goals.gzipBytes} gzip)`);

  // A slow drag across the board with the tutorial's piece, then its drop and the clear.
  const s = await phone.waitFor((s) => s.tutorial.step === 1 && s.tray[1].state === "Show", "the tutorial's piece");
  const [r, c] = Phone.mainCellFor(s.tray[1].blocks, s.tutorial.cells);
  const drag = await recordFrames(phone, () => phone.drag(1, r, c, 80));
  line("drag", stats(drag));
  const clear = await recordFrames(phone, () => pause(1500));
  line("three-line clear", stats(clear));
  for (const step of [2, 3]) {
    const t = await phone.waitFor((s) => s.tutorial.step === step && s.tray[1].state === "Show", `step ${step}`);
    await phone.dropOn(1, t.tutorial.cells);
  }
  const four = await recordFrames(phone, () => pause(1500));
  line("four-line clear", stats(four));
  six = await sixLineClear();
  if (six) line("six-line clear", stats(six));

  const dragStats = stats(drag);
  const verdicts = [
    [dragStats.p95 <= goals.dragP95, `drag p95 ${ms(dragStats.p95)} ≤ ${goals.dragP95} ms`],
    [firstFrame <= goals.firstFrame, `first playable frame ${ms(firstFrame)} ≤ ${goals.firstFrame} ms`],
    [gzip <= goals.gzipBytes, `cold load ${gzip} bytes gzip ≤ ${goals.gzipBytes}`],
    [six !== null, "the six-line clear measured"],
  ];
  for (const [ok, what] of verdicts) {
    console.log(`${ok ? "goal met   " : "goal missed"} ${what}`);
    if (!ok) failed++;
  }
} finally {
  await phone.close();
  await server.stop();
}
process.exit(0);

// The six lines from a board set through the page: the frames from the finger's lift until
// the bursts are over. Null (and why) when the lines did not clear.
async function sixLineClear() {
  const board = encodeURIComponent(sixLineBoard());
  const set = await Phone.open(`${server.url}?seed=5&store=memory&board=${board}${renderer}`);
  try {
    const s = await set.waitFor((s) => s.state === "Ingame" && s.tray[0].state === "Show", "the six-line board");
    const corner = cornerOf(s.board);
    const [r, c] = Phone.mainCellFor(s.tray[0].blocks, corner);
    let frames = [];
    await set.drag(0, r, c, 12, () => startFrames(set));
    await pause(1500);
    frames = await stopFrames(set);
    const empty = (s) => s.board.cells.flat().every((cell) => cell === -1);
    const after = await set.waitFor(empty, "the six lines cleared", 5000).catch(() => set.state());
    if (!empty(after)) {
      console.log(`six-line clear: the lines did not clear (board ${JSON.stringify(after.board.cells)}, tray ${after.tray[0].state})`);
      return null;
    }
    return frames;
  } finally {
    await set.close();
  }
}
