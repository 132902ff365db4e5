// The page around the calculator: the terminal with one run of the program in it at a time,
// the form that types a run's keys for the student, and, once a run is over, how it ended,
// the report as text, the graph and the files to take away.
'use strict';

(() => {
  if (!BrowserCheck.canRun) return;  // the check has said why, and hidden what would not work

  const REPORT_FILE_NAME = 'toe-report.txt';
  const TABLE_FILE_NAME = 'toe-table.csv';
  const GRAPH_FILE_NAME = 'toe-graph.svg';

  // The exit statuses of the program, as its README lists them.
  const EXIT_STATUS_WORDS = new Map([
    [0, 'Расчёт завершён'],
    [106, 'Расчёт остановлен: введено не число или ввод закончился'],
    [200, 'Расчёт остановлен: деление на ноль'],
    [205, 'Расчёт остановлен: переполнение'],
    [207, 'Расчёт остановлен: недопустимая операция'],
    [73, 'Расчёт завершён, но график и таблица не построены'],
    [1, 'Расчёт завершён; в решении есть ошибки или непрочитанные строки'],
    [255, 'Расчёт прерван клавишей Ctrl-C'],
    [71, 'Расчёт прерван: не хватило памяти'],
    [70, 'Расчёт прерван: внутренняя ошибка программы'],
  ]);
  const BREAK_STATUS = 255;
  const FILES_NOT_WRITTEN = 73;
  const STOPPED_BY_BUTTON = 'Расчёт прерван кнопкой «Остановить»';
  const DECIMAL_POINT = 'Десятичный знак — точка: 0.01, 1e-3.';
  const CHECK_NOT_RUN =
      'Решение не проверено: прежняя проверка убрана, а новая не начата — см. «Проверить своё решение».';
  // The stops that a typed value itself brings about, before the solution begins: a text that
  // is not a number, and a number too large to store.
  const VALUE_STOPS = new Map([
    [106, 'Здесь расчёт остановился: это не число.'],
    [205, 'Здесь расчёт остановился: число слишком велико.'],
  ]);
  // The stops of the solution that a value held as 0 brings about: what the solution does
  // with it.
  const ZERO_STOPS = new Map([
    [200, 'решение делит на ноль'],
    [207, 'решение не определено'],
  ]);
  // Which values held as 0 stop each unit of the program (the first group of a stop's
  // address), all of a group together: the roots divide by L·C·(R1 + R2), the steady state by
  // R2, and with A = 0 the sections of the transient take the angle of a forced value of 0.
  const TRANSIENT_UNITS = [4, 5, 6, 7, 8, 9];
  const ZERO_CAUSES = new Map([
    [2, [['L'], ['C'], ['R1', 'R2']]],
    [3, [['R2']]],
    ...TRANSIENT_UNITS.map((unit) => [unit, [['A']]]),
  ]);

  const byId = (id) => document.getElementById(id);
  const form = byId('inputs');
  const stopButton = byId('stop');
  const runEnd = byId('run-end');
  const exitStatus = byId('exit-status');
  const actionResult = byId('action-result');
  const shareButton = byId('share-link');
  const saveTableButton = byId('save-table');
  const saveGraphButton = byId('save-graph');
  const toGraph = byId('to-graph');
  const reportSection = byId('report');
  const schematic = byId('schematic-picture');
  const reportView = byId('report-text');
  const graphSection = byId('graph');
  const graphImage = byId('graph-image');
  const graphViewer = byId('graph-viewer');
  const graphViewerImage = byId('graph-viewer-image');
  const graphSizeButton = byId('graph-size');
  const checkPanel = CheckPanel.create();

  const terminal = TerminalWidget.create(byId('terminal'));
  const terminalSays = TerminalWidget.mirrorForScreenReader(terminal, byId('terminal-says'));
  const utf8 = new TextEncoder();
  const coarsePointer = matchMedia('(pointer: coarse)');
  // The width from which the terminal stands beside the form (the style sheet's own).
  const wideLayout = matchMedia('(min-width: 1024px)');

  // The run in progress, or the last one: the program's run, whether the form typed its keys,
  // whether the stop button ended it, and whether a newer run has taken its place.
  let current = null;
  // What the last run left: its report, its files and the values typed into it.
  let left = null;
  let graphAddress = null;
  let downloadAddress = null;

  terminal.onData((data) => current?.run.type(utf8.encode(data)));

  // `answers`: a student's answers for the run to check after its report, or null; the check's
  // tolerance in per cent goes with them.
  function startRun(answers = null, tolerance = null) {
    forgetLastRun();
    TerminalWidget.startAfresh(terminal);
    terminalSays.forget();
    const started = {
      run: new ProgramRun.Run(terminal, {answers, tolerance, waiting: terminalSays.waiting}),
      checking: answers !== null,
      fromForm: null,  // the form's values that it typed, and those held as 0
      stoppedByButton: false,
      replaced: false,
    };
    current = started;
    stopButton.disabled = false;
    started.run.outcome.then((outcome) => {
      if (!started.replaced) showRunEnd(started, outcome);
    });
    return started;
  }

  // The form's run: the keys of its six values, each the plain number that its field means,
  // typed into a run that has read none yet, or else into a new one (a run already begun at
  // the terminal ends first, as at its break key, and leaves no trace). A field that does not
  // read as a value is pointed out and nothing is typed. A run that checks `answers` is always
  // a new one: the program reads its answers as it starts.
  async function runFromForm(answers = null, tolerance = null) {
    InputsForm.clearProblems(form);
    const texts = InputsForm.values(form);
    const {plain, refused, zeros} = InputsForm.read(texts);
    if (refused.length > 0) {
      for (const {name, reason} of refused) InputsForm.showProblem(form, name, reason);
      form.elements.namedItem(refused[0].name).focus();
      return;
    }
    InputsForm.store(texts);
    keepInAddress(plain);
    if (answers !== null || current === null || current.run.finished || current.run.anyKeyTyped) {
      if (current !== null && !current.run.finished) {
        current.replaced = true;
        current.run.pressBreakKey();
        await current.run.outcome;
      }
      startRun(answers, tolerance);
    }
    current.fromForm = {plain, zeros};
    current.run.type(utf8.encode(InputsForm.keysOf(plain)));
    drawSchematic(plain);
  }

  // The fields whose value, held as 0, the run's stop points to: those of each group of its
  // unit's causes that are all 0.
  function zerosThatStopped(ended, status, typed, reportPages) {
    const stop = ReportText.stopOf(reportPages);
    if (ended.fromForm === null || !ZERO_STOPS.has(status) || !typed.solved || stop === null) {
      return [];
    }
    const {zeros} = ended.fromForm;
    const groups = (ZERO_CAUSES.get(stop.unit) ??
                    []).filter((group) => group.every((name) => zeros.includes(name)));
    return InputsForm.NAMES.filter((name) => groups.some((group) => group.includes(name)));
  }

  // Why a field's value stopped the run that the form typed: it is 0, written so or below the
  // program's least number.
  function whyZeroStopped(name, status, {plain}) {
    const written = /[1-9]/.test(plain[name]) ?
        `${plain[name]} меньше наименьшего числа программы, то есть ${name} = 0, и ` :
        `${name} = 0, и `;
    return `Здесь расчёт остановился: ${written}${ZERO_STOPS.get(status)}.`;
  }

  // What the run did not build, and the program's reason: "график и таблица не построены:
  // значения переходного процесса растут без предела".
  function unbuilt({graph, table}) {
    if (graph !== null && graph === table) return `график и таблица не построены: ${graph}`;
    return [graph && `график не построен: ${graph}`, table && `таблица не построена: ${table}`]
        .filter(Boolean)
        .join('; ');
  }

  function describeRunEnd(status, {stoppedByButton}, {stoppedAt, zeros, notWritten}) {
    if (status === null) return 'Программа завершилась аварийно.';
    const words = status === BREAK_STATUS && stoppedByButton ?
        STOPPED_BY_BUTTON :
        EXIT_STATUS_WORDS.get(status) ?? 'Программа завершилась';
    const missing = status === FILES_NOT_WRITTEN ? unbuilt(notWritten) : '';
    const where = stoppedAt === null ? '' : ` при чтении ${InputsForm.label(form, stoppedAt)}`;
    let text = missing === '' ? `${words}${where} (код ${status}).` :
                                `Расчёт завершён, но ${missing} (код ${status}).`;
    const labels = zeros.map((name) => InputsForm.label(form, name));
    if (labels.length === 1) text += ` Значение ${labels[0]} равно нулю.`;
    if (labels.length > 1) text += ` Значения ${labels.join(' и ')} равны нулю.`;
    if (status === 106) text += ` ${DECIMAL_POINT}`;
    return text;
  }

  function showRunEnd(ended, {status, report, graph, table, notWritten}) {
    terminal.write('\x1b[?25l');  // no cursor: the terminal takes no more keys
    terminalSays.forget();        // the run's end is announced below, and no prompt waits any more
    stopButton.disabled = true;
    const reportPages = ReportText.pages(new TextDecoder().decode(report));
    const typed = ReportText.typedValues(reportPages);
    const stoppedAt = VALUE_STOPS.has(status) && !typed.solved ? typed.lastPrompt : null;
    // The values of a run that got past them, as the form would type them again.
    const ranWith = typed.solved ? InputsForm.readFromLines(typed.values) : null;
    left = {
      report: new Blob([report], {type: 'text/plain'}),
      text: ReportText.plain(reportPages),
      table: table && new Blob([table], {type: 'text/csv'}),
      graph: graph && new Blob([graph], {type: 'image/svg+xml'}),
      link: ranWith === null ? null : InputsForm.linkTo(ranWith),
    };
    // A run typed at the terminal is the circuit now: the fields follow it, so that the next
    // «Рассчитать» does not silently run the one before.
    if (ended.fromForm === null && ranWith !== null) {
      InputsForm.fill(form, ranWith);
      InputsForm.store(ranWith);
      keepInAddress(ranWith);
      drawSchematic(ranWith);
    }
    if (ended.fromForm !== null && stoppedAt !== null) {
      InputsForm.showProblem(form, stoppedAt, VALUE_STOPS.get(status));
    }
    const zeros = zerosThatStopped(ended, status, typed, reportPages);
    for (const name of zeros) {
      InputsForm.showProblem(form, name, whyZeroStopped(name, status, ended.fromForm));
    }

    const verdictsShown = checkPanel.show(left.text);
    exitStatus.textContent = describeRunEnd(status, ended, {stoppedAt, zeros, notWritten});
    actionResult.textContent = '';
    ReportText.render(reportView, reportPages);
    reportSection.hidden = false;
    shareButton.hidden = left.link === null;
    saveTableButton.hidden = left.table === null;
    if (left.graph !== null) {
      graphAddress = URL.createObjectURL(left.graph);
      graphImage.src = graphAddress;
      graphViewerImage.src = graphAddress;
      graphSection.hidden = false;
    }
    saveGraphButton.hidden = left.graph === null;
    toGraph.hidden = left.graph === null;
    fillPrintHeader(typed.values);
    runEnd.hidden = false;
    // After «Проверить» the verdicts are what the student waits for, wherever they stand.
    const result = ended.checking && verdictsShown ? checkPanel.heading : runEnd;
    result.focus({preventScroll: true});
    result.scrollIntoView({block: ended.checking && verdictsShown ? 'start' : 'nearest'});
  }

  // The address holds the last run's values, so that a reload, a bookmark or a copy of it gives
  // that circuit again, and Forward back to the page brings its report. It replaces the page's
  // place in the history rather than adding one for each run.
  function keepInAddress(values) {
    window.history.replaceState(window.history.state, '', InputsForm.linkTo(values));
  }

  // The values as the program read them, with the decimal point, as the report below them
  // echoes them; the schematic and the graph beside them are figures, in the Russian way with
  // the comma.
  function fillPrintHeader(values) {
    byId('print-inputs').textContent =
        InputsForm.NAMES.filter((name) => name in values)
            .map((name) => `${InputsForm.label(form, name)}: ${values[name]}`)
            .join('; ');
    const date = new Intl.DateTimeFormat('ru-RU', {dateStyle: 'long', timeStyle: 'short'});
    byId('print-date').textContent = `Рассчитано ${date.format(new Date())}`;
  }

  // The schematic with the values of the run (null: the names alone), which the form knows as it
  // types them and a run at the terminal once it has read them.
  function drawSchematic(values) {
    SchematicView.show(schematic, values).catch((failure) => console.error(failure));
  }

  // On a wide screen with a keyboard the keys go to the terminal; on a touch screen its focus
  // would bring up the keyboard, and in one column the terminal is far down, so the focus goes
  // to the form, which comes into view when `showForm`.
  function focusWhereRunsBegin({showForm}) {
    if (coarsePointer.matches || !wideLayout.matches) {
      form.focus({preventScroll: !showForm});
    } else {
      terminal.textarea.focus({preventScroll: true});
    }
  }

  // The last run's panel, report, graph, schematic and files leave the page as a new run begins.
  function forgetLastRun() {
    runEnd.hidden = true;
    // What only some runs leave: a link to them, the table and the graph.
    for (const offer of [shareButton, saveTableButton, saveGraphButton, toGraph]) {
      offer.hidden = true;
    }
    reportSection.hidden = true;
    reportView.replaceChildren();
    graphSection.hidden = true;
    graphImage.removeAttribute('src');
    graphViewerImage.removeAttribute('src');
    if (graphAddress !== null) URL.revokeObjectURL(graphAddress);
    graphAddress = null;
    if (left !== null) drawSchematic(null);
    left = null;
    checkPanel.forget();
  }

  // The browser saves the file where it saves every download, and says so in its own corner,
  // which a student may not see: the page says it too.
  function download(blob, fileName, saved) {
    if (downloadAddress !== null) URL.revokeObjectURL(downloadAddress);
    downloadAddress = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = downloadAddress;
    link.download = fileName;
    link.click();
    actionResult.textContent = `${saved}: ${fileName}, в папке загрузок браузера.`;
  }

  // The Clipboard API where the browser has it for this page; else the text is selected in a
  // field of its own and copied as a selection is.
  async function copyText(text) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      const focused = document.activeElement;
      const field = document.createElement('textarea');
      field.value = text;
      field.readOnly = true;
      field.className = 'copy-source';
      document.body.append(field);
      field.select();
      let copied;
      try {
        copied = document.execCommand('copy');
      } catch {
        copied = false;
      }
      field.remove();
      focused?.focus();
      return copied;
    }
  }

  // `shown`: whether the text is on the page to be selected by hand when the copy fails;
  // otherwise the message holds it.
  async function copyAndTell(text, doneWords, shown = false) {
    actionResult.textContent = '';
    if (await copyText(text)) {
      actionResult.textContent = doneWords;
    } else {
      actionResult.textContent = shown ?
          'Скопировать не удалось: выделите текст и нажмите Ctrl+C.' :
          `Скопировать не удалось; вот что копировалось: ${text}`;
    }
  }

  // A double click (or a double tap) out of habit on «Рассчитать» or «Проверить» sends its
  // second click to wherever the page has moved meanwhile: the run is over in a moment, and its
  // panel, «Новый расчёт» first, comes into view under the pointer. A click where the one that
  // started a run was, this soon after it and with nothing pressed in between, on anything
  // else, is that second click, and is not taken; nor does its press take the focus away from
  // the run's end. (Enter, which clicks with no count, never starts the watch.)
  const SECOND_CLICK_MILLISECONDS = 1000;
  const SECOND_CLICK_DISTANCE = 20;  // px: a hand's tremor, a finger's width
  function ignoreSecondClicks(buttons) {
    let first = null;
    for (const button of buttons) {
      button.addEventListener('click', (event) => {
        if (event.detail === 0) return;
        first = {target: button, x: event.clientX, y: event.clientY, at: event.timeStamp};
      });
    }
    document.addEventListener('keydown', () => {
      first = null;
    }, {capture: true});
    const isSecondClick = (event) => first !== null &&
        first.target !== event.target.closest('button') && event.detail > 0 &&
        event.timeStamp - first.at < SECOND_CLICK_MILLISECONDS &&
        Math.hypot(event.clientX - first.x, event.clientY - first.y) < SECOND_CLICK_DISTANCE;
    document.addEventListener('mousedown', (event) => {
      if (isSecondClick(event)) event.preventDefault();
    }, {capture: true});
    document.addEventListener('click', (event) => {
      if (first === null || first.target === event.target.closest('button')) return;
      if (isSecondClick(event)) {
        event.preventDefault();
        event.stopPropagation();
      }
      first = null;
    }, {capture: true});
  }
  ignoreSecondClicks([byId('calculate'), byId('check-solution')]);

  // One form run after another: a second press waits until the first has typed its keys.
  let formRuns = Promise.resolve();
  const queueFormRun = (answers = null, tolerance = null) => {
    InputsForm.readingEveryField();
    formRuns = formRuns.then(() => runFromForm(answers, tolerance))
                   .catch((failure) => console.error(failure));
  };
  // A refused check takes the last check's verdicts away, and with them the last run's word on
  // them, which would now speak of verdicts no longer shown.
  byId('check-solution').addEventListener('click', () => {
    const asked = checkPanel.ask();
    if (asked !== null) {
      queueFormRun(asked.answers, asked.tolerance);
    } else if (current?.checking && current.run.finished) {
      exitStatus.textContent = CHECK_NOT_RUN;
    }
  });
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    queueFormRun();
  });
  stopButton.addEventListener('click', () => {
    if (current === null || current.run.finished) return;
    current.stoppedByButton = true;
    current.run.pressBreakKey();
  });
  // The new run waits where the page's first one did: at the form on a touch screen (the
  // terminal's focus would bring up the keyboard) and in one column (the terminal is far
  // down), in the terminal beside the form otherwise.
  byId('new-run').addEventListener('click', () => {
    startRun();
    focusWhereRunsBegin({showForm: true});
  });
  byId('copy-report')
      .addEventListener('click', () => copyAndTell(left.text, 'Отчёт скопирован.', true));
  byId('save-report')
      .addEventListener('click', () => download(left.report, REPORT_FILE_NAME, 'Отчёт сохранён'));
  byId('print-report').addEventListener('click', () => window.print());
  // A page opened from disk has an address that works on this computer alone: its values are
  // what can be shared, added to the address of the page where it is put up.
  shareButton.addEventListener('click', () => {
    if (window.location.protocol !== 'file:') {
      copyAndTell(left.link, `Ссылка на этот расчёт скопирована: ${left.link}`);
      return;
    }
    const query = new URL(left.link).search;
    copyAndTell(
        query,
        'Страница открыта с диска, и ссылка на неё работает только на этом компьютере. ' +
            `Скопированы значения этого расчёта: ${query} — допишите их к адресу страницы там, ` +
            'где она выложена (например, на сайте курса).');
  });
  saveTableButton.addEventListener(
      'click', () => download(left.table, TABLE_FILE_NAME, 'Таблица сохранена'));
  saveGraphButton.addEventListener(
      'click', () => download(left.graph, GRAPH_FILE_NAME, 'График сохранён'));

  // The graph full-screen: first as large as the screen allows, then at its own size, to be
  // moved about and pinched larger still; the button says which it gives next.
  function showGraphAtOwnSize(ownSize) {
    graphViewer.classList.toggle('own-size', ownSize);
    graphSizeButton.textContent = ownSize ? 'Вписать в экран' : 'Крупнее';
  }
  const openGraph = () => {
    showGraphAtOwnSize(false);
    graphViewer.showModal();
  };
  byId('graph-open').addEventListener('click', openGraph);
  // A click or a tap on the picture itself opens it too, as a picture does on any page.
  graphImage.addEventListener('click', openGraph);
  graphSizeButton.addEventListener(
      'click', () => showGraphAtOwnSize(!graphViewer.classList.contains('own-size')));
  byId('graph-close').addEventListener('click', () => graphViewer.close());
  graphViewer.addEventListener('close', () => byId('graph-open').focus());

  // The parts in the page's order as they stand on the screen, so that Tab goes as the eye
  // does: in one column the report and the graph come before the terminal and the check, and
  // on a wide screen after them, below the terminal that stands beside the form. A part that
  // holds the focus keeps it.
  function followLayout() {
    const focused = document.activeElement;
    if (wideLayout.matches) {
      byId('check').after(reportSection, graphSection);
    } else {
      byId('console').before(reportSection, graphSection);
    }
    if (focused !== document.activeElement) focused?.focus({preventScroll: true});
  }
  wideLayout.addEventListener('change', followLayout);
  followLayout();
  drawSchematic(null);

  // A link's values win over the remembered ones; a link with all six runs at once.
  const linked = InputsForm.linkValues(window.location.search);
  InputsForm.followTyping(form);
  InputsForm.fill(form, {...InputsForm.storedValues(), ...linked});
  startRun();
  focusWhereRunsBegin({showForm: false});  // the page opens at its top, where the form is
  if (InputsForm.givesAll(linked)) queueFormRun();
  BrowserCheck.pageStarted();
})();
