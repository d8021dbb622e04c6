// The web app in Debian's Chromium as a phone (390 x 844 CSS pixels, pixel ratio 3, touch),
// touched for real where `state` says things are: the tutorial played through, the game
// restored after a reload, the phone turned, the back button, the share button, a reload with
// the server gone, and a name typed on the name panel; the canvas the CPU draws checked
// against the game's own frame.
// `node phone.mjs SITE` (make web-test); screenshots go to SITE/../web-test/.
import { dirname, join, resolve } from "node:path";
import { mkdirSync } from "node:fs";
import { Phone, pause, startServer } from "./phone-lib.mjs";

const site = resolve(process.argv[2] || "build-web/site");
const shots = join(dirname(site), "web-test");
mkdirSync(shots, { recursive: true });
let failures = 0;

// A board where no piece of the tray fits anywhere: the game is over as it starts.
function lostBoard() {
  let cells = "";
  for (let r = 0; r < 8; r++)
    for (let c = 0; c < 8; c++) cells += (r + c) % 2 === 0 ? "3-" : "9-";
  return cells + "+120+O1-0+I0-0+I0-1";
}
const sameFrame = (r) => r.error ? r.error : r.differ === 0 ? `all ${r.pixels} pixels alike`
                                                             : `${r.differ} pixels differ, the first at ${r.first}`;

function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}

const server = await startServer(site);
const phone = await Phone.open(server.url + "?seed=5");
try {
  await phone.shot(join(shots, "1-start.png"));
  check((await phone.state()).tutorial.step === 1, "a fresh start opens the tutorial at step 1");
  // This Chromium's WebGL is SwiftShader, itself drawn by the CPU: the page draws with the CPU.
  const drawing = await phone.page.evaluate(() => window.tessel.drawing);
  check(drawing === "software", `SwiftShader's WebGL: the CPU draws the frame (drawing: ${drawing})`);

  // The tutorial: each step's piece onto the cells state names, with real touches.
  for (const step of [1, 2, 3]) {
    const s = await phone.waitFor((s) => s.tutorial.step === step && s.tray[1].blocks.length > 0 &&
                                           s.tray[1].state === "Show", `tutorial step ${step} offered`);
    const before = s.score;
    // Held over the board, most frames put only the piece's part of the canvas anew.
    let held = null;
    await phone.dropOn(1, s.tutorial.cells, step === 2 ? async () => { held = await phone.canvasAgainstFrame(); } : undefined);
    if (held) check(held.differ === 0, `a piece held over the board: the canvas shows the game's frame (${sameFrame(held)})`);
    const after = await phone.waitFor((t) => t.score > before || t.tutorial.step !== step, `step ${step} taken`);
    if (step === 1) {
      // The drop's sound reached the device: the phone's packed sounds load and play.
      const heard = await phone.waitFor((t) => t.playing.length > 0, "a sound playing", 3000).catch(() => null);
      check(heard !== null, `tutorial step 1: its sound plays (${heard ? heard.playing.join(", ") : "none"})`);
    }
    await phone.shot(join(shots, `2-tutorial-${step}.png`));
    check(after.score > before || step === 3, `tutorial step ${step}: the piece went down and lines cleared`);
  }
  const done = await phone.waitFor((s) => s.tutorial.step === 0 && s.tray.every((t) => t.blocks.length > 0),
                                   "the tutorial over and a new deal");
  check(done.board.cells.flat().every((c) => c === -1), "three pieces dropped, their lines cleared: the board is empty");

  // One normal drop, so the board has something to restore.
  await phone.dropAnywhere();
  const played = await phone.waitFor((s) => s.board.cells.flat().some((c) => c !== -1) && s.drag.state === "Free",
                                     "a normal drop");
  await pause(600);
  await phone.durable();
  const kept = await phone.state();
  await phone.shot(join(shots, "3-before-reload.png"));

  // A reload restores the game exactly.
  await phone.reload();
  const back = await phone.waitFor((s) => s.board.rows > 0, "the game back after a reload");
  await pause(300);
  const restored = await phone.state();
  await phone.shot(join(shots, "4-after-reload.png"));
  check(JSON.stringify(restored.board.cells) === JSON.stringify(kept.board.cells), "reload: the board is as it was");
  check(restored.score === kept.score && restored.best === kept.best, `reload: score ${kept.score} and best ${kept.best} kept`);
  // A used slot's turn means nothing; the pieces still in the tray come back as they were.
  const tray = (s) => JSON.stringify(s.tray.map((t) => t.blocks.length ? [t.type, t.rotateTime, t.blocks] : null));
  check(tray(restored) === tray(kept),
        "reload: the tray is as it was " + JSON.stringify(restored.tray.map((t) => [t.type, t.rotateTime, t.blocks.length])) +
        " vs " + JSON.stringify(kept.tray.map((t) => [t.type, t.rotateTime, t.blocks.length])));
  check(back.tutorial.step === 0, "reload: no tutorial again");

  // The phone turned to landscape and back: everything still inside the canvas.
  for (const [name, w, h] of [["landscape", 844, 390], ["portrait", 390, 844]]) {
    await phone.viewport(w, h);
    const s = await phone.waitFor((s) => s.screen[0] === w * 3 && s.screen[1] === h * 3, `${name}: the canvas follows`);
    await pause(200);
    const inside = phone.everythingInside(await phone.state());
    await phone.shot(join(shots, `5-${name}.png`));
    check(inside.ok, `${name}: every board cell and tray slot inside the ${s.screen[0]} x ${s.screen[1]} canvas${inside.ok ? "" : " (" + inside.out + ")"}`);
    const turned = await phone.canvasAgainstFrame();
    check(turned.differ === 0, `${name}: the canvas shows the game's frame (${sameFrame(turned)})`);
  }

  // The browser's back opens the pause menu and closes it again.
  await phone.browserBack();
  const paused = await phone.waitFor((s) => s.panels.includes("pause"), "back opens the pause menu");
  await phone.shot(join(shots, "6-back-pause.png"));
  check(paused.state === "Pause", "back: the pause menu is up");
  await pause(1200);
  await phone.browserBack();
  const resumed = await phone.waitFor((s) => !s.panels.includes("pause") && s.state === "Ingame", "back closes it");
  check(resumed.state === "Ingame", "back again: the game goes on");
  await pause(800);
  check(await phone.page.evaluate(() => history.state && history.state.tessel === true), "the history entry for the back key is kept");

  // The share button of a game over hands the link to the browser, and state says so.
  const lost = await phone.openTab(`${server.url}?seed=5&ads=off&store=memory&board=${encodeURIComponent(lostBoard())}`);
  try {
    const isShare = (b) => b.panel === "gameover" && b.name === "shareButton";
    const over = await lost.waitFor((s) => s.state === "GameOver" && s.buttons.some(isShare), "the game over's share button", 20000);
    check(over.shared.length === 0, "game over: nothing shared before the button");
    await lost.tap(over.buttons.find(isShare));
    const shared = await lost.waitFor((s) => s.shared.length > 0, "the share", 5000).catch(() => lost.state());
    await lost.shot(join(shots, "7-share.png"));
    check(shared.shared.length === 1 && shared.shared[0].includes("details?id="),
          `share: state's shared lists the store link (${JSON.stringify(shared.shared)}, notice "${shared.notice}")`);
  } finally {
    await lost.closeTab();
  }

  // Without a store of its own, a board in the link is refused: the saved game stays.
  const linked = await phone.openTab(`${server.url}?seed=5&ads=off&board=${encodeURIComponent(lostBoard())}`);
  try {
    const mine = await phone.state();
    const opened = await linked.waitFor((s) => s.board.rows > 0, "the game in a tab with a board in its link");
    await pause(300);
    const s = await linked.state();
    check(s.state !== "GameOver" && JSON.stringify(s.board.cells) === JSON.stringify(mine.board.cells),
          `a board in the link without store=memory: the saved game is kept (${opened.state})`);
  } finally {
    await linked.closeTab();
  }

  // Offline: the server gone, a reload still plays.
  await server.stop();
  await phone.reload();
  const offline = await phone.waitFor((s) => s.board.rows > 0, "the game after an offline reload");
  await phone.dropAnywhere();
  const movedOffline = await phone.waitFor((s) => s.score > offline.score, "a drop offline");
  await phone.shot(join(shots, "8-offline.png"));
  check(movedOffline.score > offline.score, "offline: the page reloads from the service worker and plays");

  // The name panel from the settings: a real tap on it focuses the page's field (the phone's
  // keyboard comes up), keys typed there reach the game's field, Enter keeps the name.
  const tapOn = async (panel, name) => {
    const shown = (s) => s.buttons.some((b) => b.panel === panel && b.name === name);
    await phone.waitFor(shown, `${panel}/${name}`);
    await pause(900);  // the panel's slide is over: the button is where state says
    const s = await phone.waitFor(shown, `${panel}/${name}`);
    await phone.tap(s.buttons.find((b) => b.panel === panel && b.name === name));
  };
  await tapOn("ingame", "pauseButton");
  await tapOn("pause", "settingsButton");
  await tapOn("settings", "nameButton");
  const asking = await phone.waitFor((s) => s.panels.includes("name") && s.buttons.some((b) => b.name === "okButton"), "the name panel");
  const focused = () => phone.page.evaluate(() => document.activeElement && document.activeElement.id === "typing");
  check(!(await focused()), "name panel: the field is not focused before a tap");
  await pause(900);
  const settled = await phone.state();
  const ok = (settled.buttons.find((b) => b.panel === "name" && b.name === "okButton") ||
              asking.buttons.find((b) => b.panel === "name" && b.name === "okButton")).screen;
  const onPanel = await phone.client(ok[0] + ok[2] / 2, ok[1] - ok[3] * 1.5);
  await phone.page.touchscreen.tap(onPanel.x, onPanel.y);
  await pause(200);
  check(await focused(), "name panel: a tap on it focuses the hidden field");
  await phone.page.keyboard.type("Ann!x");
  const typed = await phone.waitFor((s) => s.leaderboard.typing === "Annx", "the typed name in the game", 3000).catch(() => phone.state());
  check(typed.leaderboard.typing === "Annx", `name panel: typed keys reach the game, '!' left out (typing "${typed.leaderboard.typing}")`);
  await pause(100);
  const value = await phone.page.evaluate(() => document.getElementById("typing").value);
  check(value === "Annx", `name panel: the page's field follows the game's ("${value}")`);
  await phone.page.keyboard.press("Backspace");
  const erased = await phone.waitFor((s) => s.leaderboard.typing === "Ann", "a backspace", 3000).catch(() => phone.state());
  check(erased.leaderboard.typing === "Ann", `name panel: a backspace takes one letter back (typing "${erased.leaderboard.typing}")`);
  await phone.page.keyboard.press("Enter");
  const named = await phone.waitFor((s) => !s.panels.includes("name"), "Enter closes the panel", 3000).catch(() => phone.state());
  await pause(200);
  check(named.leaderboard.name === "Ann" && !named.panels.includes("name"), `name panel: Enter keeps the name (name "${named.leaderboard.name}")`);
  const page = await phone.page.evaluate(() => ({ scroll: window.scrollX + window.scrollY, scale: window.visualViewport.scale,
                                                  id: document.activeElement && document.activeElement.id }));
  check(page.id !== "typing" && page.scroll === 0 && page.scale === 1,
        `name panel closed: the field lets go, the page neither scrolled nor zoomed (${JSON.stringify(page)})`);
  await phone.shot(join(shots, "9-name.png"));
} catch (e) {
  check(false, e.message);
  await phone.shot(join(shots, "failure.png")).catch(() => {});
} finally {
  await phone.close();
  await server.stop();
}
console.log(failures ? `${failures} check(s) failed; screenshots in ${shots}` : `all checks passed; screenshots in ${shots}`);
process.exit(failures ? 1 : 0);
