// The panel "Проверить своё решение": answers typed into it are checked by the same program
// after the report of the form's values, with the panel's tolerance, so on the README's two
// examples the saved report (the check's section included) and the exit status are those of
// the Linux build's --check with the same answers file and --tolerance, and the panel shows
// the check's lines, each verdict marked. Empty answers, or a tolerance that is no per cent,
// start no run. On a phone and a tablet, light or dark, the focus and the view go to the
// verdicts, which wrap within the width, and their tally is announced.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {describe, it} from 'node:test';

import {axeViolations} from './axe.mjs';
import {COMPLEX_ROOTS_VALUES, keysOfForm, REAL_ROOTS_VALUES} from './circuits.mjs';
import {LINUX_PROGRAM} from './linux_program.mjs';
import {browserForSuite, firstDifference} from './page_driver.mjs';

const CHECK_HEADING = '--------Проверка решения--------';

// The Linux build's report and status for `values` with `answers` checked.
function linuxCheck(values, answers, tolerance) {
  const folder = mkdtempSync(join(tmpdir(), 'toe-linux-check-'));
  try {
    const file = join(folder, 'answers.txt');
    writeFileSync(file, answers);
    const run = spawnSync(LINUX_PROGRAM, ['--check', file, '--tolerance', tolerance], {
      input: keysOfForm(values),
      maxBuffer: 1 << 24,
      stdio: ['pipe', 'pipe', 'ignore'],
    });
    // A program that refuses its file stops before it reads a key, and may have closed its
    // input before the keys were written to it.
    const keysUnread = run.error?.code === 'EPIPE' && run.status !== null;
    if (run.error && !keysUnread) throw run.error;
    return {report: run.stdout, status: run.status};
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

// The check's lines as the page lists them: a line the program broke to fit a console, which
// goes on indented, is one item with the line before it.
function checkLines(report) {
  const text = report.toString('utf8');
  const items = [];
  for (const line of text.slice(text.indexOf(CHECK_HEADING) + CHECK_HEADING.length).split('\r\n')) {
    if (line === '') continue;
    if (items.length > 0 && line.startsWith(' ')) {
      items[items.length - 1] += ` ${line.trimStart()}`;
    } else {
      items.push(line);
    }
  }
  return items;
}

const cases = [
  {
    name: 'the real example, every value right, decimal commas',
    values: REAL_ROOTS_VALUES,
    answers: 'D = 0,004\nP1 = -114,922\nI1pr = 9,17*ej31,7\nA1L = -3,443\n' +
        'i3(t) = -3.443*ep1t + 1.284*ep2t + 8.751*sin(wt+14.284)\n',
    status: 0,
    wrong: [],
  },
  {
    name: 'the real example, a mistake carried on: one error, the rest right by its data',
    values: REAL_ROOTS_VALUES,
    answers: 'A1L = -5\nA2L = 1.284\ni3(t) = -5 1.284 8.751 14.284\n',
    status: 1,
    wrong: ['A1L'],
    right: ['A2L', 'i3(t)'],
  },
  {
    name: 'the real example, I1pr 3 % off: wrong at 1 %',
    values: REAL_ROOTS_VALUES,
    answers: 'I1pr = 9.45*ej31.716\n',
    status: 1,
    wrong: ['I1pr'],
  },
  {
    name: 'the same with a tolerance of 5 %, a decimal comma in it',
    values: REAL_ROOTS_VALUES,
    answers: 'I1pr = 9.45*ej31.716\n',
    tolerance: '5,0',
    status: 0,
    wrong: [],
  },
  {
    name: 'the real example, a phasor in the exponential form, a line unread in the tally',
    values: REAL_ROOTS_VALUES,
    answers: 'Ucpr = 29.2*e^(-j58.3°)\nUlpr = 28.3*exp(j*104)\nX = 1\n',
    status: 1,
    wrong: ['Ulpr'],
    right: ['Ucpr'],
  },
  {
    name: 'the real example with slips: a sign, the roots swapped, a phase off by 180',
    values: REAL_ROOTS_VALUES,
    answers: '# my solution\nP1 = -435.078\nP2 = -114.922\nI2pr = 2.748 -75.716\nA1L = 3.443\n' +
        'X = 1\n',
    status: 1,
    wrong: ['P1', 'P2', 'I2pr', 'A1L'],
  },
  {
    name: 'the complex example, an angle in radians and a line of the other kind of roots',
    values: COMPLEX_ROOTS_VALUES,
    answers: 'D = -0.4\nP1 = -90.909+j287.48\nfiL = 0.438\nAfree = -4.4398\nA1L = 1\n',
    status: 1,
    wrong: ['fiL'],
  },
];

// The form's values, the answers and the tolerance, put into their fields.
async function fill(session, values, answers, tolerance) {
  await session.page.$eval('#check-answers', (field, text) => {
    field.value = text;
  }, answers);
  await session.page.$eval('#check-tolerance', (field, text) => {
    field.value = text;
  }, tolerance);
  await session.putValues(values);
}

// The panel's message of why it runs nothing, or null.
function problemShown(session) {
  return session.page.$eval(
      '#check-problem', (element) => element.hidden ? null : element.textContent);
}

describe('the check panel against the Linux build', {concurrency: 3}, () => {
  const {onPage} = browserForSuite();

  for (const c of cases) {
    it(c.name,
       () => onPage({}, async (session) => {
         const tolerance = c.tolerance ?? '1';
         const linux = linuxCheck(c.values, c.answers, tolerance);
         assert.equal(linux.status, c.status, 'the Linux build\'s status');
         await fill(session, c.values, c.answers, tolerance);
         await session.page.click('#check-solution');
         const {status} = await session.waitForRunEnd();
         assert.equal(status, linux.status, 'exit status');
         const report = await session.saveReport();
         assert.ok(
             report.equals(linux.report),
             'the page\'s report differs from the Linux build\'s at ' +
                 firstDifference(linux.report.toString('utf8'), report.toString('utf8')));
         const shown = await session.page.$$eval(
             '#check-result li',
             (items) => items.map(
                 (item) =>
                     [item.querySelector('.report-line-shown').textContent,
                      item.classList.contains('check-wrong'),
                      item.classList.contains('check-right'),
         ]));
         assert.deepEqual(shown.map(([text]) => text), checkLines(linux.report));
         const marked = shown.filter(([, wrong]) => wrong).map(([text]) => text.split(' ')[0]);
         assert.deepEqual(marked, c.wrong, 'the lines marked wrong');
         const markedRight =
             shown.filter(([, , right]) => right).map(([text]) => text.split(' ')[0]);
         for (const name of c.right ?? []) {
           assert.ok(markedRight.includes(name), `${name} marked right`);
         }
       }));
  }

  for (const [width, height] of [[360, 740], [768, 1024]]) {
    for (const scheme of ['light', 'dark']) {
      it(`puts the verdicts in view, whole, and announces them at ${width} px, ${scheme}`,
         () => onPage({width, height, phone: true}, async (session) => {
           await session.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
           const c = cases[1];
           await session.page.$eval('#check-answers', (field, text) => {
             field.value = text;
           }, c.answers);
           await session.calculate(c.values);  // the form's run first, as a student does
           await session.waitForRunEnd();
           await session.page.tap('#check-solution');
           await session.waitForRunEnd();
           const shown = await session.page.evaluate(() => {
             const heading = document.getElementById('check-verdicts-heading');
             const list = document.getElementById('check-result');
             const {top, bottom} = heading.getBoundingClientRect();
             const summary = document.getElementById('check-summary');
             return {
               focused: document.activeElement.id,
               headingInView: top >= 0 && bottom <= window.innerHeight,
               sideways: list.scrollWidth - list.clientWidth,
               beyondTheWindow:
                   [...list.querySelectorAll('li')]
                       .filter(
                           (item) => item.getBoundingClientRect().right >
                               document.documentElement.clientWidth)
                       .map((item) => item.querySelector('.report-line-shown').textContent),
               splitWords: [...list.querySelectorAll('.report-word')]
                               .filter((word) => word.getClientRects().length > 1)
                               .map((word) => word.textContent),
               // The tolerance's number and its sign of per cent stay together.
               percentWhole: [...list.querySelectorAll('.report-word')].some(
                   (word) => /^\d+(,\d+)? %\.?$/.test(word.textContent)),
               wrapped: [...list.querySelectorAll('li')].some(
                   (item) => item.getClientRects()[0].height >
                       1.5 * parseFloat(getComputedStyle(item).lineHeight)),
               summary: [summary.getAttribute('role'), summary.textContent],
             };
           });
           assert.equal(shown.focused, 'check-verdicts-heading');
           assert.ok(shown.headingInView, 'the verdicts\' heading is not in view');
           assert.ok(shown.sideways <= 0, `the verdicts scroll sideways by ${shown.sideways} px`);
           assert.deepEqual(shown.beyondTheWindow, [], 'verdicts reach beyond the window');
           assert.deepEqual(shown.splitWords, [], 'words broken across rows');
           assert.ok(shown.percentWhole, 'the tolerance\'s "1 %" may break between its parts');
           assert.ok(shown.wrapped, 'no verdict wraps: the test shows nothing');
           const tally = checkLines(linuxCheck(c.values, c.answers, '1').report).at(-1);
           assert.match(tally, /^Итог:/);
           assert.deepEqual(shown.summary, ['status', tally]);
           assert.deepEqual(await axeViolations(session), [], 'axe-core');
         }));
    }
  }

  // The sign of per cent as people write it after the number: the program is given the
  // number. 3 % off is wrong at 1 % and right at 5 %.
  for (const [written, given] of [['5%', '5'], ['5 %', '5'], ['5,0\u00a0%', '5,0']]) {
    it(`takes a tolerance written ${JSON.stringify(written)}`,
       () => onPage({}, async (session) => {
         const c = cases[2];
         await fill(session, c.values, c.answers, written);
         await session.page.click('#check-solution');
         const {status} = await session.waitForRunEnd();
         const linux = linuxCheck(c.values, c.answers, given);
         assert.equal(linux.status, 0, 'the Linux build\'s status');
         assert.equal(status, linux.status);
         assert.ok((await session.saveReport()).equals(linux.report), 'the report');
       }));
  }

  // The page's program has a fixed memory, and the check's report a line for each line it
  // cannot read: the largest text that the program takes as a file is checked as the Linux
  // build checks it, one byte more is refused before any run, as the program refuses the file.
  it('checks the largest text of answers that the program takes, and refuses a larger one',
     () => onPage({}, async (session) => {
       const largest = '=\n'.repeat(8 * 1024);
       const linux = linuxCheck(REAL_ROOTS_VALUES, largest, '1');
       assert.equal(linux.status, 1, 'the Linux build\'s status');
       await fill(session, REAL_ROOTS_VALUES, largest, '1');
       await session.page.click('#check-solution');
       const {status} = await session.waitForRunEnd();
       assert.equal(status, linux.status);
       assert.ok((await session.saveReport()).equals(linux.report), 'the report');

       const larger = `${largest}=`;
       assert.equal(linuxCheck(REAL_ROOTS_VALUES, larger, '1').status, 66, 'the Linux build');
       await session.startNewRun();
       await fill(session, REAL_ROOTS_VALUES, larger, '1');
       await session.page.click('#check-solution');
       assert.match(
           await problemShown(session),
           /^Слишком длинно: 16\u00a0385 байт, а проверяются ответы до 16\u00a0384 байт \(16 КБ\)/);
       assert.equal(await session.runHasEnded(), false, 'a run started');
     }));

  // A check asked again and refused leaves no verdicts of the last one to be taken for its own,
  // nor the run's word on them.
  describe('takes the last check\'s verdicts away when the next one is refused', () => {
    const REFUSALS = [
      ['a tolerance that is no number', {tolerance: 'abc'}, /Допуск/],
      ['no answers', {answers: ' \n'}, /Впишите свои значения/],
    ];
    for (const [why, spoilt, problem] of REFUSALS) {
      it(why, () => onPage({}, async (session) => {
                const c = cases[1];
                await fill(session, c.values, c.answers, '1');
                await session.page.click('#check-solution');
                const {words} = await session.waitForRunEnd();
                assert.match(
                    words, /в решении есть ошибки/, 'the first check\'s word');
                await session.page.evaluate(({answers, tolerance}) => {
                  if (answers !== undefined)
                    document.getElementById('check-answers').value = answers;
                  if (tolerance !== undefined) {
                    document.getElementById('check-tolerance').value = tolerance;
                  }
                }, spoilt);
                await session.page.click('#check-solution');
                assert.match(await problemShown(session), problem);
                const left = await session.page.evaluate(
                    () => ({
                      heading: !document.getElementById('check-verdicts-heading').hidden,
                      verdicts: document.querySelectorAll('#check-result li').length,
                      tally: document.getElementById('check-summary').textContent,
                      status: document.getElementById('exit-status').textContent,
                    }));
                assert.deepEqual(left, {
                  heading: false,
                  verdicts: 0,
                  tally: '',
                  status: 'Решение не проверено: прежняя проверка убрана, а новая не начата — ' +
                      'см. «Проверить своё решение».',
                });
              }));
    }
  });

  // A reload (a phone reloading a tab it put away), or Back and Forward, keeps what was typed.
  it('keeps the answers and the tolerance across a reload and Back and Forward',
     () => onPage({}, async (session) => {
       const answers = 'D = -3,02\nP1 = -500+j860\n';
       await session.page.type('#check-answers', answers);
       await session.page.$eval('#check-tolerance', (field) => {
         field.value = '';
       });
       await session.page.type('#check-tolerance', '2');
       const panel = () =>
           session.page.evaluate(() => ({
                                   answers: document.getElementById('check-answers').value,
                                   tolerance: document.getElementById('check-tolerance').value,
                                 }));
       await session.page.reload();
       await session.waitForTitleScreen();
       assert.deepEqual(await panel(), {answers, tolerance: '2'}, 'after a reload');
       await session.page.goto('about:blank');
       await session.page.goBack();
       await session.waitForTitleScreen();
       assert.deepEqual(await panel(), {answers, tolerance: '2'}, 'after Back');
     }));

  it('asks for a tolerance of per cent instead of running with another',
     () => onPage({}, async (session) => {
       await session.page.$eval('#check-answers', (field) => {
         field.value = 'P1 = -114.92';
       });
       for (const tolerance of ['abc', '120', '-1', '%', '5 %%']) {
         await session.page.$eval('#check-tolerance', (field, text) => {
           field.value = text;
         }, tolerance);
         await session.page.click('#check-solution');
         const problem = await session.page.$eval(
             '#check-problem', (element) => element.hidden ? null : element.textContent);
         assert.match(
             problem ?? '', /Допуск — число процентов от 0 до 100/,
             tolerance);
         assert.equal(await session.runHasEnded(), false);
       }
     }));

  it('asks for answers instead of running without them',
     () => onPage({}, async (session) => {
       await session.page.click('#check-solution');
       const problem = await session.page.$eval(
           '#check-problem', (element) => element.hidden ? null : element.textContent);
       assert.match(problem ?? '', /Впишите свои значения/);
       assert.equal(await session.runHasEnded(), false);
     }));
});
