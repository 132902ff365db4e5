// Generated circuits typed into the page: the saved report and the exit status must be the
// Linux build's for the same keys, byte for byte, and so must the graph and the table that a
// complete report brings (--plot and --csv on Linux). The circuits come from generate_circuits.sh
// (both kinds of roots, many decades, large phases); some are changed into a run-time stop or
// end with the break key, so that every way a run ends is compared.
//
// The pages run side by side, and each goes on to its next circuit with "Новый расчёт", as a
// student working through a list would.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {generatedKeys, keysOf, TITLE_AND_VALUES, VALUE_STOPS} from './circuits.mjs';
import {runWithBreakAfter, runWithFiles} from './linux_program.mjs';
import {firstDifference, idlePagesForSuite} from './page_driver.mjs';

const CIRCUIT_COUNT = Number(process.env.TOE_CIRCUITS ?? 200);
const PAGES_SIDE_BY_SIDE = 4;

// Ways to stop the run: the n-th circuit of this kind takes the n-th of them, in turn.
const STOPS = [
  ...VALUE_STOPS,
  ['the input ends at a prompt', (lines, n) => [...lines.slice(0, 1 + (n % 6)), '']],
];

// Where the break key comes: the keys typed before it.
const BREAKS = [
  ['Ctrl-C at the title screen', () => ''],
  ['Ctrl-C at a prompt', (lines, n) => keysOf(lines.slice(0, 1 + (n % 6))) + '\n'],
  [
    'Ctrl-C in the middle of a value',
    (lines, n) => {
      const line = 1 + (n % 6);
      const value = lines[line];
      return keysOf(lines.slice(0, line)) + '\n' + value.slice(0, Math.ceil(value.length / 2));
    },
  ],
  ['Ctrl-C at the pause', (lines) => keysOf(lines.slice(0, TITLE_AND_VALUES)) + '\n'],
  ['Ctrl-C at the closing line', (lines) => keysOf(lines.slice(0, TITLE_AND_VALUES + 1)) + '\n'],
];

// Circuit i as a case: half as generated, a quarter stopped, a quarter broken off. A circuit
// that the generator already cut short (a missing value) stays as generated.
function circuitCase(i, generated) {
  const lines = generated.split('\n');
  const n = Math.floor(i / 4);
  const name = `circuit ${String(i).padStart(4, '0')}`;
  if (lines.length <= TITLE_AND_VALUES) return {name: `${name}, as generated`, keys: generated};
  if (i % 4 === 2) {
    const [why, stop] = STOPS[n % STOPS.length];
    return {name: `${name}, ${why}`, keys: keysOf(stop(lines, Math.floor(n / STOPS.length)))};
  }
  if (i % 4 === 3) {
    const [why, keysBefore] = BREAKS[n % BREAKS.length];
    const keys = keysBefore(lines, Math.floor(n / BREAKS.length));
    return {name: `${name}, ${why}`, keys, breakKey: true};
  }
  return {name: `${name}, as generated`, keys: generated};
}

function generatedCircuits(count) {
  return generatedKeys(count).map((keys, i) => circuitCase(i, keys));
}

// One run in the page: the keys, then Ctrl-C for the break key, or Ctrl-D where the keys end
// (which a run that has ended, or that never reads it, does not notice).
async function runInPage(session, {keys, breakKey}) {
  await session.startFreshRun();
  await session.waitForTitleScreen();
  await session.typeKeys(keys);
  await session.pressControl(breakKey ? 'C' : 'D');
  const {status} = await session.waitForRunEnd();
  const table = (await session.tableButtonShown()) ? await session.saveTable() : null;
  return {report: await session.saveReport(), status, graph: await session.shownGraph(), table};
}

function assertSameFile(page, linux, what, keys) {
  if (linux === null || page === null) {
    assert.equal(
        page === null, linux === null,
        `${what}: ${page === null ? 'none on the page' : 'none on Linux'} for ${keys}`);
    return;
  }
  assert.ok(page.equals(linux), `the page's ${what} differs from the Linux build's for ${keys}`);
}

// A run that its keys complete before the break key comes writes its files as any other.
async function linuxRunWithBreak(keys) {
  const run = await runWithBreakAfter(keys);
  const {graph, table} = run.status === 0 ? runWithFiles(keys) : {graph: null, table: null};
  return {...run, graph, table};
}

describe('generated circuits: the page against the Linux build', () => {
  const cases = generatedCircuits(CIRCUIT_COUNT);
  const pages = idlePagesForSuite(PAGES_SIDE_BY_SIDE);

  describe('each circuit', {concurrency: PAGES_SIDE_BY_SIDE}, () => {
    for (const circuit of cases) {
      it(circuit.name, async () => {
        const linux =
            circuit.breakKey ? await linuxRunWithBreak(circuit.keys) : runWithFiles(circuit.keys);
        const page = await pages.use((session) => runInPage(session, circuit));
        const keys = JSON.stringify(circuit.keys);
        assert.equal(page.status, linux.status, `exit status for the keys ${keys}`);
        assert.ok(
            page.report.equals(linux.report),
            `the page's report differs from the Linux build's for the keys ${keys} at ` +
                firstDifference(linux.report.toString('utf8'), page.report.toString('utf8')),
        );
        assertSameFile(page.graph, linux.graph, 'graph', keys);
        // The samples come from the program's own exponential and sine, so the page's
        // table is the Linux build's to the byte as well.
        assertSameFile(page.table, linux.table, 'table', keys);
      });
    }
  });
});
