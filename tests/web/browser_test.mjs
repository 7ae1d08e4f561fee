// The browser build in headless Chromium, as a phone would run it.
//   node tests/web/browser_test.mjs WEB_DIR OUTPUT_DIR
// Serves WEB_DIR on a loopback port and, in one browser profile:
//   1. opens the page as a phone (390 x 844 CSS pixels, touch) with ?autoplay=1&levels=2;
//      the autoplay player wins two levels, its lines reach the console and the page's <body>
//      says "won 2"; the save is copied to the browser's storage; a screenshot of the last frame
//      (saved as web_autoplay.png) is the game's picture, not a plain colour, with the loading
//      cover gone;
//   2. reloads at the phone's 2x on a slow network: the progress bar shows while the module and the content load
//      (web_loading.png: its fill and its track where the page puts them); then the game starts at
//      the level the save carried over (data-start-level two higher), and a finger's tap starts
//      the first subtask;
//   3. reloads once more and starts the subtask with the mouse instead.
// Before these, a browser without WebGL2 must get the page's plain message.
// Prints its figures (time to the first frame, frame times) and exits 0 when all holds.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { execFileSync } from 'node:child_process';

import { Browser } from './cdp.mjs';
import { decodePng } from './png.mjs';

const [webDir, outputDir] = process.argv.slice(2);
if (!webDir || !outputDir) {
  console.error('usage: node browser_test.mjs WEB_DIR OUTPUT_DIR');
  process.exit(2);
}

const failures = [];
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures.push(what);
}

// Static files of the build, nothing outside its folder.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(webDir, path.endsWith('/') ? path + 'index.html' : path);
  if (!file.startsWith(normalize(webDir) + sep) && file !== normalize(webDir)) {
    response.writeHead(403).end();
    return;
  }
  try {
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                              'Content-Length': body.length, 'Cache-Control': 'no-store' });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

function findChromium() {
  for (const name of [process.env.TIDY_CHROMIUM, 'chromium', 'chromium-browser', 'google-chrome']) {
    if (!name) continue;
    try {
      return execFileSync('sh', ['-c', `command -v "${name}"`]).toString().trim();
    } catch {
      // Next.
    }
  }
  return null;
}
const chromium = findChromium();
if (!chromium) {
  console.error('browser test: no Chromium on PATH (scripts/install-deps web installs it; TIDY_CHROMIUM names another)');
  process.exit(1);
}

mkdirSync(outputDir, { recursive: true });
const started = Date.now();

// 0. A browser without WebGL2 gets the page's plain word, not a blank canvas.
{
  const bare = mkdtempSync(join(tmpdir(), 'tidyplot-browser-'));
  const noGl = Browser.launch(chromium, bare, ['--disable-webgl', '--disable-webgl2']);
  try {
    const page = await noGl.newPage();
    await page.send('Page.navigate', { url: base + '?autoplay=1' });
    const said = await page.waitFor(`document.body.getAttribute('data-result')`, 30, 'the page without WebGL2 answers');
    const text = await page.evaluate(`document.getElementById('message').textContent`);
    check(said === 'failed: no WebGL2' && /needs WebGL2/.test(text), `without WebGL2 the page says so: "${text}"`);
  } catch (error) {
    check(false, 'without WebGL2: ' + error.message);
  } finally {
    await noGl.close();
    rmSync(bare, { recursive: true, force: true });
  }
}

const profile = mkdtempSync(join(tmpdir(), 'tidyplot-browser-'));
const browser = Browser.launch(chromium, profile);
try {
  const page = await browser.newPage();
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Network.enable');
  const phone = { width: 390, height: 844, deviceScaleFactor: 2, mobile: true };
  // The long autoplayed part at one device pixel per CSS pixel: software GL's cost goes with the
  // pixels, and the run is the same game. The reload is at the phone's own 2x.
  await page.send('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: 1 });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  const body = (name) => page.evaluate(`document.body.getAttribute('data-${name}')`);

  // 1. Two levels won by the autoplay player.
  await page.send('Page.navigate', { url: base + '?autoplay=1&levels=2' });
  const startLevel = Number(await page.waitFor(`document.body.getAttribute('data-start-level')`, 60, 'the game runs'));
  const firstFrame = Number(await page.waitFor(`document.body.getAttribute('data-first-frame')`, 60, 'the first frame'));
  console.log(`figure: navigation to first frame ${firstFrame} ms (module compiled at ${await body('module-ready')} ms, ` +
              `main at ${await body('main-start')} ms, game loaded at ${await body('game-loaded')} ms; start level ${startLevel})`);
  const result = await page.waitFor(`document.body.getAttribute('data-result')`, 900, 'the autoplay run ends');
  check(result === 'won 2', `the page reports "${result}" (want "won 2")`);
  // A run that did not win says where it stood: the console's last lines.
  if (result !== 'won 2') for (const line of page.console.slice(-15)) console.log('     console: ' + line.text);
  const levelLines = page.console.filter((line) => /^level \d+: /.test(line.text));
  check(levelLines.length === 2, `the autoplay player's ${levelLines.length} level lines reach the console`);
  for (const line of levelLines) console.log('     ' + line.text);
  const stored = await page.waitFor(`(document.body.getAttribute('data-storage') || '').startsWith('saved') &&
                                      document.body.getAttribute('data-storage')`, 30, 'the save reaches storage');
  check(Boolean(stored), `the save is in the browser's storage (${stored})`);
  const frameMs = await body('frame-ms');
  console.log(`figure: frame ${frameMs} ms of game code per frame (mean of the last 120), at ${phone.width} x ${phone.height} pixels`);

  const shot = Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
  writeFileSync(join(outputDir, 'web_autoplay.png'), shot);
  const picture = decodePng(shot);
  const counts = new Map();
  for (let i = 0; i < picture.pixels.length; i += 4 * 7) {
    const key = picture.pixels.readUInt32BE(i);
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const samples = Math.floor(picture.pixels.length / (4 * 7));
  const commonest = Math.max(...counts.values()) / samples;
  check(counts.size > 200 && commonest < 0.6,
        `the last frame is a picture (${counts.size} colours, the commonest on ${(100 * commonest).toFixed(0)} %)`);
  // The win screen over the plot: the run ends as the last level's win is claimed, while its
  // stars still pop in one by one, so at least the first star's gold shows (more of it than the
  // coin counter's gold alone).
  let starPixels = 0;
  for (let i = 0; i < picture.pixels.length; i += 4) {
    const [r, g, b] = [picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]];
    if (r > 235 && g > 170 && g < 215 && b < 60) ++starPixels;
  }
  const starShare = starPixels / (picture.width * picture.height);
  check(starShare > 0.003, `the win screen's first star shows (${(100 * starShare).toFixed(1)} % of the picture)`);
  check(await page.evaluate(`document.body.classList.contains('running')`), 'the loading cover is gone');
  const errors = page.console.filter((line) => line.type === 'exception' || /\[error\]/.test(line.text));
  check(errors.length === 0, `no errors on the console${errors.length ? ': ' + errors[0].text : ''}`);

  // 2. A reload on a slow network: the progress bar, then the level carried over, then a tap.
  page.console.length = 0;
  await page.send('Emulation.setDeviceMetricsOverride', phone);
  await page.send('Network.emulateNetworkConditions', { offline: false, latency: 20,
                                                         downloadThroughput: 1.5e6, uploadThroughput: 1e6 });
  await page.send('Page.navigate', { url: base + '?verbose=1' });
  await page.waitFor(`(() => { const v = Number(document.getElementById('bar')?.getAttribute('aria-valuenow'));
                               return v >= 25 && v <= 85; })()`, 60, 'the progress bar moves');
  const loading = Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
  writeFileSync(join(outputDir, 'web_loading.png'), loading);
  const bar = await page.evaluate(`(() => { const r = document.getElementById('bar').getBoundingClientRect();
      const f = document.getElementById('fill').getBoundingClientRect();
      return { y: r.top + r.height / 2, x0: r.left, x1: r.right, fill: f.right }; })()`);
  const loadingPicture = decodePng(loading);
  const pixelAt = (image, cssX, cssY) => {
    const x = Math.round(cssX * phone.deviceScaleFactor), y = Math.round(cssY * phone.deviceScaleFactor);
    const i = (y * image.width + x) * 4;
    return [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
  };
  const near = (rgb, want) => rgb.every((c, i) => Math.abs(c - want[i]) <= 12);
  const filled = pixelAt(loadingPicture, bar.x0 + 4, bar.y);
  const track = pixelAt(loadingPicture, bar.x1 - 4, bar.y);
  check(near(filled, [0xff, 0xd5, 0x4a]) && near(track, [0x4d, 0x8a, 0x3b]),
        `the progress bar shows its fill (${filled}) before its track (${track})`);
  await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const carried = Number(await page.waitFor(`document.body.getAttribute('data-start-level')`, 120, 'the reloaded game runs'));
  check(carried === startLevel + 2, `the reload starts at level ${carried} (want ${startLevel + 2}: the save carried over)`);
  await page.waitFor(`document.body.classList.contains('running')`, 30, 'the reloaded game shows');
  await new Promise((resolve) => setTimeout(resolve, 2500));  // the plot camera settles, tap to start shows
  const frameIdle = await body('frame-ms');
  const interval = await page.evaluate(`new Promise((resolve) => { const t = []; const step = (now) => {
      t.push(now); if (t.length < 121) requestAnimationFrame(step); else resolve((t[120] - t[0]) / 120); };
      requestAnimationFrame(step); })`);
  console.log(`figure: plot view ${frameIdle} ms of game code per frame, one frame every ${interval.toFixed(1)} ms`);
  writeFileSync(join(outputDir, 'web_plot_view.png'),
                Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
  const started = () => page.console.some((line) => line.text.includes('LevelManager.StartSubtask'));
  const centre = { x: phone.width / 2, y: phone.height / 2 };
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...centre, id: 1 }] });
  await new Promise((resolve) => setTimeout(resolve, 120));
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const deadline = Date.now() + 10000;
  while (!started() && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 200));
  check(started(), 'a finger\'s tap starts the first subtask');
  // Off the centre, where a mirrored axis would miss: the offered tool's button (the third level
  // starts with the car and its crane), found where the game says a tap would press it.
  const toolButton = 'ToolButton_CarCrane';
  const shownAt = await page.waitFor(`Module.ccall('tidy_web_tap_point', 'string', ['string'], ['${toolButton}'])`,
                                     20, `the game offers ${toolButton}`);
  const [bx, by] = shownAt.split(' ').map(Number);
  const button = { x: bx, y: by };
  console.log(`     ${toolButton} is tappable at (${bx}, ${by}) of ${phone.width} x ${phone.height} CSS pixels`);
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...button, id: 2 }] });
  await new Promise((resolve) => setTimeout(resolve, 120));
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const picked = () => page.console.some((line) => line.text.includes('Tool click CarCrane'));
  const pickDeadline = Date.now() + 10000;
  while (!picked() && Date.now() < pickDeadline) await new Promise((resolve) => setTimeout(resolve, 200));
  check(picked(), 'a tap on the tool\'s button picks the crane');
  const scrolled = await page.evaluate(`window.scrollY === 0 && window.visualViewport.scale === 1`);
  check(scrolled, 'the page neither scrolled nor zoomed under the finger');
  const shownAfterTap = Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
  writeFileSync(join(outputDir, 'web_after_tap.png'), shownAfterTap);

  // 3. The mouse: the same tap as a click.
  page.console.length = 0;
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  await page.send('Emulation.setDeviceMetricsOverride', { ...phone, mobile: false });
  await page.send('Page.navigate', { url: base + '?verbose=1' });
  await page.waitFor(`document.body.classList.contains('running')`, 60, 'the game shows again');
  await new Promise((resolve) => setTimeout(resolve, 2500));
  for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', { type, ...centre, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    await new Promise((resolve) => setTimeout(resolve, 80));
  }
  const mouseDeadline = Date.now() + 10000;
  while (!started() && Date.now() < mouseDeadline) await new Promise((resolve) => setTimeout(resolve, 200));
  check(started(), 'a mouse click starts the first subtask');
  // The click let the page's sound start: the game's Web Audio context runs and its mixer fills
  // the blocks the browser asks for.
  const sound = await page.waitFor(`Module.tidyAudio && Module.tidyAudio.context.state === 'running' &&
                                      Module.tidyAudio.blocks > 2 && Module.tidyAudio.blocks`, 10, 'the sound starts')
    .catch((error) => { console.log('     ' + error.message); return 0; });
  check(sound > 2, `after the click the game's sound plays (${sound} blocks mixed)`);
} catch (error) {
  failures.push(error.message);
  console.log('FAIL ' + error.message);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(`browser test: ${((Date.now() - started) / 1000).toFixed(0)} s; pictures in ${outputDir}`);
console.log(failures.length === 0 ? 'browser test: passed' : `browser test: ${failures.length} checks failed`);
process.exit(failures.length === 0 ? 0 : 1);
