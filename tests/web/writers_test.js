// The page's files against quarnel-trame's, byte for byte: the same C++ writers, compiled to
// wasm for the page, must give the same bytes as the command with the same options.
// Usage: node writers_test.js quarnel-model.js quarnel-trame WORK_DIR
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const [modulePath, trame, work] = process.argv.slice(2);
fs.mkdirSync(work, { recursive: true });

// Each case: the page's address and the command's options for the same lesson.
const lessons = [
  { address: 'texte=A', options: [], text: 'A' },
  { address: 'texte=Bonjour&debit=9600&donnees=7&parite=impaire&stop=2', options: ['--debit', '9600', '--donnees', '7', '--parite', 'impaire', '--stop', '2'], text: 'Bonjour' },
  { address: 'texte=Oui&parite=aucune&stop=1.5', options: ['--parite', 'aucune', '--stop', '1.5'], text: 'Oui' },
  { address: 'texte=%C3%A9t%C3%A9&encodage=latin1&donnees=8', options: ['--encodage', 'latin1'], text: 'été' },
  { address: 'texte=%C3%A9&donnees=8', options: [], text: 'é' },
  { address: 'texte=41%200D%200A&hex=1&donnees=9&parite=marque', options: ['--hex', '--donnees', '9', '--parite', 'marque'], text: '41 0D 0A' },
  { address: 'texte=Ok&ordre=msb&niveaux=ttl&tension=3.3&debit=115200', options: ['--ordre', 'msb', '--niveaux', 'ttl', '--tension', '3,3', '--debit', '115200'], text: 'Ok' },
  { address: 'texte=U&niveaux=ttl-inverse&debit=300&parite=espace', options: ['--niveaux', 'ttl-inverse', '--debit', '300', '--parite', 'espace'], text: 'U' },
  { address: 'texte=Oui&tension=12&inverser=2:2,2:P&break=12', options: ['--tension', '12', '--inverser', '2,P', '--trame', '2', '--pause-ligne', '12'], text: 'Oui' },
  { address: 'texte=%01%02&inverser=1:stop&debit=10000000&donnees=5&parite=aucune', options: ['--stop-faux', '--trame', '1', '--debit', '10000000', '--donnees', '5', '--parite', 'aucune'], text: '\x01\x02' },
  { address: 'texte=L%0AM&fin=crlf&debit=1', options: ['--debit', '1'], text: 'L\r\nM' },
];
const kinds = [['vcd', 'vcd'], ['csv', 'csv'], ['csv-fr', 'csv'], ['json', 'json']];

require(path.resolve(modulePath))().then((model) => {
  let passed = 0, failed = 0;
  lessons.forEach((lesson, n) => {
    const page = new model.Page();
    const message = page.load(lesson.address);
    if (message) throw new Error(`${lesson.address}: ${message}`);
    for (const [kind, extension] of kinds) {
      const file = path.join(work, `${n}-${kind}.${extension}`);
      execFileSync(trame, [...lesson.options, '--format', kind, '-o', file, '--', lesson.text]);
      const expected = fs.readFileSync(file);
      const got = Buffer.from(page.file(kind), 'utf8');
      if (Buffer.compare(expected, got) === 0) {
        ++passed;
      } else {
        ++failed;
        let at = 0;
        while (at < expected.length && expected[at] === got[at]) ++at;
        console.log(`FAIL ${lesson.address} ${kind}: first difference at byte ${at} of ${expected.length}/${got.length}:\n` +
          `  quarnel-trame: ${JSON.stringify(expected.subarray(at, at + 40).toString())}\n` +
          `  page:          ${JSON.stringify(got.subarray(at, at + 40).toString())}`);
      }
    }
  });
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
});
