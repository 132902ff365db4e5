// The page for a screen reader and a keyboard: axe-core finds nothing in it, light or dark, on
// a phone, a tablet or a laptop, before a run, after one, with a field refused or marked and
// with the graph open;
// the terminal's input is named in Russian; the report is text that a screen reader reads;
// the end of a run is announced, and the focus goes to it.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {axeViolations} from './axe.mjs';
import {REAL_ROOTS_VALUES} from './circuits.mjs';
import {browserForSuite} from './page_driver.mjs';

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

  for (const [width, height, phone] of [[360, 740, true], [768, 1024, true], [1280, 800, false]]) {
    for (const scheme of ['light', 'dark']) {
      it(`has nothing for axe-core at ${width} px, ${scheme}, before and after a run`,
         () => onPage({width, height, phone}, async (session) => {
           await session.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
           await session.waitForTitleScreen();
           assert.deepEqual(await axeViolations(session), [], 'before a run');
           await session.calculate(REAL_ROOTS_VALUES);
           await session.waitForRunEnd();
           assert.deepEqual(await axeViolations(session), [], 'after a run');
         }));
    }
  }

  // The pointer resting on a button, as after a click, must leave its words readable.
  for (const scheme of ['light', 'dark']) {
    it(`keeps a hovered button's words at a contrast of 4.5 or more, ${scheme}`,
       () => onPage({}, async (session) => {
         await session.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
         await session.waitForTitleScreen();
         for (const button of ['#calculate', '#check-solution']) {
           await session.page.hover(button);
           const ratio = await session.page.$eval(button, (element) => {
             const luminance = (colour) => {
               const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((channel) => {
                 const value = Number(channel) / 255;
                 return value <= 0.03928 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
               });
               return 0.2126 * r + 0.7152 * g + 0.0722 * b;
             };
             const style = getComputedStyle(element);
             const [light, dark] =
                 [style.color, style.backgroundColor].map(luminance).sort((a, b) => b - a);
             return (light + 0.05) / (dark + 0.05);
           });
           assert.ok(ratio >= 4.5, `${button} hovered: ${ratio.toFixed(2)}:1`);
         }
       }));
  }

  it('has nothing for axe-core with a field marked or the graph open',
     () => onPage({}, async (session) => {
       await session.calculate({...REAL_ROOTS_VALUES, L: ''});
       assert.deepEqual(await axeViolations(session), [], 'with an empty field marked');
       await session.calculate({...REAL_ROOTS_VALUES, C: '100 мкФ', R2: '5 abc'});
       assert.deepEqual(await session.markedFields(), ['R2']);
       assert.deepEqual(await axeViolations(session), [], 'with a value refused');
       await session.calculate({...REAL_ROOTS_VALUES, R1: '1e39'});
       await session.waitForRunEnd();
       assert.deepEqual(await session.markedFields(), ['R1']);
       assert.deepEqual(await axeViolations(session), [], 'with a stop at a field');
       await session.calculate(REAL_ROOTS_VALUES);
       await session.waitForRunEnd();
       await session.page.click('#graph-open');
       assert.deepEqual(await axeViolations(session), [], 'with the graph open');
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
