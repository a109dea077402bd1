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
  // A page loaded afresh each time: a new address that differs by its hash alone is no new load
  // (that path, a link followed in the same tab, has a case of its own below).
  const open = async (hash) => {
    await page.goto('about:blank');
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
  // The address follows once the typing pauses.
  await until(page, () => location.hash.includes('texte=Oui'), undefined, 'the typed text in the address');

  // A click on b4 of the first frame flips it: the command with --inverser 4 --trame 1 agrees.
  const b4 = await page.$('rect.cellule[aria-label^="trame 1, b4 :"]');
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

  // A text longer than the list's bundles of 50 lines, edited at its end across a bundle's
  // edge and then at its beginning: the list stays the command's.
  const long = 'abcdefghij'.repeat(5) + 'k';
  await open('texte=' + long);
  await page.focus('#texte');
  await page.keyboard.press('End');
  for (const [keys, text] of [[['Backspace', 'Backspace'], long.slice(0, 49)], [['y', 'z'], long.slice(0, 49) + 'yz'],
    [['Control+Home', 'Z'], 'Z' + long.slice(0, 49) + 'yz']]) {
    for (const key of keys) await page.keyboard.press(key);
    await until(page, (n) => document.querySelectorAll('#verdicts li').length === n, text.length, `${text.length} verdicts`);
    check(JSON.stringify(await verdictTexts(page)) === JSON.stringify(verdicts([text])), `${origin} ${keys.join('+')} in a long text: verdicts as the command's`);
  }

  // A rate typed wrong is refused with the atelier's words and the rate kept.
  await page.fill('#debit', '96OO');
  check((await page.textContent('#message-debit')).startsWith('débit « 96OO » refusé'), `${origin} refused rate says so`);

  // The address is the lesson: opened elsewhere, the same frames; a bad link falls back.
  await open('texte=Bonjour&debit=9600&donnees=7&parite=impaire&stop=2&ecart=-3&inverser=2:1');
  check(JSON.stringify(await verdictTexts(page)) === JSON.stringify(verdicts(['--debit', '9600', '--donnees', '7', '--parite', 'impaire', '--stop', '2', '--ecart', '-3', '--inverser', '1', '--trame', '2', 'Bonjour'])),
    `${origin} a shared link gives the command's verdicts`);
  // A link followed in the same tab: the page takes it even where the address of the text
  // typed just before is written between the link and the page's turn to read it (the page
  // writes an edit's address once the typing pauses). The address then stays the link's.
  await page.focus('#texte');
  await page.keyboard.press('End');
  await page.keyboard.press('x');
  await until(page, () => decodeURIComponent(location.hash).includes('Bonjourx'), undefined, 'the typed text in the address');
  await page.evaluate(() => {
    const typed = location.hash;
    location.hash = 'texte=Non&ecart=6';
    history.replaceState(null, '', typed);
  });
  await until(page, (n) => document.querySelectorAll('#verdicts li').length === n, 3, 'the link\'s three verdicts');
  check(JSON.stringify(await verdictTexts(page)) === JSON.stringify(verdicts(['--ecart', '6', 'Non'])), `${origin} a link followed in the tab gives its verdicts`);
  const address = decodeURIComponent(await page.evaluate(() => location.hash));
  check(address.includes('texte=Non') && address.includes('ecart=6'), `${origin} the address is the link's: ${address}`);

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

// Presentation at 1280 × 720 as a class sees it: the remote's keys, the caption of each bit
// worked by hand, the summary and the failed reading in red where the command says a frame is
// read wrong, the legend in both modes, the scope's cursor walked a bit at a time.
async function presentation(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  // A page loaded afresh each time: a new address that differs by its hash alone is no new load.
  const open = async (hash) => {
    await page.goto('about:blank');
    await page.goto(base + '#' + hash);
    await until(page, () => document.body.dataset.ready === 'oui', undefined, 'page ready');
  };
  const caption = () => page.textContent('#legende-bit');
  const focused = () => page.evaluate(() => document.getElementById('ligne').getAttribute('aria-activedescendant'));
  const inSight = (selector) => page.$$eval(selector, (items) => items.length > 0 && items.every((item) => {
    const r = item.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
  }));

  // 'A' is 0x41, 0100 0001: sent from b0, 1 0 0 0 0 0 1 0; two ones, even parity 0.
  await open('texte=A');
  check(await inSight('#legende li'), 'legend in sight at the desk');
  await page.keyboard.press('F5');
  check(await inSight('#legende li'), 'legend in sight in presentation');
  // Read from the back row: every word on the line with a capital or a figure stands at least
  // 18 px tall on the screen, measured by OCR on the rendered pixels.
  await checkSizes(page, '#ligne', 'the line in presentation', ['Repos', 'Start', 'Stop', 'P', 'b1', 'b2', 'b3', 'b4', 'b5', 'b6', 'b7', '+5']);

  check((await caption()) === '← → : un bit après l\'autre', `caption before a bit is chosen: ${await caption()}`);
  const captions = ['Repos → 1', 'Start : 0', 'b0 : donnée, poids 1 → 1', 'b1 : donnée, poids 2 → 0',
    'b2 : donnée, poids 4 → 0', 'b3 : donnée, poids 8 → 0', 'b4 : donnée, poids 16 → 0', 'b5 : donnée, poids 32 → 0',
    'b6 : donnée, poids 64 → 1', 'b7 : donnée, poids 128 → 0', 'P : parité paire → 0', 'Stop → 1', 'Repos → 1'];
  const seen = [];
  for (let i = 0; i < captions.length; ++i) {
    await page.keyboard.press('PageDown');
    seen.push(await caption());
  }
  check(JSON.stringify(seen) === JSON.stringify(captions), `PageDown steps bit by bit, captioned: ${seen.join(' | ')}`);
  check(await inSight('#legende-bit'), 'caption in sight');
  await page.keyboard.press('PageUp');
  check((await caption()) === 'Stop → 1', 'PageUp steps back');
  await page.keyboard.press('ArrowLeft');
  check((await caption()) === 'P : parité paire → 0', '← steps back');
  // The cells are named as the atelier names them, and the status says the bit reached.
  check((await page.getAttribute('#cellule-4', 'aria-label')) === 'trame 1, b2 : 0', 'a cell named "trame 1, b2 : 0"');
  check((await page.textContent('#etat')) === 'trame 1, parité : 0', `status names the bit: ${await page.textContent('#etat')}`);
  await page.keyboard.press('Home');
  check((await focused()) === 'cellule-0', 'Home goes to the line\'s start');
  await page.keyboard.press('ArrowRight');
  check((await caption()) === 'Start : 0', '→ steps on');
  await page.keyboard.press('End');
  check((await focused()) === 'cellule-12', 'End goes to the line\'s end');
  // B and . are a remote's "black screen" button: play and pause, as Space does.
  for (const key of ['b', '.', ' ']) {
    const before = await page.getAttribute('#lecture', 'aria-pressed');
    await page.keyboard.press(key);
    check((await page.getAttribute('#lecture', 'aria-pressed')) !== before, `${JSON.stringify(key)} plays or pauses`);
  }
  check((await page.textContent('#resume')) === '✓ la trame est lue juste — récepteur à 0,00 %',
    `summary of a right reading: ${await page.textContent('#resume')}`);

  // At 6 % fast the command reads the stop bit of 'A' as 0 ("bit de stop absent"): the summary
  // says frame 1 is read wrong, the caption of the stop bit says what was read, and that reading
  // alone is drawn in the error colour. Worked by hand: the receiver's eleventh reading falls
  // 10,5 / 1,06 = 9,91 bits (plus at most 1/16 of a bit) after the start edge, inside the
  // parity cell (bits 9 to 10), whose 0 it reads.
  check(verdicts(['--ecart', '6', 'A'])[0].endsWith('bit de stop absent'), 'the command reads the stop bit of A wrong at +6 %');
  await open('texte=A&ecart=6');
  await page.keyboard.press('F5');
  check((await page.textContent('#resume')) === '✗ 1 trame lue fausse sur 1 : trame 1 — récepteur à +6,00 %',
    `summary at +6 %: ${await page.textContent('#resume')}`);
  for (let i = 0; i < 12; ++i) await page.keyboard.press('PageDown');
  check((await caption()) === 'Stop → 1 ; le récepteur a lu 0', `caption of the stop bit read as 0: ${await caption()}`);
  const digits = await page.$$eval('text.lu', (all) => all.map((d) => {
    const r = d.getBoundingClientRect();
    return { text: d.textContent, red: d.getAttribute('fill') === '#c80000', x: r.left, y: r.top, width: r.width, height: r.height };
  }));
  const red = digits.filter((d) => d.red);
  const parity = await page.$eval('#cellule-10', (cell) => { const r = cell.getBoundingClientRect(); return { left: r.left, right: r.right }; });
  const middle = (d) => d.x + d.width / 2;
  check(digits.length === 11 && red.length === 1 && red[0].text === '0' && middle(red[0]) > parity.left && middle(red[0]) < parity.right,
    `one reading of eleven (${digits.length}) in red, the 0 under the parity cell: ${JSON.stringify(red)} in ${JSON.stringify(parity)}`);
  // On the screen itself: red ink where that digit is, none where a right reading is.
  const inkAt = async (d) => redPixels(page, await page.screenshot({ clip: { x: d.x - 2, y: d.y - 2, width: d.width + 4, height: d.height + 4 } }));
  if (red.length) check((await inkAt(red[0])) > 20, 'the failed reading is red on the screen');
  check((await inkAt(digits.find((d) => !d.red))) === 0, 'a right reading is not red on the screen');

  // On the scope's screen the remote walks the chosen cursor a bit along: at 19200 bit/s,
  // 52,08 µs a press, read on the cursor's own line.
  await open('texte=A&ecran=oscilloscope');
  await page.keyboard.press('F5');
  const t1 = async () => frenchMicroseconds(await page.textContent('#curseur1'));
  const before = await t1();
  await page.keyboard.press('PageDown');
  await page.keyboard.press('PageDown');
  const walked = (await t1()) - before;
  check(Math.abs(walked - 2e6 / 19200) < 0.01, `two presses walk t1 by two bits: ${walked} µs`);
  await page.keyboard.press('b');
  const t2 = await page.textContent('#curseur2');
  await page.keyboard.press('PageUp');
  check((await page.textContent('#curseur2')) !== t2, 'B chooses the other cursor');

  await checkSizes(page, '#oscilloscope', 'the scope in presentation', ['V1', 'V/div', 'kHz', 'déclenchement']);

  check(errors.length === 0, `presentation: no script error: ${errors.join(' ')}`);
  await context.close();
}

// An exercise sheet made in the page: the same statements and answers as the command's PDF
// sheet with the same format and seed, and printed with the answers on pages of their own.
async function exerciseSheet(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(base + '#texte=A&debit=9600&donnees=7&parite=impaire&stop=2');
  await until(page, () => document.body.dataset.ready === 'oui', undefined, 'page ready');
  await page.click('#exercices-ouvrir');
  await page.fill('#nombre-exercices', '7');
  await page.fill('#graine-exercices', '2026');
  for (const box of await page.$$('#sortes-exercices input')) if (!(await box.isChecked())) await box.check();
  await page.click('#faire-feuille');
  await until(page, () => document.querySelectorAll('#feuille .exercice').length === 14, undefined, 'fourteen blocks');

  const pdf = path.join(work, 'exercices.pdf');
  execFileSync(trame, ['--exercice', '7', '--graine', '2026', '--debit', '9600', '--formats', '7O2',
    '--sortes', 'caractere,dessin,parite,duree,debit,format,recepteur', '-o', pdf], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  const flat = (text) => text.normalize('NFKC').replace(/\s+/g, ' ').trim(); // the PDF's ligatures undone
  const command = flat(execFileSync('pdftotext', [pdf, '-']).toString());
  const paragraphs = await page.$$eval('#feuille .exercice h2, #feuille .exercice p', (all) => all.map((p) => p.textContent));
  const absent = paragraphs.map(flat).filter((p) => !command.includes(p));
  check(paragraphs.length > 40 && absent.length === 0, `the sheet's ${paragraphs.length} headings and lines are the command's: absent ${JSON.stringify(absent.slice(0, 3))}`);

  // Printed: the statements first, the answers from a page of their own.
  await page.emulateMedia({ media: 'print' });
  const printed = path.join(work, 'feuille-imprimee.pdf');
  await page.pdf({ path: printed, preferCSSPageSize: true });
  const pages = execFileSync('pdftotext', [printed, '-']).toString().split('\f').filter((t) => t.trim());
  const first = pages.findIndex((t) => t.includes('Corrigé'));
  check(first > 0 && pages.slice(0, first).every((t) => !t.includes('Corrigé') && !t.includes('Les réponses'))
    && pages.slice(first).every((t) => !t.includes('Nom :')) && pages[0].includes('Exercice 1 —'),
    `printed sheet: statements on pages 1 to ${first}, answers after, of ${pages.length}`);
  check(!pages.join('').includes('Faire la feuille') && !pages.join('').includes('Ce que lit le récepteur'), 'printed sheet without the page\'s controls');
  check(errors.length === 0, `exercise sheet: no script error: ${errors.join(' ')}`);
  await context.close();
}

// The words OCR reads in an element's box on a screenshot, with their heights in pixels: a word
// with a capital or a figure is at least as tall as a capital.
async function checkSizes(page, selector, what, expected) {
  const box = await page.$eval(selector, (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, right: r.right, bottom: r.bottom }; });
  const shot = path.join(work, 'sizes.png');
  await page.screenshot({ path: shot });
  const words = execFileSync('tesseract', [shot, '-', '-l', 'fra', '--psm', '11', 'tsv'], { stdio: ['ignore', 'pipe', 'ignore'] })
    .toString().split('\n').slice(1).map((row) => row.split('\t'))
    .filter((f) => f.length === 12 && f[11].trim() && Number(f[10]) >= 60)
    .map((f) => ({ text: f[11].trim(), left: Number(f[6]), top: Number(f[7]), width: Number(f[8]), height: Number(f[9]) }))
    .filter((w) => w.left >= box.x && w.top >= box.y && w.left + w.width <= box.right && w.top + w.height <= box.bottom);
  const tall = words.filter((w) => /[A-Z0-9ÉÀ]/.test(w.text));
  const small = tall.filter((w) => w.height < 18);
  check(small.length === 0, `${what}: every capital or figure 18 px tall or more; too small: ${JSON.stringify(small)}`);
  // OCR misses a word now and then (a b0 read "bo"): two thirds of them read show that the
  // sizes were measured on the words that matter.
  const read = expected.filter((e) => words.some((w) => w.text.includes(e)));
  check(read.length >= Math.ceil(expected.length * 2 / 3),
    `${what}: OCR reads most of ${expected.join(' ')}; read ${read.join(' ')} in ${words.map((w) => w.text).join(' ')}`);
}

// "t1 = 1 234,56 µs" in µs; ms and s turned to µs.
function frenchMicroseconds(text) {
  const m = /(-?[\d\u202f\u00a0 ]+(?:,\d+)?)\s*(µs|ms|s)\b/.exec(text);
  if (!m) return NaN;
  const value = Number(m[1].replace(/[\u202f\u00a0 ]/g, '').replace(',', '.'));
  return value * { 'µs': 1, ms: 1e3, s: 1e6 }[m[2]];
}

// The strongly red pixels of a PNG screenshot, decoded by the browser itself.
function redPixels(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let red = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i] > 150 && pixels[i + 1] < 90 && pixels[i + 2] < 90) ++red;
    return red;
  }, png.toString('base64'));
}

(async () => {
  const browser = await browserType.launch({ executablePath: chromium, args: ['--no-sandbox'] });
  const server = await serve();
  try {
    const http = `http://127.0.0.1:${server.address().port}/`;
    await lesson(browser, http + 'index.html', http);
    await presentation(browser, http + 'index.html');
    await exerciseSheet(browser, http + 'index.html');
    const file = 'file://' + path.resolve(pageDir) + '/';
    await lesson(browser, file + 'index.html', file);
  } finally {
    server.close();
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})().catch((error) => { console.log('FAIL ' + error.stack); process.exit(1); });
