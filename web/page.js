// The page around the calculator: the terminal widget, and one run of the program in it at a
// time. The program is the same C++ as on a terminal, compiled to WebAssembly; the script that
// holds it, inlined before this one, defines the factory createToeTransient. Each run is a
// fresh instance, which reads the keys, shows its screen and keeps its report through the
// object `toeWidget` handed to it (console/browser/widget_io.h says what it must do). After a
// complete report it has also written the graph and the table into its in-memory file system,
// as the command line's --plot and --csv ask: the page shows the one and offers the other.
'use strict';

(() => {
  // Monospace fonts with Cyrillic letters: the usual one of each system, then the generic
  // family, which on every system that has Cyrillic at all has it too.
  const FONT_FAMILY = '"DejaVu Sans Mono", "Cascadia Mono", Consolas, Menlo, "Liberation Mono", ' +
      '"Noto Sans Mono", "Droid Sans Mono", "Roboto Mono", "Courier New", monospace';
  const NARROW_WINDOW = 480;  // px: a phone held upright
  const REPORT_FILE_NAME = 'toe-report.txt';
  const TABLE_FILE_NAME = 'toe-table.csv';
  // Where each run writes its files, in a file system of its own instance that starts empty.
  const FILES_FOLDER = '/run';
  const GRAPH_FILE = `${FILES_FOLDER}/graph.svg`;
  const TABLE_FILE = `${FILES_FOLDER}/table.csv`;

  // The exit statuses of the program, as its README lists them.
  const EXIT_STATUS_WORDS = new Map([
    [0, 'Расчёт завершён'],
    [106, 'Расчёт остановлен: введено не число или ввод закончился'],
    [200, 'Расчёт остановлен: деление на ноль'],
    [205, 'Расчёт остановлен: переполнение'],
    [207, 'Расчёт остановлен: недопустимая операция'],
    [73, 'Расчёт завершён, но график и таблица не построены'],
    [255, 'Расчёт прерван клавишей Ctrl-C'],
  ]);

  const terminalBox = document.getElementById('terminal');
  const runEnd = document.getElementById('run-end');
  const exitStatus = document.getElementById('exit-status');
  const newRunButton = document.getElementById('new-run');
  const saveReportButton = document.getElementById('save-report');
  const saveTableButton = document.getElementById('save-table');
  const graphSection = document.getElementById('graph');
  const graphImage = document.getElementById('graph-image');

  const terminal = new Terminal({
    fontFamily: FONT_FAMILY,
    fontSize: fontSizeForWindow(),
    cursorBlink: true,
    scrollback: 10000,
    theme: {background: '#0d1117', foreground: '#e6edf3', cursor: '#e6edf3'},
  });
  const fitAddon = new FitAddon.FitAddon();
  terminal.loadAddon(fitAddon);
  terminal.open(terminalBox);

  // The program clears the screen only to begin a new page, so a clear of the whole screen
  // takes the lines that have scrolled off with it; the widget then erases the screen itself.
  terminal.parser.registerCsiHandler({final: 'J'}, (params) => {
    if (params[0] === 2) terminal.clear();
    return false;
  });

  function fontSizeForWindow() { return window.innerWidth <= NARROW_WINDOW ? 13 : 16; }

  function fitToWindow() {
    const fontSize = fontSizeForWindow();
    if (terminal.options.fontSize !== fontSize) terminal.options.fontSize = fontSize;
    fitAddon.fit();
  }
  // The box follows the window, a phone turned round, its keyboard shown or hidden, and the
  // panel that appears below it when a run ends.
  new ResizeObserver(fitToWindow).observe(terminalBox);

  // The keys typed during one run, as the bytes a terminal sends for them, until the program
  // reads them.
  class KeyQueue {
    #bytes = [];
    #wake = null;

    push(bytes) {
      this.#bytes.push(...bytes);
      if (this.#wake) this.#wake();
    }

    // At most `size` bytes, as soon as there are any; none if `timeout` milliseconds pass
    // first (-1: no limit).
    read(size, timeout) {
      return new Promise((resolve) => {
        let timer = null;
        const take = () => {
          this.#wake = null;
          if (timer !== null) clearTimeout(timer);
          resolve(Uint8Array.from(this.#bytes.splice(0, size)));
        };
        if (this.#bytes.length > 0 || timeout === 0) {
          take();
          return;
        }
        this.#wake = take;
        if (timeout > 0) timer = setTimeout(take, timeout);
      });
    }
  }

  const utf8 = new TextEncoder();
  let runKeys = null;  // the keys of the run in progress; none between runs
  terminal.onData((data) => runKeys?.push(utf8.encode(data)));

  let savedReport = null;  // the last run's report, as the file to save
  let savedTable = null;   // the last run's table, when it wrote one
  let graphAddress = null;
  let downloadAddress = null;

  async function startRun() {
    runEnd.hidden = true;
    forgetFiles();
    terminal.reset();
    terminal.write('\x1b[?25h');  // a reset leaves the cursor as hidden as the last run's end
    const keys = new KeyQueue();
    const report = [];
    runKeys = keys;
    terminal.focus();
    let status = null;
    let files = {graph: null, table: null};
    try {
      const program = await createToeTransient({
        toeWidget: {
          readKeys: (size, timeout) => keys.read(size, timeout),
          show: (bytes) => terminal.write(bytes),
          record: (bytes) => report.push(bytes),
          // What the program says about its files: the page's own words tell how the run
          // ended, so this is only for whoever looks into the browser's console.
          tell: (bytes) => console.info(new TextDecoder().decode(bytes)),
          columns: () => terminal.cols,
        },
      });
      program.FS.mkdir(FILES_FOLDER);
      const args = ['toe-transient', '--plot', GRAPH_FILE, '--csv', TABLE_FILE];
      status = await program.ccall(
          'main', 'number', ['number', 'number'],
          [args.length, programArguments(program, args)], {async: true});
      files = {graph: writtenFile(program, GRAPH_FILE), table: writtenFile(program, TABLE_FILE)};
    } catch (failure) {
      console.error(failure);
    }
    runKeys = null;
    showRunEnd(status, report, files);
  }

  // argv as a C program gets it: the program's name and the options, then a null pointer.
  function programArguments(program, args) {
    const POINTER_BYTES = 4;
    const argv = program._malloc((args.length + 1) * POINTER_BYTES);
    args.forEach((arg, i) => {
      program.setValue(argv + i * POINTER_BYTES, program.allocateUTF8(arg), 'i32');
    });
    program.setValue(argv + args.length * POINTER_BYTES, 0, 'i32');
    return argv;
  }

  // The bytes of a file that the run wrote; none when it wrote none (a stopped run writes
  // neither file).
  function writtenFile(program, path) {
    if (!program.FS.analyzePath(path).exists) return null;
    return program.FS.readFile(path);
  }

  function describeExitStatus(status) {
    if (status === null) return 'Программа завершилась аварийно';
    const words = EXIT_STATUS_WORDS.get(status) ?? 'Программа завершилась';
    return `${words} (код ${status}).`;
  }

  function showRunEnd(status, report, {graph, table}) {
    terminal.write('\x1b[?25l');  // no cursor: the terminal takes no more keys
    savedReport = new Blob(report, {type: 'text/plain'});
    exitStatus.textContent = describeExitStatus(status);
    if (table !== null) {
      savedTable = new Blob([table], {type: 'text/csv'});
      saveTableButton.hidden = false;
    }
    if (graph !== null) {
      graphAddress = URL.createObjectURL(new Blob([graph], {type: 'image/svg+xml'}));
      graphImage.src = graphAddress;
      graphSection.hidden = false;
    }
    runEnd.hidden = false;
  }

  // The last run's graph and table leave the page as a new run begins.
  function forgetFiles() {
    graphSection.hidden = true;
    saveTableButton.hidden = true;
    graphImage.removeAttribute('src');
    if (graphAddress !== null) URL.revokeObjectURL(graphAddress);
    graphAddress = null;
    savedTable = null;
  }

  function download(blob, fileName) {
    if (downloadAddress !== null) URL.revokeObjectURL(downloadAddress);
    downloadAddress = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = downloadAddress;
    link.download = fileName;
    link.click();
  }

  newRunButton.addEventListener('click', startRun);
  saveReportButton.addEventListener('click', () => download(savedReport, REPORT_FILE_NAME));
  saveTableButton.addEventListener('click', () => download(savedTable, TABLE_FILE_NAME));
  fitToWindow();
  startRun();
})();
