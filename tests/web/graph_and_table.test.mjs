// The graph and the table on the page: after a complete report the graph shown below the
// terminal and the table that its button downloads are the Linux build's --plot and --csv
// files for the same keys, byte for byte; a run that stops, or ends at the break key, shows
// neither, and a new run takes the last one's away.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {runWithBreakAfter, runWithFiles} from './linux_program.mjs';
import {closeBrowser, launchBrowser, PageSession} from './page_driver.mjs';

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
}

describe('the graph and the table of a complete report', {concurrency: 4}, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await closeBrowser(browser);
  });

  async function onPage(use) {
    const session = await PageSession.open(browser);
    try {
      await use(session);
      assert.deepEqual(session.errors, [], 'errors on the page');
    } finally {
      await session.close();
    }
  }

  for (const [name, keys] of [['real roots', REAL_ROOTS], ['complex roots', COMPLEX_ROOTS]]) {
    it(`shows the Linux build's graph and downloads its table, ${name}`,
       () => onPage(async (session) => {
         await session.waitForTitleScreen();
         await session.typeKeys(keys);
         const {status} = await session.waitForRunEnd();
         const linux = runWithFiles(keys);
         assert.equal(status, linux.status);
         assert.ok(linux.graph && linux.table, 'the Linux build wrote no files');
         assertSameFile(await session.shownGraph(), linux.graph, 'graph');
         assertSameFile(await session.saveTable(), linux.table, 'table');
         const report = await session.saveReport();
         assert.ok(report.equals(linux.report), 'the report is not the Linux build\'s');
       }));
  }

  // The program's note that it wrote no file goes to its error stream, which must not show.
  it('shows neither after a stop, and keeps the note about the files off the terminal',
     () => onPage(async (session) => {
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
     () => onPage(async (session) => {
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
     () => onPage(async (session) => {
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
});
