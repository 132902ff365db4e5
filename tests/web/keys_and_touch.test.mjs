// The terminal as a browser user expects any text on a page to behave: Ctrl+C copies a
// selection and leaves the run going (and a second Ctrl+C just after it is no break either),
// Ctrl+V pastes, "Остановить" does what Ctrl-C does, Tab
// moves the focus on, the browser's own shortcuts reach the browser, and a finger scrolls the
// terminal's lines (real touch events, as a phone sends them).
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {runWithBreakAfter, runWithKeys} from './linux_program.mjs';
import {browserForSuite, firstDifference, usingClipboard} from './page_driver.mjs';

const REAL_ROOTS = '\n0.01\n0.001\n10\n10\n100\n30\n\n\n';

function assertSameReport(page, linux, what) {
  assert.ok(
      page.equals(linux),
      `${what} differs from the Linux build's at ` +
          firstDifference(linux.toString('utf8'), page.toString('utf8')));
}

// The middle of the first character of `text` on the terminal's screen, where a person would
// point at it.
async function whereOnScreen(session, text) {
  return session.page.evaluate((wanted) => {
    for (const row of document.querySelectorAll('.xterm-rows > div')) {
      const at = row.textContent.indexOf(wanted);
      if (at < 0) continue;
      const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
      let skipped = 0;
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (skipped + node.length > at) {
          const range = document.createRange();
          range.setStart(node, at - skipped);
          range.setEnd(node, at - skipped + 1);
          const {left, top, width, height} = range.getBoundingClientRect();
          return {x: left + width / 2, y: top + height / 2};
        }
        skipped += node.length;
      }
    }
    return null;
  }, text);
}

// The first row of the terminal's screen that is long enough to be found in the report once.
async function firstLongRow(session) {
  return (await session.screenRows()).find((row) => row.trim().length >= 12);
}

const pause = (milliseconds) => new Promise((wake) => setTimeout(wake, milliseconds));

describe('keys and touch as in a browser', {concurrency: 4}, () => {
  const {onPage} = browserForSuite();

  it('copies a selection with Ctrl+C and goes on, pastes it with Ctrl+V, then breaks at Ctrl+C',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys('\n0.01\n');
       await session.waitForScreen('Ф  ');
       const value = await whereOnScreen(session, '0.01');
       await session.page.mouse.click(value.x, value.y, {clickCount: 2});  // the word
       await usingClipboard(async () => {
         await session.pressControl('C');
         assert.equal(await session.clipboardText(), '0.01');
         await pause(100);
         assert.equal(await session.runHasEnded(), false, 'Ctrl+C with a selection ended the run');
         assert.doesNotMatch((await session.screenRows()).join('\n'), /\^C/);
         await session.pressControl('V');
         await session.waitForScreen('Ф  0.01');
       });
       await session.typeKeys('\n');
       await session.waitForScreen('R1, Ом  ');
       // The copy ended the selection, so Ctrl-C is the break key again once a moment has
       // passed since the copy.
       await pause(1100);
       await session.pressControl('C');
       const {status} = await session.waitForRunEnd();
       const linux = await runWithBreakAfter('\n0.01\n0.01\n');
       assert.equal(status, linux.status);
       assertSameReport(await session.saveReport(), linux.report, 'the report');
     }));

  // Ctrl+C is often pressed twice to copy for sure.
  it('takes a second Ctrl+C just after a copy for no break, and the next one for a break',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys('\n0.01\n');
       await session.waitForScreen('Ф  ');
       const value = await whereOnScreen(session, '0.01');
       await session.page.mouse.click(value.x, value.y, {clickCount: 2});
       await usingClipboard(async () => {
         await session.pressControl('C');
         await session.pressControl('C');
         assert.equal(await session.clipboardText(), '0.01');
       });
       await pause(300);
       assert.equal(await session.runHasEnded(), false, 'the second Ctrl+C ended the run');
       await pause(1000);
       await session.pressControl('C');
       const {status} = await session.waitForRunEnd();
       assert.equal(status, 255);
     }));

  // A paste is typed as one run of keys however long it is: a line takes its first 126
  // characters, as at any terminal, and the run goes on.
  it('takes a paste of 200,000 characters, and the run goes on as on Linux',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys('\n');
       await session.waitForScreen('Гн  ');
       const pasted = '0.01' +
           ' 7'.repeat(99998);
       assert.equal(pasted.length, 200000);
       await usingClipboard(async () => {
         await session.putOnClipboard(pasted);
         await session.pressControl('V');
         await session.waitForScreen('Гн  0.01 7 7');
       });
       const rest = '\n0.001\n10\n10\n100\n30\n\n\n';
       await session.typeKeys(rest);
       const {status} = await session.waitForRunEnd();
       assert.deepEqual(session.errors, [], 'errors on the page');
       const linux = runWithKeys(`\n${pasted}${rest}`);
       assert.equal(status, linux.status);
       assertSameReport(await session.saveReport(), linux.report, 'the report');
     }));

  it('ends the run at "Остановить" as at Ctrl-C: 255 and the same report',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys('\n0.01\n12');
       await session.waitForScreen('Ф  12');
       await session.pressStopButton();
       const {words, status} = await session.waitForRunEnd();
       assert.equal(words, 'Расчёт прерван кнопкой «Остановить» (код 255).');
       await session.waitForScreen('Ф  12^C');
       const linux = await runWithBreakAfter('\n0.01\n12');
       assert.equal(status, linux.status);
       assertSameReport(await session.saveReport(), linux.report, 'the report');
       assert.equal(await session.page.$eval('#stop', (button) => button.disabled), true);
     }));

  // The title screen takes any key, so it shows whether the program was given one.
  it('moves the focus out of the terminal at Tab and Shift+Tab, and gives the program nothing',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       const focused = () => session.page.evaluate(() => document.activeElement.id);
       const inTerminal = () => session.page.evaluate(
           () => document.getElementById('terminal').contains(document.activeElement));
       assert.ok(await inTerminal(), 'the focus is not in the terminal at first');
       await session.page.keyboard.press('Tab');
       assert.equal(await focused(), 'stop');
       await session.page.keyboard.down('Shift');
       await session.page.keyboard.press('Tab');
       assert.ok(await inTerminal(), 'Shift+Tab does not come back into the terminal');
       await session.page.keyboard.press('Tab');
       await session.page.keyboard.up('Shift');
       assert.equal(await focused(), 'calculate');
       await pause(100);
       assert.match(
           (await session.screenRows()).join(''), /нажмите любую клавишу/);
       assert.equal(await session.runHasEnded(), false);
     }));

  it('leaves Ctrl+P, Ctrl+F, F5 and Ctrl+A to the browser; Ctrl+A selects the terminal\'s text',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       // What reaches the document unhandled, kept from doing anything (F5 would reload).
       await session.page.evaluate(() => {
         window.reachedPage = [];
         window.keepFromBrowser = (event) => {
           if (event.key === 'Control') return;
           window.reachedPage.push(
               `${event.ctrlKey ? 'Ctrl+' : ''}${event.code}` +
               (event.defaultPrevented ? ' (taken)' : ''));
           event.preventDefault();
         };
         window.addEventListener('keydown', window.keepFromBrowser);
       });
       await session.pressControl('P');
       await session.pressControl('F');
       await session.page.keyboard.press('F5');
       await session.pressControl('A');
       assert.deepEqual(
           await session.page.evaluate(() => window.reachedPage),
           ['Ctrl+KeyP', 'Ctrl+KeyF', 'F5', 'Ctrl+KeyA']);
       await session.page.evaluate(
           () => window.removeEventListener('keydown', window.keepFromBrowser));
       await usingClipboard(async () => {
         await session.pressControl('C');  // a copy of everything, not the break key
         assert.match(
             await session.clipboardText(), /Программа расчёта по ТОЭ/);
       });
       await pause(100);
       assert.equal(await session.runHasEnded(), false, 'a key reached the program');
       assert.match(
           (await session.screenRows()).join(''), /нажмите любую клавишу/);
     }));

  // A phone: the report is longer than the terminal is high. A finger moving down brings the
  // earlier lines, moving up the later ones; at the end of the lines the page scrolls on.
  it('scrolls the terminal\'s lines with a finger, then the page at their end',
     () => onPage({width: 360, height: 740, phone: true}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys(REAL_ROOTS);
       await session.waitForRunEnd();
       await session.page.evaluate(() => document.getElementById('terminal').scrollIntoView());
       const box = await session.page.$eval('#terminal', (terminal) => {
         const {left, top, width, height} = terminal.getBoundingClientRect();
         return {left, top, width, height};
       });
       const protocol = await session.page.createCDPSession();
       const swipe = async (from, to) => {
         const x = box.left + box.width / 2;
         const y = (share) => box.top + box.height * share;
         await protocol.send(
             'Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y: y(from)}]});
         for (let step = 1; step <= 10; ++step) {
           await protocol.send('Input.dispatchTouchEvent', {
             type: 'touchMove',
             touchPoints: [{x, y: y(from + (to - from) * step / 10)}],
           });
         }
         await protocol.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
         // The widget draws its rows at the next frame after it scrolls.
         await session.page.evaluate(
             () =>
                 new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
       };
       const pageTop = () => session.page.evaluate(() => window.scrollY);

       const report = runWithKeys(REAL_ROOTS).report.toString('utf8');
       const atEnd = await firstLongRow(session);
       const pageAtTerminal = await pageTop();
       await swipe(0.1, 0.9);
       const earlier = await firstLongRow(session);
       assert.notEqual(earlier, atEnd, 'a swipe down did not scroll the terminal');
       assert.equal(await pageTop(), pageAtTerminal, 'the page moved instead');
       assert.ok(
           report.indexOf(earlier.trim()) < report.indexOf(atEnd.trim()),
           `"${earlier}" is not earlier in the report than "${atEnd}"`);
       await swipe(0.9, 0.1);
       assert.equal(await firstLongRow(session), atEnd, 'a swipe up did not scroll back');

       const atTop = async () => /^Введите значение индуктивности/.test(
           (await session.screenRows())[0]);
       for (let swipes = 0; swipes < 10 && !(await atTop()); ++swipes) await swipe(0.1, 0.9);
       assert.ok(await atTop(), 'the swipes never reached the first line');
       assert.equal(await pageTop(), pageAtTerminal, 'the page moved with the terminal');
       await swipe(0.1, 0.9);
       assert.ok((await pageTop()) < pageAtTerminal, 'at the top of the lines the page stays');
       await protocol.detach();
     }));
});
