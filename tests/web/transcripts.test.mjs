// Every transcript of the test suite, typed into the page: the saved report must be the
// transcript's screen text byte for byte, and the page must name its exit status.
//
// A keys file is what a pipe gives the program; at a terminal the same bytes come from key
// presses (page_driver.mjs says which). Where the file ends, the run waits for more keys: the
// user ends the input with Ctrl-D on an empty line, as at a terminal. It is pressed after every
// file: a run that has ended takes no more keys, and one that ends by itself never reads it.
import assert from 'node:assert/strict';
import {readdirSync, readFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';

import {closeBrowser, firstDifference, launchBrowser, PageSession} from './page_driver.mjs';

const TRANSCRIPTS = resolve(process.env.TOE_TRANSCRIPTS ?? 'tests/whole_run/transcripts');
const names = readdirSync(TRANSCRIPTS)
                  .filter((file) => file.endsWith('.keys'))
                  .map((file) => file.slice(0, -'.keys'.length))
                  .sort();
// A wrong folder would otherwise pass with nothing compared.
if (names.length === 0) throw new Error(`no .keys file in ${TRANSCRIPTS}`);

describe('transcripts typed into the page', {concurrency: 4}, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await closeBrowser(browser);
  });

  for (const name of names) {
    it(name, async () => {
      const keys = readFileSync(join(TRANSCRIPTS, `${name}.keys`), 'utf8');
      const expectedScreen = readFileSync(join(TRANSCRIPTS, `${name}.screen`));
      const expectedStatus = Number(readFileSync(join(TRANSCRIPTS, `${name}.status`), 'utf8'));
      assert.ok(keys.endsWith('\n'), 'the keys end inside a line, which Ctrl-D cannot end');

      const session = await PageSession.open(browser);
      try {
        await session.waitForTitleScreen();
        await session.typeKeys(keys);
        await session.pressControl('D');
        const {status} = await session.waitForRunEnd();
        const report = await session.saveReport();
        assert.equal(status, expectedStatus, 'exit status');
        assert.ok(
            report.equals(expectedScreen),
            `the saved report differs from ${name}.screen at ` +
                firstDifference(expectedScreen.toString('utf8'), report.toString('utf8')),
        );
        assert.deepEqual(session.errors, [], 'errors on the page');
      } finally {
        await session.close();
      }
    });
  }
});
