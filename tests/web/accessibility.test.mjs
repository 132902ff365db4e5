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
      it(`has nothing for axe-core at ${width} px, ${scheme}, before a run, with a value ` +
             'refused and after a run',
         () => onPage({width, height, phone}, async (session) => {
           await session.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
           await session.waitForTitleScreen();
           assert.deepEqual(await axeViolations(session), [], 'before a run');
           await session.calculate({...REAL_ROOTS_VALUES, C: '100 мГн'});
           await session.page.waitForSelector('#value-C[aria-invalid="true"]');
           assert.deepEqual(await axeViolations(session), [], 'with a value refused');
           await session.calculate({...REAL_ROOTS_VALUES, L: '10 мГн'});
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
       await session.calculate({...REAL_ROOTS_VALUES, L: '1e-400'});
       await session.waitForRunEnd();
       assert.deepEqual(await session.markedFields(), ['L']);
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

  // The view wraps a line at its spaces with pieces of its own; a screen reader must get the
  // line as the one text it is, not a word at a time, in the report and in the check alike.
  it('gives a screen reader each line of the report and of the check as one text',
     () => onPage({}, async (session) => {
       const texts = async (selector) => {
         const root = await session.page.$(selector);
         const tree = await session.page.accessibility.snapshot({root, interestingOnly: false});
         const found = [];
         const walk = (node) => {
           if (node.role === 'StaticText') found.push(node.name);
           for (const child of node.children ?? []) walk(child);
         };
         walk(tree);
         return found;
       };
       const lines = (selector) => session.page.$$eval(
           `${selector} .report-line-shown`,
           (shown) => shown.map((line) => line.textContent).filter((line) => line !== ''));
       await session.waitForTitleScreen();
       await session.page.$eval('#check-answers', (field) => {
         field.value = 'P1 = -114.92\nI1pr = 9.45*ej31.716\nX = 1\n';
       });
       await session.putValues(REAL_ROOTS_VALUES);
       await session.page.click('#check-solution');
       await session.waitForRunEnd();
       for (const selector of ['#report-text', '#check-result']) {
         const shown = await lines(selector);
         assert.ok(shown.length > 5, `${selector} shows no lines`);
         assert.deepEqual(await texts(selector), shown, `${selector} as a screen reader gets it`);
       }
     }));

  // The widget's rows are pictures to a screen reader; what the program asks for is read from
  // a live region beside them, as the accessibility tree shows it.
  it('gives a screen reader the title screen, each prompt, and the prompt while typing',
     () => onPage({}, async (session) => {
       const said = async () => (await accessibleText(session, '#console')).text;
       const saying = (wanted) => session.page.waitForFunction(
           (text) => document.getElementById('terminal-says').textContent.includes(text),
           {timeout: 5000}, wanted);
       await session.waitForTitleScreen();
       await saying('нажмите любую клавишу');
       assert.match(
           await said(), /Для продолжения нажмите любую клавишу/);
       assert.equal(
           await session.page.$eval('#terminal-says', (region) => region.getAttribute('aria-live')),
           'polite');
       await session.typeKeys('\n');
       await saying('Введите значение индуктивности L, Гн');
       await session.typeKeys('0.0');
       await session.waitForScreen('Гн  0.0');
       assert.match(
           await said(), /Введите значение индуктивности L, Гн/);
       await session.typeKeys('1\n');
       await saying('Введите значение ёмкости C, Ф');
       assert.doesNotMatch(
           await said(), /индуктивности/, 'the last prompt is still said');
     }));

  // A student on a phone or in a small window starts at the form; at a desk with a keyboard the
  // keys go to the terminal, which shows that it has them.
  for (const [width, height, phone, startsAt] of [
           [360, 740, true, 'inputs'], [800, 900, false, 'inputs'],
           [1280, 800, false, 'terminal']]) {
    it(`starts with the focus at the ${startsAt === 'inputs' ? 'form' : 'terminal'} at ${width} px${
           phone ? ' on a touch screen' : ''}`,
       () => onPage({width, height, phone}, async (session) => {
         await session.waitForTitleScreen();
         const focused = await session.page.evaluate(
             () => document.getElementById('terminal').contains(document.activeElement) ?
                 'terminal' :
                 document.activeElement.id);
         assert.equal(focused, startsAt);
       }));
  }

  // Seen on the screen: the terminal's edge looks otherwise with the focus than without it.
  it('rings the terminal while it has the focus, with its cursor hidden after a run too',
     () => onPage({}, async (session) => {
       const edge = async () => {
         const {x, y} = await session.page.$eval('#terminal', (box) => {
           const {left, top} = box.getBoundingClientRect();
           return {x: left, y: top};
         });
         return session.page.screenshot({clip: {x, y: y + 40, width: 3, height: 40}});
       };
       await session.waitForTitleScreen();
       const focused = await edge();
       await session.page.keyboard.press('Tab');
       const unfocused = await edge();
       assert.ok(!focused.equals(unfocused), 'no ring with the focus in the terminal');
       await session.typeKeys('\n0.01\n0.001\n10\n10\n100\n30\n\n\n');
       await session.waitForRunEnd();
       assert.ok((await edge()).equals(unfocused), 'a ring without the focus');
       await session.focusTerminal();
       assert.ok((await edge()).equals(focused), 'no ring after the run');
     }));

  // Tab goes through the parts of the page in the order they stand on the screen, top to
  // bottom and left to right, whether they stand in one column or side by side.
  for (const [width, height, phone] of [[360, 740, true], [1280, 800, false]]) {
    it(`moves the focus with Tab in the order the page is seen at ${width} px`,
       () => onPage({width, height, phone}, async (session) => {
         await session.calculate(REAL_ROOTS_VALUES);
         await session.waitForRunEnd();
         await session.page.$eval('#value-L', (field) => field.focus());
         const PARTS = ['#sidebar', '#console', '#check', '#report', '#graph'];
         const visited = [];
         for (let presses = 0; presses < 60; ++presses) {
           const part = await session.page.evaluate(
               (parts) => parts.find(
                              (selector) => document.querySelector(selector).contains(
                                  document.activeElement)) ??
                   null,
               PARTS);
           if (part !== null && visited.at(-1) !== part) visited.push(part);
           await session.page.keyboard.press('Tab');
         }
         const seen = await session.page.evaluate(
             (parts) => parts
                            .map((selector) => {
                              const {top, left} =
                                  document.querySelector(selector).getBoundingClientRect();
                              return {selector, top: Math.round(top), left: Math.round(left)};
                            })
                            .sort((a, b) => a.top - b.top || a.left - b.left)
                            .map(({selector}) => selector),
             PARTS);
         assert.deepEqual(visited.slice(0, PARTS.length), seen);
       }));
  }

  // The panel of the run's end stands from edge to edge of its column, which scrolls on its
  // own beside a wide terminal: its focus ring, after a run from the keyboard, must be drawn
  // whole, within every box that cuts off what overflows it and within the window.
  for (const [width, height, phone] of [[360, 740, true], [1280, 800, false]]) {
    it(`shows the focus ring of the run's end whole at ${width} px`,
       () => onPage({width, height, phone}, async (session) => {
         await session.waitForTitleScreen();
         await session.putValues(REAL_ROOTS_VALUES);
         await session.page.focus('#value-B');
         await session.page.keyboard.press('Enter');
         await session.waitForRunEnd();
         const ring = await session.page.$eval('#run-end', (panel) => {
           const style = getComputedStyle(panel);
           const grow = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth);
           const {left, top, right, bottom} = panel.getBoundingClientRect();
           const drawn =
               {left: left - grow, top: top - grow, right: right + grow, bottom: bottom + grow};
           const cutBy = [];
           for (let box = panel.parentElement; box; box = box.parentElement) {
             if (getComputedStyle(box).overflow === 'visible') continue;
             const edge = box.getBoundingClientRect();
             const inner = {
               left: edge.left + box.clientLeft,
               top: edge.top + box.clientTop,
               right: edge.left + box.clientLeft + box.clientWidth,
               bottom: edge.top + box.clientTop + box.clientHeight,
             };
             if (drawn.left < inner.left || drawn.right > inner.right || drawn.top < inner.top ||
                 drawn.bottom > inner.bottom) {
               cutBy.push(box.id || box.localName);
             }
           }
           if (drawn.left < 0 || drawn.right > document.documentElement.clientWidth) {
             cutBy.push('the window');
           }
           return {
             focused: document.activeElement === panel,
             visible: panel.matches(':focus-visible'),
             style: style.outlineStyle,
             cutBy
           };
         });
         assert.deepEqual(ring, {focused: true, visible: true, style: 'solid', cutBy: []});
       }));
  }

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
