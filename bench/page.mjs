// What the page costs a student: the size of the file, the time from opening it to the title
// screen, and the time from an Enter to the report it asks for, in headless Chromium. A
// benchmark to run by hand (make bench-web), not a test: it prints the measures beside the
// aims and says which are missed.
//
// The times are the page's own clock: from the start of the navigation, and from the Enter key's
// event, to the moment the terminal's rows hold the awaited text.
import {statSync} from 'node:fs';

import {closeBrowser, launchBrowser, PAGE_FILE, PageSession} from '../tests/web/page_driver.mjs';

const RUNS = Number(process.env.TOE_BENCH_RUNS ?? 10);
const AIMS = {
  sizeBytes: 1.5 * 1024 * 1024,
  titleMilliseconds: 1000,
  reportMilliseconds: 50
};

// Installed in the page before its own scripts: notes when each Enter goes down and when the
// rows of the terminal first hold the text in `window.awaitedText`.
function watchThePage() {
  window.enterTimes = [];
  window.shownTimes = new Map();
  document.addEventListener(
      'keydown',
      (event) => {
        if (event.key === 'Enter') window.enterTimes.push(event.timeStamp);
      },
      true,
  );
  window.awaitedText = ['нажмите любую клавишу'];
  new MutationObserver(() => {
    const rows = document.querySelector('.xterm-rows');
    if (!rows) return;
    const text = rows.textContent;
    for (const wanted of window.awaitedText) {
      if (!window.shownTimes.has(wanted) && text.includes(wanted)) {
        window.shownTimes.set(wanted, performance.now());
      }
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
}

const VALUES = ['0.01', '0.001', '10', '10', '100', '30'];
// The text that ends what each Enter asks for: the solution up to the pause, and the rest.
const AFTER_THE_VALUES = 'Для продолжения нажмите inter';
const AFTER_THE_PAUSE = 'Для завершения работы нажмите inter';

async function shownAt(session, text) {
  await session.waitForScreen(text);
  return session.page.evaluate((wanted) => window.shownTimes.get(wanted), text);
}

async function measureOneRun(browser) {
  const session = await PageSession.open(browser, {beforeLoad: watchThePage});
  try {
    const title = await shownAt(session, 'нажмите любую клавишу');
    await session.page.evaluate(
        (texts) => window.awaitedText.push(...texts),
        [AFTER_THE_VALUES, AFTER_THE_PAUSE],
    );
    await session.typeKeys(`\n${VALUES.join('\n')}\n`);
    const solution = await shownAt(session, AFTER_THE_VALUES);
    await session.typeKeys('\n');
    const rest = await shownAt(session, AFTER_THE_PAUSE);
    const enters = await session.page.evaluate(() => window.enterTimes);
    const lastValueEnter = enters[VALUES.length];
    const pauseEnter = enters[VALUES.length + 1];
    return {title, reports: [solution - lastValueEnter, rest - pauseEnter]};
  } finally {
    await session.close();
  }
}

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const worst = sorted.at(-1);
  return {worst, text: `median ${median.toFixed(1)} ms, worst ${worst.toFixed(1)} ms`};
}

const size = statSync(PAGE_FILE).size;
const browser = await launchBrowser();
const titles = [];
const reports = [];
try {
  await measureOneRun(browser);  // the first start of the browser's engine is not the page's
  for (let i = 0; i < RUNS; ++i) {
    const {title, reports: times} = await measureOneRun(browser);
    titles.push(title);
    reports.push(...times);
  }
} finally {
  await closeBrowser(browser);
}

const title = summary(titles);
const report = summary(reports);
const lines = [
  [`size of ${PAGE_FILE}`, `${(size / 1024).toFixed(0)} KiB`, size <= AIMS.sizeBytes, '1.5 MiB'],
  ['opening to the title screen', title.text, title.worst <= AIMS.titleMilliseconds, '1 s'],
  ['Enter to the report', report.text, report.worst <= AIMS.reportMilliseconds, '50 ms'],
];
console.log(`${RUNS} runs in headless Chromium`);
for (const [what, measured, met, aim] of lines) {
  console.log(`${what}: ${measured} (aim: at most ${aim}${met ? '' : ', MISSED'})`);
}
process.exitCode = lines.every(([, , met]) => met) ? 0 : 1;
