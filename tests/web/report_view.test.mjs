// The report as text after a run, on a phone and on paper. On a phone held upright it holds
// every line of the saved report, breaks a long line only between its numbers and words,
// never inside one, fits the width and is copied whole by one tap. Printed (print media, as
// "Печать / PDF" and Ctrl+P give it) it is every line in black on white below a header with
// the values and the date, with the graph after it at the page's width and nothing to press;
// the check of a solution is printed whole on one page where it fits on one.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {describe, it} from 'node:test';

import {COMPLEX_ROOTS_VALUES, keysOfForm, REAL_ROOTS_VALUES} from './circuits.mjs';
import {runWithKeys} from './linux_program.mjs';
import {browserForSuite, reportLines} from './page_driver.mjs';

const SCREENSHOTS = resolve(process.env.TOE_SCREENSHOTS ?? 'build-web/screenshots');

// The report as the clipboard should get it: its lines, an empty line between its pages.
function pagesAsText(report) {
  return report.toString('utf8')
      .split('\f')
      .filter((page, i) => i > 0 || page !== '')
      .map((page) => page.replace(/\r\n$/, '').replaceAll('\r\n', '\n'))
      .join('\n\n');
}

// How the view's lines came out on the screen: for each line of the report, the rendered rows
// it took, as the text on each row; the words (the runs of the line between the spaces where
// it may break) that came out on more than one row, or narrower than their characters (a
// space within them lost); and how far the view scrolls sideways.
function renderedLines() {
  const rowsOf = (line) => {
    const rows = [];
    let top = null;
    const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (let i = 0; i < node.length; ++i) {
        const range = document.createRange();
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const rect = range.getClientRects()[0];
        if (rect && rect.width > 0 && top !== null && rect.top > top + rect.height / 2)
          rows.push('');
        if (rect && rect.width > 0) top = rect.top;
        if (rows.length === 0) rows.push('');
        rows[rows.length - 1] += node.data[i];
      }
    }
    return rows;
  };
  const view = document.getElementById('report-text');
  const words = [...view.querySelectorAll('.report-word')];
  const characterWidth = (() => {
    const probe = document.createElement('span');
    probe.textContent = '0'.repeat(100);
    view.append(probe);
    const width = probe.getBoundingClientRect().width / 100;
    probe.remove();
    return width;
  })();
  return {
    lines: [...view.querySelectorAll('.report-line-shown')].map(rowsOf),
    splitWords:
        words.filter((word) => word.getClientRects().length > 1).map((word) => word.textContent),
    squeezedWords: words
                       .filter(
                           (word) => word.getBoundingClientRect().width <
                               word.textContent.length * characterWidth - 0.5)
                       .map((word) => word.textContent),
    sideways: view.scrollWidth - view.clientWidth,
  };
}

describe('the report as text', {concurrency: 4}, () => {
  const {onPage} = browserForSuite();

  for (const [name, values] of [
           ['real roots', REAL_ROOTS_VALUES], ['complex roots', COMPLEX_ROOTS_VALUES]]) {
    it(`shows every line whole at 360 px, and copies it in one tap, ${name}`,
       () => onPage({width: 360, height: 740, phone: true}, async (session) => {
         await session.calculate(values);
         await session.waitForRunEnd();
         const linux = runWithKeys(keysOfForm(values));
         assert.deepEqual(await session.reportViewLines(), reportLines(linux.report));

         const {lines, splitWords, squeezedWords, sideways} =
             await session.page.evaluate(renderedLines);
         assert.ok(lines.some((rows) => rows.length > 1), 'no line wraps: the test shows nothing');
         assert.deepEqual(splitWords, [], 'words broken across rows');
         assert.deepEqual(squeezedWords, [], 'words drawn without their spaces');
         for (const rows of lines) {
           rows.forEach((row, i) => {
             if (i === 0) return;
             assert.doesNotMatch(
                 rows[i - 1].slice(-1) + row[0], /^[\d.][\d.]$/,
                 `a number broken between rows: ${JSON.stringify(rows)}`);
           });
         }
         assert.ok(sideways <= 0, `the view scrolls sideways by ${sideways} px`);

         assert.equal(await session.copyWithButton('#copy-report'), pagesAsText(linux.report));
       }));
  }

  it('prints every line in black on white, the graph below, a header, and no button',
     () => onPage({}, async (session) => {
       await session.calculate(REAL_ROOTS_VALUES);
       await session.waitForRunEnd();
       await session.page.emulateMediaType('print');
       mkdirSync(SCREENSHOTS, {recursive: true});
       await session.page.screenshot({path: join(SCREENSHOTS, 'print.png'), fullPage: true});
       const printed = await session.page.evaluate(() => {
         const shown = (element) => element.getClientRects().length > 0;
         const box = (selector) => {
           const {left, top, right, bottom} =
               document.querySelector(selector).getBoundingClientRect();
           return {left, top, right, bottom};
         };
         const view = document.getElementById('report-text');
         return {
           lines: [...view.querySelectorAll('.report-line-shown')].filter(shown).map(
               (line) => line.textContent),
           colour: getComputedStyle(view).color,
           paper: getComputedStyle(document.body).backgroundColor,
           buttons:
               [...document.querySelectorAll('button')].filter(shown).map((button) => button.id),
           shown: ['#inputs', '#terminal', '#run-end', '#title'].filter(
               (selector) => shown(document.querySelector(selector))),
           inputs: document.getElementById('print-inputs').textContent,
           date: document.getElementById('print-date').textContent,
           header: box('#print-header'),
           report: box('#report-text'),
           graph: box('#graph-image'),
           sideways: view.scrollWidth - view.clientWidth,
         };
       });
       const linux = runWithKeys(keysOfForm(REAL_ROOTS_VALUES));
       assert.deepEqual(printed.lines, reportLines(linux.report));
       assert.ok(printed.sideways <= 0, 'a printed line runs off the paper');
       assert.equal(printed.colour, 'rgb(0, 0, 0)');
       assert.equal(printed.paper, 'rgb(255, 255, 255)');
       assert.deepEqual(printed.buttons, []);
       assert.deepEqual(printed.shown, []);
       assert.equal(
           printed.inputs, 'L, Гн: 0.01; C, Ф: 0.001; R1, Ом: 10; R2, Ом: 10; A, В: 100; B, °: 30');
       assert.match(printed.date, /^Рассчитано \d{1,2} [а-я]+ \d{4}/);
       assert.ok(printed.header.bottom <= printed.report.top, 'the header is not above the report');
       assert.ok(printed.graph.top >= printed.report.bottom, 'the graph is not below the report');
       assert.ok(
           printed.graph.right - printed.graph.left >=
               printed.report.right - printed.report.left - 1,
           'the graph is narrower than the page');
     }));

  // A check of many lines (each unread line of the answers is one) that would run over a page's
  // end begins a page of its own instead; the ones that fit stay where they are. The page's
  // texts are read from the PDF that printing makes.
  it('prints the check of a solution on one page, whatever its length',
     () => onPage({}, async (session) => {
       const folder = mkdtempSync(join(tmpdir(), 'toe-printed-'));
       try {
         for (const unread of [20, 44, 47, 50, 53]) {
           await session.page.$eval('#check-answers', (field, text) => {
             field.value = text;
           }, Array(unread).fill('X = 1').join('\n'));
           await session.putValues(REAL_ROOTS_VALUES);
           await session.page.click('#check-solution');
           await session.waitForRunEnd();
           const pdf = join(folder, 'printed.pdf');
           writeFileSync(pdf, await session.page.pdf({format: 'A4'}));
           const pages = execFileSync('pdftotext', ['-layout', pdf, '-']).toString().split('\f');
           const pageOf = (text) => pages.findIndex((page) => page.includes(text));
           const heading = pageOf('--------Проверка решения--------');
           assert.ok(heading >= 0, 'the check is not printed');
           assert.equal(pageOf('Итог:'), heading, `${unread} unread lines: the check is cut`);
         }
       } finally {
         rmSync(folder, {recursive: true, force: true});
       }
     }));
});
