// What the page says of itself: at its foot and on paper the program's version, its commit and
// its licence, as the Linux build of the same sources prints them with --version; and the
// licence, the parts of others and the changes that every release file carries.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {describe, it} from 'node:test';

import {LINUX_PROGRAM} from './linux_program.mjs';
import {browserForSuite, PAGE_FILE} from './page_driver.mjs';

// The lines of the Linux build's --version that the page shares: all but those that name the
// C library linked into that program, which the page does not hold.
function linuxVersion() {
  const run = spawnSync(LINUX_PROGRAM, ['--version']);
  if (run.error) throw run.error;
  const lines = run.stdout.toString('utf8').trim().split('\n');
  const library = lines.findIndex((line) => line.includes('GNU C Library'));
  return library < 0 ? lines : lines.slice(0, library);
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

  it('carries the guide, the licence, the parts of others, the changes and how to report a fault',
     () => onPage({}, async (session) => {
       const texts = await session.page.$$eval(
           '#about pre', (blocks) => blocks.map((block) => block.textContent));
       assert.deepEqual(
           texts,
           ['packaging/README.md', 'LICENSE', 'THIRD-PARTY', 'NEWS.md', 'SUPPORT.md'].map(source));
     }));

  // The compiled program holds Emscripten's runtime and musl, whose MIT licence asks for their
  // notice in every copy: their holders and the licence's text stand before the program.
  it('carries the notices of the runtime inside the program', () => {
    const page = readFileSync(PAGE_FILE, 'utf8');
    const notice = page.slice(page.indexOf('/*! The program below, compiled by Emscripten'));
    assert.ok(notice.length > 0, 'no notice of the runtime');
    const end = notice.indexOf('*/');
    for (const named
             of [/Copyright \(c\) \d{4}-\d{4} The Emscripten Authors/,
                 /Copyright © \d{4}-\d{4} Rich Felker, et al\./, /Permission is hereby granted/,
                 /Apache License 2\.0 with the LLVM Exception/]) {
      assert.match(notice.slice(0, end), named);
    }
    assert.ok(
        page.indexOf('/*! The program below') < page.indexOf('createToeTransient'),
        'the notice stands before the program');
  });
});

function source(name) { return readFileSync(new URL(`../../${name}`, import.meta.url), 'utf8'); }
