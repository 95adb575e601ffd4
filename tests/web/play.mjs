// The browser build played in headless Chromium: the page loads, the splash passes, a pistol
// is opened and fired three times by touch, and the trace the game writes to the console shows
// three shots and a total of 3; after a reload the total is still 3 (IndexedDB). Screenshots of
// the gun at a phone's landscape size and at 1280x720 go to FOLDER/shots; the figures (page
// load to first frame, frame times) are printed at the end.
//
//   node tests/web/play.mjs FOLDER     (FOLDER: the built page, build-web)
//   CHROMIUM=/path/to/chromium to choose the browser; it is looked for on PATH otherwise.
//   DEVICE_PIXEL_RATIO=3 draws the page at a phone's density (slower in a software browser).
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = path.resolve(process.argv[2] || "build-web");
const shots = path.join(folder, "shots");
fs.mkdirSync(shots, { recursive: true });

function fail(why) {
  console.error("web test: " + why);
  process.exitCode = 1;
  throw new Error(why);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  fail("no chromium on PATH (set CHROMIUM)");
}

function serve(served, port) {
  const server = spawn("python3", [path.join(here, "../../tools/web/serve.py"), served, "--port", String(port)], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  return new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => {
      const m = /http:\/\/\S+/.exec(String(d));
      m ? resolve({ server, url: m[0] }) : reject(new Error("no address from the server: " + d));
    });
    server.once("exit", (code) => reject(new Error("the server ended: " + code)));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What the page printed, the trace's JSON lines parsed.
class Console {
  constructor(page) {
    this.lines = [];
    page.on("console", (m) => this.lines.push(m.text()));
    page.on("pageerror", (e) => this.lines.push("page error: " + e.message));
  }
  get trace() {
    return this.lines.filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
  }
  since(mark) {
    return new ConsoleSlice(this.lines.slice(mark));
  }
  async waitFor(what, test, seconds = 30) {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(50)) {
      const found = this.trace.find(test);
      if (found) return found;
    }
    fail("no " + what + " within " + seconds + " s; the page said:\n" + this.lines.slice(-30).join("\n"));
  }
}
class ConsoleSlice {
  constructor(lines) {
    this.lines = lines;
  }
  get trace() {
    return this.lines.filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
  }
}

// The page's own probe: where a named object is, in CSS pixels of the page.
async function where(page, name, seconds = 10) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    const at = await page.evaluate((n) => {
      const text = Module.ccall("gunsim_where", "string", ["string"], [n]);
      if (!text) return null;
      const [x, y] = text.split(" ").map(Number);
      const c = Module.canvas, r = c.getBoundingClientRect();
      return { x: r.left + (x / c.width) * r.width, y: r.top + (1 - y / c.height) * r.height };
    }, name);
    if (at) return at;
  }
  fail("nothing named " + name + " on the screen");
}

// A finger on an object: down, held for a moment, up.
async function touch(page, name, holdMs = 120) {
  const at = await where(page, name);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(holdMs);
  await page.touchscreen.touchEnd();
}

// In the handgun menu: on to handgun n (the menu opens on a random one), and into its screen.
async function pickHandgun(page, log, n) {
  await log.waitFor("handgun menu", (e) => e.ev === "spawn" && e.name === "HandgunMenu(Clone)");
  await sleep(1000);
  for (let i = 0; i < 13 && (await state(page, log, "_gameControl.gunNum")) !== n; ++i) {
    await touch(page, "nextArrow");
    await sleep(400);
  }
  await touch(page, "HandgunMenu(Clone)");
  await log.waitFor("handgun " + n, (e) => e.ev === "spawn" && e.name === n + "(Clone)");
  await sleep(1500);
}

async function frameStats(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall("gunsim_frame_stats", "string", [], [])));
}

// A value the game holds, through its state line.
async function state(page, log, name) {
  const mark = log.lines.length;
  await page.evaluate((n) => Module.ccall("gunsim_state", null, ["string"], [n]), name);
  for (const end = Date.now() + 5000; Date.now() < end; await sleep(20)) {
    const line = log.since(mark).trace.find((e) => e.ev === "state" && e.name === name);
    if (line) return line.value;
  }
  fail("no state line for " + name);
}

const pixelRatio = Number(process.env.DEVICE_PIXEL_RATIO || 1);
const chromium = findChromium();
const { server, url } = await serve(folder, 0);
// The sample banner set on the address the scenes name: the banners come through the page's fetch.
const banners = await serve(path.join(here, "../../tools/banner-server"), 8642);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "gunsim-web-test-"));
const args = [
  "--no-first-run", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", "--disable-quic",
  // A camera the page may open without asking (its torch is faked below).
  "--use-fake-ui-for-media-stream", "--use-fake-device-for-media-stream",
  // No GPU here: WebGL runs on the browser's software GPU.
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
const figures = {};
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true, isLandscape: true, deviceScaleFactor: pixelRatio });
  const log = new Console(page);
  const started = Date.now();
  await page.goto(url + "?trace=-", { waitUntil: "load" });
  await page.waitForFunction(() => Module.gunsimPage && Module.gunsimPage.firstFrameAt, { timeout: 60000 });
  figures.firstFrameMs = await page.evaluate(() => Math.round(Module.gunsimPage.firstFrameAt));
  figures.loadSeconds = (Date.now() - started) / 1000;

  // The splash passes by itself; the main menu, the handgun menu, the gun on show.
  await log.waitFor("main menu", (e) => e.ev === "spawn" && e.name === "Menu(Clone)", 60);
  await log.waitFor("a banner picture", (e) => e.ev === "download" && e.url.startsWith(banners.url) && e.url.endsWith(".png") && e.error === "");
  await sleep(800);
  // A phone's browser holds the sound back until the player touches the page (headless Chromium
  // lets it play, so it is held back here by hand); the first touch starts it.
  const sound = () => page.evaluate(() => Object.values(AL.contexts || {}).map((c) => c && c.audioCtx.state).join());
  await page.evaluate(() => Promise.all(Object.values(AL.contexts).map((c) => c.audioCtx.suspend())));
  const soundBefore = await sound();
  await touch(page, "@_startMenu.handgun");
  await sleep(300);
  const soundAfter = await sound();
  if (soundBefore !== "suspended" || soundAfter !== "running")
    fail(`the sound should start with the first touch: it was "${soundBefore}", then "${soundAfter}"`);
  // A phone goes full screen on it.
  if (!(await page.evaluate(() => document.fullscreenElement !== null)))
    fail("the first touch did not take the page full screen");
  // From then on the phone's tilt is the accelerometer: held in landscape (its top to the left),
  // its right edge down, the sensor reads gravity's reaction toward its top; the game reads
  // gravity toward the screen's right.
  await page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent("devicemotion", { accelerationIncludingGravity: { x: 0, y: 9.81, z: 0 } })));
  await sleep(100);
  const tilt = await state(page, log, "Input.acceleration");
  if (!(Math.abs(tilt[0] - 1) < 1e-3 && Math.abs(tilt[1]) < 1e-3 && Math.abs(tilt[2]) < 1e-3))
    fail("a phone tipped to its right reads " + JSON.stringify(tilt) + ", not [1, 0, 0]");
  await page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent("devicemotion", { accelerationIncludingGravity: { x: 0, y: 0, z: 9.81 } })));
  // The Beretta (the simple pistol of the six has no panel).
  await pickHandgun(page, log, 1);

  // Magazine in, safety off, rack, three shots.
  const before = log.lines.length;
  await touch(page, "magInBtn");
  await sleep(600);
  await touch(page, "safetyBtn");
  await sleep(400);
  await touch(page, "rackBtn");
  await sleep(800);
  await frameStats(page);  // from here: the gun screen firing
  for (let i = 0; i < 3; ++i) {
    await touch(page, "fireBtn", 100);
    await sleep(500);
  }
  figures.firingFrames = await frameStats(page);
  const fired = log.since(before).trace;
  const shotsHeard = fired.filter((e) => e.ev === "sound" && e.obj === "Telo").length;
  const sparks = fired.filter((e) => e.ev === "emit" && e.obj === "SparkEFF").length;
  if (shotsHeard !== 3 || sparks !== 3) fail(`three shots wanted, the trace has ${shotsHeard} shot sounds and ${sparks} muzzle sparks`);
  await page.screenshot({ path: path.join(shots, "pistol-844x390.png") });
  await page.setViewport({ width: 1280, height: 720, hasTouch: true, isMobile: true, isLandscape: true, deviceScaleFactor: pixelRatio });
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, "pistol-1280x720.png") });

  // Back to the handgun menu: the total is stored, and the page copies it to IndexedDB.
  const back = log.lines.length;
  await page.keyboard.press("Escape");
  await log.waitFor("the stored total of 3", (e) => e.ev === "store" && e.key === "ukupnometkova" && e.value === 3);
  for (const end = Date.now() + 10000; ; await sleep(50)) {
    if (log.lines.slice(back).some((l) => l.includes("saved in the browser's storage"))) break;
    if (Date.now() > end) fail("the page never said the save reached the browser's storage");
  }

  // A reload reads it back.
  const reloaded = new Console(page);
  await page.reload({ waitUntil: "load" });
  await reloaded.waitFor("main menu after the reload", (e) => e.ev === "spawn" && e.name === "Menu(Clone)", 60);
  figures.reloadFirstFrameMs = await page.evaluate(() => Math.round(Module.gunsimPage.firstFrameAt));
  await sleep(1000);
  const total = await state(page, reloaded, "_gplay.ukupnometkova");
  if (total !== 3) fail("after the reload the total is " + total + ", not 3");
  await page.screenshot({ path: path.join(shots, "menu-1280x720.png") });

  // A touch on the banner opens the promoted app's store page in a new tab.
  const tab = new Promise((resolve) => browser.once("targetcreated", resolve));
  await touch(page, "@_bannerURL");
  const opened = await Promise.race([tab, sleep(5000).then(() => null)]);
  const asked = await reloaded.waitFor("the store page", (e) => e.ev === "url");
  if (!opened) fail("the banner's page " + asked.url + " opened no tab");
  await (await opened.page())?.close();
  await page.bringToFront();

  // The flashlight: the settings' FLASHLIGHT asks for the camera, the page opens it and, as its
  // track has a torch (this one's is faked: a test camera has none), the game is told yes. The
  // vibration goes on too; a desktop browser has no motor, so the page's buzzes are counted.
  await page.evaluate(() => {
    window.torchLit = 0;
    window.buzzes = [];
    navigator.vibrate = (ms) => window.buzzes.push(ms) > 0;
    const capabilities = MediaStreamTrack.prototype.getCapabilities;
    MediaStreamTrack.prototype.getCapabilities = function () {
      return { ...(capabilities ? capabilities.call(this) : {}), torch: true };
    };
    MediaStreamTrack.prototype.applyConstraints = function (c) {
      if (c?.advanced?.[0]?.torch) ++window.torchLit;
      return Promise.resolve();
    };
  });
  await touch(page, "settingsBtn");
  await sleep(800);
  await touch(page, "flashBtn");
  await touch(page, "vibrBtn");
  await reloaded.waitFor("the camera question", (e) => e.ev === "host" && e.method === "RequestCameraPremission");
  await reloaded.waitFor("the flashlight on", (e) => e.ev === "store" && e.key === "FlashUkljucen" && e.value === 1);
  await touch(page, "closeBtn");
  await sleep(800);

  // The busiest gun screen, for the figures: handgun 4 firing a held burst, lighting the torch.
  await touch(page, "@_startMenu.handgun");
  await pickHandgun(page, reloaded, 4);
  for (const control of ["magInBtn", "safetyBtn", "safetyBtn", "rackBtn"]) {
    await touch(page, control);
    await sleep(600);
  }
  const fire = await where(page, "fireBtn");
  await frameStats(page);
  await page.touchscreen.touchStart(fire.x, fire.y);
  await sleep(1500);
  figures.burstFrames = await frameStats(page);
  await page.touchscreen.touchEnd();
  await sleep(300);  // the last shot of the burst, and the page's answers to it
  figures.burstShots = reloaded.trace.filter((e) => e.ev === "sound" && e.obj === "Telo").length;
  const flashes = reloaded.trace.filter((e) => e.ev === "host" && e.method === "Flash").length;
  const lit = await page.evaluate(() => window.torchLit);
  if (!(flashes > 0 && lit === flashes)) fail(`the burst flashed ${flashes} times and lit the torch ${lit}`);
  const vibrations = reloaded.trace.filter((e) => e.ev === "host" && e.method === "Vibrate").length;
  const buzzes = await page.evaluate(() => window.buzzes.length);
  if (!(vibrations > 0 && buzzes === vibrations)) fail(`the game asked for ${vibrations} vibrations and the phone buzzed ${buzzes} times`);
  await page.screenshot({ path: path.join(shots, "burst-1280x720.png") });

  // Back to the menu: the burst is counted and kept.
  const withBurst = 3 + figures.burstShots;
  const burstBack = reloaded.lines.length;
  await page.keyboard.press("Escape");
  await reloaded.waitFor("the total with the burst", (e) => e.ev === "store" && e.key === "ukupnometkova" && e.value === withBurst);
  for (const end = Date.now() + 10000; !reloaded.lines.slice(burstBack).some((l) => l.includes("saved in the browser's storage")); await sleep(50))
    if (Date.now() > end) fail("the burst's total never reached the browser's storage");

  // A page that cannot read the browser's storage at its start (the data folder's first open
  // fails) plays, but writes nothing back over what was kept.
  const unread = await browser.newPage();
  await unread.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true, isLandscape: true });
  await unread.evaluateOnNewDocument(() => {
    const open = indexedDB.open.bind(indexedDB);
    let first = true;
    indexedDB.open = (name, ...rest) => {
      if (!first || name !== "/data") return open(name, ...rest);
      first = false;
      throw new DOMException("the storage is busy", "UnknownError");
    };
  });
  const unreadLog = new Console(unread);
  await unread.goto(url + "?trace=-", { waitUntil: "load" });
  await unreadLog.waitFor("main menu without the storage", (e) => e.ev === "spawn" && e.name === "Menu(Clone)", 60);
  await sleep(2000);  // past the save that follows the menu's stores
  if (!unreadLog.lines.some((l) => l.includes("storage cannot be read")) || unreadLog.lines.some((l) => l.includes("saved in the browser's storage")))
    fail("a page that could not read the storage still wrote to it:\n" + unreadLog.lines.filter((l) => !l.startsWith("{")).join("\n"));
  await unread.close();
  const kept = new Console(page);
  await page.reload({ waitUntil: "load" });
  await kept.waitFor("main menu after the unread page", (e) => e.ev === "spawn" && e.name === "Menu(Clone)", 60);
  await sleep(1000);
  if ((await state(page, kept, "_gplay.ukupnometkova")) !== withBurst) fail("the total did not survive a page that could not read it");

  // A link can carry flags, but none that names a file.
  const linked = new Console(page);
  await page.goto(url + "?screenshot=/data/settings.db&frames=2&scene=shooting&trace=-", { waitUntil: "load" });
  await linked.waitFor("the range", (e) => e.ev === "scene" && e.name === "shooting");
  const args = await page.evaluate(() => Module.arguments.join(" "));
  if (/screenshot|frames/.test(args) || !linked.lines.some((l) => l.includes("does not take ?screenshot")))
    fail("a link's flags reached the game: " + args);

  const errors = [...log.lines, ...reloaded.lines, ...linked.lines].filter((l) => l.startsWith("page error"));
  if (errors.length) fail("the page threw:\n" + errors.join("\n"));
  console.log("web test: three shots by touch, total 3, kept over a reload");
  console.log("web figures: " + JSON.stringify(figures));
} finally {
  await browser.close();
  server.kill();
  banners.server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
