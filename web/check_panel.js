// The panel "Проверить своё решение": the student's answers and the check's tolerance, read
// as the program will read them or refused with the reason before any run, kept by the browser
// for the next visit as the circuit's values are; and, once a run has checked them, the check's
// lines, each marked right or wrong, wrapped as the report's view wraps, and their tally
// announced.
'use strict';

const CheckPanel = (() => {
  const STORAGE_KEY = 'toe-transient.check';
  // The largest text of answers, in UTF-8 bytes as the file that the program reads: the
  // program's own limit for such a file. Within it the page's program has room for the check
  // of any text, a line of its own for each of thousands of lines that it cannot read.
  const LARGEST_ANSWERS = 16 * 1024;
  const TALLY = 'Итог:';
  // The tolerance as the program reads it, per cent with a point or a comma, and the sign of
  // per cent after it as people write it.
  const TOLERANCE = /^(\d*[.,]?\d+)\s*%?$/;

  // A count of bytes exactly, its thousands apart as Russian writes them ("16 385"): a size
  // in whole kilobytes would round one byte over the limit to a kilobyte over it.
  const grouped = (count) => String(count).replace(/\B(?=(\d{3})+$)/g, '\u00a0');

  // The browser may keep nothing (a private window, storage turned off): then nothing is
  // remembered and nothing fails.
  function stored() {
    try {
      const kept = JSON.parse(window.localStorage.getItem(STORAGE_KEY) ?? '{}');
      return {
        answers: typeof kept?.answers === 'string' ? kept.answers : null,
        tolerance: typeof kept?.tolerance === 'string' ? kept.tolerance : null,
      };
    } catch {
      return {answers: null, tolerance: null};
    }
  }

  function store(answers, tolerance) {
    try {
      window.localStorage.setItem(STORAGE_KEY, JSON.stringify({answers, tolerance}));
    } catch {
      // Not kept: the next visit starts with the panel empty.
    }
  }

  function create() {
    const byId = (id) => document.getElementById(id);
    const answers = byId('check-answers');
    const tolerance = byId('check-tolerance');
    const problem = byId('check-problem');
    const heading = byId('check-verdicts-heading');
    const summary = byId('check-summary');
    const verdicts = byId('check-result');

    // What was typed last time comes back, a reload and Back and Forward included.
    const kept = stored();
    if (kept.answers !== null) answers.value = kept.answers;
    if (kept.tolerance !== null) tolerance.value = kept.tolerance;
    for (const field of [answers, tolerance]) {
      field.addEventListener('input', () => store(answers.value, tolerance.value));
    }

    function refuse(message, field) {
      problem.textContent = message;
      problem.hidden = false;
      field.focus();
      return null;
    }

    // The last check's verdicts leave the panel, so that none are taken for the next one's.
    function forget() {
      heading.hidden = true;
      verdicts.hidden = true;
      verdicts.replaceChildren();
      summary.textContent = '';
      problem.hidden = true;
    }

    // {answers, tolerance}: what a run is to check, the tolerance as the program's option
    // takes it; or null, the reason shown at the field that has it.
    function ask() {
      forget();
      if (answers.value.trim() === '') {
        return refuse('Впишите свои значения, например: P1 = -114.92', answers);
      }
      const size = new TextEncoder().encode(answers.value).length;
      if (size > LARGEST_ANSWERS) {
        return refuse(
            `Слишком длинно: ${grouped(size)} байт, а проверяются ответы до ` +
                `${grouped(LARGEST_ANSWERS)} байт (${LARGEST_ANSWERS / 1024} КБ) — это сотни ` +
                'строк значений.',
            answers);
      }
      const percent = TOLERANCE.exec(tolerance.value.trim() || '1');
      const value = percent === null ? NaN : Number(percent[1].replace(',', '.'));
      if (!(value >= 0 && value <= 100)) {
        return refuse('Допуск — число процентов от 0 до 100, например 0,2.', tolerance);
      }
      return {answers: answers.value, tolerance: percent[1]};
    }

    // The check's lines after the report `text`, if it has a check; whether it had.
    function show(text) {
      const at = text.indexOf(ReportText.CHECK_HEADING);
      if (at < 0) return false;
      const lines = ReportText.checkItems(text.slice(at + ReportText.CHECK_HEADING.length));
      verdicts.replaceChildren(...lines.map((line) => {
        const item = document.createElement('li');
        item.className = 'report-line';
        if (/ верно( по вашим данным)?$/.test(line))
          item.classList.add('check-right');
        if (/ ошибка(:|$)/.test(line)) item.classList.add('check-wrong');
        ReportText.fillLine(item, line);
        return item;
      }));
      summary.textContent = lines.find((line) => line.startsWith(TALLY)) ?? '';
      heading.hidden = false;
      verdicts.hidden = false;
      return true;
    }

    return {ask, forget, show, heading};
  }

  return {create};
})();
