// The page for a screen reader and a keyboard: axe-core finds nothing serious or critical in
// it, light or dark, on a phone or a laptop, before a run, after one and with the graph open;
// the terminal's input is named in Russian; the report is text that a screen reader reads;
// the end of a run is announced, and the focus goes to it.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {describe, it} from 'node:test';

import {REAL_ROOTS_VALUES} from './circuits.mjs';
import {browserForSuite} from './page_driver.mjs';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The serious and critical findings of axe-core on the page as it is now, each with the
// elements it is about.
async function seriousFindings(session) {
  await session.page.evaluate(AXE);
  return session.page.evaluate(async () => {
    const {violations} = await window.axe.run(document, {resultTypes: ['violations']});
    return violations.filter(({impact}) => impact === 'serious' || impact === 'critical')
        .map(
            ({id, impact, nodes}) =>
                `${impact} ${id}: ${nodes.map((node) => node.target).join(', ')}`);
  });
}

// The text of the accessibility tree under `selector`, as a screen reader meets it: the text
// of its nodes, each block of them (a line of the report) on a line of its own.
async function accessibleText(session, selector) {
  const root = await session.page.$(selector);
  const tree = await session.page.accessibility.snapshot({root, interestingOnly: false});
  let text = '';
  const walk = (node) => {
    if (node.role === 'generic') text += '\n';
    if (node.role === 'StaticText') text += node.name;
    for (const child of node.children ?? []) walk(child);
  };
  walk(tree);
  return {role: tree.role, name: tree.name, text};
}

describe('the page for a screen reader and a keyboard', {concurrency: 4}, () => {
  const {onPage} = browserForSuite();

  for (const [width, height, phone] of [[360, 740, true], [1280, 800, false]]) {
    for (const scheme of ['light', 'dark']) {
      it(`has nothing serious for axe-core at ${width} px, ${scheme}, before and after a run`,
         () => onPage({width, height, phone}, async (session) => {
           await session.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
           await session.waitForTitleScreen();
           assert.deepEqual(await seriousFindings(session), [], 'before a run');
           await session.calculate(REAL_ROOTS_VALUES);
           await session.waitForRunEnd();
           assert.deepEqual(await seriousFindings(session), [], 'after a run');
         }));
    }
  }

  it('has nothing serious for axe-core with a field marked or the graph open',
     () => onPage({}, async (session) => {
       await session.calculate({...REAL_ROOTS_VALUES, L: ''});
       assert.deepEqual(await seriousFindings(session), [], 'with an empty field marked');
       await session.calculate({...REAL_ROOTS_VALUES, C: '100 мкФ', R2: '5 abc'});
       assert.deepEqual(await session.markedFields(), ['R2']);
       assert.deepEqual(await seriousFindings(session), [], 'with a value refused');
       await session.calculate({...REAL_ROOTS_VALUES, R1: '1e39'});
       await session.waitForRunEnd();
       assert.deepEqual(await session.markedFields(), ['R1']);
       assert.deepEqual(await seriousFindings(session), [], 'with a stop at a field');
       await session.calculate(REAL_ROOTS_VALUES);
       await session.waitForRunEnd();
       await session.page.click('#graph-open');
       assert.deepEqual(await seriousFindings(session), [], 'with the graph open');
     }));

  it('names the terminal\'s input in Russian, and reads the report as text',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       const input = await accessibleText(session, '#terminal textarea');
       assert.equal(input.name, 'Ввод в терминал калькулятора');
       await session.calculate(REAL_ROOTS_VALUES);
       await session.waitForRunEnd();
       const report = await accessibleText(session, '#report');
       assert.deepEqual([report.role, report.name], ['region', 'Отчёт']);
       for (const line of ['I1pr=   9.172*ej  31.716', 'Uc(t)=   26.516*ep1t+   -1.667*ep2t+']) {
         assert.ok(report.text.includes(line), `the screen reader does not get "${line}"`);
       }
       assert.equal(await session.page.$eval('#report-text', (view) => view.lang), 'ru');
     }));

  // The panel that tells how the run ended is a live status, and the focus goes to it from
  // wherever the run was started.
  it('announces how a run ended and takes the focus there, from the terminal and the form',
     () => onPage({}, async (session) => {
       const focused = () => session.page.evaluate(() => document.activeElement.id);
       await session.waitForTitleScreen();
       await session.typeKeys('\n0.1\n0.0001\n10\n100\n100\n30\n\n');
       await session.waitForRunEnd();
       assert.equal(await focused(), 'run-end');
       assert.equal(
           await session.page.$eval('#exit-status', (line) => line.getAttribute('role')), 'status');
       await session.calculate(REAL_ROOTS_VALUES);
       await session.waitForRunEnd();
       assert.equal(await focused(), 'run-end');
     }));
});
