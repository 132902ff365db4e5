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
  const STOPPED_BY_BUTTON = 'Расчёт прерван кнопкой «Остановить»';
  const DECIMAL_POINT = 'Десятичный знак — точка: 0.01, 1e-3.';
  // The stops that a typed value itself brings about, before the solution begins: a text that
  // is not a number, and a number too large to store.
  const VALUE_STOPS = new Map([
    [106, 'Здесь расчёт остановился: это не число.'],
    [205, 'Здесь расчёт остановился: число слишком велико.'],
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
  const checkAnswers = byId('check-answers');
  const checkTolerance = byId('check-tolerance');
  const checkProblem = byId('check-problem');
  const checkHeading = byId('check-verdicts-heading');
  const checkSummary = byId('check-summary');
  const checkResult = byId('check-result');
  const CHECK_TALLY = 'Итог:';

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
    terminal.reset();
    terminal.write('\x1b[?25h');  // a reset leaves the cursor as hidden as the last run's end
    terminalSays.forget();
    const started = {
      run: new ProgramRun.Run(terminal, {answers, tolerance, waiting: terminalSays.waiting}),
      checking: answers !== null,
      fromForm: false,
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
    const {plain, refused} = InputsForm.read(texts);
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
    current.fromForm = true;
    current.run.type(utf8.encode(InputsForm.keysOf(plain)));
    drawSchematic(plain);
  }

  function describeRunEnd(status, {stoppedByButton}, stoppedAt) {
    if (status === null) return 'Программа завершилась аварийно.';
    const words = status === BREAK_STATUS && stoppedByButton ?
        STOPPED_BY_BUTTON :
        EXIT_STATUS_WORDS.get(status) ?? 'Программа завершилась';
    let text = `${words} (код ${status}).`;
    if (stoppedAt !== null) text += ` Значение ${InputsForm.label(form, stoppedAt)}.`;
    if (status === 106) text += ` ${DECIMAL_POINT}`;
    return text;
  }

  function showRunEnd(ended, {status, report, graph, table}) {
    terminal.write('\x1b[?25l');  // no cursor: the terminal takes no more keys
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
    if (!ended.fromForm && ranWith !== null) {
      InputsForm.store(ranWith);
      keepInAddress(ranWith);
      drawSchematic(ranWith);
    }
    if (ended.fromForm && stoppedAt !== null) {
      InputsForm.showProblem(form, stoppedAt, VALUE_STOPS.get(status));
    }

    const verdictsShown = showCheck(left.text);
    exitStatus.textContent = describeRunEnd(status, ended, stoppedAt);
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
    const result = ended.checking && verdictsShown ? checkHeading : runEnd;
    result.focus({preventScroll: true});
    result.scrollIntoView({block: ended.checking && verdictsShown ? 'start' : 'nearest'});
  }

  // The check's lines after the report, each marked right or wrong, beside the answers, wrapped
  // as the report's view wraps; its tally is announced. Whether the report had a check.
  function showCheck(text) {
    const at = text.indexOf(ReportText.CHECK_HEADING);
    if (at < 0) return false;
    const lines =
        text.slice(at + ReportText.CHECK_HEADING.length).split(/\r?\n/).filter((line) => line);
    checkResult.replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.className = 'report-line';
      if (/ верно( по вашим данным)?$/.test(line))
        item.classList.add('check-right');
      if (/ ошибка(:|$)/.test(line)) item.classList.add('check-wrong');
      ReportText.fillLine(item, line);
      return item;
    }));
    checkSummary.textContent = lines.find((line) => line.startsWith(CHECK_TALLY)) ?? '';
    checkHeading.hidden = false;
    checkResult.hidden = false;
    return true;
  }

  // The address holds the last run's values, so that a reload, a bookmark or a copy of it gives
  // that circuit again, and Forward back to the page brings its report. It replaces the page's
  // place in the history rather than adding one for each run.
  function keepInAddress(values) {
    window.history.replaceState(window.history.state, '', InputsForm.linkTo(values));
  }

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
    checkHeading.hidden = true;
    checkResult.hidden = true;
    checkResult.replaceChildren();
    checkSummary.textContent = '';
    checkProblem.hidden = true;
  }

  function download(blob, fileName) {
    if (downloadAddress !== null) URL.revokeObjectURL(downloadAddress);
    downloadAddress = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = downloadAddress;
    link.download = fileName;
    link.click();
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

  // One form run after another: a second press waits until the first has typed its keys.
  let formRuns = Promise.resolve();
  const queueFormRun = (answers = null, tolerance = null) => {
    formRuns = formRuns.then(() => runFromForm(answers, tolerance))
                   .catch((failure) => console.error(failure));
  };
  byId('check-solution').addEventListener('click', () => {
    if (checkAnswers.value.trim() === '') {
      checkProblem.textContent = 'Впишите свои значения, например: P1 = -114.92';
      checkProblem.hidden = false;
      checkAnswers.focus();
      return;
    }
    // The tolerance as the program reads it: per cent from 0 to 100, a point or a comma.
    const tolerance = checkTolerance.value.trim() || '1';
    const percent = Number(tolerance.replace(',', '.'));
    if (!/^\d*[.,]?\d+$/.test(tolerance) || !(percent >= 0 && percent <= 100)) {
      checkProblem.textContent = 'Допуск — число процентов от 0 до 100, например 0,2.';
      checkProblem.hidden = false;
      checkTolerance.focus();
      return;
    }
    checkProblem.hidden = true;
    queueFormRun(checkAnswers.value, tolerance);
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
  byId('save-report').addEventListener('click', () => download(left.report, REPORT_FILE_NAME));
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
  saveTableButton.addEventListener('click', () => download(left.table, TABLE_FILE_NAME));
  saveGraphButton.addEventListener('click', () => download(left.graph, GRAPH_FILE_NAME));

  // The graph full-screen: first as large as the screen allows, then at its own size, to be
  // moved about and pinched larger still.
  function showGraphAtOwnSize(ownSize) {
    graphViewer.classList.toggle('own-size', ownSize);
    graphSizeButton.setAttribute('aria-pressed', String(ownSize));
  }
  byId('graph-open').addEventListener('click', () => {
    showGraphAtOwnSize(false);
    graphViewer.showModal();
  });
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
