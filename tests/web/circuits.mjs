// Generated circuits as keys files, for the tests that compare the page with the Linux build:
// the circuits of generate_circuits.sh (both kinds of roots, many decades, large phases), and
// the ways to spoil one value so that the run stops instead.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {VALUE_NAMES} from './page_driver.mjs';

// The lines of a keys file: the title key (an empty line), L, C, R1, R2, A and B, then the
// Enter of each pause.
export const VALUE_LINE = Object.fromEntries(VALUE_NAMES.map((name, i) => [name, i + 1]));
export const TITLE_AND_VALUES = 7;

export const withValue = (lines, name, value) => lines.with(VALUE_LINE[name], value);
export const keysOf = (lines) => lines.join('\n');

// Ways to stop the run by one value: the n-th circuit spoilt this way takes the n-th of them,
// in turn.
export const VALUE_STOPS = [
  ['no inductance: a division by zero', (lines) => withValue(lines, 'L', '0')],
  ['no R2: a division by zero', (lines) => withValue(lines, 'R2', '0')],
  ['no source: an invalid operation', (lines) => withValue(lines, 'A', '0')],
  ['a value too large to store', (lines, n) => withValue(lines, VALUE_NAMES[n % 6], '1e39')],
  ['a word for a number', (lines, n) => withValue(lines, VALUE_NAMES[n % 6], 'x')],
];

// The keys of `count` generated circuits, in the generator's order.
export function generatedKeys(count) {
  const folder = mkdtempSync(join(tmpdir(), 'toe-circuits-'));
  try {
    execFileSync('tests/generate_circuits.sh', [String(count), folder]);
    const files = readdirSync(folder).filter((file) => file.endsWith('.keys')).sort();
    if (files.length !== count) throw new Error(`asked for ${count} circuits, got ${files.length}`);
    return files.map((file) => readFileSync(join(folder, file), 'utf8'));
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}
