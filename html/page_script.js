'use strict';
// The roster page's list: the rows of the page's data drawn a screenful at a
// time, filtered by the search box and the select lists, sorted by a column,
// with the totals of the rows shown. Texts reach the page only as text
// nodes; money is summed in whole cents and formatted at the end.
(function () {
  const $ = (id) => document.getElementById(id);
  const data = JSON.parse($('roster-data').textContent);
  const cols = data.columns, rows = data.rows, railroads = data.railroads;
  const N = rows.length, PHOTO = cols.length;
  const at = {};
  cols.forEach((c, i) => { at[c.id] = i; });
  const list = $('list'), head = $('head'), spacer = $('spacer'), drawn = $('rows'), viewer = $('viewer');
  const search = $('search'), sortSelect = $('sort'), reverse = $('reverse');

  const commas = (digits) => digits.replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  function money(cents) {
    const mag = Math.abs(cents), c = mag % 100;
    return (cents < 0 ? '-' : '') + commas(String((mag - c) / 100)) + '.' + (c < 10 ? '0' : '') + c;
  }
  const numeric = (i) => cols[i].kind === 'number' || cols[i].kind === 'money';
  const shown = (row, i) => (cols[i].kind === 'money' ? money(row[i]) : String(row[i]));
  const fold = (s) => s.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '');

  // One folded text a record, fields apart, made once when first needed.
  let folded = null;
  function makeFolded() {
    if (folded) return;
    folded = new Array(N);
    for (let r = 0; r < N; r++) {
      const row = rows[r], parts = [];
      for (let i = 0; i < PHOTO; i++) {
        parts.push(shown(row, i));
        if (cols[i].kind === 'railroad' && railroads[row[i]] !== undefined) parts.push(railroads[row[i]]);
      }
      folded[r] = fold(parts.join('\u0001'));
    }
    performance.mark('search-ready');
  }

  // The select lists: every value the roster holds, in order.
  const filters = [['f-cat', at.cat], ['f-scale', at.scale], ['f-road', at.road]].map(([id, col]) => {
    const el = $(id);
    const values = Array.from(new Set(rows.map((r) => r[col]))).sort((a, b) => (fold(a) < fold(b) ? -1 : fold(a) > fold(b) ? 1 : 0));
    values.forEach((v, k) => {
      let label = v === '' ? '(blank)' : v;
      if (col === at.road && railroads[v]) label += ' ' + railroads[v];
      el.add(new Option(label, String(k + 1)));
    });
    return { el, col, values };
  });

  // Sorting: numbers as numbers, texts folded; equal values by record number.
  const byNumber = Array.from({ length: N }, (_, i) => i);
  const ascending = {};
  let sortCol = at.num, sortDir = 1, order = byNumber;
  function sortedBy(col) {
    if (col === at.num) return byNumber;
    if (!ascending[col]) {
      const o = byNumber.slice(), num = at.num;
      if (numeric(col)) {
        o.sort((a, b) => rows[a][col] - rows[b][col] || rows[a][num] - rows[b][num]);
      } else {
        const keys = rows.map((r) => fold(r[col]));
        o.sort((a, b) => (keys[a] < keys[b] ? -1 : keys[a] > keys[b] ? 1 : rows[a][num] - rows[b][num]));
      }
      ascending[col] = o;
    }
    return ascending[col];
  }
  function sortBy(col, dir) {
    sortCol = col;
    sortDir = dir;
    order = dir === 1 ? sortedBy(col) : sortedBy(col).slice().reverse();
    for (const b of head.querySelectorAll('button')) {
      const on = Number(b.dataset.col) === col;
      b.classList.toggle('sorted', on);
      b.lastChild.textContent = on ? (dir === 1 ? ' \u25b2' : ' \u25bc') : '';
    }
    sortSelect.value = String(col);
    update(false);
  }

  // The heading row and the phone's sort list.
  head.appendChild(Object.assign(document.createElement('span'), { className: 'c-photo' }));
  cols.forEach((c, i) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'c-' + c.id + (numeric(i) ? ' n' : '');
    b.dataset.col = String(i);
    b.title = 'Sort by ' + c.heading;
    b.append(c.heading, document.createElement('span'));
    head.appendChild(b);
    sortSelect.add(new Option('Sort: ' + c.heading, String(i)));
  });
  head.addEventListener('click', (e) => {
    const b = e.target.closest('button');
    if (b) sortBy(Number(b.dataset.col), Number(b.dataset.col) === sortCol ? -sortDir : 1);
  });
  sortSelect.addEventListener('change', () => sortBy(Number(sortSelect.value), 1));
  reverse.addEventListener('click', () => sortBy(sortCol, -sortDir));

  // Filtering: every typed word in some field, every chosen value.
  let matches = [], lastQuery = null, lastChoice = null;
  const count = $('count'), sumCost = $('sum-cost'), sumValue = $('sum-value');
  function update(refine) {
    const query = fold(search.value.trim());
    const words = query.split(/\s+/).filter((w) => w !== '');
    const chosen = filters.map((f) => (f.el.value === '' ? null : f.values[Number(f.el.value) - 1]));
    const choice = sortCol + ' ' + sortDir + ' ' + JSON.stringify(chosen);
    const base = refine && choice === lastChoice && lastQuery !== null && query.startsWith(lastQuery) ? matches : order;
    if (words.length) makeFolded();
    const out = [], ci = at.cost, vi = at.value;
    let cost = 0, value = 0;
    next: for (let n = 0; n < base.length; n++) {
      const r = base[n], row = rows[r];
      for (let f = 0; f < filters.length; f++) if (chosen[f] !== null && row[filters[f].col] !== chosen[f]) continue next;
      if (words.length) {
        const text = folded[r];
        for (let w = 0; w < words.length; w++) if (text.indexOf(words[w]) < 0) continue next;
      }
      out.push(r);
      cost += row[ci];
      value += row[vi];
    }
    matches = out;
    lastQuery = query;
    lastChoice = choice;
    count.textContent = commas(String(out.length)) + ' of ' + commas(String(N)) + (N === 1 ? ' piece' : ' pieces');
    sumCost.textContent = money(cost);
    sumValue.textContent = money(value);
    spacer.style.height = Math.max(out.length * rowHeight(), 1) + 'px';
    list.scrollTop = 0;
    draw(true);
  }
  search.addEventListener('input', () => update(true));
  for (const f of filters) f.el.addEventListener('change', () => update(false));

  // Drawing: only the rows in sight, and a few beyond.
  let first = -1, last = -1;
  const rowHeight = () => parseFloat(getComputedStyle(list).getPropertyValue('--row-h')) || 44;
  function cell(row, i) {
    const s = document.createElement('span');
    s.className = 'c-' + cols[i].id + (numeric(i) ? ' n' : '');
    s.textContent = shown(row, i);
    if (cols[i].kind === 'railroad' && railroads[row[i]]) {
      s.append(' ', document.createElement('small'));
      s.lastChild.textContent = railroads[row[i]];
    }
    return s;
  }
  function rowElement(r) {
    const row = rows[r], el = document.createElement('div');
    el.className = 'row';
    el.tabIndex = 0;
    el.dataset.r = String(r);
    el.dataset.number = String(row[at.num]);
    const photo = document.createElement('span');
    photo.className = 'c-photo';
    if (row[PHOTO]) {
      const img = document.createElement('img');
      img.className = 'thumb';
      img.alt = 'Photo of No. ' + row[at.num];
      img.src = row[PHOTO];
      photo.appendChild(img);
    }
    el.appendChild(photo);
    for (let i = 0; i < PHOTO; i++) el.appendChild(cell(row, i));
    return el;
  }
  function draw(always) {
    const h = rowHeight();
    const top = Math.max(0, list.scrollTop - spacer.offsetTop);
    const from = Math.max(0, Math.floor(top / h) - 5);
    const to = Math.min(matches.length, from + Math.ceil(list.clientHeight / h) + 10);
    if (!always && from === first && to === last) return;
    first = from;
    last = to;
    drawn.style.transform = 'translateY(' + from * h + 'px)';
    const rowsShown = document.createDocumentFragment();
    for (let n = from; n < to; n++) rowsShown.appendChild(rowElement(matches[n]));
    if (matches.length === 0) rowsShown.appendChild(Object.assign(document.createElement('p'), { className: 'none', textContent: 'No pieces match.' }));
    drawn.replaceChildren(rowsShown);
  }
  list.addEventListener('scroll', () => draw(false), { passive: true });
  window.addEventListener('resize', () => {
    spacer.style.height = Math.max(matches.length * rowHeight(), 1) + 'px';
    draw(true);
  });

  // A record's every field, and its photo full size.
  function open(panel) {
    viewer.className = '';
    viewer.replaceChildren(panel);
    viewer.hidden = false;
  }
  function close() {
    viewer.hidden = true;
    viewer.replaceChildren();
  }
  function showPhoto(r) {
    const img = document.createElement('img');
    img.src = rows[r][PHOTO];
    img.alt = 'Photo of No. ' + rows[r][at.num];
    open(img);
    viewer.className = 'photo';
  }
  function showRecord(r) {
    const row = rows[r], panel = document.createElement('div');
    panel.className = 'panel';
    const shut = Object.assign(document.createElement('button'), { type: 'button', className: 'close', textContent: 'Close' });
    shut.addEventListener('click', close);
    panel.append(shut, Object.assign(document.createElement('h2'), { textContent: 'No. ' + row[at.num] }));
    if (row[PHOTO]) {
      const img = Object.assign(document.createElement('img'), { className: 'full', src: row[PHOTO], alt: 'Photo of No. ' + row[at.num] });
      img.addEventListener('click', (e) => { e.stopPropagation(); showPhoto(r); });
      panel.appendChild(img);
    }
    const dl = document.createElement('dl');
    for (let i = 0; i < PHOTO; i++) {
      if (i === at.num) continue;
      dl.append(Object.assign(document.createElement('dt'), { textContent: cols[i].heading }));
      const dd = cell(row, i);
      dl.append(Object.assign(document.createElement('dd'), { className: dd.className }));
      dl.lastChild.append(...dd.childNodes);
    }
    panel.appendChild(dl);
    panel.addEventListener('click', (e) => e.stopPropagation());
    open(panel);
    shut.focus();
  }
  drawn.addEventListener('click', (e) => {
    const el = e.target.closest('.row');
    if (!el) return;
    if (e.target.classList.contains('thumb')) showPhoto(Number(el.dataset.r));
    else showRecord(Number(el.dataset.r));
  });
  drawn.addEventListener('keydown', (e) => {
    const el = e.target.closest('.row');
    if (el && e.key === 'Enter') showRecord(Number(el.dataset.r));
  });
  viewer.addEventListener('click', close);
  document.addEventListener('keydown', (e) => { if (e.key === 'Escape' && !viewer.hidden) close(); });

  // Printing: the rows shown as an inventory table.
  window.addEventListener('beforeprint', () => {
    const table = document.createElement('table'), headRow = document.createElement('tr'), body = document.createElement('tbody');
    table.className = 'inventory';
    table.id = 'print';
    cols.forEach((c, i) => headRow.appendChild(Object.assign(document.createElement('th'), { textContent: c.heading, className: numeric(i) ? 'n' : '' })));
    table.appendChild(document.createElement('thead')).appendChild(headRow);
    for (const r of matches) {
      const tr = document.createElement('tr');
      for (let i = 0; i < PHOTO; i++) {
        const td = document.createElement('td'), c = cell(rows[r], i);
        td.className = numeric(i) ? 'n' : cols[i].kind === 'notes' ? 'notes' : '';
        td.append(...c.childNodes);
        tr.appendChild(td);
      }
      body.appendChild(tr);
    }
    table.appendChild(body);
    $('app').after(table);
  });
  window.addEventListener('afterprint', () => { const t = $('print'); if (t) t.remove(); });

  if (!rows.some((r) => r[PHOTO])) list.classList.add('no-photos');
  $('app').hidden = false;
  sortBy(at.num, 1);
  requestAnimationFrame(() => {
    performance.mark('rows-shown');
    setTimeout(makeFolded, 0);
  });
})();
