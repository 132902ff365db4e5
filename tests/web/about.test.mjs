// What the page says of itself: at its foot and on paper the program's version, its commit and
// its licence, as the Linux build of the same sources prints them with --version; and the
// licence, the parts of others and the changes that every release file carries.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {describe, it} from 'node:test';

import {LINUX_PROGRAM} from './linux_program.mjs';
import {browserForSuite} from './page_driver.mjs';

function linuxVersion() {
  const run = spawnSync(LINUX_PROGRAM, ['--version']);
  if (run.error) throw run.error;
  return run.stdout.toString('utf8').trim().split('\n');
}

const lines = (text) => text.trim().split('\n').map((line) => line.trim());

describe('the page says what it is', {concurrency: 2}, () => {
  const {onPage} = browserForSuite();

  it('shows --version at its foot and on paper',
     () => onPage({}, async (session) => {
       const expected = linuxVersion();
       assert.match(expected[0], /^toe-transient \d+\.\d+\.\d+ \(commit /);
       const foot = await session.page.$eval('#program-version', (line) => line.innerText);
       assert.deepEqual(lines(foot), expected);
       await session.page.emulateMediaType('print');
       const printed = await session.page.$eval('#print-version', (line) => ({
                                                                    text: line.innerText,
                                                                    shown: line.checkVisibility(),
                                                                  }));
       assert.ok(printed.shown, 'the printout has no version');
       assert.deepEqual(lines(printed.text), expected);
     }));

  it('carries the licence, the parts of others and the changes',
     () => onPage({}, async (session) => {
       const texts = await session.page.$$eval(
           '#about pre', (blocks) => blocks.map((block) => block.textContent));
       const source = (name) => readFileSync(new URL(`../../${name}`, import.meta.url), 'utf8');
       assert.deepEqual(texts, ['LICENSE', 'THIRD-PARTY', 'NEWS.md'].map(source));
     }));
});
