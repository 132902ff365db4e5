// Circuits for the tests that compare the page with the Linux build: their six values, the
// keys that a person or the form types for them, the README's two examples, the circuits of
// generate_circuits.sh (both kinds of roots, many decades, large phases), and the ways to spoil
// one value so that the run stops instead.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

// The six values of a circuit, in the order the program asks for them.
export const VALUE_NAMES = ['L', 'C', 'R1', 'R2', 'A', 'B'];

// The examples of the README as the form's values: a circuit whose characteristic equation has
// real roots, and one whose roots are complex.
export const REAL_ROOTS_VALUES =
    Object.freeze({L: '0.01', C: '0.001', R1: '10', R2: '10', A: '100', B: '30'});
export const COMPLEX_ROOTS_VALUES =
    Object.freeze({L: '0.1', C: '0.0001', R1: '10', R2: '100', A: '100', B: '30'});

// The keys that the form types for `values`, as a keys file gives them to the Linux build:
// the title key, each value on its line, and Enter for both pauses.
export function keysOfForm(values) {
  return '\n' + VALUE_NAMES.map((name) => `${values[name]}\n`).join('') + '\n\n';
}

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
    execFileSync('tests/whole_run/generate_circuits.sh', [String(count), folder]);
    const files = readdirSync(folder).filter((file) => file.endsWith('.keys')).sort();
    if (files.length !== count) throw new Error(`asked for ${count} circuits, got ${files.length}`);
    return files.map((file) => readFileSync(join(folder, file), 'utf8'));
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}
