// The form's reading of typed values, run in node without the page: the script is the page's
// own file, evaluated as the page evaluates it, and its global taken from there.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';
import vm from 'node:vm';

const source = readFileSync(new URL('../../../web/value_reading.js', import.meta.url), 'utf8');
const ValueReading = vm.runInNewContext(`${source}\nValueReading;`);

test('values as students write them read as the plain numbers the program takes', () => {
  const cases = [
    ['100 мкФ', 'C', '0.0001'],
    ['100uF', 'C', '0.0001'],
    ['100e-6', 'C', '0.0001'],
    ['0,0001', 'C', '0.0001'],
    ['10 000', 'R1', '10000'],
    ['10 мГн', 'L', '0.01'],
    ['10m', 'L', '0.01'],
    ['1 кОм', 'R1', '1000'],
    ['4,7 МОм', 'R2', '4700000'],
    ['4k7', 'R1', '4700'],
    ['2R2', 'R1', '2.2'],
    ['4n7', 'C', '0.0000000047'],
    ['100 B', 'A', '100'],
    ['−30', 'B', '-30'],
    ['30°', 'B', '30'],
    ['30 град', 'B', '30'],
  ];
  for (const [text, name, plain] of cases) {
    assert.equal(ValueReading.read(text, name).plain, plain, `${text} for ${name}`);
  }
});

test('what the program would misread is refused', () => {
  const cases = [
    ['', 'R1'],
    ['x', 'R1'],
    ['.', 'R1'],
    ['1e', 'R1'],
    ['0.01 0.001', 'C'],
    ['10 00', 'R1'],
    ['100 мГн', 'C'],
    ['10 омов', 'A'],
    ['30 м', 'B'],
    ['0,5 рад', 'B'],
    ['1e39', 'R1'],
    ['1e400', 'R1'],
    ['1'.repeat(ValueReading.MOST_CHARACTERS + 1), 'R1'],
  ];
  for (const [text, name] of cases) {
    assert.equal(ValueReading.read(text, name).plain, null, `${text} for ${name}`);
  }
});
