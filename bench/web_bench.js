// The page's figures in headless chromium, each beside its yardstick: opened to interactive,
// a key typed into "Texte" with 200 frames in view against one 60 Hz frame, playing 10 000
// characters (the longest step against one 60 Hz frame, the steps drawn in a second against
// 60), and everything the page loads gzipped against 400 KB. Exits 1 when a budget does not hold.
// Usage: node web_bench.js PAGE_DIR PLAYWRIGHT_CORE CHROMIUM
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [pageDir, playwrightPath, chromium] = process.argv.slice(2);
const { chromium: browserType } = require(playwrightPath);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const rows = [];
const row = (figure, value, yardstick, holds) => rows.push({ figure, value, yardstick, holds });

(async () => {
  const browser = await browserType.launch({ executablePath: chromium, args: ['--no-sandbox'] });
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const url = 'file://' + path.resolve(pageDir) + '/index.html';

  const opened = [];
  for (let i = 0; i < 9; ++i) {
    const start = Date.now();
    await page.goto(url + '#texte=Bonjour');
    await page.waitForFunction(() => document.body.dataset.ready === 'oui');
    opened.push(Date.now() - start);
  }
  row('page opened to interactive, median of 9', `${median(opened)} ms`, 'one second', median(opened) <= 1000);

  // 200 frames across the view, a key typed at the text's end, to the end of its repaint: each
  // key is typed at the start of a screen frame, and timed to the first task after that frame,
  // which runs once the page's style, layout and painting for it are done (rasterising is the
  // browser's other threads' work). Five keys first, untimed, as a benchmark warms up.
  const text = 'Bonjour ! '.repeat(20);
  await page.goto(url + '#texte=' + encodeURIComponent(text) + '&zoom=' + 200 * 24);
  await page.waitForFunction(() => document.body.dataset.ready === 'oui');
  const edits = await page.evaluate(async () => {
    const field = document.getElementById('texte');
    const times = [];
    for (let i = 0; i < 36; ++i) {
      const time = await new Promise((resolve) => requestAnimationFrame(() => {
        const start = performance.now();
        field.value = field.value.slice(0, -1) + (i % 2 ? 'a' : 'b');
        field.dispatchEvent(new Event('input'));
        setTimeout(() => resolve(performance.now() - start), 0);
      }));
      if (i >= 5) times.push(time);
    }
    return times;
  });
  row('a key typed into "Texte", 200 frames in view, to end of repaint, median / worst', `${median(edits).toFixed(2)} / ${Math.max(...edits).toFixed(2)} ms`,
    'one 60 Hz frame, 16.7 ms', Math.max(...edits) <= 16.7);

  // Playing 10 000 characters at 10 bits a second, for three seconds.
  await page.goto(url + '#texte=' + encodeURIComponent('Bonjour ! '.repeat(1000)));
  await page.waitForFunction(() => document.body.dataset.ready === 'oui');
  const play = await page.evaluate(() => new Promise((resolve) => {
    document.getElementById('vitesse').value = 10;
    const times = [];
    const original = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => original((now) => {
      const start = performance.now();
      callback(now);
      times.push(performance.now() - start);
    });
    document.getElementById('lecture').click();
    setTimeout(() => { document.getElementById('lecture').click(); resolve(times); }, 3000);
  }));
  row('playing 10 000 characters: a step, median / worst', `${median(play).toFixed(2)} / ${Math.max(...play).toFixed(2)} ms`,
    'one 60 Hz frame, 16.7 ms', Math.max(...play) <= 16.7);
  row('steps drawn in a second, playing', `${Math.round(play.length / 3)}`, 'a 60 Hz screen, 60', play.length / 3 >= 59);
  await browser.close();

  let gzipped = 0;
  for (const name of fs.readdirSync(pageDir))
    gzipped += zlib.gzipSync(fs.readFileSync(path.join(pageDir, name)), { level: 9 }).length;
  row('the page gzipped, every file', `${(gzipped / 1024).toFixed(1)} KB`, '400 KB', gzipped <= 400 * 1024);

  console.log('| figure | page | yardstick | holds |\n|---|---|---|---|');
  for (const r of rows) console.log(`| ${r.figure} | ${r.value} | ${r.yardstick} | ${r.holds ? 'yes' : 'no'} |`);
  process.exit(rows.every((r) => r.holds) ? 0 : 1);
})().catch((error) => { console.error(error); process.exit(1); });
