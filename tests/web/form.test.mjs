// The form beside the terminal: it reads each field as students write a value (an SI prefix
// and the field's unit allowed, a decimal comma, thousands in groups) and types the plain number
// that it means into the same program, so its run's report, exit status, graph and table are the
// Linux build's for those numbers. A text that is not such a value is refused in its field, with
// the reason, and nothing runs. On the values of every transcript and on generated circuits,
// stops included, the number typed has the value that the program itself reads from the
// original (the reports agree but for the echo of what was typed); a stop at a value points at
// that value's field; a field left empty is pointed at and nothing is typed.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readdirSync, readFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {describe, it} from 'node:test';

import * as circuits from './circuits.mjs';
import {LINUX_PROGRAM, runWithFiles, runWithKeys} from './linux_program.mjs';
import {browserForSuite, firstDifference, idlePagesForSuite} from './page_driver.mjs';

const pause = (milliseconds) => new Promise((wake) => setTimeout(wake, milliseconds));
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
// The stops that a value itself brings about while it is read and stored, and those of the
// solution that a value of 0 can bring about.
const STOPS_AT_A_VALUE = new Set([106, 205]);
const STOPS_AT_A_ZERO = new Set([200, 207]);

// A number in the program's own syntax, as its parser's contract gives it (no hexadecimal
// exponent among these values); and the plain number that the form types, with no exponent
// unless the number is too long to write out.
const PROGRAM_NUMBER = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;
const PLAIN_NUMBER = /^-?(?:0|[1-9]\d*)(?:\.\d*[1-9])?$|^-?[1-9](?:\.\d*[1-9])?e-?[1-9]\d*$/;

// What a field's text must become, judged by the program itself: a number of its syntax, or
// one with a decimal comma for the point, is read as the program reads it, unless the program
// refuses it as beyond its numbers (an exponent out of its bounds or beyond the extended
// range); anything else is refused. The texts that the program is given for the judgement: the
// original, or the same with the point.
function expectedReadings(values) {
  const readings = Object.fromEntries(circuits.VALUE_NAMES.map((name) => {
    const trimmed = values[name].trim();
    const withPoint = trimmed.replace(',', '.');
    if (PROGRAM_NUMBER.test(trimmed)) return [name, {accepted: true, programText: trimmed}];
    if (!trimmed.includes('.') && PROGRAM_NUMBER.test(withPoint)) {
      return [name, {accepted: true, programText: withPoint}];
    }
    return [name, {accepted: false}];
  }));
  const programTexts = Object.fromEntries(circuits.VALUE_NAMES.map(
      (name) => [name, readings[name].accepted ? readings[name].programText : '0']));
  // A number beyond the program's numbers (106) or too large to store (205) stops it where it is
  // read, and the form refuses it; the values after it are judged afresh without it.
  for (;;) {
    const run = runWithKeys(circuits.keysOfForm(programTexts));
    const stop = fieldOfStop(run);
    if (!STOPS_AT_A_VALUE.has(run.status) || stop === null || !readings[stop].accepted) break;
    readings[stop] = {accepted: false};
    programTexts[stop] = '0';
  }
  return readings;
}

// The report's lines with what was typed after each prompt left out, so that two runs of equal
// values written differently compare equal. (A form feed may stand before a prompt.)
function withoutEcho(report) {
  return report.toString('utf8')
      .split('\r\n')
      .map((line) => {
        const prompt = PROMPTS.find((text) => line.replace(/^\f/, '').startsWith(text));
        return prompt === undefined ? line : line.slice(0, line.indexOf(prompt) + prompt.length);
      })
      .join('\r\n');
}

// What the report shows typed after each prompt, by name.
function typedInReport(report) {
  const lines = report.toString('utf8').split(/\r\n|\f/);
  return Object.fromEntries(circuits.VALUE_NAMES.map((name, i) => {
    const line = lines.find((text) => text.startsWith(PROMPTS[i]));
    return [name, line === undefined ? undefined : line.slice(PROMPTS[i].length).trim()];
  }));
}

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

// The end of a run: its status and the message of its stop, if it stopped ("Runtime error 200
// at 0002:0013.").
function endOf({status, report}) {
  const stop = /Runtime error \d{3} at [0-9A-F:]+\./.exec(report.toString('utf8'));
  return `${status} ${stop === null ? '' : stop[0]}`;
}

// The fields whose value, held by the program as 0, a stop of the solution points to, judged
// by the program itself: a value is held as 0 when the run with 0 typed for it is the same, and
// the stop points to it when the run with 1 in its place ends otherwise.
function zerosOfStop(programTexts, linux) {
  if (!STOPS_AT_A_ZERO.has(linux.status) || !linux.report.toString('utf8').includes('Решение')) {
    return [];
  }
  const runWith = (name, text) => runWithKeys(circuits.keysOfForm({...programTexts, [name]: text}));
  return circuits.VALUE_NAMES.filter((name) => {
    const zero = runWith(name, '0');
    return withoutEcho(zero.report) === withoutEcho(linux.report) && zero.status === linux.status &&
        endOf(runWith(name, '1')) !== endOf(linux);
  });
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
  // A refusal would leave the last run's end in view, to be taken for this one's. (The run may
  // already have stopped at a value, which marks its field too.)
  const refusals = Object.entries(await session.fieldProblems())
                       .filter(([, reason]) => !reason.startsWith('Здесь расчёт остановился'));
  if (refusals.length > 0) {
    throw new Error(`the form refused ${JSON.stringify(refusals)} instead of running`);
  }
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

// "Рассчитать" on values that the form refuses: the fields marked and their reasons, and
// whether the page stayed as it was (no run started, the last one's end still shown or not).
async function refusedByForm(session, values) {
  const state = async () => ({
    ended: await session.runHasEnded(),
    screen: (await session.screenRows()).join('\n'),
  });
  const before = await state();
  await session.calculate(values);
  await session.page.waitForSelector('#inputs input[aria-invalid="true"]', {timeout: 5000});
  await new Promise((wake) => setTimeout(wake, 100));
  return {
    marked: await session.markedFields(),
    reasons: await session.fieldProblems(),
    unchanged: JSON.stringify(await state()) === JSON.stringify(before),
  };
}

describe('the form against the Linux build', () => {
  const cases =
      circuits.generatedKeys(CIRCUIT_COUNT).map((keys, i) => circuitCase(i, keys)).filter(Boolean);
  const pages = idlePagesForSuite(PAGES_SIDE_BY_SIDE);

  // Each case on an idle page, which then goes on to the next case with "Рассчитать" alone, as
  // a student changing one value after another would.
  async function compare({values}) {
    const expected = expectedReadings(values);
    const refused = circuits.VALUE_NAMES.filter((name) => !expected[name].accepted);
    if (refused.length > 0) {
      const page = await pages.use((session) => refusedByForm(session, values));
      assert.deepEqual(page.marked, refused, 'the fields refused');
      for (const name of refused) {
        assert.ok(page.reasons[name], `no reason is given for ${JSON.stringify(values[name])}`);
      }
      assert.ok(page.unchanged, 'a run started from refused values');
      return;
    }

    const page = await pages.use((session) => runFromForm(session, values));
    const typed = typedInReport(page.report);
    const programTexts =
        Object.fromEntries(circuits.VALUE_NAMES.map((name) => [name, expected[name].programText]));
    for (const [name, text] of Object.entries(typed)) {
      if (text !== undefined) assert.match(text, PLAIN_NUMBER, `${name} was typed as ${text}`);
    }
    const keys = circuits.keysOfForm({
      ...programTexts,
      ...Object.fromEntries(Object.entries(typed).filter(([, text]) => text !== undefined))
    });
    const linux = runWithFiles(keys);
    const shown = JSON.stringify(keys);
    assert.equal(page.status, linux.status, `exit status for the keys ${shown}`);
    assert.ok(
        page.report.equals(linux.report),
        `the form's report differs from the Linux build's for the keys ${shown} at ` +
            firstDifference(linux.report.toString('utf8'), page.report.toString('utf8')));
    assertSameFile(page.graph, linux.graph, 'graph', shown);
    assertSameFile(page.table, linux.table, 'table', shown);

    // The numbers typed mean what the program reads from the values as they were written.
    const original = runWithKeys(circuits.keysOfForm(programTexts));
    assert.equal(linux.status, original.status, `exit status for ${JSON.stringify(values)}`);
    const [asTyped, asWritten] = [withoutEcho(linux.report), withoutEcho(original.report)];
    assert.ok(
        asTyped === asWritten,
        `typed as ${JSON.stringify(typed)}, the values ${JSON.stringify(values)} give another ` +
            `report at ${firstDifference(asWritten, asTyped)}`);

    const stoppedAt = fieldOfStop(linux);
    const zeros = zerosOfStop(programTexts, linux);
    assert.deepEqual(page.marked, stoppedAt === null ? zeros : [stoppedAt], 'the fields marked');
    if (stoppedAt !== null) assert.match(page.words, new RegExp(` при чтении ${stoppedAt},`));
    for (const name of zeros) assert.match(page.words, new RegExp(` ${name},[^.]* нулю\\.`));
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

  // A number too large to store is refused at its field before any run, as the program's own
  // stop would end it there, with the largest value it holds.
  it('refuses a number too large to store at its field, and types nothing',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       const {marked, reasons, unchanged} =
           await refusedByForm(session, {...circuits.REAL_ROOTS_VALUES, R2: '1e39'});
       assert.deepEqual(marked, ['R2']);
       assert.ok(unchanged, 'a run started');
       const note = await session.page.$eval(
           '#value-R2-error',
           (element) => ({
             shown: !element.hidden,
             describes: document.getElementById('value-R2').getAttribute('aria-describedby'),
           }));
       assert.deepEqual({reason: reasons.R2, ...note}, {
         reason: 'Число слишком велико: программа хранит значения до 1,7·10³⁸.',
         shown: true,
         describes: 'value-R2-error decimal-hint',
       });
     }));

  // A value typed at the terminal can still stop the run where it is read: the run's end says
  // at which value, in a whole sentence.
  describe('says at which value a run typed at the terminal stopped', () => {
    const STOPS = [
      ['R2', '1e39', 'Расчёт остановлен: переполнение при чтении R2, Ом (код 205).'],
      [
        'C', 'abc',
        'Расчёт остановлен: введено не число или ввод закончился при чтении C, Ф (код 106). ' +
            'Десятичный знак — точка: 0.01, 1e-3.'
      ],
    ];
    for (const [name, typed, expected] of STOPS) {
      it(`${name} = ${typed}`,
         () => onPage({}, async (session) => {
           await session.waitForTitleScreen();
           const lines = circuits.keysOfForm({...circuits.REAL_ROOTS_VALUES, [name]: typed});
           await session.typeKeys(lines);
           const {words} = await session.waitForRunEnd();
           assert.equal(words, expected);
         }));
    }
  });

  // A run typed at the terminal is the circuit that the page then shows: the fields follow it,
  // and «Рассчитать» with them untouched runs that circuit again, not the form's last one.
  it('puts the values of a run typed at the terminal into the fields',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await runFromForm(session, circuits.REAL_ROOTS_VALUES);
       await session.startNewRun();
       await session.waitForTitleScreen();
       const typed = {L: '1e-1', C: '100e-6', R1: '10', R2: '100.0', A: '100', B: '30'};
       await session.typeKeys(circuits.keysOfForm(typed));
       await session.waitForRunEnd();
       assert.deepEqual(await session.formValues(), circuits.COMPLEX_ROOTS_VALUES);
       assert.deepEqual(
           await session.fieldMeanings(),
           Object.fromEntries(circuits.VALUE_NAMES.map((name) => [name, null])));
       const {status, report} = await runFromForm(session, {});
       const linux = runWithFiles(circuits.keysOfForm(circuits.COMPLEX_ROOTS_VALUES));
       assert.equal(status, linux.status);
       assert.ok(report.equals(linux.report), 'the next run is not the terminal\'s circuit');
     }));

  // A phone's keyboard sends text, not key presses; the fields ask for the keyboard that has a
  // minus, the letter e and both decimal signs (a decimal keypad has no minus on an iPhone).
  it('takes a minus, an exponent and a decimal comma from a phone\'s keyboard',
     () => onPage({width: 360, height: 740, phone: true}, async (session) => {
       await session.waitForTitleScreen();
       const keyboards = await session.page.$$eval(
           '#inputs input', (inputs) => inputs.map((input) => input.inputMode));
       assert.deepEqual(keyboards, Array(6).fill('text'));
       await session.page.tap('#value-B');
       for (const character of '−1,5е-3 °') await session.page.keyboard.sendCharacter(character);
       assert.equal((await session.fieldMeanings()).B, '= -0.0015°');
     }));

  // 10,000 reads as 10 by the decimal comma, and is written so for 10 000 by whoever writes
  // thousands with a comma: the field says what it reads and asks.
  it('asks whether 10,000 means ten thousand, and runs with 10',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.page.type('#value-R1', '10,000');
       const note = await session.page.$eval(
           '#value-R1-meaning', (meaning) => ({
                                  shown: !meaning.hidden,
                                  reads: meaning.firstChild.textContent,
                                  asks: meaning.querySelector('.field-question')?.textContent,
                                }));
       assert.deepEqual(note, {
         shown: true,
         reads: '= 10\u00a0Ом',
         asks: '10,000: 10 или 10\u00a0000? Пишите 10\u00a0000 или 10,0.',
       });
       const values = {...circuits.REAL_ROOTS_VALUES, R1: '10,000'};
       const {status, report} = await runFromForm(session, values);
       const linux = runWithKeys(circuits.keysOfForm({...circuits.REAL_ROOTS_VALUES, R1: '10'}));
       assert.equal(status, linux.status);
       assert.ok(report.equals(linux.report), 'the run is not R1 = 10');
     }));

  // A mega prefix before a unit written all in capitals may be Caps Lock on a milli one, and
  // MF the old microfarad: the field reads the letter as written and asks. Where the case is
  // plain (МГн, МΩ) or the prefix is another (МКФ, КОМ) nothing is asked.
  describe('asks whether a capital М in a unit in capitals means mega', {concurrency: 2}, () => {
    const CAPITALS = [
      ['L', '10 МГН', '= 10000000\u00a0Гн', '10 МГН: мега- или милли-? Пишите МГн или мГн.'],
      ['L', '10 MH', '= 10000000\u00a0Гн', '10 MH: мега- или милли-? Пишите МГн или мГн.'],
      ['R1', '10 МОМ', '= 10000000\u00a0Ом', '10 МОМ: мега- или милли-? Пишите МОм или мОм.'],
      ['R2', '1 MOHM', '= 1000000\u00a0Ом', '1 MOHM: мега- или милли-? Пишите МОм или мОм.'],
      ['C', '100 MF', '= 100000000\u00a0Ф', '100 MF: мега- или микро-? Микрофарады пишутся мкФ.'],
      ['C', '100 МФ', '= 100000000\u00a0Ф', '100 МФ: мега- или микро-? Микрофарады пишутся мкФ.'],
      ['L', '10 МГн', '= 10000000\u00a0Гн', null],
      ['R1', '10 МΩ', '= 10000000\u00a0Ом', null],
      ['C', '100 МКФ', '= 0.0001\u00a0Ф', null],
      ['R1', '1 КОМ', '= 1000\u00a0Ом', null],
      ['L', '10 мгн', '= 0.01\u00a0Гн', null],
    ];
    const pages = idlePagesForSuite(2);
    for (const [name, typed, reads, asks] of CAPITALS) {
      it(`${name} = ${typed}`, () => pages.use(async (session) => {
        await session.page.$eval(`#value-${name}`, (input) => {
          input.value = '';
        });
        await session.page.type(`#value-${name}`, typed);
        const note = await session.page.$eval(
            `#value-${name}-meaning`,
            (meaning) => ({
              reads: meaning.firstChild?.textContent,
              asks: meaning.querySelector('.field-question')?.textContent ?? null,
            }));
        assert.deepEqual(note, {reads, asks});
      }));
    }
  });

  // The program holds a number below its least (2^-128) as 0: the field says so, and the stop
  // that the 0 brings about points at it.
  it('says that 1e-400 is 0 to the program, and marks it where it stops the run',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.page.type('#value-L', '1e-400');
       assert.equal((await session.fieldMeanings()).L, '= 0\u00a0Гн (меньше наименьшего числа)');
       const {words, status, marked} =
           await runFromForm(session, {...circuits.REAL_ROOTS_VALUES, L: '1e-400'});
       assert.equal(status, 200);
       assert.deepEqual(marked, ['L']);
       assert.match(
           words,
           /^Расчёт остановлен: деление на ноль \(код 200\)\. Значение L, Гн равно нулю\.$/);
       assert.match(
           (await session.fieldProblems()).L,
           /^Здесь расчёт остановился: 1e-400 меньше наименьшего числа программы, то есть L = 0/);
     }));

  // The program says why it did not write the graph and the table beside the report, with the
  // names of its files, which are the page's own: the page gives its reason without them.
  it('says why a run built no graph, in the program\'s words',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       const values = {...circuits.REAL_ROOTS_VALUES, L: '-0.01'};
       const {words, status} = await runFromForm(session, values);
       const linux = spawnSync(LINUX_PROGRAM, ['--plot', '/dev/null/graph.svg'], {
         input: circuits.keysOfForm(values),
         encoding: 'utf8',
       });
       assert.equal(status, 73);
       const reason = /не записан: (.*)/.exec(linux.stderr)?.[1];
       assert.ok(reason, `the Linux build gives no reason: ${linux.stderr}`);
       assert.equal(
           words, `Расчёт завершён, но график и таблица не построены: ${reason} (код 73).`);
     }));

  // A double click out of habit, or a double tap: the run is over before the second click, and
  // the page has moved under the pointer (at 1280 × 800 the column scrolls «Новый расчёт» to
  // where «Рассчитать» was). The second click must not lose the result.
  const DOUBLE_PRESSES = [
    // [why, window, the presses at the button's middle]
    [
      'a double click', {},
      async (page, x, y) => {
        await page.mouse.click(x, y, {count: 2});
      }
    ],
    [
      'two clicks 150 ms apart', {},
      async (page, x, y) => {
        await page.mouse.click(x, y);
        await pause(150);
        await page.mouse.click(x, y);
      }
    ],
    [
      'two clicks 300 ms apart', {},
      async (page, x, y) => {
        await page.mouse.click(x, y);
        await pause(300);
        await page.mouse.click(x, y);
      }
    ],
    [
      'a double tap on a phone', {width: 390, height: 844, phone: true},
      async (page, x, y) => {
        await page.touchscreen.tap(x, y);
        await pause(120);
        await page.touchscreen.tap(x, y);
      }
    ],
  ];
  // As a student types them, each with what it means shown under it.
  const TYPED = {L: '10 мГн', C: '100 мкФ', R1: '10', R2: '1 кОм', A: '100', B: '30°'};
  const PLAIN = {L: '0.01', C: '0.0001', R1: '10', R2: '1000', A: '100', B: '30'};
  for (const [why, window, press] of DOUBLE_PRESSES) {
    it(`keeps the result of ${why} on «Рассчитать»`,
       () => onPage(window, async (session) => {
         await session.waitForTitleScreen();
         for (const [name, value] of Object.entries(TYPED)) {
           await session.page.type(`#value-${name}`, value);
         }
         const {x, y, width, height} = await (await session.page.$('#calculate')).boundingBox();
         await press(session.page, x + width / 2, y + height / 2);
         const {status} = await session.waitForRunEnd();
         await pause(1500);
         assert.equal(await session.runHasEnded(), true, 'the run\'s end is gone');
         assert.equal(
             await session.page.evaluate(() => document.activeElement.id), 'run-end',
             'the second press took the focus from the run\'s end');
         const linux = runWithKeys(circuits.keysOfForm(PLAIN));
         assert.equal(status, linux.status);
         const report = await session.saveReport();
         assert.ok(report.equals(linux.report), 'the report is not the run\'s');
       }));
  }

  // Leaving a field that does not read shows why under it, which moves the button below: the
  // click that left it, on the button, must still count, with every field that does not read
  // marked and the focus at the first.
  for (const [why, window] of [
           ['a click', {}], ['a tap', {width: 390, height: 844, phone: true}]]) {
    it(`takes ${why} on «Рассчитать» that leaves a field that does not read`,
       () => onPage(window, async (session) => {
         await session.waitForTitleScreen();
         const values = {...circuits.REAL_ROOTS_VALUES, L: '', A: '100 Ом'};
         await session.putValues(values);
         const touch = window.phone === true;
         await (touch ? session.page.tap('#value-L') : session.page.click('#value-L'));
         await session.page.keyboard.type('10 мГ');
         await (touch ? session.page.tap('#calculate') : session.page.click('#calculate'));
         await session.page.waitForSelector('#inputs input[aria-invalid="true"]', {timeout: 5000});
         assert.deepEqual(await session.markedFields(), ['L', 'A']);
         assert.equal(await session.page.evaluate(() => document.activeElement.id), 'value-L');
       }));
  }
});

// How the form reads what students type. Each accepted text shows what it means as it is
// typed, and a run of it is the Linux build's for that plain number, which the report shows
// after its prompt; each refused one says why, and nothing runs. The other fields hold the
// real-roots example.
const TYPED_VALUES = [
  // [field, typed, the plain number or the reason it is refused, why the case is here]
  ['C', '100 мкФ', '0.0001', 'a prefix and the unit, with a space'],
  ['C', '100мкФ', '0.0001', 'a prefix and the unit, without a space'],
  ['C', '100 uF', '0.0001', 'the Latin prefix and unit'],
  ['C', '100u', '0.0001', 'a prefix alone'],
  ['C', '100e-6', '0.0001', 'an exponent'],
  ['C', '0,0001', '0.0001', 'a decimal comma'],
  ['C', '1·10⁻⁴ Ф', '0.0001', 'a power of ten as the graph writes it'],
  ['C', '2,5 мкФ', '0.0000025', 'a decimal comma and a prefix'],
  ['R1', '10 000', '10000', 'thousands after a space'],
  ['R1', '10\u00a0000', '10000', 'thousands after a no-break space'],
  ['R1', '1 кОм', '1000', 'kilo'],
  ['R1', '1k', '1000', 'kilo, Latin'],
  ['R2', '4,7 МОм', '4700000', 'mega, which is not milli'],
  ['R2', '10 Ω', '10', 'the sign of the ohm'],
  ['L', '10 мГн', '0.01', 'milli and the henry'],
  ['L', '10m', '0.01', 'milli, Latin'],
  ['L', '10 mH', '0.01', 'milli and the henry, Latin'],
  ['L', '0.0123456789012', '0.0123456789012', 'every digit kept'],
  ['L', '1е-2', '0.01', 'an exponent after a Cyrillic е'],
  ['A', '100 В', '100', 'the volt'],
  ['A', '0,1 кВ', '100', 'a prefix on the volt'],
  ['B', '−30', '-30', 'the minus sign'],
  ['B', '–30', '-30', 'an en dash for a minus'],
  ['B', '30°', '30', 'degrees'],
  ['B', '30 град', '30', 'degrees in words'],
  ['B', '+.5', '0.5', 'the program\'s own short forms'],
  ['B', '30 градусов', '30', 'degrees in words, declined'],
  ['B', '30º', '30', 'the ordinal sign, which keyboards give for the degree'],
  ['B', '30 град.', '30', 'an abbreviation with its point'],
  ['A', '100 Вольт', '100', 'the volt in words'],
  ['A', '100 B', '100', 'a Latin B for the Cyrillic В'],
  ['R1', '10 омов', '10', 'ohms, declined'],
  ['R1', '10 Oм', '10', 'a Latin O in the ohm'],
  ['C', '100 UF', '0.0001', 'micro and the farad in capitals'],
  ['L', '10 ГН', '10', 'the henry in capitals'],
  ['R1', '4k7', '4700', 'the resistor code'],
  ['R2', '2R2', '2.2', 'the resistor code, R for the point'],
  ['C', '4n7', '0.0000000047', 'the capacitor code'],
  ['C', '', /^Введите значение/, 'nothing'],
  ['C', '100 мГн', /^Гн — единица индуктивности/, 'another field\'s unit'],
  [
    'A', '10 омов',
    /^Ом — единица сопротивления, а здесь значение амплитуды A \(В\)/,
    'ohms, declined, in the volts\' field'
  ],
  ['B', '0,5236 рад', /в радианах/, 'radians'],
  ['L', '10 мГ', /«мГ» — не приставка и не единица/, 'a unit cut short'],
  [
    'C', '2R2', /не приставка и не единица/,
    'R stands for the point of ohms alone'
  ],
  ['L', '0.01 0.001', /два числа/, 'two numbers'],
  ['R1', '10 00', /два числа/, 'thousands not in groups of three'],
  [
    'L', '5 abc', /«abc» — не приставка и не единица/,
    'a word after the number'
  ],
  ['L', '1.2.3', /Второй десятичный знак/, 'two decimal signs'],
  ['L', 'x', /нет числа/, 'no number'],
  ['L', '.', /нет числа/, 'a point alone'],
  ['L', '1e', /показатель степени/, 'an exponent without digits'],
  ['B', '30 м', /без приставки/, 'a prefix on degrees'],
  ['C', '1 мк Ф', /не приставка и не единица/, 'a space inside the unit'],
  ['L', '1e5000', /слишком велико/, 'beyond the program\'s numbers'],
  [
    'L', '1e400',
    /^Число слишком велико: программа хранит значения до 1,7·10³⁸\.$/,
    'beyond 1.7e38'
  ],
  ['R1', '1e4000', /слишком велико/, 'beyond 1.7e38 by far'],
  ['C', '1e39', /слишком велико/, 'just beyond 1.7e38'],
  ['A', '-1e39', /слишком велико/, 'a negative number too large'],
  ['B', '1e400°', /слишком велико/, 'too many degrees to store'],
  ['L', '1e35 МГн', /слишком велико/, 'too large by its prefix'],
  [
    'R2', '170141183460391860474620281430275522560', /слишком велико/,
    'the least number that stops the program as it stores it'
  ],
  [
    'R2', '170141183460391860474620281430275522559', '170141183460391860474620281430275522559',
    'the largest number that is stored'
  ],
  ['A', '-1.7e38', '-170000000000000000000000000000000000000', 'a large negative number'],
  [
    'L', '0.01'.padEnd(65, '0'), /Слишком длинно: 65 знаков/,
    'longer than the field holds'
  ],
];

describe('the values as students type them', () => {
  const pages = idlePagesForSuite(PAGES_SIDE_BY_SIDE);

  describe('each typed form', {concurrency: PAGES_SIDE_BY_SIDE}, () => {
    for (const [name, typed, expected, why] of TYPED_VALUES) {
      it(`${name} = ${JSON.stringify(typed)}: ${why}`, async () => {
        const values = {...circuits.REAL_ROOTS_VALUES, [name]: typed};
        if (expected instanceof RegExp) {
          const page = await pages.use((session) => refusedByForm(session, values));
          assert.deepEqual(page.marked, [name], 'the fields refused');
          assert.match(page.reasons[name], expected);
          assert.ok(page.unchanged, 'a run started from a refused value');
          return;
        }
        const page = await pages.use(async (session) => {
          await session.page.$eval(`#value-${name}`, (input) => {
            input.value = '';
          });
          await session.page.type(`#value-${name}`, typed);
          const meaning = (await session.fieldMeanings())[name];
          return {meaning, ...(await runFromForm(session, values))};
        });
        const unit = {L: ' Гн', C: ' Ф', R1: ' Ом', R2: ' Ом', A: ' В', B: '°'}[name];
        assert.equal(
            page.meaning, typed === expected ? null : `= ${expected}${unit.replace(' ', '\u00a0')}`,
            'what the field says it means');
        assert.equal(typedInReport(page.report)[name], expected, 'what the program was given');
        const linux =
            runWithKeys(circuits.keysOfForm({...circuits.REAL_ROOTS_VALUES, [name]: expected}));
        assert.equal(page.status, linux.status);
        assert.ok(
            page.report.equals(linux.report),
            `the report differs from the Linux build's at ` +
                firstDifference(linux.report.toString('utf8'), page.report.toString('utf8')));
        assert.deepEqual(page.marked, [], 'a field is marked');
      });
    }
  });
});
