// The schematic beside the form: the program's own drawing, the file that --schematic writes on
// Linux for the same keys, with the names alone before a run and the values after one. It must
// fit a phone's width, be named and described for a screen reader, take the page's colours in
// both themes, print in black between the printout's header and the report, and never set a
// text over another or over a line of the drawing (measured as the browser draws it).
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {describe, it} from 'node:test';

import {COMPLEX_ROOTS_VALUES, keysOfForm, REAL_ROOTS_VALUES} from './circuits.mjs';
import {LINUX_PROGRAM} from './linux_program.mjs';
import {browserForSuite} from './page_driver.mjs';

// The Linux build's schematic for the keys of `values`.
function linuxSchematic(values) {
  const folder = mkdtempSync(join(tmpdir(), 'toe-linux-schematic-'));
  try {
    const file = join(folder, 'schematic.svg');
    const run = spawnSync(LINUX_PROGRAM, ['--schematic', file], {
      input: keysOfForm(values),
      stdio: ['pipe', 'ignore', 'ignore'],
    });
    if (run.error) throw run.error;
    return readFileSync(file, 'utf8');
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

// The drawing in the page as it stands: whether it is the drawing of `expected` (an SVG file's
// text) but for what the page adds to name it, what it is named, its texts, where they and the
// drawing are, and what overlaps.
function drawnSchematic(expected) {
  const picture = document.querySelector('#schematic-picture svg');
  if (picture === null) return null;
  const box = (element) => {
    const {left, top, right, bottom} = element.getBoundingClientRect();
    return {left, top, right, bottom};
  };
  const apart = (a, b) => a.right <= b.left + 0.5 || b.right <= a.left + 0.5 ||
      a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
  const texts = [...picture.querySelectorAll('text')].map((text) => ({
                                                            words: text.textContent,
                                                            box: box(text),
                                                          }));
  // The lines of the drawing, each as the box of its stroke.
  const lines = [...picture.querySelectorAll('line, rect, circle, path, polygon')].map(box);
  const overprinted = [];
  texts.forEach((text, i) => {
    for (const other of texts.slice(i + 1)) {
      if (!apart(text.box, other.box)) overprinted.push(`${text.words} / ${other.words}`);
    }
    for (const line of lines) {
      if (!apart(text.box, line)) overprinted.push(`${text.words} on a line`);
    }
  });
  let same = null;
  if (expected !== null) {
    const own = picture.cloneNode(true);
    for (const name of ['role', 'aria-labelledby', 'aria-describedby']) own.removeAttribute(name);
    for (const element of own.querySelectorAll('title, desc')) element.removeAttribute('id');
    const file = new DOMParser().parseFromString(expected, 'image/svg+xml').documentElement;
    same = own.isEqualNode(document.importNode(file, true));
  }
  const style = getComputedStyle(picture);
  return {
    same,
    role: picture.getAttribute('role'),
    name: document.getElementById(picture.getAttribute('aria-labelledby'))?.textContent,
    description: document.getElementById(picture.getAttribute('aria-describedby'))?.textContent,
    texts: texts.map(({words}) => words),
    box: box(picture),
    window: document.documentElement.clientWidth,
    outside: texts
                 .filter(
                     ({box: b}) =>
                         b.left < box(picture).left - 0.5 || b.right > box(picture).right + 0.5)
                 .map(({words}) => words),
    overprinted,
    colour: style.color,
    textColour: getComputedStyle(document.body).color,
  };
}

const NBSP = '\u00a0';

describe('the schematic', {concurrency: 4}, () => {
  const {onPage} = browserForSuite();

  for (const scheme of ['light', 'dark']) {
    it(`shows the circuit at 360 px, its values after a run, ${scheme}`,
       () => onPage({width: 360, height: 740, phone: true}, async (session) => {
         await session.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
         await session.waitForTitleScreen();
         await session.page.waitForSelector('#schematic-picture svg');
         const before = await session.page.evaluate(drawnSchematic, null);
         for (const name
                  of ['e(t)', 'R1', 'C', 'R2', 'L', 'i1', 'i2', 'i3', 'uc', 'ul', 'a', 'b']) {
           assert.ok(before.texts.includes(name), `no "${name}" before a run`);
         }
         assert.ok(!before.texts.some((text) => text.includes('Ом')), 'values before a run');

         await session.calculate({...REAL_ROOTS_VALUES, L: '10 мГн'});
         await session.waitForRunEnd();
         await session.page.waitForFunction(
             () => document.querySelector('#schematic-picture svg').textContent.includes('мГн'));
         const after = await session.page.evaluate(drawnSchematic, linuxSchematic({
                                                     ...REAL_ROOTS_VALUES,
                                                     L: '0.01',
                                                   }));
         assert.ok(after.same, 'the drawing is not the Linux build\'s --schematic');
         for (const value
                  of [`10${NBSP}мГн`, `1${NBSP}мФ`, `10${NBSP}Ом`, `A = 100${NBSP}В`, 'B = 30°']) {
           assert.ok(after.texts.includes(value), `no "${value}" after the run`);
         }
         for (const shown of [before, after]) {
           assert.equal(shown.role, 'img');
           assert.match(shown.name, /^Схема цепи/);
           assert.match(shown.description, /R2 и L соединены параллельно/);
           assert.ok(shown.box.left >= 0 && shown.box.right <= shown.window, 'wider than the page');
           assert.deepEqual(shown.outside, [], 'texts outside the drawing');
           assert.deepEqual(shown.overprinted, [], 'texts over texts or lines');
           assert.equal(shown.colour, shown.textColour, 'not in the colour of the text');
         }
         assert.match(after.description, /Значения: R1 = 10\u00a0Ом/);
       }));
  }

  // A long value widens the drawing, which the page narrows to the column: nothing overlaps.
  it('keeps long values apart at 1280 px, as the Linux build draws them',
     () => onPage({}, async (session) => {
       const values =
           {L: '0.0123456789', C: '0.0000025', R1: '4700', R2: '1000000', A: '0.1', B: '-45.5'};
       await session.calculate(values);
       await session.waitForRunEnd();
       await session.page.waitForFunction(
           () => document.querySelector('#schematic-picture svg').textContent.includes('МОм'));
       const shown = await session.page.evaluate(drawnSchematic, linuxSchematic(values));
       assert.ok(shown.same, 'the drawing is not the Linux build\'s --schematic');
       assert.ok(shown.texts.includes(`12,3456789${NBSP}мГн`));
       assert.deepEqual(shown.outside, []);
       assert.deepEqual(shown.overprinted, []);
     }));

  it('prints in black below the header and above the report',
     () => onPage({}, async (session) => {
       await session.calculate(COMPLEX_ROOTS_VALUES);
       await session.waitForRunEnd();
       await session.page.waitForFunction(
           () => document.querySelector('#schematic-picture svg').textContent.includes('мкФ'));
       await session.page.emulateMediaType('print');
       const printed = await session.page.evaluate(() => {
         const box = (selector) => document.querySelector(selector).getBoundingClientRect();
         const picture = document.querySelector('#schematic-picture svg');
         return {
           shown: picture.getClientRects().length > 0,
           headingShown: document.getElementById('schematic-heading').getClientRects().length > 0,
           colour: getComputedStyle(picture).color,
           headerBottom: box('#print-header').bottom,
           top: box('#schematic-picture svg').top,
           bottom: box('#schematic-picture svg').bottom,
           reportTop: box('#report-text').top,
           width: box('#schematic-picture svg').width,
         };
       });
       assert.ok(printed.shown, 'the schematic is not printed');
       assert.equal(printed.headingShown, false, 'the page\'s heading is printed');
       assert.equal(printed.colour, 'rgb(0, 0, 0)');
       assert.ok(printed.headerBottom <= printed.top, 'the schematic is above the header');
       assert.ok(printed.bottom <= printed.reportTop, 'the schematic is below the report');
       assert.ok(printed.width > 300, `the printed schematic is ${printed.width} px wide`);
     }));
});
