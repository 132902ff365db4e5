// The built page in a real Chromium, used as a person uses it: keys typed on the keyboard,
// the screen read from the terminal widget as the browser shows it, the buttons clicked, and
// the report saved as a download. Every wait has a time limit, so a page that hangs fails the
// test that waits for it rather than blocking the run.
import assert from 'node:assert/strict';
import {existsSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {after, before} from 'node:test';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

export const PAGE_FILE = resolve(process.env.TOE_PAGE ?? 'build-web/toe-transient.html');
const CHROMIUM = process.env.TOE_CHROMIUM ?? '/usr/bin/chromium';
const WAIT_MILLISECONDS = 20000;
const REPORT_FILE_NAME = 'toe-report.txt';
const TABLE_FILE_NAME = 'toe-table.csv';
const GRAPH_FILE_NAME = 'toe-graph.svg';

// Chromium as the machine allows it: headless, no network of its own, a profile of its own.
// As root it runs only without its sandbox.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'toe-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: CHROMIUM, headless: true, args});
  profiles.set(browser, profile);
  return browser;
}

const profiles = new WeakMap();

// Closes the browser, then removes its profile, which it writes to until it has exited.
export async function closeBrowser(browser) {
  if (!browser) return;
  await browser.close();
  rmSync(profiles.get(browser), {recursive: true, force: true, maxRetries: 3});
}

// A browser for one suite of tests, started before them and closed after them. Each case runs
// on a page of its own (onPage), closed whatever happens; a case fails on any error that its
// page reports.
export function browserForSuite() {
  let browser = null;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await closeBrowser(browser);
  });
  return {
    async onPage(options, use) {
      const session = await PageSession.open(browser, options);
      try {
        await use(session);
      } catch (failure) {
        // What the page reported may say why.
        if (session.errors.length > 0) failure.message += `\nerrors on the page: ${session.errors}`;
        throw failure;
      } finally {
        await session.close();
      }
      assert.deepEqual(session.errors, [], 'errors on the page');
    },
  };
}

// `count` pages kept open for one suite of tests, each case taking an idle one and handing it
// back, so that a page goes from one case on to the next as a student's does. After a failure
// the page is loaded afresh, and the next case starts from a known state.
export function idlePagesForSuite(count) {
  let browser = null;
  const idle = [];
  before(async () => {
    browser = await launchBrowser();
    for (let i = 0; i < count; ++i) idle.push(await PageSession.open(browser));
  });
  after(async () => {
    for (const session of idle) await session.close();
    await closeBrowser(browser);
  });
  return {
    // What `use` returns for an idle page; it fails on any error that the page reports.
    async use(use) {
      const session = idle.pop();
      try {
        const result = await use(session);
        assert.deepEqual(session.errors, [], 'errors on the page');
        return result;
      } catch (failure) {
        await session.load();
        throw failure;
      } finally {
        session.errors.length = 0;
        idle.push(session);
      }
    },
  };
}

// One window onto the page, with a browser context and a download folder of its own, so that
// pages used side by side never see each other's files.
export class PageSession {
  // `beforeLoad`: a function to run in the page before its own scripts, each time it loads.
  // `phone`: a touch screen and a phone's way of laying out the page.
  // `search`: the query of the page's address, as a link gives it ("?L=0.01&C=…").
  // `address`: where the page is opened from, when not from its file on disk (a server's).
  static async open(browser, {
    width = 1280,
    height = 800,
    phone = false,
    beforeLoad = null,
    search = '',
    address = pathToFileURL(PAGE_FILE).href,
  } = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const downloads = mkdtempSync(join(tmpdir(), 'toe-downloads-'));
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {
      behavior: 'allow',
      browserContextId: context.id,
      downloadPath: downloads,
      eventsEnabled: true,
    });
    await page.setViewport({width, height, isMobile: phone, hasTouch: phone});
    await page.evaluateOnNewDocument(keepObjectAddresses);
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    const session = new PageSession(context, page, downloads, search, address);
    session.#followDownloads(cdp);
    page.on('pageerror', (error) => session.errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') session.errors.push(message.text());
    });
    await session.load();
    return session;
  }

  constructor(context, page, downloads, search, address) {
    this.context = context;
    this.page = page;
    this.downloads = downloads;
    this.search = search;
    this.address = address;
    this.errors = [];
  }

  #frameId = null;
  #downloadsOfThisPage = new Set();
  #finishedDownloads = new Set();

  // Chromium reserves a download's name with an empty file at once and writes the bytes later,
  // so a download is done when Chromium says so, not when its file appears. The events may
  // come for the other pages' downloads too: this page's are known by its frame.
  #followDownloads(cdp) {
    cdp.on('Browser.downloadWillBegin', ({frameId, guid}) => {
      if (frameId === this.#frameId) this.#downloadsOfThisPage.add(guid);
    });
    cdp.on('Browser.downloadProgress', ({guid, state}) => {
      if (state === 'completed') this.#finishedDownloads.add(guid);
    });
  }

  async load() { await this.page.goto(this.address + this.search); }

  async close() {
    await this.context.close();
    rmSync(this.downloads, {recursive: true, force: true});
  }

  // The rows that the terminal shows, as the browser has drawn them. A row that the widget
  // wrapped at the right edge runs on into the next, and on a narrow screen a row broken at a
  // space has that space at its end, so the text is read with the rows joined both ways.
  async screenRows() {
    return this.page.$$eval('.xterm-rows > div', (rows) => rows.map((row) => row.textContent));
  }

  // Fails, when the text does not come, with what the terminal showed instead.
  async waitForScreen(text) {
    try {
      await this.#waitForScreen(text);
    } catch (failure) {
      const rows = await this.screenRows().catch(() => ['(the page is gone)']);
      throw new Error(
          `${failure.message}: no "${text}" on the terminal, which shows\n${
              rows.map((row) => row.trimEnd()).join('\n')}`,
          {cause: failure});
    }
  }

  async #waitForScreen(text) {
    await this.page.waitForFunction(
        (wanted) => {
          const rows =
              [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent);
          return rows.join('').includes(wanted) ||
              rows.map((row) => row.trimEnd()).join(' ').includes(wanted);
        },
        {timeout: WAIT_MILLISECONDS, polling: 'mutation'},
        text,
    );
  }

  async waitForTitleScreen() { await this.waitForScreen('нажмите любую клавишу'); }

  // Calls `look` for each screenful of the terminal's lines, from the top of those it keeps
  // down to the last, as a person turning the mouse wheel over it sees them.
  async forEachScreenful(look) {
    // The page scrolls on where the terminal's lines end; the wheel is turned over the
    // terminal again each time.
    const wheel = async (deltaY) => {
      await this.page.evaluate(() => document.getElementById('terminal').scrollIntoView());
      await this.page.hover('#terminal');
      await this.page.mouse.wheel({deltaY});
    };
    for (let i = 0; i < 10; ++i) await wheel(-1000);
    // A wheel's turn of fewer rows than the terminal shows, until the rows stay as they are.
    let last = null;
    for (let screens = 0, unchanged = 0; screens < 60 && unchanged < 3; ++screens) {
      await this.page.evaluate(
          () => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
      const now = (await this.screenRows()).join('\n');
      unchanged = now === last ? unchanged + 1 : 0;
      last = now;
      await look();
      await wheel(240);
    }
  }

  // Types the keys of a transcript file as a person at the keyboard would send the same
  // bytes (see keyPresses), into the terminal: a person clicks it first, or taps it on a touch
  // screen, where the focus is elsewhere.
  async typeKeys(keys) {
    await this.focusTerminal();
    for (const press of keyPresses(keys)) await press(this.page.keyboard);
  }

  async focusTerminal() {
    const inTerminal = () => this.page.evaluate(
        () => document.getElementById('terminal').contains(document.activeElement));
    if (await inTerminal()) return;
    const touch = await this.page.evaluate(() => matchMedia('(pointer: coarse)').matches);
    await (touch ? this.page.tap('#terminal') : this.page.click('#terminal'));
    if (!(await inTerminal())) throw new Error('the terminal takes no focus');
  }

  async pressControl(letter) { await pressControl(this.page.keyboard, letter); }

  // The end of the run as the page tells it: the exit status in words, with its code.
  async waitForRunEnd() {
    const panel = await this.page.waitForSelector('#run-end:not([hidden])', {
      timeout: WAIT_MILLISECONDS,
    });
    const words = await panel.$eval('#exit-status', (element) => element.textContent);
    const code = /\(код (\d+)\)/.exec(words);
    return {words, status: code ? Number(code[1]) : null};
  }

  async runHasEnded() { return this.page.$eval('#run-end', (panel) => !panel.hidden); }

  // Types each value into its field as a person does, the field emptied first, then presses
  // "Рассчитать". `values` by name ({L: '0.01', C: …}); a field not named keeps its text.
  async calculate(values = {}) {
    for (const [name, value] of Object.entries(values)) {
      const field = `#value-${name}`;
      await this.page.$eval(field, (input) => {
        input.value = '';
      });
      await this.page.type(field, value);
    }
    await this.page.click('#calculate');
  }

  // Puts each value into its field at once, without typing it (so that nothing is shown of
  // what it means until the form reads it). `values` by name.
  async putValues(values) {
    for (const [name, value] of Object.entries(values)) {
      await this.page.$eval(`#value-${name}`, (input, text) => {
        input.value = text;
      }, value);
    }
  }

  // What each field shows, by name.
  async formValues() {
    return this.page.$$eval(
        '#inputs input',
        (inputs) => Object.fromEntries(inputs.map((input) => [input.name, input.value])));
  }

  // The names of the fields that the page marks as the cause of a stop, or as missing.
  async markedFields() {
    return this.page.$$eval(
        '#inputs input[aria-invalid="true"]', (inputs) => inputs.map((input) => input.name));
  }

  // The messages under the fields that the page marks, by name.
  async fieldProblems() {
    return this.page.$$eval(
        '#inputs input[aria-invalid="true"]',
        (inputs) => Object.fromEntries(inputs.map(
            (input) => [input.name, document.getElementById(`${input.id}-error`).textContent])));
  }

  // What each field says its text means ("= 0.0001 Ф"), by name; null where it says nothing.
  async fieldMeanings() {
    return this.page.$$eval('#inputs input', (inputs) => Object.fromEntries(inputs.map((input) => {
      const note = document.getElementById(`${input.id}-meaning`);
      return [input.name, note.hidden ? null : note.textContent];
    })));
  }

  // The lines of the report's view as the page shows them, in order.
  async reportViewLines() {
    return this.page.$$eval(
        '#report-text .report-line-shown', (lines) => lines.map((line) => line.textContent));
  }

  async pressStopButton() { await this.page.click('#stop'); }

  // Presses a button that copies (the report, a link) and returns what it put on the
  // clipboard, once the page says that it has.
  async copyWithButton(button) {
    return usingClipboard(async () => {
      await this.page.click(button);
      await this.page.waitForFunction(
          () => document.getElementById('action-result').textContent !== '',
          {timeout: WAIT_MILLISECONDS});
      return this.clipboardText();
    });
  }

  // What the clipboard holds (the page may read it once it is allowed to). The clipboard is
  // the browser's, shared by its pages: see usingClipboard.
  async clipboardText() {
    await this.context.overridePermissions(this.#origin(), ['clipboard-read', 'clipboard-write']);
    return this.page.evaluate(() => navigator.clipboard.readText());
  }

  // The origin that the browser's permissions name for the page.
  #origin() {
    const url = new URL(this.address);
    return url.protocol === 'file:' ? 'file://' : url.origin;
  }

  // Puts text on the clipboard, as another program's copy does.
  async putOnClipboard(text) {
    await this.context.overridePermissions(
        this.#origin(), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await this.page.evaluate((copied) => navigator.clipboard.writeText(copied), text);
  }

  async startNewRun() { await this.page.click('#new-run'); }

  // A run that has not yet read a key: the page's first, or a new one after the last has ended.
  async startFreshRun() {
    if (!(await this.runHasEnded())) return;
    await this.startNewRun();
    await this.page.waitForSelector('#run-end[hidden]', {timeout: WAIT_MILLISECONDS});
  }

  #finishedOfThisPage() {
    return [...this.#downloadsOfThisPage]
        .filter((guid) => this.#finishedDownloads.has(guid))
        .length;
  }

  async saveReport() { return this.#download('#save-report', REPORT_FILE_NAME); }

  async saveTable() { return this.#download('#save-table', TABLE_FILE_NAME); }

  async saveGraph() { return this.#download('#save-graph', GRAPH_FILE_NAME); }

  async tableButtonShown() { return this.page.$eval('#save-table', (button) => !button.hidden); }

  async graphButtonShown() { return this.page.$eval('#save-graph', (button) => !button.hidden); }

  // The bytes of the picture shown as the graph, once the browser has drawn it; null when the
  // page shows no graph.
  async shownGraph() {
    const bytes = await this.page.evaluate(async () => {
      const image = document.getElementById('graph-image');
      if (document.getElementById('graph').hidden) return null;
      await image.decode();
      const blob = window.toeObjects.get(image.src);
      return blob ? [...new Uint8Array(await blob.arrayBuffer())] : [];
    });
    return bytes === null ? null : Buffer.from(bytes);
  }

  // Keys typed after a run has ended go to the page, where a space scrolls it: a click aimed
  // while the page still moves would miss.
  async #scrollingDone() {
    await this.page.evaluate(() => new Promise((done) => {
                               let last = null;
                               let frames = 0;
                               const look = () => {
                                 const now = `${window.scrollX},${window.scrollY}`;
                                 if (now === last || ++frames > 60) {
                                   done();
                                   return;
                                 }
                                 last = now;
                                 requestAnimationFrame(() => requestAnimationFrame(look));
                               };
                               look();
                             }));
  }

  // Presses a button that downloads a file and returns the file's bytes.
  async #download(button, fileName) {
    const file = join(this.downloads, fileName);
    rmSync(file, {force: true});
    const pageProtocol = await this.page.createCDPSession();
    this.#frameId = (await pageProtocol.send('Page.getFrameTree')).frameTree.frame.id;
    await pageProtocol.detach();
    const finishedBefore = this.#finishedOfThisPage();
    await this.#scrollingDone();
    await this.page.click(button);
    await waitUntil(
        () => this.#finishedOfThisPage() > finishedBefore && existsSync(file),
        `${fileName} to be downloaded`,
    );
    const bytes = readFileSync(file);
    rmSync(file);
    return bytes;
  }
}

let clipboardInUse = Promise.resolve();

// Runs `use` alone among the pages of this process that use the clipboard, so that what one
// copies another does not overwrite before it is read or pasted.
export function usingClipboard(use) {
  const turn = clipboardInUse.then(use);
  clipboardInUse = turn.catch(() => {});
  return turn;
}

// Installed in the page before its own scripts: the object behind each blob: address that the
// page makes, so that a test can read what a picture of the page was made from (the page's
// rules let it fetch nothing, not even its own blob: addresses).
function keepObjectAddresses() {
  window.toeObjects = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (object) => {
    const address = createObjectURL(object);
    window.toeObjects.set(address, object);
    return address;
  };
}

async function waitUntil(condition, what) {
  const deadline = Date.now() + WAIT_MILLISECONDS;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await new Promise((wake) => setTimeout(wake, 20));
  }
}

// The key presses that make the terminal widget send the bytes of a keys file: Enter for a
// line end (the widget sends CR, which the program takes as Enter, as it takes LF); the LF of
// a CR LF pair as Ctrl-J, which sends it, so the pair really arrives; another control code as
// Ctrl and its letter (BEL as Ctrl-G, Tab as Ctrl-I: the Tab key moves the focus on, as on
// any page); every other character typed as it is, a Cyrillic letter through the same text
// input as a phone's keyboard. A byte that a terminal
// reads as a key of its own (Ctrl-C, Ctrl-D, Backspace, Esc) means something else in a file,
// where it is only dropped, so it has no key press here.
const KEYS_WITH_A_MEANING = new Map([
  [0x03, 'Ctrl-C'],
  [0x04, 'Ctrl-D'],
  [0x08, 'Backspace'],
  [0x1b, 'Esc'],
  [0x7f, 'Backspace'],
]);

export function keyPresses(keys) {
  const presses = [];
  let previous = '';
  for (const character of keys) {
    const code = character.codePointAt(0);
    if (KEYS_WITH_A_MEANING.has(code)) {
      throw new Error(`the byte ${code} is ${KEYS_WITH_A_MEANING.get(code)} at a terminal`);
    }
    if (character === '\r' || (character === '\n' && previous !== '\r')) {
      presses.push((keyboard) => keyboard.press('Enter'));
    } else if (code >= 0x01 && code <= 0x1a) {
      const letter = String.fromCharCode(code + 0x40);
      presses.push((keyboard) => pressControl(keyboard, letter));
    } else if (code < 0x20) {
      throw new Error(`the control code ${code} has no Ctrl and letter`);
    } else {
      presses.push((keyboard) => keyboard.type(character));
    }
    previous = character;
  }
  return presses;
}

export async function pressControl(keyboard, letter) {
  await keyboard.down('Control');
  await keyboard.press(`Key${letter.toUpperCase()}`);
  await keyboard.up('Control');
}

// The lines of a saved report, without their ends, as a person reads them: the pages that
// the form feeds begin, one after another.
export function reportLines(report) {
  return report.toString('utf8')
      .split('\f')
      .filter((page, i) => i > 0 || page !== '')
      .flatMap((page) => page.replace(/\r\n$/, '').split('\r\n'));
}

// The first line where two texts differ, with CR and form feed shown, for a failure message.
export function firstDifference(expected, actual) {
  const show = (line) => (line ?? '(nothing)').replaceAll('\r', '\\r').replaceAll('\f', '\\f');
  const expectedLines = expected.split('\n');
  const actualLines = actual.split('\n');
  for (let i = 0; i < Math.max(expectedLines.length, actualLines.length); ++i) {
    if (expectedLines[i] !== actualLines[i]) {
      return `line ${i + 1}:\n  expected ${show(expectedLines[i])}\n  actual   ${
          show(actualLines[i])}`;
    }
  }
  return 'no line differs';
}
