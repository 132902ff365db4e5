// The form beside the terminal: it types the keys of its six values into the same program, so
// its run's report, exit status, graph and table are the Linux build's for those keys, on the
// values of every transcript and on generated circuits, stops included. A stop at a value
// points at that value's field; a field left empty is pointed at and nothing is typed.
import assert from 'node:assert/strict';
import {readdirSync, readFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {describe, it} from 'node:test';

import * as circuits from './circuits.mjs';
import {runWithFiles} from './linux_program.mjs';
import {browserForSuite, firstDifference, idlePagesForSuite} from './page_driver.mjs';

const TRANSCRIPTS = resolve(process.env.TOE_TRANSCRIPTS ?? 'tests/whole_run/transcripts');
const CIRCUIT_COUNT = Number(process.env.TOE_FORM_CIRCUITS ?? 60);
const PAGES_SIDE_BY_SIDE = 4;

// The prompts of the six values, by which a report shows where its input stopped.
const PROMPTS = [
  'Введите значение индуктивности L, Гн',
  'Введите значение ёмкости C, Ф',
  'Введите значение сопротивления R1, Ом',
  'Введите значение сопротивления R2, Ом',
  'Введите значение A для e(t)',
  'Введите значение B для e(t)',
];
// The stops that a value itself brings about while it is read and stored.
const STOPS_AT_A_VALUE = new Set([106, 205]);

// The values of a transcript as a person would type them into the form: the lines after the
// title key that hold anything (a field takes no control character from the keyboard). None
// for a transcript whose input ends before the sixth value.
function transcriptValues(keys) {
  const afterTitleKey = keys.startsWith('\r\n') ? keys.slice(2) : [...keys].slice(1).join('');
  const lines = afterTitleKey.split(/\r?\n/)
                    .map((line) => line.replace(/[\u0000-\u001f\u007f]/g, ''))
                    .filter((line) => line.trim() !== '');
  if (lines.length < circuits.VALUE_NAMES.length) return null;
  return Object.fromEntries(circuits.VALUE_NAMES.map((name, i) => [name, lines[i]]));
}

const transcripts =
    readdirSync(TRANSCRIPTS)
        .filter((file) => file.endsWith('.keys'))
        .sort()
        .map((file) => ({
               name: `the values of ${file.slice(0, -'.keys'.length)}`,
               values: transcriptValues(readFileSync(join(TRANSCRIPTS, file), 'utf8')),
             }))
        .filter(({values}) => values !== null);
if (transcripts.length === 0) throw new Error(`no transcript in ${TRANSCRIPTS} has six values`);

// Generated circuit i as the form's values: two in three as generated, one in three with a
// value spoilt so that the run stops. A circuit whose input ends early has no six values.
function circuitCase(i, generated) {
  let lines = generated.split('\n');
  if (lines.length <= circuits.TITLE_AND_VALUES) return null;
  let name = `circuit ${String(i).padStart(4, '0')}, as generated`;
  if (i % 3 === 2) {
    const n = Math.floor(i / 3);
    const [why, stop] = circuits.VALUE_STOPS[n % circuits.VALUE_STOPS.length];
    lines = stop(lines, Math.floor(n / circuits.VALUE_STOPS.length));
    name = `circuit ${String(i).padStart(4, '0')}, ${why}`;
  }
  return {
    name,
    values: Object.fromEntries(circuits.VALUE_NAMES.map((key, k) => [key, lines[k + 1]]))
  };
}

// The field whose value stopped the Linux build's run: the last prompt it showed, when the run
// stopped at a value before the solution began.
function fieldOfStop({status, report}) {
  const text = report.toString('utf8');
  if (!STOPS_AT_A_VALUE.has(status) || text.includes('Решение')) return null;
  const shown = PROMPTS.map((prompt) => text.lastIndexOf(prompt));
  const last = shown.indexOf(Math.max(...shown));
  return shown[last] < 0 ? null : circuits.VALUE_NAMES[last];
}

function assertSameFile(page, linux, what, keys) {
  if (linux === null || page === null) {
    assert.equal(page === null, linux === null, `${what}: only one side has it, for ${keys}`);
    return;
  }
  assert.ok(page.equals(linux), `the form's ${what} differs from the Linux build's for ${keys}`);
}

// One run from the form, and what it left.
async function runFromForm(session, values) {
  await session.calculate(values);
  const {words, status} = await session.waitForRunEnd();
  const table = (await session.tableButtonShown()) ? await session.saveTable() : null;
  return {
    words,
    status,
    report: await session.saveReport(),
    graph: await session.shownGraph(),
    table,
    marked: await session.markedFields(),
  };
}

describe('the form against the Linux build', () => {
  const cases =
      circuits.generatedKeys(CIRCUIT_COUNT).map((keys, i) => circuitCase(i, keys)).filter(Boolean);
  const pages = idlePagesForSuite(PAGES_SIDE_BY_SIDE);

  // Each case on an idle page, which then goes on to the next case with "Рассчитать" alone, as
  // a student changing one value after another would.
  async function compare({values}) {
    const keys = circuits.keysOfForm(values);
    const linux = runWithFiles(keys);
    const page = await pages.use((session) => runFromForm(session, values));
    const shown = JSON.stringify(keys);
    assert.equal(page.status, linux.status, `exit status for the keys ${shown}`);
    assert.ok(
        page.report.equals(linux.report),
        `the form's report differs from the Linux build's for the keys ${shown} at ` +
            firstDifference(linux.report.toString('utf8'), page.report.toString('utf8')));
    assertSameFile(page.graph, linux.graph, 'graph', shown);
    assertSameFile(page.table, linux.table, 'table', shown);
    const stoppedAt = fieldOfStop(linux);
    assert.deepEqual(page.marked, stoppedAt === null ? [] : [stoppedAt], 'the fields marked');
    if (stoppedAt !== null) assert.match(page.words, new RegExp(`Значение ${stoppedAt},`));
  }

  describe('the values of each transcript', {concurrency: PAGES_SIDE_BY_SIDE}, () => {
    for (const transcript of transcripts) it(transcript.name, () => compare(transcript));
  });

  describe('generated circuits', {concurrency: PAGES_SIDE_BY_SIDE}, () => {
    for (const circuit of cases) it(circuit.name, () => compare(circuit));
  });
});

describe('the form and its fields', {concurrency: 3}, () => {
  const {onPage} = browserForSuite();

  it('points at the fields left empty, and types nothing',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.calculate({L: '0.01', R1: ' '});
       assert.deepEqual(await session.markedFields(), ['C', 'R1', 'R2', 'A', 'B']);
       assert.equal(
           await session.page.evaluate(() => document.activeElement.name), 'C',
           'the focus is not at the first empty field');
       assert.equal(await session.runHasEnded(), false, 'a run ended');
       await session.waitForTitleScreen();

       // The terminal's run still waits for its first key, and the form's next run uses it.
       const values = circuits.REAL_ROOTS_VALUES;
       const {status, report, marked} = await runFromForm(session, values);
       const linux = runWithFiles(circuits.keysOfForm(values));
       assert.equal(status, linux.status);
       assert.ok(report.equals(linux.report), 'the report is not the Linux build\'s');
       assert.deepEqual(marked, [], 'a field is still marked');
     }));

  // A run begun at the terminal gives way to the form's, which starts afresh.
  it('starts afresh when the terminal\'s run has already read keys',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys(circuits.keysOf(['', '5', '7']));
       await session.waitForScreen('Ф  7');
       const values = circuits.COMPLEX_ROOTS_VALUES;
       const {status, report} = await runFromForm(session, values);
       const linux = runWithFiles(circuits.keysOfForm(values));
       assert.equal(status, linux.status);
       assert.ok(
           report.equals(linux.report),
           `the report is not the Linux build's at ` +
               firstDifference(linux.report.toString('utf8'), report.toString('utf8')));
     }));

  // The decimal sign is the one thing a student most often gets wrong.
  it('says at a stop of 106 which value it was and that the decimal sign is a point',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       const values = {...circuits.REAL_ROOTS_VALUES, R2: '2,5'};
       const {words, status, marked} = await runFromForm(session, values);
       assert.equal(status, 106);
       assert.equal(
           words,
           'Расчёт остановлен: введено не число или ввод закончился (код 106). ' +
               'Значение R2, Ом. Десятичный знак — точка: 0.01, 1e-3.');
       assert.deepEqual(marked, ['R2']);
       const note = await session.page.$eval(
           '#value-R2-error',
           (element) => ({
             text: element.textContent,
             shown: !element.hidden,
             describes: document.getElementById('value-R2').getAttribute('aria-describedby'),
           }));
       assert.deepEqual(note, {
         text: 'Здесь расчёт остановился: это не число.',
         shown: true,
         describes: 'value-R2-error decimal-hint',
       });
     }));
});
