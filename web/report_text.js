// The saved report as text on the page: its pages and lines, the values that were typed into
// it, and the view that shows it after a run. The view wraps a long line only where the report
// has a space (or inside a ruler of dashes), so a number always stays whole on one line; the
// rest of a wrapped line is indented below its start. Spaces that stand inside a quantity hold
// it together too: within parentheses (the phase of a sine), between a phasor's magnitude and
// its angle (2.996*ej  72.568), between a complex number's parts (-90.909+j   287.480), and
// before the sign of per cent (1 %). A screen reader gets each line as one text, not as the
// pieces that the wrapping is made of.
'use strict';

const ReportText = (() => {
  // The prompts of the six values, as the program writes them, in the order it asks.
  const PROMPTS = new Map([
    ['L', 'Введите значение индуктивности L, Гн'],
    ['C', 'Введите значение ёмкости C, Ф'],
    ['R1', 'Введите значение сопротивления R1, Ом'],
    ['R2', 'Введите значение сопротивления R2, Ом'],
    ['A', 'Введите значение A для e(t)'],
    ['B', 'Введите значение B для e(t)'],
  ]);
  // The heading of the check of a student's solution, which the program writes after the
  // report.
  const CHECK_HEADING = '--------Проверка решения--------';
  // The heading that the solution starts under, once the six values are stored.
  const SOLUTION_HEADING = /^-+Решение-+$/;
  // The program frames its headings with runs of dashes. A number holds at most one dash in a
  // row (its sign, or the exponent's), so a run of four or more is a ruler and may break.
  const PIECES = / +|-{4,}|(?:(?!-{4,})[^ ])+/g;
  const RULER = /^-{4,}$/;
  // The end of a word that the number after its spaces belongs to: a phasor's "*ej", a
  // complex number's "+j" or "-j"; and the start of a word that belongs to the number before
  // it: the sign of per cent.
  const JOINED_TO_NEXT = /(?:\*ej|[+-]j)$/;
  const JOINED_TO_LAST = /^%/;

  // The report's pages (a form feed starts each, where the program cleared the screen), each
  // a list of lines without their line ends.
  function pages(text) {
    return text.split('\f').filter((page, i) => i > 0 || page !== '').map((page) => {
      const lines = page.split(/\r\n|\r|\n/);
      if (lines.at(-1) === '') lines.pop();
      return lines;
    });
  }

  // The report as plain text, for the clipboard: a line on each line, an empty line between
  // pages.
  function plain(reportPages) { return reportPages.map((lines) => lines.join('\n')).join('\n\n'); }

  // What the report says of the values: the text typed for each prompt that it shows (on the
  // prompt's line, or on the next line that holds anything, where Enter came first), the name
  // of the last prompt shown, and whether the solution was reached.
  function typedValues(reportPages) {
    const values = {};
    let lastPrompt = null;
    let awaited = null;  // a prompt whose line held nothing after it
    let solved = false;
    for (const line of reportPages.flat()) {
      if (SOLUTION_HEADING.test(line)) {
        solved = true;
        break;
      }
      const name = [...PROMPTS.keys()].find((key) => line.startsWith(PROMPTS.get(key)));
      if (name !== undefined) {
        lastPrompt = name;
        const typed = line.slice(PROMPTS.get(name).length).trim();
        if (typed !== '') values[name] = typed;
        awaited = typed === '' ? name : null;
      } else if (awaited !== null && line.trim() !== '') {
        values[awaited] = line.trim();
        awaited = null;
      }
    }
    return {values, lastPrompt, solved};
  }

  // Where the run stopped, by the message that ends its report ("Runtime error 200 at
  // 0002:0013."): the stop's code and the unit of the program, the address's first group; null
  // for a run that did not stop so.
  function stopOf(reportPages) {
    const lines = reportPages.flat().filter((line) => line.trim() !== '');
    const stop = /Runtime error (\d{3}) at ([0-9A-F]{4}):[0-9A-F]{4}\.$/.exec(lines.at(-1) ?? '');
    return stop === null ? null : {code: Number(stop[1]), unit: parseInt(stop[2], 16)};
  }

  // A line's pieces for wrapping, in order: spaces where the line may break, rulers that may
  // break anywhere, and words, with the spaces that hold within them, that never break.
  function wrappingPieces(line) {
    const pieces = [];
    let depth = 0;        // of parentheses
    let joining = false;  // the last word takes the next one, spaces and all
    for (const [text] of line.matchAll(PIECES)) {
      const last = pieces.at(-1);
      if (text.startsWith(' ')) {
        joining = last?.kind === 'word' && (depth > 0 || JOINED_TO_NEXT.test(last.text));
        if (joining) {
          last.text += text;
        } else {
          pieces.push({kind: 'space', text});
        }
        continue;
      }
      const before = pieces.at(-2);
      if (RULER.test(text)) {
        pieces.push({kind: 'ruler', text});
      } else if (joining) {
        last.text += text;
      } else if (JOINED_TO_LAST.test(text) && last?.kind === 'space' && before?.kind === 'word') {
        pieces.pop();
        before.text += last.text + text;
      } else {
        pieces.push({kind: 'word', text});
      }
      joining = false;
      depth = Math.max(0, depth + text.split('(').length - text.split(')').length);
    }
    return pieces;
  }

  // Fills `element` with the pieces of `line`, each where it may or may not break, hidden from
  // a screen reader, which gets the line's text once beside them, unseen.
  function fillLine(element, line) {
    const shown = document.createElement('span');
    shown.className = 'report-line-shown';
    shown.setAttribute('aria-hidden', 'true');
    for (const {kind, text} of wrappingPieces(line)) {
      if (kind === 'space') {
        shown.append(text);
        continue;
      }
      const span = document.createElement('span');
      span.className = kind === 'ruler' ? 'report-ruler' : 'report-word';
      span.textContent = text;
      shown.append(span);
    }
    const said = document.createElement('span');
    said.className = 'report-line-said';
    said.textContent = line;
    element.append(shown, said);
  }

  function renderLine(line) {
    const element = document.createElement('div');
    element.className = 'report-line';
    fillLine(element, line);
    return element;
  }

  // Fills `view` with the report's lines, as text (never as markup: the report holds what was
  // typed). The check of a solution, from its heading on, is a block of its own, which a
  // printout keeps on one page.
  function render(view, reportPages) {
    view.replaceChildren(...reportPages.map((lines) => {
      const page = document.createElement('div');
      page.className = 'report-page';
      const check = lines.indexOf(CHECK_HEADING);
      const report = check < 0 ? lines : lines.slice(0, check);
      page.append(...report.map(renderLine));
      if (check >= 0) {
        const section = document.createElement('div');
        section.className = 'report-check';
        section.append(...lines.slice(check).map(renderLine));
        page.append(section);
      }
      return page;
    }));
  }

  // The check's items: its lines, each line that the program broke to fit a console (it starts
  // with spaces) joined again to the one it goes on, so that a value's verdict and its slips
  // are one item, which the page wraps at its own width.
  function checkItems(text) {
    const items = [];
    for (const line of text.split(/\r?\n/)) {
      if (!line) continue;
      if (items.length > 0 && line.startsWith(' ')) {
        items[items.length - 1] += ` ${line.trimStart()}`;
      } else {
        items.push(line);
      }
    }
    return items;
  }

  return {PROMPTS, CHECK_HEADING, pages, plain, typedValues, stopOf, fillLine, render, checkItems};
})();
