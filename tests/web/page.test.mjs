// The page as a person meets it: the keys that only a keyboard has (Backspace, Esc, Ctrl-C),
// a new run without reloading, the cleared screen, the focus, no network, and how the page
// looks on phones, a tablet, a laptop and a large screen, light and dark, graph and all (the
// pictures of the whole page are kept in the build folder to look at).
import assert from 'node:assert/strict';
import {mkdirSync, readFileSync, statSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {describe, it} from 'node:test';

import {FIGURES_FILE_NAME, sentencesFor} from '../../web/readme_figures.mjs';

import {runWithBreakAfter, runWithKeys} from './linux_program.mjs';
import {browserForSuite, firstDifference, PAGE_FILE, usingClipboard} from './page_driver.mjs';

const SCREENSHOTS = resolve(process.env.TOE_SCREENSHOTS ?? 'build-web/screenshots');
const REAL_ROOTS = '\n0.01\n0.001\n10\n10\n100\n30\n\n\n';
const COMPLEX_ROOTS = '\n0.1\n0.0001\n10\n100\n100\n30\n\n';

function assertSameReport(page, linux, what) {
  assert.ok(
      page.equals(linux),
      `${what} differs from the Linux build's at ` +
          firstDifference(linux.toString('utf8'), page.toString('utf8')),
  );
}

async function screenText(session) { return (await session.screenRows()).join('\n'); }

describe('the page as a person uses it', {concurrency: 4}, () => {
  const {onPage} = browserForSuite();

  it('takes the keys with the focus already in the terminal',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       const focused = await session.page.evaluate(
           () => document.getElementById('terminal').contains(document.activeElement),
       );
       assert.ok(focused, 'the focus is not in the terminal');
     }));

  it('edits a line with Backspace and Esc, on the screen and in the report',
     () => onPage({}, async (session) => {
       const keyboard = session.page.keyboard;
       await session.waitForTitleScreen();
       await session.typeKeys('\n0.0x');
       await keyboard.press('Backspace');
       await session.typeKeys('1');
       await session.waitForScreen('Гн  0.01');
       await session.typeKeys('\n');
       await session.typeKeys('123Жъ');
       await keyboard.press('Escape');
       await session.typeKeys('0.001\n');
       await session.waitForScreen('Ф  0.001');
       await session.typeKeys(REAL_ROOTS.split('\n').slice(3).join('\n'));
       const {status} = await session.waitForRunEnd();
       const screen = await screenText(session);
       assert.doesNotMatch(screen, /0\.0x|123|Ж/, 'erased characters still show');
       const linux = runWithKeys(REAL_ROOTS);
       assert.equal(status, linux.status);
       assertSameReport(await session.saveReport(), linux.report, 'the report');
     }));

  it('ends the run at Ctrl-C with ^C, and says so below the terminal',
     () => onPage({}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys('\n0.01\n12');
       await session.waitForScreen('Ф  12');
       await session.pressControl('C');
       const {words, status} = await session.waitForRunEnd();
       assert.equal(words, 'Расчёт прерван клавишей Ctrl-C (код 255).');
       await session.waitForScreen('Ф  12^C');
       const linux = await runWithBreakAfter('\n0.01\n12');
       assert.equal(status, linux.status);
       assertSameReport(await session.saveReport(), linux.report, 'the report');
     }));

  // A window too low for the report, so that the lines above the visible ones are there to
  // scroll back to.
  it('clears the terminal where the program clears the screen, lines above included',
     () => onPage({height: 300}, async (session) => {
       await session.waitForTitleScreen();
       await session.typeKeys(REAL_ROOTS.split('\n').slice(0, 7).join('\n') + '\n');
       await session.waitForScreen('Для продолжения');
       await session.page.hover('#terminal');
       for (let i = 0; i < 50; ++i) await session.page.mouse.wheel({deltaY: -500});
       await session.page.evaluate(() => new Promise((drawn) => requestAnimationFrame(drawn)));
       const rows = await session.screenRows();
       assert.match(
           rows[0], /^Введите значение индуктивности/,
           'the top of what was kept');
       assert.doesNotMatch(rows.join('\n'), /Программа расчёта/);
     }));

  it('starts a fresh run with "Новый расчёт", without reloading the page',
     () => onPage({}, async (session) => {
       await session.page.evaluate(() => {
         window.sameDocument = true;
       });
       await session.waitForTitleScreen();
       await session.typeKeys(COMPLEX_ROOTS);
       await session.pressControl('D');
       await session.waitForRunEnd();
       await session.startFreshRun();
       await session.waitForTitleScreen();
       assert.doesNotMatch(
           await screenText(session), /комплексные/, 'the last run still shows');
       const cursors = await session.page.$$('.xterm-rows .xterm-cursor');
       assert.equal(cursors.length, 1, 'the new run shows no cursor');
       await session.typeKeys(REAL_ROOTS);
       const {status} = await session.waitForRunEnd();
       assert.equal(await session.page.evaluate(() => window.sameDocument), true, 'reloaded');
       const linux = runWithKeys(REAL_ROOTS);
       assert.equal(status, linux.status);
       assertSameReport(await session.saveReport(), linux.report, 'the second run\'s report');
     }));

  // A phone's terminal is about forty columns wide; the title's lines are 75 and many of the
  // report's longer than forty. Each row must hold whole words and numbers of the report (a
  // frame of dashes may break anywhere), every row within the screen's edge. The rows are read
  // a screenful at a time, from the top of the terminal's lines down.
  it('never breaks a number or a word across the terminal\'s rows at 360 px',
     () => onPage({width: 360, height: 740, phone: true}, async (session) => {
       // The pieces of a line between its spaces and frames; what is left of a frame broken at
       // a row's end is dashes alone, while the other half of a broken number or word is no
       // word of the report.
       const pieces = (line) => line.split(/ +|-{4,}/).filter((piece) => !/^-*$/.test(piece));
       const rowsInView = () => session.page.evaluate(() => {
         const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
         return [...document.querySelectorAll('.xterm-rows > div')].map((row) => {
           const range = document.createRange();
           range.selectNodeContents(row);
           const text = row.textContent.trimEnd();
           const right = text === '' ?
               screen.left :
               Math.max(...[...range.getClientRects()].map((rect) => rect.right));
           return {text, within: right <= screen.right + 1};
         });
       });
       const seen = [];
       const look = async () => {
         for (const {text, within} of await rowsInView()) {
           assert.ok(within, `the row "${text}" runs past the terminal's edge`);
           seen.push(text);
         }
       };
       await session.waitForTitleScreen();
       await look();
       await session.typeKeys(REAL_ROOTS);
       await session.waitForRunEnd();
       await session.forEachScreenful(look);
       const words = new Set(pieces(runWithKeys(REAL_ROOTS)
                                        .report.toString('utf8')
                                        .replace(/[\r\f]/g, '')
                                        .split('\n')
                                        .join(' ')));
       const broken = [...new Set(seen.flatMap(pieces))].filter((piece) => !words.has(piece));
       assert.ok(
           seen.some((row) => row.startsWith('Введите значение индуктивности')),
           JSON.stringify(seen));
       assert.ok(seen.some((row) => row.startsWith('Для завершения работы')));
       assert.deepEqual(broken, [], 'pieces of words and numbers on the terminal\'s rows');
     }));

  // Wide enough for the program's lines (the title's frames are 75 characters), the terminal
  // shows each of them on a row of its own, whole, as the report's view does: the title screen,
  // and the report with the values typed after their prompts.
  for (const [width, height] of [[768, 1024], [1024, 768], [1280, 800], [1920, 1080]]) {
    it(`shows every line of the program whole on a row of its own at ${width} px`,
       () => onPage({width, height}, async (session) => {
         const rows = new Set();
         const look = async () => {
           for (const row of await session.screenRows()) rows.add(row.trimEnd());
         };
         await session.waitForTitleScreen();
         await look();
         await session.typeKeys(COMPLEX_ROOTS);
         await session.waitForRunEnd();
         await session.forEachScreenful(look);
         const lines = runWithKeys(COMPLEX_ROOTS)
                           .report.toString('utf8')
                           .split(/\r\n|\f/)
                           .map((line) => line.trimEnd())
                           .filter((line) => line !== '');
         assert.deepEqual(lines.filter((line) => !rows.has(line)), [], 'lines not whole on a row');
       }));
  }

  // 320 px, the narrowest phone: the title's frames and many of the report's lines are broken
  // there, between words. A screen reader hears the title's words whole, and nothing once the
  // run is over; a copy of the terminal's text gives the program's lines.
  it('copies the program\'s lines and says a broken line whole, at 320 px',
     () => onPage({width: 320, height: 640, phone: true}, async (session) => {
       const title = 'Для продолжения нажмите любую клавишу';
       await session.waitForTitleScreen();
       await session.page.waitForFunction(
           (text) => document.getElementById('terminal-says').textContent === text, {timeout: 5000},
           title);
       const rows = await session.screenRows();
       assert.ok(!rows.some((row) => row.includes(title)), 'the title\'s line is not broken');
       await session.typeKeys(COMPLEX_ROOTS);
       await session.waitForRunEnd();
       assert.equal(
           await session.page.$eval('#terminal-says', (region) => region.textContent), '',
           'the live region still says the last prompt after the run');
       const copied = await usingClipboard(async () => {
         await session.focusTerminal();
         await session.pressControl('A');
         await session.pressControl('C');
         return session.clipboardText();
       });
       const screen = runWithKeys(COMPLEX_ROOTS).report.toString('utf8').split('\f').at(-1);
       const lines = (text) => text.split(/\r?\n/).map((line) => line.trimEnd()).join('\n').trim();
       assert.equal(lines(copied), lines(screen));
       const shown = new Set();
       await session.forEachScreenful(async () => {
         for (const row of await session.screenRows()) shown.add(row.trimEnd());
       });
       assert.ok(
           lines(screen).split('\n').some((line) => !shown.has(line)),
           'no line of the report is broken: the test shows nothing');
     }));


  // A browser that cannot run the program, by what it lacks: the page says so at its top and
  // hides what would not work, and a current browser never sees the message. `errors`: what
  // such a page reports in the browser's console, where its start fails.
  const BROWSERS = [
    {what: 'a current browser', lacks: null, canRun: true},
    {
      what: 'a browser without DecompressionStream (Firefox before 113, Safari before 16.4)',
      lacks: () => delete window.DecompressionStream,
      canRun: false,
    },
    {
      what: 'a browser without WebAssembly (Safari in Lockdown Mode)',
      lacks: () => delete window.WebAssembly,
      canRun: false,
    },
    {
      what: 'a browser that fails the page\'s start (no replaceChildren: Chrome before 86)',
      lacks: () => delete Element.prototype.replaceChildren,
      canRun: false,
      errors: /replaceChildren is not a function/,
    },
  ];
  for (const {what, lacks, canRun, errors} of BROWSERS) {
    it(`tells ${what} ${canRun ? 'nothing' : 'that it is too old'}`,
       () => onPage({beforeLoad: lacks}, async (session) => {
         if (canRun) await session.waitForTitleScreen();
         const shown = await session.page.evaluate(() => {
           const visible = (id) => document.getElementById(id).checkVisibility();
           return {
             message: visible('browser-too-old'),
             calculate: !document.getElementById('calculate').disabled,
             terminal: visible('console'),
             check: visible('check'),
             schematic: visible('schematic'),
           };
         });
         assert.deepEqual(shown, {
           message: !canRun,
           calculate: canRun,
           terminal: canRun,
           check: canRun,
           schematic: canRun,
         });
         if (errors) {
           assert.match(session.errors.join('\n'), errors);
           session.errors.length = 0;  // the failure that the case brings about
         }
       }));
  }

  // Everything is inside the one file, which a student downloads on a slow line.
  it('is one file of at most 1.5 MB', () => {
    assert.ok(statSync(PAGE_FILE).size <= 1.5 * 1024 * 1024, `${statSync(PAGE_FILE).size} bytes`);
  });

  // The README gives the size that a student downloads, as the build found it: the build
  // writes the sentences beside the page, and the README must hold them.
  it('is as large as the README says, to a tenth of a megabyte, in both languages', () => {
    const figures = readFileSync(join(dirname(PAGE_FILE), FIGURES_FILE_NAME), 'utf8');
    const sentences = sentencesFor(statSync(PAGE_FILE).size);
    assert.equal(figures, `${sentences.join('\n')}\n`, 'the build\'s figures are not this page\'s');
    const readme = readFileSync('README.md', 'utf8');
    for (const sentence of sentences) {
      assert.ok(
          readme.includes(sentence),
          `README.md must say ${sentence} (make readme-figures writes it there)`);
    }
  });

  it('runs from disk with the network off, and asks it for nothing',
     () => onPage({}, async (session) => {
       const requests = [];
       session.page.on('request', (request) => {
         if (!/^(file|data|blob):/.test(request.url())) requests.push(request.url());
       });
       await session.page.setOfflineMode(true);
       await session.load();
       await session.waitForTitleScreen();
       await session.typeKeys(REAL_ROOTS);
       const {status} = await session.waitForRunEnd();
       assert.deepEqual(requests, []);
       const linux = runWithKeys(REAL_ROOTS);
       assert.equal(status, linux.status);
       assertSameReport(await session.saveReport(), linux.report, 'the report');
     }));

  // A phone's keyboard gives text as text input, not as key presses; it appears when the
  // terminal is tapped.
  it('takes the text of a phone\'s on-screen keyboard once the terminal is tapped',
     () => onPage({width: 360, height: 740, phone: true}, async (session) => {
       await session.waitForTitleScreen();
       await session.page.evaluate(() => document.activeElement.blur());
       await session.page.tap('#terminal');
       const focused = await session.page.evaluate(
           () => document.getElementById('terminal').contains(document.activeElement));
       assert.ok(focused, 'a tap does not give the terminal the focus');
       for (const line of REAL_ROOTS.split('\n').slice(0, -1)) {
         for (const character of line) await session.page.keyboard.sendCharacter(character);
         await session.page.keyboard.press('Enter');
       }
       const {status} = await session.waitForRunEnd();
       const linux = runWithKeys(REAL_ROOTS);
       assert.equal(status, linux.status);
       assertSameReport(await session.saveReport(), linux.report, 'the report');
     }));

  // Two phones held upright, a tablet, a laptop and a large screen, each light and dark. On a
  // phone and a tablet everything follows in one column, the form first and the terminal last;
  // on a wide screen the form and the run's end stand beside a terminal as high as the window,
  // with the report and the graph below.
  const WINDOWS = [[360, 740], [390, 844], [768, 1024], [1280, 800], [1920, 1080]];
  const WIDE = 1024;
  for (const [width, height] of WINDOWS) {
    for (const scheme of ['light', 'dark']) {
      it(`fits a window ${width} px wide, ${scheme}, Cyrillic and all`,
         () => onPage({width, height, phone: width < 600}, async (session) => {
           await session.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
           await session.waitForTitleScreen();
           mkdirSync(SCREENSHOTS, {recursive: true});
           const picture = join(SCREENSHOTS, `page-${width}-${scheme}`);
           await session.page.screenshot({path: `${picture}-start.png`});
           const start = await session.page.evaluate(measureLayout);
           await session.typeKeys(REAL_ROOTS);
           await session.waitForRunEnd();
           assert.notEqual(await session.shownGraph(), null, 'no graph is shown');
           const layout = await session.page.evaluate(measureLayout);
           await session.page.screenshot({path: `${picture}-end.png`});
           await session.page.screenshot({path: `${picture}.png`, fullPage: true});

           const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
               a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
           const inside = (inner, outer) => inner.left >= outer.left - 0.5 &&
               inner.right <= outer.right + 0.5 && inner.top >= outer.top - 0.5 &&
               inner.bottom <= outer.bottom + 0.5;
           const windowBox =
               {left: 0, top: 0, right: layout.windowWidth, bottom: layout.windowHeight};

           // Before a run: the form is the first thing seen, whole.
           assert.ok(inside(start.form, windowBox), 'the form is not in the first window');
           assert.ok(layout.pageWidth <= layout.windowWidth, 'the page scrolls sideways');
           assert.ok(inside(layout.grid, layout.terminal), 'the text runs out of the terminal');
           for (const part of [layout.panel, ...layout.buttons]) {
             assert.ok(inside(part, windowBox), `${JSON.stringify(part)} is not in the window`);
           }
           const parts = Object.entries({
             title: layout.title,
             form: layout.form,
             panel: layout.panel,
             terminal: layout.console,
             report: layout.report,
             graph: layout.graphSection
           });
           parts.forEach(([name, part], i) => {
             for (const [otherName, other] of parts.slice(i + 1)) {
               assert.ok(!overlap(part, other), `the ${name} and the ${otherName} overlap`);
             }
           });
           layout.buttons.forEach((button, i) => {
             for (const other of layout.buttons.slice(i + 1)) {
               assert.ok(!overlap(button, other), 'the buttons overlap');
             }
           });
           if (width < WIDE) {
             assert.ok(
                 layout.form.bottom <= layout.panel.top, 'the run\'s end is not below the form');
             assert.ok(
                 layout.report.bottom <= layout.graphSection.top,
                 'the graph is not below the report');
             assert.ok(
                 layout.graphSection.bottom <= layout.console.top, 'the terminal is not last');
           } else {
             assert.ok(
                 layout.form.right <= layout.console.left + 0.5,
                 'the form is not beside the terminal');
             assert.ok(
                 Math.abs(layout.console.bottom - layout.console.top - layout.windowHeight) <= 1,
                 'the terminal is not as high as the window');
             assert.ok(
                 layout.report.top >= layout.console.bottom,
                 'the report is not below the terminal');
           }
           // No frame of another colour round the widget's text (a clear layer shows the one
           // beneath).
           assert.deepEqual(
               new Set(layout.terminalColours).size, 1,
               `the terminal's parts differ in colour: ${layout.terminalColours}`);
           assert.equal(layout.terminalColours[0], layout.screenColour);
           // The scheme the system asks for: dark text on a light page, or the other way.
           const [page, text] = [layout.pageLuminance, layout.textLuminance];
           assert.ok(scheme === 'light' ? page > text : page < text, `not ${scheme}`);

           // The graph: below the panel, within the page's width, as wide as there is room for
           // (up to its own size), and drawn in its own proportions.
           const {graph, graphSize} = layout;
           const graphWidth = graph.right - graph.left;
           assert.ok(graph.top >= layout.panel.bottom, 'the graph is not below the panel');
           assert.ok(graph.left >= 0 && graph.right <= layout.windowWidth, 'the graph runs out');
           assert.ok(
               graphWidth >= Math.min(graphSize.naturalWidth, layout.graphRoom) - 0.5,
               `the graph is ${graphWidth} px wide, with ${layout.graphRoom} px of room`);
           assert.ok(
               Math.abs(
                   (graph.bottom - graph.top) / graphWidth -
                   graphSize.naturalHeight / graphSize.naturalWidth) < 0.01,
               'the graph is out of proportion');
           for (const cyrillicWidth of layout.cyrillicWidths) {
             assert.ok(
                 Math.abs(cyrillicWidth - layout.latinWidth) < 0.01,
                 'the terminal font has no Cyrillic letters of its own',
             );
           }
           assert.match(await screenText(session), /Расчёт U и I на ёмкости/);
         }));
    }
  }
});

// Where the parts of the page are in the window, and what the terminal looks like; run in the
// page.
function measureLayout() {
  const box = (selector) => {
    const {left, top, right, bottom} = document.querySelector(selector).getBoundingClientRect();
    return {left, top, right, bottom};
  };
  // The terminal's font must have the Cyrillic letters itself: a letter taken from a fallback
  // font would be of another width than the Latin ones of the grid.
  const rows = document.querySelector('.xterm-rows');
  const context = document.createElement('canvas').getContext('2d');
  context.font = `${getComputedStyle(rows).fontSize} ${getComputedStyle(rows).fontFamily}`;
  const graphSection = document.getElementById('graph');
  const colourOf = (element) => getComputedStyle(element).backgroundColor;
  const probe = document.createElement('div');
  probe.style.background = 'var(--screen)';
  document.body.append(probe);
  const screenColour = colourOf(probe);
  probe.remove();
  // Relative luminance of a colour as the browser computes it, "rgb(r, g, b)".
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((channel) => {
      const value = Number(channel) / 255;
      return value <= 0.03928 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  return {
    pageWidth: document.documentElement.scrollWidth,
    windowWidth: window.innerWidth,
    windowHeight: window.innerHeight,
    title: box('#title'),
    form: box('#inputs'),
    console: box('#console'),
    terminal: box('#terminal'),
    grid: box('.xterm-screen'),
    panel: box('#run-end'),
    report: box('#report'),
    graphSection: box('#graph'),
    buttons: [...document.querySelectorAll('#run-end button:not([hidden])')].map((button) => {
      const {left, top, right, bottom} = button.getBoundingClientRect();
      return {left, top, right, bottom};
    }),
    graph: box('#graph-image'),
    graphSize: (({naturalWidth, naturalHeight}) => ({naturalWidth, naturalHeight}))(
        document.getElementById('graph-image')),
    graphRoom: graphSection.clientWidth - parseFloat(getComputedStyle(graphSection).paddingLeft) -
        parseFloat(getComputedStyle(graphSection).paddingRight),
    terminalColours: [
      '#terminal', '#terminal .xterm', '#terminal .xterm-viewport',
      '#terminal .xterm-scrollable-element'
    ].map((selector) => document.querySelector(selector))
                         .filter(Boolean)
                         .map(colourOf)
                         .filter((colour) => colour !== 'rgba(0, 0, 0, 0)'),
    screenColour,
    pageLuminance: luminance(colourOf(document.body)),
    textLuminance: luminance(getComputedStyle(document.body).color),
    latinWidth: context.measureText('M').width,
    cyrillicWidths: [...'ЖжЩщЁёЮю'].map((letter) => context.measureText(letter).width),
  };
}
