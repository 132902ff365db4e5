// The graph and the table on the page: after a complete report the graph shown, the graph
// and the table that its buttons download are the Linux build's --plot and --csv files for
// the same keys, byte for byte; a run that stops, or ends at the break key, shows neither, and
// a new run takes the last one's away. On a phone the page points to the graph, which fills
// the width and opens full-screen at a tap, to be enlarged and pinched.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {REAL_ROOTS_VALUES} from './circuits.mjs';
import {runWithBreakAfter, runWithFiles} from './linux_program.mjs';
import {browserForSuite} from './page_driver.mjs';

const REAL_ROOTS = '\n0.01\n0.001\n10\n10\n100\n30\n\n\n';
const COMPLEX_ROOTS = '\n0.1\n0.0001\n10\n100\n100\n30\n\n';
// L = 0: the report stops at a division by zero.
const STOPPED = '\n0\n0.001\n10\n10\n100\n30\n';

// The first byte where two files differ, with the text around it, for a failure message.
function whereTheyDiffer(expected, actual) {
  let at = 0;
  while (at < expected.length && at < actual.length && expected[at] === actual[at]) ++at;
  const around = (bytes) =>
      JSON.stringify(bytes.subarray(Math.max(0, at - 40), at + 40).toString());
  return `byte ${at} of ${expected.length} (${actual.length} on the page):\n  expected ${
      around(expected)}\n  actual   ${around(actual)}`;
}

function assertSameFile(page, linux, what) {
  assert.ok(page !== null, `the page has no ${what}`);
  assert.ok(
      page.equals(linux),
      `the ${what} differs from the Linux build's at ` + whereTheyDiffer(linux, page));
}

async function assertNoFiles(session) {
  assert.equal(await session.shownGraph(), null, 'a graph is shown');
  assert.equal(await session.tableButtonShown(), false, 'the table button is shown');
  assert.equal(await session.graphButtonShown(), false, 'the graph button is shown');
}

describe('the graph and the table of a complete report', {concurrency: 4}, () => {
  const {onPage} = browserForSuite();

  for (const [name, keys] of [['real roots', REAL_ROOTS], ['complex roots', COMPLEX_ROOTS]]) {
    it(`shows the Linux build's graph and downloads its table, ${name}`,
       () => onPage({}, async (session) => {
         await session.waitForTitleScreen();
         await session.typeKeys(keys);
         const {status} = await session.waitForRunEnd();
         const linux = runWithFiles(keys);
         assert.equal(status, linux.status);
         assert.ok(linux.graph && linux.table, 'the Linux build wrote no files');
         // The browser tells of a download in a corner of its own, which a student may not see:
         // the page says each one too.
         const said = () => session.page.$eval('#action-result', (note) => note.textContent);
         assertSameFile(await session.shownGraph(), linux.graph, 'graph');
         assertSameFile(await session.saveGraph(), linux.graph, 'downloaded graph');
         assert.equal(await said(), 'График сохранён: toe-graph.svg, в папке загрузок браузера.');
         assertSameFile(await session.saveTable(), linux.table, 'table');
         assert.equal(await said(), 'Таблица сохранена: toe-table.csv, в папке загрузок браузера.');
         const report = await session.saveReport();
         assert.ok(report.equals(linux.report), 'the report is not the Linux build\'s');
         assert.equal(await said(), 'Отчёт сохранён: toe-report.txt, в папке загрузок браузера.');
       }));
  }

  // The program's note that it wrote no file goes to its error stream, which must not show.
  it('shows neither after a stop, and keeps the note about the files off the terminal',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys(STOPPED);
       const {status} = await session.waitForRunEnd();
       const linux = runWithFiles(STOPPED);
       assert.equal(status, linux.status);
       assert.equal(linux.graph, null, 'the Linux build wrote a graph');
       await assertNoFiles(session);
       const screen = (await session.screenRows()).join('\n');
       assert.doesNotMatch(
           screen, /toe-transient:|не записан/, 'the note shows on the terminal');
       assert.ok(
           (await session.saveReport()).equals(linux.report),
           'the report is not the Linux build\'s');
     }));

  it('shows neither after the break key',
     () => onPage({}, async (session) => {
       const keys = REAL_ROOTS.split('\n').slice(0, 7).join('\n') + '\n';
       await session.waitForTitleScreen();
       await session.typeKeys(keys);
       await session.waitForScreen('Для продолжения');
       await session.pressControl('C');
       const {status} = await session.waitForRunEnd();
       assert.equal(status, (await runWithBreakAfter(keys)).status);
       await assertNoFiles(session);
     }));

  it('takes the last run\'s graph and table away at "Новый расчёт", then shows the new ones',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys(REAL_ROOTS);
       await session.waitForRunEnd();
       assert.notEqual(await session.shownGraph(), null, 'the first run shows no graph');
       await session.startFreshRun();
       await session.waitForTitleScreen();
       await assertNoFiles(session);
       await session.typeKeys(COMPLEX_ROOTS);
       await session.waitForRunEnd();
       const linux = runWithFiles(COMPLEX_ROOTS);
       assertSameFile(await session.shownGraph(), linux.graph, 'second run\'s graph');
       assertSameFile(await session.saveTable(), linux.table, 'second run\'s table');
       await session.startFreshRun();
       await session.waitForTitleScreen();
       await session.typeKeys(STOPPED);
       await session.waitForRunEnd();
       await assertNoFiles(session);
     }));

  it('points to the graph on a phone, fills the width with it, and opens it full-screen',
     () => onPage({width: 360, height: 740, phone: true}, async (session) => {
       const {page} = session;
       await session.calculate(REAL_ROOTS_VALUES);
       await session.waitForRunEnd();
       await page.tap('#to-graph');
       await page.waitForFunction(() => {
         const {top, bottom} = document.getElementById('graph-heading').getBoundingClientRect();
         return top >= 0 && bottom <= window.innerHeight;
       }, {timeout: 5000});
       const widths = await page.evaluate(
           () => ({
             graph: document.getElementById('graph-image').getBoundingClientRect().width,
             window: document.documentElement.clientWidth,
           }));
       assert.equal(widths.graph, widths.window, 'the graph does not fill the width');
       // Its letters are small there: the full-screen view is offered beside its heading.
       const offer = await page.$eval('#graph-open', (button) => {
         const {top, bottom} = button.getBoundingClientRect();
         return {text: button.textContent, inView: top >= 0 && bottom <= window.innerHeight};
       });
       assert.deepEqual(offer, {text: 'Открыть во весь экран', inView: true});

       await page.tap('#graph-open');
       const viewer = () => page.evaluate(() => {
         const picture = document.getElementById('graph-viewer-picture');
         const image = document.getElementById('graph-viewer-image');
         const dialog = document.getElementById('graph-viewer');
         const {width, height} = dialog.getBoundingClientRect();
         return {
           open: dialog.open,
           covers: width === window.innerWidth && height === window.innerHeight,
           imageWidth: image.getBoundingClientRect().width,
           naturalWidth: image.naturalWidth,
           sideways: picture.scrollWidth - picture.clientWidth,
           window: window.innerWidth,
           scale: window.visualViewport.scale,
         };
       });
       const fitted = await viewer();
       assert.ok(fitted.open && fitted.covers, 'the graph does not open full-screen');
       assert.equal(fitted.imageWidth, fitted.window, 'the graph does not fit the screen\'s width');
       const sizeButton = () => page.$eval('#graph-size', (button) => button.textContent);
       assert.equal(await sizeButton(), 'Крупнее');
       await page.tap('#graph-size');
       const ownSize = await viewer();
       assert.equal(ownSize.imageWidth, ownSize.naturalWidth, 'the graph is not at its own size');
       assert.ok(ownSize.sideways > 0, 'the graph at its own size does not scroll sideways');
       assert.equal(await sizeButton(), 'Вписать в экран', 'the button does not say what it does');
       await page.tap('#graph-size');
       assert.equal((await viewer()).imageWidth, fitted.window, 'the graph is not fitted again');
       assert.equal(await sizeButton(), 'Крупнее');

       await page.click('#graph-close');
       assert.equal((await viewer()).open, false);
       assert.equal(await page.evaluate(() => document.activeElement.id), 'graph-open');

       // The browser's own pinch zoom, as on any page.
       await page.tap('#graph-open');
       const protocol = await page.createCDPSession();
       await protocol.send(
           'Input.synthesizePinchGesture',
           {x: fitted.window / 2, y: 300, scaleFactor: 2, gestureSourceType: 'default'});
       await protocol.detach();
       assert.ok((await viewer()).scale > 1.5, 'a pinch does not enlarge the graph');
       await page.keyboard.press('Escape');
       assert.equal((await viewer()).open, false);
     }));
});
