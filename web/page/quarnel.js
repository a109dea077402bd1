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
  const NAME_WIDTH = 14, VALUE_WIDTH = 7, BOUNDARY_WIDTH = 3;
  // In presentation a frame of eleven bits fills 1280 pixels and its smallest text is 25 px.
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
    showControls();
    showVerdicts();
    if (view.focused >= line.start.length) view.focused = -1;
    draw();
    if (state.scope) drawScope();
    history.replaceState(null, '', '#' + page.address());
  }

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
    history.replaceState(null, '', '#' + page.address());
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

  function showVerdicts() {
    const list = $('verdicts');
    const items = [];
    for (const verdict of line.verdicts)
      items.push(`<li class="${verdict.right ? 'juste' : 'faux'}">${verdict.right ? '✓' : '✗'} ${escapeXml(verdict.text)}</li>`);
    list.innerHTML = items.join('');
  }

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

  // Where the line is drawn: its place in the atelier's units, and their size in pixels.
  function geometry() {
    const scale = view.scale;
    const width = svg.clientWidth / scale, height = svg.clientHeight / scale;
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

  function text(x, y, content, size, attributes = '') {
    return `<text x="${x.toFixed(1)}" y="${y.toFixed(1)}" font-size="${size}" ${attributes}>${escapeXml(content)}</text>`;
  }

  function draw() {
    if (!line.start.length) { svg.innerHTML = ''; return; }
    const g = geometry();
    const out = [];
    const left = Math.min(g.xAt(g.first), g.xAt(g.end)), right = Math.max(g.xAt(g.first), g.xAt(g.end));
    const cellTop = g.plotBottom + TIME;
    out.push(`<g transform="scale(${g.scale})" font-family="DejaVu Sans, Liberation Sans, Arial, sans-serif" text-anchor="middle">`);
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

    const { start, length, role, mark, altered, names } = line;
    const dense = 2 * g.perHalfBit < VALUE_WIDTH;
    const firstCell = Math.max(0, firstAfter(start, g.first) - 1);
    const yMark = levelY(g, line.markVolts), ySpace = levelY(g, line.spaceVolts);
    let curve = '';
    const cells = [];
    const columns = new Map(); // dense: the lowest and highest level in each pixel column
    for (let i = firstCell; i < start.length && start[i] < g.end; ++i) {
      const a = Math.max(start[i], g.first), b = Math.min(start[i] + length[i], g.end);
      if (b <= a) continue;
      const x0 = g.xAt(a), x1 = g.xAt(b), y = mark[i] ? yMark : ySpace;
      if (dense) {
        for (let c = Math.floor(Math.min(x0, x1) * g.scale); c <= Math.floor(Math.max(x0, x1) * g.scale); ++c) {
          const column = columns.get(c) || { top: y, bottom: y, altered: false };
          column.top = Math.min(column.top, y); column.bottom = Math.max(column.bottom, y);
          column.altered = column.altered || altered[i] === 1;
          columns.set(c, column);
        }
        continue;
      }
      curve += `${curve ? 'L' : 'M'}${x0.toFixed(2)},${y.toFixed(2)}L${x1.toFixed(2)},${y.toFixed(2)}`;
      const x = Math.min(x0, x1), w = Math.abs(x1 - x0);
      const flippable = role[i] === ROLE.data || role[i] === ROLE.parity || role[i] === ROLE.stop;
      const fill = altered[i] ? '#ffdcdc' : role[i] === ROLE.idle && !mark[i] ? '#f0f0f0' : FILL[role[i]];
      const value = mark[i] ? '1' : '0';
      cells.push(`<rect id="cellule-${i}" class="cellule" data-cell="${i}" x="${x}" y="${cellTop}" width="${w}" height="${CELL}" fill="${fill}" stroke="${w >= BOUNDARY_WIDTH ? '#969696' : 'none'}" stroke-width="0.6" role="${flippable ? 'button' : 'img'}" aria-label="${escapeXml(names[i] + ' ' + value)}"/>`);
      if (w < BOUNDARY_WIDTH) continue;
      cells.push(`<line x1="${x0}" x2="${x0}" y1="${g.plotTop}" y2="${g.plotBottom}" stroke="#969696" stroke-width="0.4" stroke-dasharray="2 2"/>`);
      if (w >= NAME_WIDTH) cells.push(text(x + w / 2, cellTop + 10, names[i], 8, 'pointer-events="none"'));
      if (w >= VALUE_WIDTH) cells.push(text(x + w / 2, cellTop + 24, value, 10, `font-weight="bold" pointer-events="none" fill="${altered[i] ? '#c80000' : '#000'}"`));
    }
    out.push(...cells);
    if (dense) {
      out.push(`<rect x="${left}" y="${cellTop}" width="${right - left}" height="${CELL}" fill="#fff" stroke="#969696" stroke-width="0.6"/>`);
      for (const [c, column] of columns) {
        const x = c / g.scale;
        curve += `M${x.toFixed(2)},${(column.top - 0.8).toFixed(2)}V${(column.bottom + 0.8).toFixed(2)}`;
        if (column.altered) out.push(`<line x1="${x}" x2="${x}" y1="${cellTop}" y2="${cellTop + CELL}" stroke="#c80000"/>`);
      }
      out.push(`<path d="${curve}" stroke="#0000c8" stroke-width="${1 / g.scale}" fill="none"/>`);
    } else {
      out.push(`<path d="${curve}" stroke="#0000c8" stroke-width="1.6" fill="none"/>`);
    }
    drawReceiver(g, out, cellTop + CELL, yMark, ySpace, dense, left, right);
    drawFrameLabels(g, out);
    drawCursor(g, out, yMark, ySpace);
    out.push('</g>');
    svg.innerHTML = out.join('');
    const scroll = $('defilement');
    scroll.max = Math.max(0, line.halfBits - g.shown);
    scroll.value = g.first;
    svg.setAttribute('aria-activedescendant', view.focused >= 0 && $('cellule-' + view.focused) ? 'cellule-' + view.focused : '');
  }

  function drawReceiver(g, out, top, yMark, ySpace, dense, left, right) {
    const { readingAt, readingMark, readingFrame, verdicts } = line;
    let i = firstAfter(readingAt, g.first - 1e-9);
    for (; i < readingAt.length && readingAt[i] <= g.end; ++i) {
      if (readingAt[i] < g.first || dense) continue;
      const x = g.xAt(readingAt[i]), y = readingMark[i] ? yMark : ySpace;
      const wrong = !verdicts[readingFrame[i]].right;
      out.push(`<circle cx="${x}" cy="${y}" r="2.2" fill="#008200"/><line x1="${x}" x2="${x}" y1="${top - 5}" y2="${top + 2}" stroke="#008200" stroke-width="0.8"/>`);
      out.push(text(x, top + 11, readingMark[i] ? '1' : '0', 8, `font-weight="bold" fill="${wrong ? '#c80000' : '#008200'}"`));
    }
    verdicts.forEach((verdict) => {
      if (verdict.first < g.first || verdict.first > g.end) return;
      const a = g.xAt(verdict.first), b = g.xAt(verdict.last);
      if (dense) {
        if (!verdict.right) out.push(`<line x1="${a}" x2="${a}" y1="${top}" y2="${top + RECEIVER + VERDICT}" stroke="#c80000"/>`);
        return;
      }
      const x0 = Math.min(Math.max(Math.min(a, b) - 20, left), right), x1 = Math.min(Math.max(Math.max(a, b) + 20, left), right);
      out.push(`<text x="${(x0 + x1) / 2}" y="${top + RECEIVER + 10}" font-size="8" fill="${verdict.right ? '#008200' : '#c80000'}" textLength="${Math.min(x1 - x0, verdict.text.length * 4.6)}" lengthAdjust="spacingAndGlyphs">${escapeXml(verdict.text)}</text>`);
    });
  }

  function drawFrameLabels(g, out) {
    const { spans, labels } = line;
    for (let f = 0; f < labels.length; ++f) {
      const a = Math.max(spans[2 * f], g.first), b = Math.min(spans[2 * f + 1], g.end);
      if (b <= a) continue;
      const x0 = Math.min(g.xAt(a), g.xAt(b)), x1 = Math.max(g.xAt(a), g.xAt(b));
      if (x1 - x0 < NAME_WIDTH) continue;
      let label = labels[f];
      const room = Math.floor((x1 - x0) / 6.5);
      if (label.length > room) label = label.slice(0, Math.max(1, room - 1)) + '…';
      out.push(text((x0 + x1) / 2, g.top + 10, label, 10, 'font-weight="bold"'));
      out.push(`<line x1="${x0 + 2}" x2="${x1 - 2}" y1="${g.top + 14}" y2="${g.top + 14}" stroke="#000"/>`);
    }
  }

  function drawCursor(g, out, yMark, ySpace) {
    if (view.focused >= 0) {
      const cell = $('cellule-' + view.focused);
      const a = Math.max(line.start[view.focused], g.first), b = Math.min(line.start[view.focused] + line.length[view.focused], g.end);
      if (b > a) {
        const x = Math.min(g.xAt(a), g.xAt(b)), w = Math.abs(g.xAt(b) - g.xAt(a));
        out.push(`<rect x="${x + 1}" y="${g.plotBottom + TIME + 1}" width="${Math.max(0, w - 2)}" height="${CELL - 2}" fill="none" stroke="#005ac8" stroke-width="2" pointer-events="none"/>`);
      }
      void cell;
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

  function focusCell(cell, announce = true) {
    if (cell < 0 || cell >= line.start.length) return;
    view.focused = cell;
    const start = line.start[cell], end = start + line.length[cell];
    if (view.cursor < start || view.cursor >= end) view.cursor = start;
    const g = geometry();
    if (start < g.first) setView(g.shown, start - 2);
    else if (end > g.first + g.shown) setView(g.shown, end + 2 - g.shown);
    else draw();
    if (announce) $('etat').textContent = line.names[cell] + ' : ' + (line.mark[cell] ? '1' : '0');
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
    draw();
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
    view.focused = cell;
    const g = geometry();
    const margin = g.shown / 10;
    if (view.cursor > g.first + g.shown - margin || view.cursor < g.first) setView(g.shown, view.cursor - margin);
    else draw();
    if (cell !== view.lastAnnounced) {
      view.lastAnnounced = cell;
      $('etat').textContent = line.names[cell] + ' : ' + (line.mark[cell] ? '1' : '0');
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
    view.presentation = on;
    view.scale = on ? PRESENTATION_SCALE : 1;
    document.body.classList.toggle('presentation', on);
    $('presentation').setAttribute('aria-pressed', String(on));
    if (on) {
      // One frame across the screen, the current bit in sight.
      state.halfBitsShown = 0;
      if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
    } else if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
    keepView();
    draw();
    if (state.scope) drawScope();
    if (on) (state.scope ? $('ecran') : svg).focus();
  }
  $('presentation').addEventListener('click', () => setPresentation(!view.presentation));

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
    if (!view.presentation) return;
    // The remote, wherever the focus is.
    switch (key) {
      case 'Escape': setPresentation(false); break;
      case 'PageDown': case 'ArrowRight': stepCell(key === 'PageDown' || !state.beginAtRight); break;
      case 'PageUp': case 'ArrowLeft': stepCell(key === 'PageUp' ? false : state.beginAtRight); break;
      case ' ': case 'b': case 'B': case '.': setPlaying(!view.playing); break;
      case 'Home': focusCell(0); break;
      case 'End': focusCell(line.start.length - 1); break;
      default: return;
    }
    e.preventDefault();
    e.stopPropagation();
  }, true);

  // ---- The scope ------------------------------------------------------------------------------------

  const screen = $('ecran');
  const cursors = { divs: [2, 4], active: 0 };
  const COLUMNS = 10, ROWS = 8, LEFT_ROOM = 36, RIGHT_ROOM = 12, TOP_ROOM = 18, BOTTOM_ROOM = 28;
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
    const scale = view.scale > 1 ? 1.6 : 1;
    const width = screen.clientWidth, height = screen.clientHeight;
    const div = Math.max(1, Math.floor(Math.min((width - (LEFT_ROOM + RIGHT_ROOM) * scale) / COLUMNS, (height - (TOP_ROOM + BOTTOM_ROOM) * scale) / ROWS)));
    const left = LEFT_ROOM * scale + Math.floor((width - (LEFT_ROOM + RIGHT_ROOM) * scale - div * COLUMNS) / 2);
    return { left, top: TOP_ROOM * scale, div, width: div * COLUMNS, height: div * ROWS, scale };
  }

  function drawScope() {
    const r = screenRect();
    const scope = page.scope();
    const out = [`<rect width="100%" height="100%" fill="#fff"/>`];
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
    const size = 8 * r.scale * (view.scale > 1 ? 1.6 : 1);
    if (scope.triggerDiv >= 0 && scope.triggerDiv <= COLUMNS) {
      const x = cx(scope.triggerDiv);
      out.push(`<path d="M${x - 4},${r.top - 7}L${x + 4},${r.top - 7}L${x},${r.top - 1}Z"/>`);
      out.push(text(x + 6, r.top - 3, 'T', size, 'text-anchor="start"'));
    }
    const zy = cy(scope.zeroDiv);
    if (zy >= r.top && zy <= r.top + r.height) {
      out.push(`<path d="M${r.left - 7},${zy - 4}L${r.left - 7},${zy + 4}L${r.left - 1},${zy}Z"/>`);
      out.push(text(r.left - 9, zy + 3, '0', size, 'text-anchor="end"'));
    }
    out.push(text(r.left, r.top + r.height + 16 * r.scale, scope.settings, 10 * r.scale * (view.scale > 1 ? 1.6 : 1), 'text-anchor="start" font-weight="bold" xml:space="preserve"'));
    cursors.divs.forEach((div, k) => {
      const x = Math.floor(cx(div)) + 0.5;
      out.push(`<line x1="${x}" x2="${x}" y1="${r.top}" y2="${r.top + r.height}" stroke="${CURSOR_COLOURS[k]}" ${k === cursors.active ? '' : 'stroke-dasharray="4 3"'}/>`);
      out.push(text(x + 3, r.top + r.height - 4, String(k + 1), 11 * r.scale, `text-anchor="start" fill="${CURSOR_COLOURS[k]}"`));
    });
    screen.innerHTML = `<g font-family="DejaVu Sans, Liberation Sans, Arial, sans-serif">${out.join('')}</g>`;
    const readings = page.cursorReadings(cursors.divs[0], cursors.divs[1]);
    $('curseur1').textContent = readings[0];
    $('curseur2').textContent = readings[1];
    $('ecart-curseurs').textContent = readings[2];
    const position = $('position');
    position.max = Math.max(scope.mostShift, state.shiftDivs);
    position.value = state.shiftDivs;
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
    const copied = navigator.clipboard ? navigator.clipboard.writeText(location.href) : Promise.reject();
    copied.then(() => { $('etat').textContent = 'Lien copié : ' + location.href; },
      () => { $('etat').textContent = 'Lien : ' + location.href; });
  });

  window.addEventListener('resize', () => { draw(); if (state.scope) drawScope(); });
  window.addEventListener('hashchange', () => {
    if (location.hash.slice(1) === page.address()) return;
    // Another lesson: its line from the beginning.
    view.focused = -1;
    view.cursor = 0;
    setPlaying(false);
    $('message-page').textContent = page.load(location.hash);
    refresh();
  });

  // ---- Opening ------------------------------------------------------------------------------------------

  $('message-page').textContent = page.load(location.hash);
  refresh();
  if (state.presentation) setPresentation(true);
  document.body.dataset.ready = 'oui';
})();
