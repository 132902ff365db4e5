// Links and memory: the page's address can carry a circuit (?L=…&C=…&R1=…&R2=…&A=…&B=…),
// which fills the form and, when all six values are there, runs at once; whatever a link
// holds is read as the form reads a field, never run or shown as markup; the address holds
// the last run's values, for a reload, a bookmark, Back and Forward; the last values come back
// next time, a link's winning over them; and "Поделиться ссылкой" gives the link of the last
// run, or its values where the page is opened from disk.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {describe, it} from 'node:test';

import {COMPLEX_ROOTS_VALUES, keysOfForm, REAL_ROOTS_VALUES, VALUE_NAMES} from './circuits.mjs';
import {runWithKeys} from './linux_program.mjs';
import {browserForSuite, firstDifference, PAGE_FILE} from './page_driver.mjs';

const EMPTY_FORM = Object.fromEntries(VALUE_NAMES.map((name) => [name, '']));

const linkQuery = (values) => `?${new URLSearchParams(values)}`;

// The report with what was typed after each prompt left out: the same circuit typed in another
// way gives the same report but for that.
function withoutEcho(report) {
  return report.toString('utf8').replace(
      /^(Введите значение [^\r]*? {2}).*$/gm, '$1');
}

// The page served over HTTP on this machine for the time of `use`, which gets its address.
async function withServedPage(use) {
  const page = readFileSync(PAGE_FILE);
  const server = createServer((request, response) => {
    response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
    response.end(page);
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  try {
    return await use(`http://127.0.0.1:${server.address().port}/toe-transient.html`);
  } finally {
    await new Promise((closed) => server.close(closed));
  }
}

function assertSameReport(page, linux, what) {
  assert.ok(
      page.equals(linux),
      `${what} differs from the Linux build's at ` +
          firstDifference(linux.toString('utf8'), page.toString('utf8')));
}

describe('links and memory', {concurrency: 4}, () => {
  const {onPage} = browserForSuite();

  it('fills the form from a link with all six values and runs it at once',
     () => onPage({search: linkQuery(COMPLEX_ROOTS_VALUES)}, async (session) => {
       const {status} = await session.waitForRunEnd();
       assert.deepEqual(await session.formValues(), COMPLEX_ROOTS_VALUES);
       const linux = runWithKeys(keysOfForm(COMPLEX_ROOTS_VALUES));
       assert.equal(status, linux.status);
       assertSameReport(await session.saveReport(), linux.report, 'the link\'s report');
     }));

  // A link typed by hand, or passed on by a program that writes names in lower case.
  it('takes a link\'s names in any case',
     () => onPage(
         {
           search: `?${
               new URLSearchParams(Object.entries(REAL_ROOTS_VALUES)
                                       .map(([name, value]) => [name.toLowerCase(), value]))}`
         },
         async (session) => {
           const {status} = await session.waitForRunEnd();
           assert.deepEqual(await session.formValues(), REAL_ROOTS_VALUES);
           const linux = runWithKeys(keysOfForm(REAL_ROOTS_VALUES));
           assert.equal(status, linux.status);
           assertSameReport(await session.saveReport(), linux.report, 'the link\'s report');
         }));

  it('fills only what a link gives, and waits for the rest',
     () => onPage({search: '?L=0.5&B=-45&X=1'}, async (session) => {
       await session.waitForTitleScreen();
       assert.deepEqual(await session.formValues(), {...EMPTY_FORM, L: '0.5', B: '-45'});
       assert.equal(await session.runHasEnded(), false, 'the run did not wait');
     }));

  // Markup and script in a value are only characters: the form refuses them in their fields,
  // as it refuses any text that is not a value, and runs nothing; the fields show the text as
  // it is.
  const SCRIPTED = {
    ...REAL_ROOTS_VALUES,
    L: '<img src=x onerror="window.injected=1">',
    C: '</script><script>window.injected=2</script>',
  };
  it('refuses a link\'s markup and script in their fields, and runs nothing',
     () => onPage({search: linkQuery(SCRIPTED)}, async (session) => {
       const dialogs = [];
       session.page.on('dialog', (dialog) => {
         dialogs.push(dialog.message());
         dialog.dismiss();
       });
       await session.waitForTitleScreen();
       await session.page.waitForSelector('#inputs input[aria-invalid="true"]');
       assert.deepEqual(await session.markedFields(), ['L', 'C']);
       assert.deepEqual(await session.formValues(), SCRIPTED);
       assert.equal(await session.runHasEnded(), false, 'a run ended');
       const injected = await session.page.evaluate(
           () => ({
             flag: 'injected' in window,
             images:
                 document.querySelectorAll('img:not(#graph-image):not(#graph-viewer-image)').length,
             scripts: [...document.scripts]
                          .filter((script) => script.textContent.includes('injected'))
                          .length,
           }));
       assert.deepEqual(injected, {flag: false, images: 0, scripts: 0});
       assert.deepEqual(dialogs, []);
     }));

  // A link can hold a value of any length; the field takes it, and refuses it as too long for
  // the program, which reads no longer number.
  it('refuses a link\'s value longer than a field holds, with a message',
     () => onPage(
         {search: linkQuery({...REAL_ROOTS_VALUES, R2: '1'.repeat(300000)})}, async (session) => {
           await session.waitForTitleScreen();
           await session.page.waitForSelector('#inputs input[aria-invalid="true"]');
           assert.deepEqual(
               await session.fieldProblems(),
               {R2: 'Слишком длинно: 300000 знаков, а в поле помещается 64.'});
           assert.equal(await session.runHasEnded(), false, 'a run ended');
         }));

  // A control character has no key in a text field, and cannot be seen in one: the program
  // reads what the field shows.
  it('leaves out the control characters of a link\'s values',
     () => onPage(
         {search: linkQuery({...REAL_ROOTS_VALUES, L: '0.0\u00031', B: '\t3\u00070\r'})},
         async (session) => {
           const {status} = await session.waitForRunEnd();
           assert.deepEqual(await session.formValues(), {...REAL_ROOTS_VALUES, L: '0.01'});
           const linux = runWithKeys(keysOfForm({...REAL_ROOTS_VALUES, L: '0.01'}));
           assert.equal(status, linux.status);
           assertSameReport(await session.saveReport(), linux.report, 'the report');
         }));

  it('fills in the last values next time, a link\'s values winning over them',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.calculate(REAL_ROOTS_VALUES);
       await session.waitForRunEnd();
       await session.load();
       await session.waitForTitleScreen();
       assert.deepEqual(await session.formValues(), REAL_ROOTS_VALUES);
       assert.equal(await session.runHasEnded(), false, 'the remembered values ran by themselves');
       session.search = '?R2=22';
       await session.load();
       await session.waitForTitleScreen();
       assert.deepEqual(await session.formValues(), {...REAL_ROOTS_VALUES, R2: '22'});
     }));

  // The values typed at the terminal are the run's too: its link runs the same circuit. A page
  // opened from disk has an address that works on that computer alone, so the link's values
  // are what it copies, and it says so.
  it('copies the values of the last run\'s link from disk, which run it again',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys(keysOfForm({...REAL_ROOTS_VALUES, C: '1e-3'}));
       await session.waitForRunEnd();
       const report = await session.saveReport();
       const copied = await session.copyWithButton('#share-link');
       assert.equal(copied, linkQuery({...REAL_ROOTS_VALUES, C: '0.001'}));
       assert.match(
           await session.page.$eval('#action-result', (note) => note.textContent),
           /открыта с диска.*только на этом компьютере.*Скопированы значения/);

       session.search = copied;
       await session.load();
       await session.waitForRunEnd();
       assert.deepEqual(
           withoutEcho(await session.saveReport()), withoutEcho(report),
           'the link\'s run is another circuit');
     }));

  it('copies the whole link where the page is served, which runs the circuit again',
     () => withServedPage(
         (address) => onPage({address}, async (session) => {
           await session.waitForTitleScreen();
           await session.calculate(COMPLEX_ROOTS_VALUES);
           await session.waitForRunEnd();
           const report = await session.saveReport();
           const link = new URL(await session.copyWithButton('#share-link'));
           assert.equal(link.origin + link.pathname, address);
           assert.deepEqual(Object.fromEntries(link.searchParams), COMPLEX_ROOTS_VALUES);
           assert.match(
               await session.page.$eval('#action-result', (note) => note.textContent),
               /^Ссылка на этот расчёт скопирована/);
           session.search = link.search;
           await session.load();
           await session.waitForRunEnd();
           assertSameReport(await session.saveReport(), report, 'the report of the link\'s run');
         })));

  // A phone reloads a tab that it had put away; a student bookmarks the page after a run.
  it('keeps the last run\'s values in the address, which a reload runs again',
     () => onPage({search: linkQuery(REAL_ROOTS_VALUES)}, async (session) => {
       await session.waitForRunEnd();
       await session.calculate({R1: '4,7 кОм'});
       await session.waitForRunEnd();
       const values = {...REAL_ROOTS_VALUES, R1: '4700'};
       assert.equal(await session.page.evaluate(() => window.location.search), linkQuery(values));
       await session.page.reload();
       await session.waitForRunEnd();
       assert.deepEqual(await session.formValues(), values);
       assertSameReport(
           await session.saveReport(), runWithKeys(keysOfForm(values)).report,
           'the report after a reload');
     }));

  // The page keeps one place in the history: Back leaves it, and Forward comes back to the
  // last run, report and all.
  it('comes back with the last run\'s report at Back and Forward',
     () => onPage({}, async (session) => {
       await session.page.goto('about:blank');
       await session.load();
       await session.waitForTitleScreen();
       await session.calculate(REAL_ROOTS_VALUES);
       await session.waitForRunEnd();
       await session.calculate({B: '-45'});
       await session.waitForRunEnd();
       await session.page.goBack();
       assert.equal(session.page.url(), 'about:blank');
       await session.page.goForward();
       await session.waitForRunEnd();
       const values = {...REAL_ROOTS_VALUES, B: '-45'};
       assert.deepEqual(await session.formValues(), values);
       assertSameReport(
           await session.saveReport(), runWithKeys(keysOfForm(values)).report,
           'the report after Back and Forward');
     }));

  it('offers no link for a run that stopped before all six values',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys(keysOfForm({...REAL_ROOTS_VALUES, C: '1e39'}));
       const {status} = await session.waitForRunEnd();
       assert.equal(status, 205);
       assert.equal(await session.page.$eval('#share-link', (button) => button.hidden), true);
     }));
});
