// The page driven in Debian's headless chromium as a class uses it: typed text, clicked cells,
// the keys, the slider, the exports and the address, opened from 127.0.0.1 and from file://,
// and nothing requested outside the page's own files. Expected verdicts and files come from
// quarnel-trame run with the same options.
// Usage: node page_test.js PAGE_DIR PLAYWRIGHT_CORE CHROMIUM QUARNEL_TRAME WORK_DIR
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');

const [pageDir, playwrightPath, chromium, trame, work] = process.argv.slice(2);
const { chromium: browserType } = require(playwrightPath);
fs.mkdirSync(work, { recursive: true });

let passed = 0, failed = 0;
function check(condition, what) {
  if (condition) { ++passed; return; }
  ++failed;
  console.log('FAIL ' + what);
}
function verdicts(args) {
  return execFileSync(trame, [...args, '--verdict']).toString().trim().split('\n');
}

// The page's folder served as a school's web space would: plain files, nothing else.
function serve() {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(pageDir, path.normalize(name));
    if (!file.startsWith(pageDir) || !fs.existsSync(file)) { response.writeHead(404); response.end(); return; }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Waits for a condition in the page, failing loudly at the deadline.
async function until(page, predicate, argument, what) {
  try {
    await page.waitForFunction(predicate, argument, { timeout: 10000 });
  } catch (error) {
    throw new Error('no ' + what + ' within 10 s');
  }
}

const verdictTexts = (page) => page.$$eval('#verdicts li', (items) => items.map((li) => li.textContent.slice(2)));

async function lesson(browser, base, origin) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true });
  const page = await context.newPage();
  const foreign = [];
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(origin) && !url.startsWith('data:') && !url.startsWith('blob:')) foreign.push(url);
  });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  const open = async (hash) => {
    await page.goto(base + (hash ? '#' + hash : ''));
    await until(page, () => document.body.dataset.ready === 'oui', undefined, 'page ready');
  };

  // Typing into "Texte": the verdicts follow, worded as quarnel-trame --verdict.
  await open('');
  await page.fill('#texte', '');
  await page.focus('#texte');
  await page.keyboard.type('Oui');
  await until(page, () => document.querySelectorAll('#verdicts li').length === 3, undefined, 'three verdicts');
  check(JSON.stringify(await verdictTexts(page)) === JSON.stringify(verdicts(['Oui'])), `${origin} typed text: verdicts as the command's`);
  check((await page.evaluate(() => location.hash)).includes('texte=Oui'), `${origin} typed text in the address`);

  // A click on b4 of the first frame flips it: the command with --inverser 4 --trame 1 agrees.
  const b4 = await page.$('rect.cellule[aria-label^="b4"]');
  const box = await b4.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await until(page, () => document.querySelector('#verdicts li').classList.contains('faux'), undefined, 'flipped verdict');
  check(JSON.stringify(await verdictTexts(page)) === JSON.stringify(verdicts(['--inverser', '4', '--trame', '1', 'Oui'])),
    `${origin} clicked cell: verdicts as --inverser 4 --trame 1`);
  // A click in the plot's empty part flips nothing.
  await page.mouse.click(box.x + box.width / 2, box.y - 40);
  check((await verdictTexts(page))[0] === verdicts(['--inverser', '4', '--trame', '1', 'Oui'])[0], `${origin} click off the cells flips nothing`);
  // Ctrl+Z takes the flip back.
  await page.keyboard.press('Control+z');
  await until(page, () => !document.querySelector('#verdicts li.faux'), undefined, 'undone flip');
  check(JSON.stringify(await verdictTexts(page)) === JSON.stringify(verdicts(['Oui'])), `${origin} Ctrl+Z undoes the flip`);
  await page.keyboard.press('Control+Shift+Z');
  await until(page, () => !!document.querySelector('#verdicts li.faux'), undefined, 'redone flip');
  check(true, `${origin} Ctrl+Maj+Z redoes`);

  // The keys on the line: → steps a bit, Enter flips the focused one.
  await open('texte=A');
  await page.focus('#ligne');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowRight');
  check(await page.evaluate(() => document.getElementById('ligne').getAttribute('aria-activedescendant')) === 'cellule-2', `${origin} arrows step to b0`);
  await page.keyboard.press('Enter');
  await until(page, () => document.querySelector('#verdicts li.faux'), undefined, 'Enter flip');
  check((await verdictTexts(page))[0] === verdicts(['--inverser', '0', 'A'])[0], `${origin} Enter flips b0`);

  // The slider: +6 % beyond 8E1's tolerance, read as the command reads it.
  await open('texte=Bonjour');
  await page.focus('#ecart-curseur');
  await page.keyboard.press('End');
  await page.evaluate(() => { const s = document.getElementById('ecart-curseur'); s.value = 60; s.dispatchEvent(new Event('input')); });
  await until(page, () => document.getElementById('ecart').value === '6.00', undefined, 'mismatch shown');
  check(JSON.stringify(await verdictTexts(page)) === JSON.stringify(verdicts(['--ecart', '6', 'Bonjour'])), `${origin} slider at +6 %: verdicts as --ecart 6`);
  check((await page.textContent('#tolerance')) === execFileSync(trame, ['--tolerance']).toString().trim(), `${origin} tolerance sentence as --tolerance`);

  // A rate typed wrong is refused with the atelier's words and the rate kept.
  await page.fill('#debit', '96OO');
  check((await page.textContent('#message-debit')).startsWith('débit « 96OO » refusé'), `${origin} refused rate says so`);

  // The address is the lesson: opened elsewhere, the same frames; a bad link falls back.
  await open('texte=Bonjour&debit=9600&donnees=7&parite=impaire&stop=2&ecart=-3&inverser=2:1');
  check(JSON.stringify(await verdictTexts(page)) === JSON.stringify(verdicts(['--debit', '9600', '--donnees', '7', '--parite', 'impaire', '--stop', '2', '--ecart', '-3', '--inverser', '1', '--trame', '2', 'Bonjour'])),
    `${origin} a shared link gives the command's verdicts`);
  await open('texte=A&parite=paires');
  check((await page.textContent('#message-page')).startsWith('Ce lien ne se lit pas'), `${origin} bad link says so`);
  check((await verdictTexts(page)).length === 7, `${origin} bad link gives the default lesson`);

  // The exports are the command's bytes.
  await open('texte=Oui&debit=9600&inverser=2:2');
  for (const [kind, name] of [['vcd', 'trames.vcd'], ['csv-fr', 'trames-fr.csv']]) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.selectOption('#enregistrer', kind)]);
    check(download.suggestedFilename() === name, `${origin} ${kind} named ${name}`);
    const saved = path.join(work, 'saved-' + name);
    await download.saveAs(saved);
    const expected = path.join(work, 'expected-' + name);
    execFileSync(trame, ['--debit', '9600', '--inverser', '2', '--trame', '2', '--format', kind, '-o', expected, 'Oui']);
    check(Buffer.compare(fs.readFileSync(saved), fs.readFileSync(expected)) === 0, `${origin} ${kind} saved as quarnel-trame writes it`);
  }
  const [svgDownload] = await Promise.all([page.waitForEvent('download'), page.selectOption('#enregistrer', 'svg')]);
  const svgFile = path.join(work, 'vue.svg');
  await svgDownload.saveAs(svgFile);
  check(fs.readFileSync(svgFile, 'utf8').includes('« O » 0x4F'), `${origin} SVG of the view names the frames`);

  // The scope: the cursors walked with the keys read Δt.
  await open('texte=U&debit=9600&parite=aucune&ecran=oscilloscope&temps-div=0.0001');
  await page.focus('#ecran');
  await page.keyboard.press('2');
  for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowRight');
  const delta = await page.textContent('#ecart-curseurs');
  check(/^Δt = \d+,\d\d µs ; 1\/Δt = \d+,\d\d kHz$/.test(delta), `${origin} scope readings: ${delta}`);

  // Presentation with the remote's keys: F5 in, PageDown steps, Esc out.
  await open('texte=A');
  await page.keyboard.press('F5');
  check(await page.evaluate(() => document.body.classList.contains('presentation')), `${origin} F5 enters presentation`);
  await page.keyboard.press('PageDown');
  await page.keyboard.press('PageDown');
  check(await page.evaluate(() => document.getElementById('ligne').getAttribute('aria-activedescendant')) === 'cellule-1', `${origin} PageDown steps`);
  await page.keyboard.press('Escape');
  check(!(await page.evaluate(() => document.body.classList.contains('presentation'))), `${origin} Esc leaves presentation`);

  check(foreign.length === 0, `${origin} nothing requested elsewhere: ${foreign.join(' ')}`);
  check(errors.length === 0, `${origin} no script error: ${errors.join(' ')}`);
  await context.close();
}

(async () => {
  const browser = await browserType.launch({ executablePath: chromium, args: ['--no-sandbox'] });
  const server = await serve();
  try {
    const http = `http://127.0.0.1:${server.address().port}/`;
    await lesson(browser, http + 'index.html', http);
    const file = 'file://' + path.resolve(pageDir) + '/';
    await lesson(browser, file + 'index.html', file);
  } finally {
    server.close();
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})().catch((error) => { console.log('FAIL ' + error.stack); process.exit(1); });
