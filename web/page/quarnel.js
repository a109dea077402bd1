// The page: the frame model's lesson (quarnel-model.js) drawn in SVG and driven by the
// atelier's controls and keys. Every fact of the line comes from the model; this file maps
// what it gives to pixels and hands the user's input back to it.
'use strict';

(async function () {
  const $ = (id) => document.getElementById(id);
  const model = await QuarnelModel();
  const page = new model.Page();

  // The atelier's drawing units (its line's bands and widths), scaled to the screen.
  const MARGIN = 12, AXIS = 48, READABLE = 18, NARROWEST = 4, ZOOM = 1.25;
  const LABEL = 16, PLOT = 52, TALLEST = 4 * PLOT, TIME = 12, CELL = 28, RECEIVER = 14, VERDICT = 14;
  const NAME_WIDTH = 14, VALUE_WIDTH = 7, BOUNDARY_WIDTH = 3, LABEL_GAP = 2;
  const FONT = '"DejaVu Sans", "Liberation Sans", Arial, sans-serif';
  const RIGHT = '#008200', WRONG = '#c80000';
  // In presentation a frame of eleven bits and a bit either side fill 1280 pixels, "Start" and
  // "Stop" still in their cells; its smallest text is 25,6 px, whose capitals stand 18 to 19 px.
  const PRESENTATION_SCALE = 3.2;
  const ROLE = { idle: 0, start: 1, data: 2, parity: 3, stop: 4 };
  const FILL = ['#f0f0f0', '#dce8fa', '#ffffff', '#fff4c8', '#dce8fa'];

  let state = null;   // the controls' values, as the model holds them
  let line = null;    // what the model worked for them
  const view = { focused: -1, cursor: 0, playing: false, lastStep: 0, scale: 1 };
  const undo = [], redo = [];

  const escapeXml = (text) => String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' }[c]));

  // ---- The lesson and the address -------------------------------------------------------

  function refresh() {
    state = page.state();
    line = page.line();
    line.verdicts = Array.from(line.verdictText, (text, i) => ({
      text, right: line.verdictRight[i] === 1, first: line.verdictFirst[i], last: line.verdictLast[i],
    }));
    showControls();
    showVerdicts();
    if (view.focused >= line.start.length) view.focused = -1;
    showCaption();
    showSummary();
    draw();
    if (state.scope) drawScope();
    keepAddress();
  }

  // The address follows the lesson once the edits pause: written at each key it cost more than
  // drawing the line. Copying the link or leaving the page writes it at once.
  let addressTimer = 0;
  function keepAddress() {
    clearTimeout(addressTimer);
    addressTimer = setTimeout(writeAddress, 250);
  }
  function writeAddress() {
    clearTimeout(addressTimer);
    history.replaceState(null, '', '#' + page.address());
  }
  window.addEventListener('pagehide', writeAddress);

  // An edit of the lesson, kept for Ctrl+Z.
  function edit(change) {
    const before = page.address();
    change();
    if (page.address() !== before) {
      undo.push(before);
      redo.length = 0;
    }
    refresh();
  }

  function travel(from, to) {
    if (!from.length) return;
    to.push(page.address());
    page.load(from.pop());
    refresh();
  }

  function keepView() {
    page.setView(state.halfBitsShown, state.firstHalfBit, view.presentation);
    state = page.state();
    keepAddress();
  }

  // ---- The controls -----------------------------------------------------------------------

  function setValue(id, value) {
    const field = $(id);
    if (document.activeElement !== field && field.value !== String(value)) field.value = value;
  }

  function showControls() {
    setValue('texte', state.text);
    $('hex').checked = state.hex;
    setValue('encodage', state.encoding);
    setValue('fin', state.lineEnd);
    $('message-texte').textContent = line.inputError;
    $('texte').setAttribute('aria-invalid', line.current ? 'false' : 'true');
    setValue('debit', state.rate);
    setValue('donnees', state.dataBits);
    setValue('parite', state.parity);
    setValue('stop', state.stopHalfBits);
    setValue('ordre', state.order);
    const levels = state.levels === 0 ? 'rs232' : state.levels === 2 ? 'ttlinv' : state.volts < 4 ? 'ttl33' : 'ttl5';
    setValue('niveaux', levels);
    setValue('tension', state.volts);
    $('tension').disabled = state.levels !== 0;
    setValue('ecart', (state.mismatch / 100).toFixed(2));
    setValue('ecart-curseur', Math.round(state.mismatch / 10));
    const rate = $('debit-recepteur');
    rate.min = state.receiverRateLeast;
    rate.max = state.receiverRateMost;
    setValue('debit-recepteur', state.receiverRate);
    $('tolerance').textContent = line.tolerance;
    // The band where every frame reads right, under the slider, on its -10 to +10 % scale.
    const band = $('bande').firstElementChild;
    const at = (h) => (Math.min(Math.max(h, -1000), 1000) + 1000) / 20;
    band.style.left = at(line.toleranceLow) + '%';
    band.style.width = (at(line.toleranceHigh) - at(line.toleranceLow)) + '%';
    $('break').setAttribute('aria-pressed', String(state.breakOn));
    setValue('duree-break', state.breakLength);
    $('droite').checked = state.beginAtRight;
    $('annuler').disabled = !undo.length;
    $('retablir').disabled = !redo.length;
    showScreenTabs();
  }

  // In bundles that the browser leaves unlaid while out of sight: one watch per bundle rather
  // than per line, whose thousands of watches each frame would slow playing a long text. The
  // lines from the first verdict that changed are made again, no more: a key typed at the
  // text's end changes the last line.
  const VERDICTS_PER_BUNDLE = 50;
  let listed = [];
  function showVerdicts() {
    const verdicts = line.verdicts;
    let same = 0;
    while (same < listed.length && same < verdicts.length &&
           listed[same].text === verdicts[same].text && listed[same].right === verdicts[same].right) ++same;
    const unchanged = same === listed.length && same === verdicts.length;
    listed = verdicts;
    if (unchanged) return;
    const list = $('verdicts');
    const bundles = list.children;
    const kept = Math.floor(same / VERDICTS_PER_BUNDLE);
    while (bundles.length > kept + 1 || (bundles.length > kept && same % VERDICTS_PER_BUNDLE === 0)) list.lastElementChild.remove();
    let n = same;
    if (bundles.length > kept) {
      const bundle = bundles[kept];
      while (bundle.children.length > same % VERDICTS_PER_BUNDLE) bundle.lastElementChild.remove();
      const items = [];
      for (; n < verdicts.length && n % VERDICTS_PER_BUNDLE; ++n) items.push(verdictItem(verdicts[n]));
      bundle.insertAdjacentHTML('beforeend', items.join(''));
      bundle.style.containIntrinsicSize = bundleSize(bundle.children.length);
    }
    const items = [];
    for (; n < verdicts.length; n += VERDICTS_PER_BUNDLE) {
      const count = Math.min(VERDICTS_PER_BUNDLE, verdicts.length - n);
      items.push(`<div class="paquet" role="none" style="contain-intrinsic-size: ${bundleSize(count)}">`);
      for (let k = n; k < n + count; ++k) items.push(verdictItem(verdicts[k]));
      items.push('</div>');
    }
    list.insertAdjacentHTML('beforeend', items.join(''));
  }

  // A bundle's height before it is first laid out, about a line a verdict.
  const bundleSize = (count) => `auto ${(count * 1.45).toFixed(2)}em`;

  function verdictItem(verdict) {
    return `<li class="${verdict.right ? 'juste' : 'faux'}">${verdict.right ? '✓' : '✗'} ${escapeXml(verdict.text)}</li>`;
  }

  // The current bit's role and value, large under the line.
  function showCaption() {
    $('legende-bit').textContent = page.caption(view.focused);
  }

  // The verdicts in one line, where presentation hides their list.
  function showSummary() {
    const summary = $('resume');
    summary.textContent = line.summary;
    summary.classList.toggle('faux', !line.verdicts.every((v) => v.right));
  }

  // The legend: the model's words, each beside its mark drawn as the line draws it.
  const LEGEND_MARK = ['instant', 'lu-juste', 'lu-faux', 'inverse', 'start-stop', 'parite', 'curseur', 'bande', 'seuils'];
  function swatch(kind) {
    const cell = (fill, digit, colour) => `<rect x="0.5" y="0.5" width="17" height="13" fill="${fill}" stroke="#969696"/>` +
      (digit ? `<text x="9" y="11" font-size="11" font-weight="bold" text-anchor="middle" fill="${colour}">${digit}</text>` : '');
    const digit = (d, colour) => `<text x="9" y="11.5" font-size="12" font-weight="bold" text-anchor="middle" fill="${colour}">${d}</text>`;
    const inside = {
      instant: `<line x1="0" x2="18" y1="7" y2="7" stroke="#0000c8" stroke-width="1.5"/><circle cx="9" cy="7" r="2.6" fill="${RIGHT}"/>`,
      'lu-juste': digit('1', RIGHT), 'lu-faux': digit('0', WRONG),
      inverse: cell('#ffdcdc', '1', WRONG), 'start-stop': cell('#dce8fa'), parite: cell('#fff4c8'),
      curseur: '<line x1="9" x2="9" y1="0" y2="14" stroke="#e67800" stroke-width="2"/>',
      bande: '<rect x="0" y="5" width="18" height="4" fill="#2e7d32"/>',
      seuils: '<line x1="0" x2="18" y1="7" y2="7" stroke="#e67800" stroke-width="1.5" stroke-dasharray="3 2"/>',
    }[kind];
    return `<svg class="marque" viewBox="0 0 18 14" aria-hidden="true" font-family='${FONT}'>${inside}</svg>`;
  }
  $('legende').innerHTML = model.Page.legend()
    .filter((entry) => LEGEND_MARK[entry.mark] !== 'seuils') // the page draws no physical line
    .map((entry) => `<li data-marque="${LEGEND_MARK[entry.mark]}">${swatch(LEGEND_MARK[entry.mark])}${escapeXml(entry.words)}</li>`)
    .join('');

  $('texte').addEventListener('input', (e) => edit(() => page.setText(e.target.value)));
  $('hex').addEventListener('change', (e) => edit(() => page.setHex(e.target.checked)));
  $('encodage').addEventListener('change', (e) => edit(() => page.setEncoding(Number(e.target.value))));
  $('fin').addEventListener('change', (e) => edit(() => page.setLineEnd(Number(e.target.value))));
  $('debit').addEventListener('input', (e) => {
    let message = '';
    edit(() => { message = page.typeRate(e.target.value); });
    $('message-debit').textContent = message;
    $('debit').setAttribute('aria-invalid', message ? 'true' : 'false');
  });
  $('debit').addEventListener('change', (e) => { e.target.value = state.rate; $('debit').setAttribute('aria-invalid', 'false'); });
  $('donnees').addEventListener('change', (e) => edit(() => page.setDataBits(Number(e.target.value))));
  $('parite').addEventListener('change', (e) => edit(() => page.setParity(Number(e.target.value))));
  $('stop').addEventListener('change', (e) => edit(() => page.setStopHalfBits(Number(e.target.value))));
  $('ordre').addEventListener('change', (e) => edit(() => page.setOrder(Number(e.target.value))));
  const setLevels = () => {
    const choice = $('niveaux').value;
    const volts = choice === 'rs232' ? Number($('tension').value) || 5 : choice === 'ttl33' ? 3.3 : 5;
    const kind = choice === 'rs232' ? 0 : choice === 'ttlinv' ? 2 : 1;
    edit(() => page.setLevels(kind, volts));
  };
  $('niveaux').addEventListener('change', setLevels);
  $('tension').addEventListener('change', setLevels);
  $('ecart').addEventListener('input', (e) => {
    const percent = Number(String(e.target.value).replace(',', '.'));
    if (Number.isFinite(percent)) edit(() => page.setMismatch(Math.round(percent * 100)));
  });
  $('ecart-curseur').addEventListener('input', (e) => edit(() => page.setMismatch(Number(e.target.value) * 10)));
  $('debit-recepteur').addEventListener('change', (e) => edit(() => page.setReceiverRate(Number(e.target.value))));
  $('break').addEventListener('click', () => edit(() => page.setBreak(!state.breakOn, Number($('duree-break').value))));
  $('duree-break').addEventListener('change', (e) => edit(() => page.setBreak(state.breakOn, Number(e.target.value))));
  $('effacer').addEventListener('click', () => edit(() => page.clearErrors()));
  $('droite').addEventListener('change', (e) => edit(() => page.setBeginAtRight(e.target.checked)));
  $('annuler').addEventListener('click', () => travel(undo, redo));
  $('retablir').addEventListener('click', () => travel(redo, undo));

  // ---- The line -----------------------------------------------------------------------------

  const svg = $('ligne');
  // The drawing's size, kept as the browser reports it: read from the element during an edit,
  // it would lay the whole page out (the verdict list just replaced) before the line is drawn.
  const lineSize = { width: svg.clientWidth, height: svg.clientHeight };
  new ResizeObserver(() => {
    // Laid out already when the observer is told: reading the size here costs nothing.
    if (svg.clientWidth === lineSize.width && svg.clientHeight === lineSize.height) return;
    lineSize.width = svg.clientWidth;
    lineSize.height = svg.clientHeight;
    if (line) draw();
  }).observe(svg);

  // Where the line is drawn: its place in the atelier's units, and their size in pixels.
  function geometry() {
    const scale = view.scale;
    const width = lineSize.width / scale, height = lineSize.height / scale;
    const total = line.halfBits;
    const plotLeft = MARGIN + AXIS, plotRight = Math.max(plotLeft + 1, width - MARGIN);
    let shown = state.halfBitsShown;
    if (!(shown > 0)) shown = Math.min(Math.max((plotRight - plotLeft) / READABLE, NARROWEST), Math.max(total, NARROWEST));
    shown = Math.min(Math.max(shown, NARROWEST), Math.max(total, NARROWEST));
    const first = Math.min(Math.max(state.firstHalfBit, 0), Math.max(0, total - shown));
    const bands = LABEL + TIME + CELL + RECEIVER + VERDICT;
    const plotHeight = Math.min(Math.max(height - 2 * MARGIN - bands, PLOT), TALLEST);
    const top = Math.max(MARGIN, (height - bands - plotHeight) / 2);
    const perHalfBit = (plotRight - plotLeft) / shown;
    const fromRight = state.beginAtRight;
    return {
      scale, width, height, plotLeft, plotRight, shown, first, end: Math.min(first + shown, Math.max(total, 1)),
      perHalfBit, top, plotTop: top + LABEL, plotHeight, plotBottom: top + LABEL + plotHeight,
      xAt: (h) => (fromRight ? plotRight - (h - first) * perHalfBit : plotLeft + (h - first) * perHalfBit),
      halfBitsAt: (x) => first + (fromRight ? plotRight - x : x - plotLeft) / perHalfBit,
    };
  }

  function levelY(g, volts) {
    const low = Math.min(line.markVolts, line.spaceVolts, 0), high = Math.max(line.markVolts, line.spaceVolts, 0);
    const pad = (high - low) * 0.15;
    return g.plotBottom - (volts - (low - pad)) / (high - low + 2 * pad) * g.plotHeight;
  }

  // The first index whose value passes `h` in a sorted array.
  function firstAfter(array, h) {
    let low = 0, high = array.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (array[mid] <= h) low = mid + 1; else high = mid;
    }
    return low;
  }

  // The first of the texts that fits in `width` units at `size`, none when none does: a label
  // is shortened or left out rather than run into its neighbours or past the view's edge.
  // Widths are kept: the same few labels come back at every edit, and each change of the
  // canvas's font has the browser work out the page's style.
  const measure = document.createElement('canvas').getContext('2d');
  const widths = new Map();
  function textWidth(font, text) {
    const key = font + '\n' + text;
    let width = widths.get(key);
    if (width === undefined) {
      if (widths.size > 20000) widths.clear();
      measure.font = font;
      width = measure.measureText(text).width;
      widths.set(key, width);
    }
    return width;
  }
  function fitting(size, width, texts, bold = false) {
    const font = `${bold ? 'bold ' : ''}${size}px ${FONT}`;
    return texts.find((t) => t && textWidth(font, t) + 2 * LABEL_GAP <= width) || '';
  }

  function text(x, y, content, size, attributes = '') {
    return `<text x="${x.toFixed(1)}" y="${y.toFixed(1)}" font-size="${size}" ${attributes}>${escapeXml(content)}</text>`;
  }

  function draw() {
    if (!line.start.length) { svg.innerHTML = ''; return; }
    const g = geometry();
    const out = [];
    const left = Math.min(g.xAt(g.first), g.xAt(g.end)), right = Math.max(g.xAt(g.first), g.xAt(g.end));
    const cellTop = g.plotBottom + TIME;
    out.push(`<g transform="scale(${g.scale})" font-family='${FONT}' text-anchor="middle">`);
    out.push(`<rect x="0" y="0" width="${g.width}" height="${g.height}" fill="#fff"/>`);
    for (const level of line.levelLabels) {
      const y = levelY(g, level.at);
      out.push(`<line x1="${left}" x2="${right}" y1="${y}" y2="${y}" stroke="#cdcdcd" stroke-width="0.5"/>`);
      out.push(text(left - 6, y + 3.5, level.text, 9, 'text-anchor="end"'));
    }
    for (const label of page.timeLabels(g.first, g.end, g.perHalfBit)) {
      const x = g.xAt(label.at);
      out.push(`<line x1="${x}" x2="${x}" y1="${g.plotTop}" y2="${g.plotBottom}" stroke="#cdcdcd" stroke-width="0.5"/>`);
      out.push(text(x, g.plotBottom + 9.5, label.text, 9));
    }
    out.push(`<rect x="${left}" y="${g.plotTop}" width="${right - left}" height="${g.plotHeight}" fill="none" stroke="#000" stroke-width="0.8"/>`);

    const { start, length, role, mark, altered } = line;
    const dense = 2 * g.perHalfBit < VALUE_WIDTH;
    const firstCell = Math.max(0, firstAfter(start, g.first) - 1);
    const yMark = levelY(g, line.markVolts), ySpace = levelY(g, line.spaceVolts);
    let curve = '';
    const cells = [];
    // Dense: the highest and lowest level in each pixel column, and whether a flip is in it.
    const columnCount = dense ? Math.ceil(g.width * g.scale) + 2 : 0;
    const columnTop = new Float64Array(columnCount).fill(Infinity);
    const columnBottom = new Float64Array(columnCount).fill(-Infinity);
    const columnAltered = new Uint8Array(columnCount);
    for (let i = firstCell; i < start.length && start[i] < g.end; ++i) {
      const a = Math.max(start[i], g.first), b = Math.min(start[i] + length[i], g.end);
      if (b <= a) continue;
      const x0 = g.xAt(a), x1 = g.xAt(b), y = mark[i] ? yMark : ySpace;
      if (dense) {
        const last = Math.min(Math.floor(Math.max(x0, x1) * g.scale), columnCount - 1);
        for (let c = Math.max(Math.floor(Math.min(x0, x1) * g.scale), 0); c <= last; ++c) {
          if (y < columnTop[c]) columnTop[c] = y;
          if (y > columnBottom[c]) columnBottom[c] = y;
          columnAltered[c] |= altered[i];
        }
        continue;
      }
      curve += `${curve ? 'L' : 'M'}${x0.toFixed(2)},${y.toFixed(2)}L${x1.toFixed(2)},${y.toFixed(2)}`;
      const x = Math.min(x0, x1), w = Math.abs(x1 - x0);
      const flippable = role[i] === ROLE.data || role[i] === ROLE.parity || role[i] === ROLE.stop;
      const fill = altered[i] ? '#ffdcdc' : role[i] === ROLE.idle && !mark[i] ? '#f0f0f0' : FILL[role[i]];
      const value = mark[i] ? '1' : '0';
      cells.push(`<rect id="cellule-${i}" class="cellule" data-cell="${i}" x="${x}" y="${cellTop}" width="${w}" height="${CELL}" fill="${fill}" stroke="${w >= BOUNDARY_WIDTH ? '#969696' : 'none'}" stroke-width="0.6" role="${flippable ? 'button' : 'img'}" aria-label="${escapeXml(page.spokenName(i))}"/>`);
      if (w < BOUNDARY_WIDTH) continue;
      cells.push(`<line x1="${x0}" x2="${x0}" y1="${g.plotTop}" y2="${g.plotBottom}" stroke="#969696" stroke-width="0.4" stroke-dasharray="2 2"/>`);
      const name = w >= NAME_WIDTH ? page.cellName(i) : '';
      if (fitting(8, w, [name])) cells.push(text(x + w / 2, cellTop + 10, name, 8, 'pointer-events="none"'));
      if (w >= VALUE_WIDTH) cells.push(text(x + w / 2, cellTop + 24, value, 10, `font-weight="bold" pointer-events="none" fill="${altered[i] ? '#c80000' : '#000'}"`));
    }
    out.push(...cells);
    if (dense) {
      out.push(`<rect x="${left}" y="${cellTop}" width="${right - left}" height="${CELL}" fill="#fff" stroke="#969696" stroke-width="0.6"/>`);
      for (let c = 0; c < columnCount; ++c) {
        if (columnTop[c] > columnBottom[c]) continue;
        const x = c / g.scale;
        curve += `M${x.toFixed(2)},${(columnTop[c] - 0.8).toFixed(2)}V${(columnBottom[c] + 0.8).toFixed(2)}`;
        if (columnAltered[c]) out.push(`<line x1="${x}" x2="${x}" y1="${cellTop}" y2="${cellTop + CELL}" stroke="#c80000"/>`);
      }
      out.push(`<path d="${curve}" stroke="#0000c8" stroke-width="${1 / g.scale}" fill="none"/>`);
    } else {
      out.push(`<path d="${curve}" stroke="#0000c8" stroke-width="1.6" fill="none"/>`);
    }
    drawReceiver(g, out, cellTop + CELL, yMark, ySpace, dense, left, right);
    drawFrameLabels(g, out);
    out.push(`</g><g id="marques" transform="scale(${g.scale})"></g>`);
    svg.innerHTML = out.join('');
    const scroll = $('defilement');
    scroll.max = Math.max(0, line.halfBits - g.shown);
    scroll.value = g.first;
    drawMarks(g);
  }

  function drawReceiver(g, out, top, yMark, ySpace, dense, left, right) {
    const { readingAt, readingMark, readingAsMeant, verdicts } = line;
    let i = firstAfter(readingAt, g.first - 1e-9);
    for (; i < readingAt.length && readingAt[i] <= g.end; ++i) {
      if (readingAt[i] < g.first || dense) continue;
      const x = g.xAt(readingAt[i]), y = readingMark[i] ? yMark : ySpace;
      const colour = readingAsMeant[i] ? RIGHT : WRONG;
      out.push(`<circle class="lecture" cx="${x}" cy="${y}" r="2.2" fill="${colour}"/><line x1="${x}" x2="${x}" y1="${top - 5}" y2="${top + 2}" stroke="${colour}" stroke-width="0.8"/>`);
      out.push(text(x, top + 11, readingMark[i] ? '1' : '0', 8, `class="lu" font-weight="bold" fill="${colour}"`));
    }
    verdicts.forEach((verdict, n) => {
      if (verdict.first < g.first || verdict.first > g.end) return;
      const a = g.xAt(verdict.first);
      if (dense) {
        if (!verdict.right) out.push(`<line x1="${a}" x2="${a}" y1="${top}" y2="${top + RECEIVER + VERDICT}" stroke="${WRONG}"/>`);
        return;
      }
      // From a half bit before the first reading to a half bit after the last, and never into
      // the next frame's.
      let end = verdict.last + 1;
      if (n + 1 < verdicts.length) end = Math.min(end, verdicts[n + 1].first - 1);
      const xa = g.xAt(verdict.first - 1), xb = g.xAt(end);
      const x0 = Math.min(Math.max(Math.min(xa, xb), left), right), x1 = Math.min(Math.max(Math.max(xa, xb), left), right);
      const afterNumber = verdict.text.indexOf(' : ');
      const shown = fitting(8, x1 - x0, [verdict.text, afterNumber > 0 ? verdict.text.slice(afterNumber + 3) : '', verdict.right ? '✓' : '✗']);
      if (shown) out.push(text((x0 + x1) / 2, top + RECEIVER + 10, shown, 8, `class="verdict" fill="${verdict.right ? RIGHT : WRONG}"`));
    });
  }

  function drawFrameLabels(g, out) {
    const { spans, labels } = line;
    for (let f = 0; f < labels.length; ++f) {
      const a = Math.max(spans[2 * f], g.first), b = Math.min(spans[2 * f + 1], g.end);
      if (b <= a) continue;
      const x0 = Math.min(g.xAt(a), g.xAt(b)), x1 = Math.max(g.xAt(a), g.xAt(b));
      if (x1 - x0 < NAME_WIDTH) continue;
      // The character and its code where they fit, else the character alone.
      const code = labels[f].lastIndexOf(' 0x');
      const label = fitting(10, x1 - x0, [labels[f], code > 0 ? labels[f].slice(0, code) : ''], true);
      if (label) out.push(text((x0 + x1) / 2, g.top + 10, label, 10, 'font-weight="bold"'));
      out.push(`<line x1="${x0 + 2}" x2="${x1 - 2}" y1="${g.top + 14}" y2="${g.top + 14}" stroke="#000"/>`);
    }
  }

  // What moves while the line stays: the focused cell's frame, the playing cursor and the
  // readings it has passed. Stepping and playing redraw only these, over the line as drawn.
  function drawMarks(g = geometry()) {
    const marks = $('marques');
    if (!marks) return;
    const out = [];
    drawCursor(g, out, levelY(g, line.markVolts), levelY(g, line.spaceVolts));
    marks.innerHTML = out.join('');
    svg.setAttribute('aria-activedescendant', view.focused >= 0 && $('cellule-' + view.focused) ? 'cellule-' + view.focused : '');
  }

  function drawCursor(g, out, yMark, ySpace) {
    if (view.focused >= 0) {
      const a = Math.max(line.start[view.focused], g.first), b = Math.min(line.start[view.focused] + line.length[view.focused], g.end);
      if (b > a) {
        const x = Math.min(g.xAt(a), g.xAt(b)), w = Math.abs(g.xAt(b) - g.xAt(a));
        out.push(`<rect x="${x + 1}" y="${g.plotBottom + TIME + 1}" width="${Math.max(0, w - 2)}" height="${CELL - 2}" fill="none" stroke="#005ac8" stroke-width="2" pointer-events="none"/>`);
      }
    }
    if (!view.playing && view.cursor <= 0) return;
    const x = g.xAt(view.cursor);
    if (x < Math.min(g.plotLeft, g.plotRight) - 1 || x > Math.max(g.plotLeft, g.plotRight) + 1) return;
    // Over the curve only: the cell's name and value under it stay readable.
    out.push(`<line x1="${x}" x2="${x}" y1="${g.plotTop}" y2="${g.plotBottom}" stroke="#e67800" stroke-width="2" pointer-events="none"/>`);
    if (view.focused < 0) return;
    const cellStart = line.start[view.focused];
    for (let i = firstAfter(line.readingAt, cellStart - 1e-9); i < line.readingAt.length && line.readingAt[i] <= view.cursor; ++i) {
      const y = line.readingMark[i] ? yMark : ySpace;
      out.push(`<circle cx="${g.xAt(line.readingAt[i])}" cy="${y}" r="6" fill="none" stroke="#e67800" stroke-width="2"/>`);
    }
  }

  // ---- Moving along the line -------------------------------------------------------------------

  function setView(shown, first) {
    state.halfBitsShown = shown;
    state.firstHalfBit = Math.min(Math.max(first, 0), Math.max(0, line.halfBits - shown));
    keepView();
    draw();
  }

  function zoomAround(factor, pixelX) {
    const g = geometry();
    const anchor = g.halfBitsAt(pixelX / g.scale);
    const shown = Math.min(Math.max(g.shown * factor, NARROWEST), Math.max(line.halfBits, NARROWEST));
    const fromRight = state.beginAtRight;
    const offset = (fromRight ? g.plotRight - pixelX / g.scale : pixelX / g.scale - g.plotLeft) / ((g.plotRight - g.plotLeft) / shown);
    setView(shown, anchor - offset);
  }

  // Brings a cell into sight, a bit's width from the edge; where the view has to move and the
  // cell's whole frame fits in it, the frame comes into sight whole, so that stepping turns a
  // frame at a time. A cell wider than the view shows its beginning.
  function scrollToCell(cell) {
    const g = geometry();
    const margin = 2;
    let start = line.start[cell];
    let end = Math.min(start + line.length[cell], start + g.shown - 4);
    if (start >= g.first + margin && end <= g.first + g.shown - margin) return false;
    const frame = line.frame[cell];
    if (frame >= 0) {
      const frameStart = line.spans[2 * frame], frameEnd = line.spans[2 * frame + 1];
      if (frameEnd - frameStart + 2 * margin <= g.shown) { start = frameStart; end = frameEnd; }
    }
    if (start < g.first + margin) setView(g.shown, start - margin);
    else setView(g.shown, end + margin - g.shown);
    return true;
  }

  function focusCell(cell, announce = true) {
    if (cell < 0 || cell >= line.start.length) return;
    view.focused = cell;
    const start = line.start[cell], end = start + line.length[cell];
    if (view.cursor < start || view.cursor >= end) view.cursor = start;
    if (!scrollToCell(cell)) drawMarks();
    showCaption();
    if (announce) $('etat').textContent = page.spokenName(cell);
  }

  function flip(cell) {
    view.focused = cell;
    edit(() => page.flipCell(cell));
  }

  function setPlaying(playing) {
    if (playing && !line.start.length) return;
    view.playing = playing;
    $('lecture').textContent = playing ? 'Pause' : 'Lecture';
    $('lecture').setAttribute('aria-pressed', String(playing));
    if (playing) {
      if (view.cursor >= line.halfBits) view.cursor = 0;
      view.lastStep = performance.now();
      requestAnimationFrame(step);
    }
    drawMarks();
  }

  function step(now) {
    if (!view.playing) return;
    const seconds = (now - view.lastStep) / 1000;
    view.lastStep = now;
    // At most a bit a step, so that a late frame never skips a cell the class should see lit.
    const speed = Number($('vitesse').value) || 1;
    moveCursor(Math.min(view.cursor + Math.min(seconds * speed * 2, 2), line.halfBits));
    if (view.cursor >= line.halfBits) setPlaying(false);
    else requestAnimationFrame(step);
  }

  function moveCursor(halfBits) {
    view.cursor = Math.min(Math.max(halfBits, 0), line.halfBits);
    const cell = Math.max(0, firstAfter(line.start, view.cursor) - 1);
    let scrolled = false;
    if (cell !== view.focused) {
      view.focused = cell;
      scrolled = scrollToCell(cell);
    }
    const g = geometry();
    const margin = g.shown / 10;
    if (view.cursor > g.first + g.shown - margin || view.cursor < g.first) setView(g.shown, view.cursor - margin);
    else if (!scrolled) drawMarks(g);
    if (cell !== view.lastAnnounced) {
      view.lastAnnounced = cell;
      $('etat').textContent = page.spokenName(cell);
      showCaption();
    }
  }

  function stepCell(forward) {
    const last = line.start.length - 1;
    if (view.focused < 0) focusCell(0);
    else focusCell(Math.min(Math.max(view.focused + (forward ? 1 : -1), 0), last));
  }

  // Pointer: a click on a cell flips it, a drag moves the line, the wheel scrolls or zooms.
  let press = null;
  svg.addEventListener('pointerdown', (e) => {
    svg.focus();
    press = { x: e.clientX, first: geometry().first, dragging: false, target: e.target };
    svg.setPointerCapture(e.pointerId);
  });
  svg.addEventListener('pointermove', (e) => {
    if (!press) return;
    const dx = e.clientX - press.x;
    if (!press.dragging && Math.abs(dx) < 4) return;
    press.dragging = true;
    const g = geometry();
    const halfBits = dx / g.scale / g.perHalfBit;
    setView(g.shown, press.first + (state.beginAtRight ? halfBits : -halfBits));
  });
  svg.addEventListener('pointerup', () => {
    const click = press && !press.dragging;
    const target = press && press.target;
    press = null;
    if (!click || !target || !target.dataset || target.dataset.cell === undefined) return;
    const cell = Number(target.dataset.cell);
    if (target.getAttribute('role') === 'button') flip(cell);
    else focusCell(cell);
  });
  svg.addEventListener('wheel', (e) => {
    e.preventDefault();
    const notches = -e.deltaY / 100;
    const g = geometry();
    const bounds = svg.getBoundingClientRect();
    if (e.ctrlKey) zoomAround(Math.pow(ZOOM, -notches), e.clientX - bounds.left);
    else setView(g.shown, g.first - notches * g.shown / 10 + e.deltaX / 100 * g.shown / 10);
  }, { passive: false });
  $('defilement').addEventListener('input', (e) => setView(geometry().shown, Number(e.target.value)));

  svg.addEventListener('keydown', (e) => {
    if (!line.start.length || e.ctrlKey || e.altKey) return;
    const forward = (e.key === 'ArrowRight') !== state.beginAtRight;
    switch (e.key) {
      case 'ArrowRight': case 'ArrowLeft': stepCell(forward); break;
      case 'Home': focusCell(0); break;
      case 'End': focusCell(line.start.length - 1); break;
      case ' ': setPlaying(!view.playing); break;
      case 'Enter': if (view.focused >= 0) flip(view.focused); break;
      default: return;
    }
    e.preventDefault();
  });

  $('lecture').addEventListener('click', () => setPlaying(!view.playing));
  $('debut').addEventListener('click', () => { focusCell(0); svg.focus(); });
  $('fin-ligne').addEventListener('click', () => { focusCell(line.start.length - 1); svg.focus(); });

  // ---- Presentation, keys of the whole page, the remote -------------------------------------------

  function setPresentation(on) {
    if (on === Boolean(view.presentation)) return;
    view.presentation = on;
    view.scale = on ? PRESENTATION_SCALE : 1;
    document.body.classList.toggle('presentation', on);
    $('presentation').setAttribute('aria-pressed', String(on));
    // The desk's zoom and the presentation's are kept apart: a class sees a frame at a time,
    // with a bit either side of it.
    if (on) {
      view.deskShown = state.halfBitsShown;
      state.halfBitsShown = view.presentationShown || line.frameHalfBits + 4;
      if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
    } else {
      view.presentationShown = state.halfBitsShown;
      state.halfBitsShown = view.deskShown || 0;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    }
    keepView();
    if (view.focused >= 0) scrollToCell(view.focused);
    draw();
    showSummary();
    if (state.scope) drawScope();
    if (on) (state.scope ? $('ecran') : svg).focus();
  }
  $('presentation').addEventListener('click', () => setPresentation(!view.presentation));

  function remoteStep(forward) {
    if (!state.scope) {
      svg.focus();
      stepCell(forward);
      return;
    }
    const bit = page.scope().bitDivs;
    if (bit > 0) setCursorDiv(cursors.active, cursors.divs[cursors.active] + (forward ? bit : -bit));
  }

  document.addEventListener('keydown', (e) => {
    const key = e.key;
    if (e.ctrlKey && !e.altKey && (key === 'z' || key === 'Z')) {
      e.preventDefault();
      if (e.shiftKey) travel(redo, undo); else travel(undo, redo);
      return;
    }
    if (e.ctrlKey && (key === '+' || key === '=')) { e.preventDefault(); zoomAround(1 / ZOOM, svg.clientWidth / 2); return; }
    if (e.ctrlKey && key === '-') { e.preventDefault(); zoomAround(ZOOM, svg.clientWidth / 2); return; }
    if (e.ctrlKey && key === '0') { e.preventDefault(); setView(Math.max(line.halfBits, NARROWEST), 0); return; }
    if (key === 'F5') { e.preventDefault(); setPresentation(true); return; }
    if (key === 'F6') { e.preventDefault(); edit(() => page.setScreen(!state.scope)); return; }
    if (!view.presentation || e.ctrlKey || e.altKey || e.metaKey) return;
    // The remote, wherever the focus is. → and ← follow the line as drawn; on the scope they
    // walk the chosen cursor a bit at a time, and play swaps the cursors.
    const drawn = (forward) => (state.beginAtRight && !state.scope ? !forward : forward);
    switch (key) {
      case 'Escape': setPresentation(false); break;
      case 'PageDown': remoteStep(true); break;
      case 'PageUp': remoteStep(false); break;
      case 'ArrowRight': remoteStep(drawn(true)); break;
      case 'ArrowLeft': remoteStep(drawn(false)); break;
      case ' ': case 'b': case 'B': case '.':
        if (state.scope) { cursors.active = 1 - cursors.active; drawScope(); } else setPlaying(!view.playing);
        break;
      case 'Home': case 'End':
        if (state.scope) setCursorDiv(cursors.active, key === 'End' ? COLUMNS : 0);
        else { svg.focus(); focusCell(key === 'End' ? line.start.length - 1 : 0); }
        break;
      default: return;
    }
    e.preventDefault();
    e.stopPropagation();
  }, true);

  // ---- The scope ------------------------------------------------------------------------------------

  const screen = $('ecran');
  const cursors = { divs: [2, 4], active: 0 };
  const COLUMNS = 10, ROWS = 8, LEFT_ROOM = 36, RIGHT_ROOM = 12;
  const CURSOR_COLOURS = ['#dc6400', '#009646'];

  function fillSteps(select, steps) {
    select.innerHTML = '<option value="0">Auto</option>' + steps.map((s) => `<option value="${s.value}">${escapeXml(s.text)}</option>`).join('');
  }
  fillSteps($('temps-div'), model.Page.timeSteps());
  fillSteps($('volts-div'), model.Page.voltsSteps());

  function selectStep(select, value) {
    let best = 0;
    for (const option of select.options) if (Math.abs(Number(option.value) - value) <= value * 1e-6) best = option.index;
    if (document.activeElement !== select) select.selectedIndex = best;
  }

  function showScreenTabs() {
    $('onglet-trames').setAttribute('aria-selected', String(!state.scope));
    $('onglet-oscilloscope').setAttribute('aria-selected', String(state.scope));
    $('onglet-trames').tabIndex = state.scope ? -1 : 0;
    $('onglet-oscilloscope').tabIndex = state.scope ? 0 : -1;
    $('trames').hidden = state.scope;
    $('oscilloscope').hidden = !state.scope;
    selectStep($('temps-div'), state.secondsPerDiv);
    selectStep($('volts-div'), state.voltsPerDiv);
    setValue('declenchement', state.triggerDiv);
  }

  function screenRect() {
    const sizes = scopeSizes();
    // Room for the trigger's mark above, the 0 V mark beside, two lines of settings under.
    const top = sizes.mark + 10, bottom = sizes.settings * 2.8, side = Math.max(LEFT_ROOM, 2 * sizes.mark + 8);
    const width = screen.clientWidth, height = screen.clientHeight;
    const div = Math.max(1, Math.floor(Math.min((width - side - RIGHT_ROOM) / COLUMNS, (height - top - bottom) / ROWS)));
    const left = side + Math.floor((width - side - RIGHT_ROOM - div * COLUMNS) / 2);
    return { left, top, div, width: div * COLUMNS, height: div * ROWS };
  }

  // A scope's screen in `r` (its place in pixels, a division's size): the graticule, the
  // trace, the trigger and 0 V marks, the settings under it, in one line or two.
  function screenMarkup(scope, r, sizes) {
    const out = [];
    const cx = (div) => r.left + div * r.div, cy = (div) => r.top + r.height / 2 - div * r.div;
    out.push(`<g stroke="#bebebe" stroke-width="0.5" stroke-dasharray="1 2">`);
    for (let i = 1; i < COLUMNS; ++i) out.push(`<line x1="${cx(i)}" x2="${cx(i)}" y1="${r.top}" y2="${r.top + r.height}"/>`);
    for (let j = 1; j < ROWS; ++j) out.push(`<line x1="${r.left}" x2="${r.left + r.width}" y1="${r.top + j * r.div}" y2="${r.top + j * r.div}"/>`);
    out.push('</g>');
    out.push(`<svg x="${r.left}" y="${r.top}" width="${r.width}" height="${r.height}" viewBox="${r.left} ${r.top} ${r.width} ${r.height}" overflow="hidden">`);
    let points = `${cx(-1)},${cy(scope.x.length ? scope.y[0] : scope.firstVolts)}`;
    for (let i = 0; i < scope.x.length; ++i) points += ` ${cx(scope.x[i]).toFixed(2)},${cy(scope.y[i]).toFixed(2)}`;
    points += ` ${cx(COLUMNS + 1)},${cy(scope.x.length ? scope.y[scope.y.length - 1] : scope.lastVolts)}`;
    out.push(`<polyline points="${points}" fill="none" stroke="#0000c8" stroke-width="1.4"/></svg>`);
    out.push(`<rect x="${r.left}" y="${r.top}" width="${r.width}" height="${r.height}" fill="none" stroke="#000" stroke-width="1.2"/>`);
    const mark = sizes.mark, arrow = mark / 2;
    if (scope.triggerDiv >= 0 && scope.triggerDiv <= COLUMNS) {
      const x = cx(scope.triggerDiv);
      out.push(`<path d="M${x - arrow},${r.top - arrow - 3}L${x + arrow},${r.top - arrow - 3}L${x},${r.top - 1}Z"/>`);
      out.push(text(x + arrow + 2, r.top - 3, 'T', mark, 'text-anchor="start"'));
    }
    const zy = cy(scope.zeroDiv);
    if (zy >= r.top && zy <= r.top + r.height) {
      out.push(`<path d="M${r.left - arrow - 3},${zy - arrow}L${r.left - arrow - 3},${zy + arrow}L${r.left - 1},${zy}Z"/>`);
      out.push(text(r.left - arrow - 5, zy + mark * 0.36, '0', mark, 'text-anchor="end"'));
    }
    const settings = sizes.settings;
    const lines = fitting(settings, r.width, [scope.settings], true) ? [scope.settings] : [scope.scales, scope.trigger];
    lines.forEach((words, n) => out.push(text(r.left, r.top + r.height + settings * (1.3 + 1.2 * n), words, settings,
      'class="reglage" text-anchor="start" font-weight="bold" xml:space="preserve"')));
    return out;
  }

  // Room for the marks and the settings around the screen, in their sizes.
  function scopeSizes() {
    return view.scale > 1 ? { mark: 28, settings: 28, cursor: 28 } : { mark: 8, settings: 10, cursor: 11 };
  }

  function drawScope() {
    const r = screenRect();
    const scope = page.scope();
    const sizes = scopeSizes();
    const out = [`<rect width="100%" height="100%" fill="#fff"/>`, ...screenMarkup(scope, r, sizes)];
    const cx = (div) => r.left + div * r.div;
    cursors.divs.forEach((div, k) => {
      const x = Math.floor(cx(div)) + 0.5;
      out.push(`<line x1="${x}" x2="${x}" y1="${r.top}" y2="${r.top + r.height}" stroke="${CURSOR_COLOURS[k]}" ${k === cursors.active ? '' : 'stroke-dasharray="4 3"'}/>`);
      out.push(text(x + 3, r.top + r.height - 4, String(k + 1), sizes.cursor, `text-anchor="start" fill="${CURSOR_COLOURS[k]}"`));
    });
    screen.innerHTML = `<g font-family='${FONT}'>${out.join('')}</g>`;
    const readings = page.cursorReadings(cursors.divs[0], cursors.divs[1]);
    // A reading breaks only between its parts, never between a figure and its unit.
    ['curseur1', 'curseur2', 'ecart-curseurs'].forEach((id, k) => {
      $(id).innerHTML = readings[k].split(' ; ').map((part) => `<span class="entier">${escapeXml(part)}</span>`).join(' ; ');
    });
    const position = $('position');
    position.max = Math.max(scope.mostShift, state.shiftDivs);
    position.value = state.shiftDivs;
  }

  function setCursorDiv(k, div) {
    cursors.divs[k] = Math.min(Math.max(div, 0), COLUMNS);
    drawScope();
  }

  // A cursor stands in the middle of its pixel column, however it got there.
  function setCursorAt(k, x) {
    const r = screenRect();
    cursors.divs[k] = Math.min(Math.max((Math.floor(x) + 0.5 - r.left) / r.width * COLUMNS, 0), COLUMNS);
    drawScope();
  }
  const cursorX = (k) => { const r = screenRect(); return r.left + cursors.divs[k] / COLUMNS * r.width; };
  let scopeDrag = false;
  screen.addEventListener('pointerdown', (e) => {
    screen.focus();
    const x = e.clientX - screen.getBoundingClientRect().left;
    cursors.active = Math.abs(x - cursorX(0)) <= Math.abs(x - cursorX(1)) ? 0 : 1;
    scopeDrag = true;
    screen.setPointerCapture(e.pointerId);
    setCursorAt(cursors.active, x);
  });
  screen.addEventListener('pointermove', (e) => { if (scopeDrag) setCursorAt(cursors.active, e.clientX - screen.getBoundingClientRect().left); });
  screen.addEventListener('pointerup', () => { scopeDrag = false; });
  screen.addEventListener('keydown', (e) => {
    const pixels = e.shiftKey ? 0.2 * screenRect().div : 1;
    if (e.key === '1' || e.key === '2') { cursors.active = Number(e.key) - 1; drawScope(); }
    else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      if (view.presentation) return;
      setCursorAt(cursors.active, cursorX(cursors.active) + (e.key === 'ArrowRight' ? pixels : -pixels));
    } else return;
    e.preventDefault();
  });
  const scopeSettings = () => edit(() => page.setScope(Number($('temps-div').value), Number($('volts-div').value),
    Number($('declenchement').value), Number($('position').value)));
  for (const id of ['temps-div', 'volts-div', 'declenchement']) $(id).addEventListener('change', scopeSettings);
  $('position').addEventListener('input', scopeSettings);
  screen.addEventListener('wheel', (e) => {
    e.preventDefault();
    const position = $('position');
    position.value = Math.max(0, Number(position.value) + Math.sign(e.deltaY));
    scopeSettings();
  }, { passive: false });
  $('onglet-trames').addEventListener('click', () => edit(() => page.setScreen(false)));
  $('onglet-oscilloscope').addEventListener('click', () => edit(() => page.setScreen(true)));
  document.querySelector('[role="tablist"]').addEventListener('keydown', (e) => {
    if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
    edit(() => page.setScreen(!state.scope));
    $(state.scope ? 'onglet-oscilloscope' : 'onglet-trames').focus();
    e.preventDefault();
  });

  // ---- Taking it away ------------------------------------------------------------------------------------

  function download(name, type, content) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([content], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function viewSvg() {
    const shown = state.scope ? screen : svg;
    const copy = shown.cloneNode(true);
    copy.setAttribute('xmlns', 'http://www.w3.org/2000/svg');
    copy.setAttribute('width', shown.clientWidth);
    copy.setAttribute('height', shown.clientHeight);
    copy.removeAttribute('tabindex');
    return new XMLSerializer().serializeToString(copy);
  }

  const FILES = {
    vcd: ['trames.vcd', 'text/plain'], csv: ['trames.csv', 'text/csv'],
    'csv-fr': ['trames-fr.csv', 'text/csv'], json: ['trames.json', 'application/json'],
  };
  $('enregistrer').addEventListener('change', (e) => {
    const kind = e.target.value;
    e.target.value = '';
    if (FILES[kind]) download(FILES[kind][0], FILES[kind][1], page.file(kind));
    else if (kind === 'svg') download('vue.svg', 'image/svg+xml', viewSvg());
    else if (kind === 'png') {
      const picture = new Image();
      const shown = state.scope ? screen : svg;
      picture.onload = () => {
        const canvas = document.createElement('canvas');
        canvas.width = shown.clientWidth;
        canvas.height = shown.clientHeight;
        canvas.getContext('2d').drawImage(picture, 0, 0);
        canvas.toBlob((blob) => download('vue.png', 'image/png', blob));
      };
      picture.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(viewSvg());
    }
  });
  $('imprimer').addEventListener('click', () => window.print());
  $('lien').addEventListener('click', () => {
    writeAddress();
    const copied = navigator.clipboard ? navigator.clipboard.writeText(location.href) : Promise.reject();
    copied.then(() => { $('etat').textContent = 'Lien copié : ' + location.href; },
      () => { $('etat').textContent = 'Lien : ' + location.href; });
  });

  window.addEventListener('resize', () => { if (state.scope) drawScope(); });
  window.addEventListener('hashchange', (e) => {
    // The address the user went to, as the event says it: an address written meanwhile for
    // the lesson being left (see keepAddress) must neither hide it nor come after it.
    clearTimeout(addressTimer);
    const hash = new URL(e.newURL).hash;
    if (hash.slice(1) === page.address()) return;
    // Another lesson: its line from the beginning.
    view.focused = -1;
    view.cursor = 0;
    setPlaying(false);
    $('message-page').textContent = page.load(hash);
    refresh();
    writeAddress();
  });

  // ---- Exercise sheets -------------------------------------------------------------------------------
  // Made by the model in the lesson's format, drawn on the A4 sheet's own units (points), so
  // that the page's sheet and the command's PDF show the same frames and words.

  const SHEET_WIDTH = 515, AXIS_WIDTH = 40, TIME_BAND = 12, CELL_HEIGHT = 24, RECEIVER_BAND = 14;
  const EXERCISE_PLOT = 78, ANSWER_PLOT = 40, SCOPE_DIV = 36, TIME_OVERHANG = 16;
  const DRAWING = { none: 0, blank: 1, curveOnly: 2, unlabelled: 3, named: 4, answered: 5, scope: 6 };
  const GRID = '#d7d7d7', FINE_GRID = '#eeeeee', BOUNDARY = '#969696';

  function exerciseSvg(e, drawing, plotHeight, receiver) {
    const withCells = drawing !== DRAWING.blank && drawing !== DRAWING.curveOnly;
    const height = plotHeight + TIME_BAND + (withCells ? CELL_HEIGHT : 0) + (receiver ? RECEIVER_BAND + 4 : 0);
    const width = SHEET_WIDTH - AXIS_WIDTH;
    const xAt = (h) => AXIS_WIDTH + h / e.halfBits * width;
    const yAt = (v) => plotHeight - (v - e.bottomVolts) / (e.topVolts - e.bottomVolts) * plotHeight;
    const levelY = (mark) => yAt(mark ? e.markVolts : e.spaceVolts);
    const out = [];
    for (let h = 0; h <= e.halfBits; ++h)
      out.push(`<line x1="${xAt(h)}" x2="${xAt(h)}" y1="0" y2="${plotHeight}" stroke="${h % 2 ? FINE_GRID : GRID}" stroke-width="0.5"/>`);
    let label = 0;
    for (let i = 0; e.bottomVolts + i * e.stepVolts <= e.topVolts + 1e-9; ++i) {
      const v = e.bottomVolts + i * e.stepVolts;
      const labelled = label < e.voltLabels.length && e.voltLabels[label].at === v;
      out.push(`<line x1="${AXIS_WIDTH}" x2="${SHEET_WIDTH}" y1="${yAt(v)}" y2="${yAt(v)}" stroke="${Math.abs(v) < 1e-9 ? BOUNDARY : labelled ? GRID : FINE_GRID}" stroke-width="0.5"/>`);
      if (labelled) out.push(text(AXIS_WIDTH - 5, yAt(v) + 3, e.voltLabels[label++].text, 8, 'text-anchor="end"'));
    }
    out.push(`<rect x="${AXIS_WIDTH}" y="0" width="${width}" height="${plotHeight}" fill="none" stroke="#000" stroke-width="0.8"/>`);
    // The microseconds at the bit boundaries, as many as fit side by side.
    const bits = e.halfBits / 2;
    const every = Math.ceil((textWidth(`8px ${FONT}`, e.times[bits]) + 4) / (xAt(2) - xAt(0)));
    for (let k = 0; k <= bits; k += every) out.push(text(xAt(2 * k), plotHeight + 9, e.times[k], 8, 'text-anchor="middle"'));
    let curve = '';
    for (let i = 0; i < e.start.length; ++i) {
      if (drawing === DRAWING.blank && e.start[i] > 0) break;
      const y = levelY(e.mark[i]);
      curve += `${i ? 'L' : 'M'}${xAt(e.start[i]).toFixed(2)},${y}L${xAt(e.start[i] + e.length[i]).toFixed(2)},${y}`;
    }
    out.push(`<path d="${curve}" fill="none" stroke="#0000c8" stroke-width="1.6"/>`);
    if (withCells) {
      const top = plotHeight + TIME_BAND;
      for (let i = 0; i < e.start.length; ++i) {
        const idle = e.role[i] === ROLE.idle;
        if (idle && drawing !== DRAWING.answered) continue;
        const x = xAt(e.start[i]), w = xAt(e.start[i] + e.length[i]) - x;
        out.push(`<rect x="${x}" y="${top}" width="${w}" height="${CELL_HEIGHT}" fill="${idle ? '#f0f0f0' : '#fff'}" stroke="${BOUNDARY}" stroke-width="0.6"/>`);
        // Narrow cells (three frames side by side) take a smaller name.
        if (drawing === DRAWING.named || drawing === DRAWING.answered)
          out.push(text(x + w / 2, top + 9, e.names[i], w < 18 ? 6 : 7, 'text-anchor="middle"'));
        if (drawing === DRAWING.answered)
          out.push(text(x + w / 2, top + 20, e.mark[i] ? '1' : '0', 9, 'text-anchor="middle" font-weight="bold"'));
      }
      if (receiver) {
        const band = top + CELL_HEIGHT + 2;
        for (let i = 0; i < e.readingAt.length; ++i) {
          const x = xAt(e.readingAt[i]);
          out.push(`<line x1="${x}" x2="${x}" y1="${band - 5}" y2="${band + 2}" stroke="${RIGHT}" stroke-width="0.8"/><circle cx="${x}" cy="${levelY(e.readingMark[i])}" r="2.2" fill="${RIGHT}"/>`);
          out.push(text(x, band + 10, e.readingMark[i] ? '1' : '0', 8, `text-anchor="middle" font-weight="bold" fill="${RIGHT}"`));
        }
      }
    }
    // Room on the right for the last time label, centred on the grid's edge as on the PDF sheet.
    return `<svg viewBox="0 -2 ${SHEET_WIDTH + TIME_OVERHANG} ${height + 4}" font-family='${FONT}' role="img">${out.join('')}</svg>`;
  }

  function rateScopeSvg(scope) {
    const r = { left: AXIS_WIDTH, top: 10, div: SCOPE_DIV, width: SCOPE_DIV * COLUMNS, height: SCOPE_DIV * ROWS };
    const markup = screenMarkup(scope, r, { mark: 8, settings: 9 });
    return `<svg viewBox="0 0 ${SHEET_WIDTH} ${r.height + 30}" font-family='${FONT}' role="img">${markup.join('')}</svg>`;
  }

  function answerBoxes(rows) {
    return rows.map((row) => '<div class="cases">' + row.map((box) =>
      `<label>${escapeXml(box.label)}<span class="${box.points ? '' : 'cocher'}" style="${box.points ? `width:${box.points}pt` : ''}"></span></label>`).join('') + '</div>').join('');
  }

  function showSheet(sheet) {
    const words = model.Page.sheetWords(sheet.seed);
    const statements = sheet.exercises.map((e) => {
      let drawn = '';
      if (e.drawing === DRAWING.scope) drawn = rateScopeSvg(e.scope);
      else if (e.drawing !== DRAWING.none) drawn = exerciseSvg(e, e.drawing, EXERCISE_PLOT + (e.drawing === DRAWING.blank ? CELL_HEIGHT : 0), false);
      return `<div class="exercice"><h2>${escapeXml(e.heading)}</h2><p>${escapeXml(e.statement)}</p>` +
        (e.note ? `<p class="note">${escapeXml(e.note)}</p>` : '') + drawn + answerBoxes(e.boxes) + '</div>';
    });
    const answers = sheet.exercises.map((e) => `<div class="exercice"><h2>${escapeXml(e.answerHeading)}</h2>` +
      e.answers.map((line) => `<p>${escapeXml(line)}</p>`).join('') +
      (e.answerDrawn ? exerciseSvg(e, DRAWING.answered, ANSWER_PLOT, e.kind === RECEIVER_KIND) : '') + '</div>');
    const header = (title, line) => `<h1>${escapeXml(title)}<small>${escapeXml(words.seed)}</small></h1><p class="entete">${escapeXml(line)}</p>`;
    $('feuille').innerHTML = `<article class="feuille-page enonces">${header(words.title, words.nameLine)}${statements.join('')}</article>` +
      `<article class="feuille-page corrige">${header(words.answersTitle, words.answersIntro)}${answers.join('')}</article>`;
  }

  const RECEIVER_KIND = 6;
  const sheetWords = model.Page.sheetWords('0');
  $('sortes-exercices').insertAdjacentHTML('beforeend', sheetWords.kinds.map((title, kind) =>
    `<label><input type="checkbox" value="${kind}" ${kind < 3 ? 'checked' : ''}> ${escapeXml(title)}</label>`).join(''));

  function makeSheet() {
    let seed = $('graine-exercices').value.trim();
    if (!seed) {
      const random = crypto.getRandomValues(new Uint32Array(2));
      seed = String((BigInt(random[0]) << 32n) | BigInt(random[1]));
    }
    const kinds = [...document.querySelectorAll('#sortes-exercices input:checked')].map((box) => Number(box.value));
    const count = Math.min(Math.max(Math.round(Number($('nombre-exercices').value)) || 1, 1), 100);
    const sheet = page.exercises(count, seed, kinds, $('caracteres-exercices').value);
    $('message-exercices').textContent = sheet.message || '';
    $('imprimer-feuille').disabled = !sheet.exercises;
    if (sheet.exercises) showSheet(sheet);
    else $('feuille').innerHTML = '';
  }

  function openSheet(open) {
    $('exercices').hidden = !open;
    document.body.classList.toggle('feuille-ouverte', open);
    if (open) {
      $('format-exercices').textContent = line.formatLine;
      $('nombre-exercices').focus();
    } else {
      $('exercices-ouvrir').focus();
    }
  }
  $('exercices-ouvrir').addEventListener('click', () => openSheet(true));
  $('fermer-exercices').addEventListener('click', () => openSheet(false));
  $('choix-exercices').addEventListener('submit', (e) => { e.preventDefault(); makeSheet(); });
  $('imprimer-feuille').addEventListener('click', () => window.print());
  $('exercices').addEventListener('keydown', (e) => { if (e.key === 'Escape') openSheet(false); });

  // ---- Opening ------------------------------------------------------------------------------------------

  $('message-page').textContent = page.load(location.hash);
  refresh();
  if (state.presentation) setPresentation(true);
  document.body.dataset.ready = 'oui';
})();
