// Debian's Chromium as a phone, and the site served on a free local port.
import puppeteer from "puppeteer-core";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function freePort() {
  return new Promise((resolve) => {
    const s = createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

export async function startServer(site) {
  const port = await freePort();
  const child = spawn(process.execPath, [join(here, "../../tools/web/serve.mjs"), site, String(port)], { stdio: ["ignore", "pipe", "inherit"] });
  await new Promise((resolve) => child.stdout.once("data", resolve));
  let stopped = false;
  return {
    url: `http://127.0.0.1:${port}/`,
    async stop() {
      if (stopped) return;
      stopped = true;
      child.kill();
      await new Promise((r) => child.once("exit", r));
    },
  };
}

const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];

export class Phone {
  static async open(url, { width = 390, height = 844, beforeLoad } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "tessel-chromium-"));
    const args = [...flags, `--user-data-dir=${profile}`];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });
    const page = await browser.newPage();
    page.on("pageerror", (e) => console.log("page error:", e.message));
    page.on("console", (m) => { if (m.type() === "error") console.log("page console:", m.text()); });
    const phone = new Phone(browser, page, profile);
    await phone.viewport(width, height);
    if (beforeLoad) await beforeLoad(page);
    await page.goto(url, { waitUntil: "load" });
    await phone.ready();
    // The offline copy is in place before anything else is tried.
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    return phone;
  }

  constructor(browser, page, profile) { this.browser = browser; this.page = page; this.profile = profile; }

  async viewport(width, height) {
    await this.page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: width > height });
  }
  async ready() {
    await this.page.waitForFunction(() => window.tessel, { polling: 100, timeout: 20000 });
    await this.page.evaluate(() => window.tessel.ready);
  }
  async reload() {
    await this.page.reload({ waitUntil: "load" });
    await this.ready();
  }
  async command(line) { return this.page.evaluate((l) => window.tessel.command(l), line); }
  async state() { return JSON.parse(await this.command("state")); }
  async durable() { return this.page.evaluate(() => window.tessel.durable()); }
  async shot(path) { await this.page.screenshot({ path }); }
  async browserBack() { await this.page.evaluate(() => history.back()); }
  async close() {
    await this.browser.close();
    rmSync(this.profile, { recursive: true, force: true });
  }

  async waitFor(test, what, timeout = 15000) {
    const end = Date.now() + timeout;
    let s;
    while (Date.now() < end) {
      s = await this.state();
      if (test(s)) return s;
      await pause(50);
    }
    throw new Error(`timed out waiting for: ${what}`);
  }

  // Canvas pixels of a world point, through the camera state reports.
  static toScreen(s, x, y) {
    const ppu = s.screen[1] / (2 * s.camera.halfHeight);
    return [s.screen[0] / 2 + (x - s.camera.position[0]) * ppu, s.screen[1] / 2 - (y - s.camera.position[1]) * ppu];
  }
  async client(x, y) { return this.page.evaluate((x, y) => window.tessel.clientPoint(x, y), x, y); }

  // A real touch: down on the slot, a drag to where the main block lands on (row, col), up
  // (`beforeRelease` runs just before the finger lifts).
  async drag(slot, row, col, steps = 12, beforeRelease = async () => {}) {
    const s = await this.state();
    const t = s.tray[slot];
    const from = await this.client(t.screen[0], t.screen[1]);
    const [tx, ty] = Phone.toScreen(s, col - t.mainLocal[0], row - t.mainLocal[1] - s.distanceTouch);
    const to = await this.client(tx, ty);
    const touch = this.page.touchscreen;
    await touch.touchStart(from.x, from.y);
    await pause(80);
    for (let i = 1; i <= steps; i++) {
      await touch.touchMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
      await pause(25);
    }
    await pause(300);  // the pick-up growth is over
    await beforeRelease();
    await touch.touchEnd();
  }

  // The main block's cell so that the piece covers exactly these cells.
  static mainCellFor(blocks, cells) {
    const key = (c) => c.join(",");
    const want = new Set(cells.map(key));
    for (const [r, c] of cells) {
      for (const [br, bc] of blocks) {
        const main = [r - br, c - bc];
        if (blocks.every(([dr, dc]) => want.has(key([main[0] + dr, main[1] + dc]))) && blocks.length === cells.length)
          return main;
      }
    }
    throw new Error("no place covers the cells " + JSON.stringify(cells));
  }
  async dropOn(slot, cells, beforeRelease) {
    const s = await this.state();
    const [r, c] = Phone.mainCellFor(s.tray[slot].blocks, cells);
    await this.drag(slot, r, c, 12, beforeRelease);
  }

  // A tab of its own in the same browser, as a phone too.
  async openTab(url) {
    const page = await this.browser.newPage();
    const tab = new Phone(this.browser, page, null);
    await tab.viewport(390, 844);
    await page.goto(url, { waitUntil: "load" });
    await tab.ready();
    return tab;
  }
  async closeTab() { await this.page.close(); }

  // A real tap in the middle of a control state lists.
  async tap(button) {
    const [x, y, w, h] = button.screen;
    const p = await this.client(x + w / 2, y + h / 2);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // The canvas's pixels against the frame the game drew last (its own screenshot), read in
  // the same moment: how many differ, and the first that does. Only for a canvas the CPU draws.
  async canvasAgainstFrame() {
    return this.page.evaluate(async () => {
      const path = "/tmp/tessel-frame.png";
      const canvas = document.getElementById("canvas");
      const ctx = canvas.getContext("2d");
      if (!ctx) return { error: "the canvas has no 2D context" };
      const said = window.tessel.command("screenshot " + path);
      const shown = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      if (said !== "ok") return { error: said };
      const png = FS.readFile(path);
      FS.unlink(path);
      const bitmap = await createImageBitmap(new Blob([png], { type: "image/png" }),
                                             { colorSpaceConversion: "none", premultiplyAlpha: "none" });
      const [w, h] = [bitmap.width, bitmap.height];
      if (w !== canvas.width || h !== canvas.height)
        return { error: `the frame is ${w} x ${h}, the canvas ${canvas.width} x ${canvas.height}` };
      const off = new OffscreenCanvas(w, h).getContext("2d");
      off.drawImage(bitmap, 0, 0);
      const drawn = off.getImageData(0, 0, w, h).data;
      let differ = 0, first = null;
      for (let i = 0; i < drawn.length; i += 4) {
        if (drawn[i] !== shown[i] || drawn[i + 1] !== shown[i + 1] || drawn[i + 2] !== shown[i + 2] || shown[i + 3] !== 255) {
          if (differ++ === 0) first = [(i / 4) % w, Math.floor(i / 4 / w)];
        }
      }
      return { differ, first, pixels: w * h };
    });
  }
  // The first place, lowest row first, where the piece fits (by default of the first filled slot).
  async dropAnywhere(slot) {
    const s = await this.state();
    if (slot === undefined) slot = s.tray.findIndex((t) => t.blocks.length > 0);
    const { rows, cols, cells } = s.board;
    const blocks = s.tray[slot].blocks;
    for (let r = 0; r < rows; r++)
      for (let c = 0; c < cols; c++)
        if (blocks.every(([dr, dc]) => r + dr >= 0 && r + dr < rows && c + dc >= 0 && c + dc < cols && cells[r + dr][c + dc] === -1)) {
          await this.drag(slot, r, c);
          return;
        }
    throw new Error(`the piece of slot ${slot} fits nowhere`);
  }

  // Every board cell's centre and every tray slot inside the canvas.
  everythingInside(s) {
    const [w, h] = s.screen;
    const out = [];
    const inside = ([x, y]) => x >= 0 && y >= 0 && x <= w && y <= h;
    for (let r = 0; r < s.board.rows; r++)
      for (let c = 0; c < s.board.cols; c++)
        for (const [dx, dy] of [[-0.5, -0.5], [0.5, 0.5]])
          if (!inside(Phone.toScreen(s, c + dx, r + dy))) out.push(`cell ${r},${c}`);
    for (const t of s.tray) if (!inside(t.screen)) out.push(`slot ${t.index}`);
    return { ok: out.length === 0, out: out.slice(0, 4).join(", ") };
  }
}
