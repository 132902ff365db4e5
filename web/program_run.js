// One run of the program in the page. The program is the same C++ as on a terminal, compiled
// to WebAssembly. Each run is a fresh instance of it (ProgramModule), which reads the keys typed
// into it, shows its screen in the terminal and keeps its report through the object `toeWidget`
// handed to it (console/browser/widget_io.h says what it must do). After a complete report it
// has also written the graph and the table into its in-memory file system, as the command
// line's --plot and --csv ask. A run given a student's answers checks them after its report,
// as --check does.
'use strict';

const ProgramRun = (() => {
  // Where each run writes its files, in a file system of its own instance that starts empty.
  const FILES_FOLDER = '/run';
  const GRAPH_FILE = `${FILES_FOLDER}/graph.svg`;
  const TABLE_FILE = `${FILES_FOLDER}/table.csv`;
  const ANSWERS_FILE = `${FILES_FOLDER}/answers.txt`;
  const BREAK_KEY = Uint8Array.of(3);  // Ctrl-C, as a terminal sends it

  // The keys typed during one run, as the bytes a terminal sends for them, until the program
  // reads them. A paste of any size is one chunk among the others, never spread into the
  // arguments of one call.
  class KeyQueue {
    #chunks = [];
    #first = 0;  // bytes of the first chunk already read
    #wake = null;
    #anyTyped = false;

    get anyTyped() { return this.#anyTyped; }

    push(bytes) {
      if (bytes.length === 0) return;
      this.#chunks.push(Uint8Array.from(bytes));
      this.#anyTyped = true;
      if (this.#wake) this.#wake();
    }

    #take(size) {
      const taken = new Uint8Array(Math.min(size, this.#queued()));
      let at = 0;
      while (at < taken.length) {
        const chunk = this.#chunks[0];
        const piece = chunk.subarray(this.#first, this.#first + taken.length - at);
        taken.set(piece, at);
        at += piece.length;
        this.#first += piece.length;
        if (this.#first === chunk.length) {
          this.#chunks.shift();
          this.#first = 0;
        }
      }
      return taken;
    }

    #queued() { return this.#chunks.reduce((sum, chunk) => sum + chunk.length, 0) - this.#first; }

    // At most `size` bytes, as soon as there are any; none if `timeout` milliseconds pass
    // first (-1: no limit).
    read(size, timeout) {
      return new Promise((resolve) => {
        let timer = null;
        const take = () => {
          this.#wake = null;
          if (timer !== null) clearTimeout(timer);
          resolve(this.#take(size));
        };
        if (this.#chunks.length > 0 || timeout === 0) {
          take();
          return;
        }
        this.#wake = take;
        if (timeout > 0) timer = setTimeout(take, timeout);
      });
    }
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

  // Why the run did not write the file at `path`, as the program says it beside the report
  // ("toe-transient: файл «/run/graph.svg» не записан: значения переходного процесса растут
  // без предела"), without the path, which is this instance's own; null where it says nothing.
  function whyNotWritten(messages, path) {
    const notWritten = `«${path}» не записан: `;
    const said = messages.split('\n').find((line) => line.includes(notWritten));
    return said === undefined ? null : said.slice(said.indexOf(notWritten) + notWritten.length);
  }

  // The bytes of a file that the run wrote; none when it wrote none (a stopped run writes
  // neither file).
  function writtenFile(program, path) {
    if (!program.FS.analyzePath(path).exists) return null;
    return program.FS.readFile(path);
  }

  function joined(chunks) {
    const bytes = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  class Run {
    #keys = new KeyQueue();
    #finished = false;
    #outcome;

    // `terminal`: the widget that shows the screen and gives its width. `answers`: the text of
    // a file of answers to check after the report, or null; `tolerance`: the check's tolerance
    // in per cent, or null for the program's own. `waiting`: called each time the program waits
    // for keys, all it has written before on the screen.
    constructor(terminal, {answers = null, tolerance = null, waiting = () => {}} = {}) {
      this.#outcome = this.#run(terminal, answers, tolerance, waiting);
    }

    // Keys for the program, as bytes.
    type(bytes) {
      if (!this.#finished) this.#keys.push(bytes);
    }

    pressBreakKey() { this.type(BREAK_KEY); }

    get anyKeyTyped() { return this.#keys.anyTyped; }
    get finished() { return this.#finished; }

    // A promise of how the run ended: {status, report, graph, table, notWritten}, the exit
    // status (null when the program failed), the bytes of the report and of each file (null for
    // a file not written), and why the program did not write each file that it did not
    // ({graph, table}, each null when it gave no reason).
    get outcome() { return this.#outcome; }

    async #run(terminal, answers, tolerance, waiting) {
      const report = [];
      let messages = '';
      let status = null;
      let files = {graph: null, table: null};
      try {
        const program = await ProgramModule.instance({
          toeWidget: {
            readKeys: (size, timeout) => {
              waiting();
              return this.#keys.read(size, timeout);
            },
            show: (bytes) => terminal.write(bytes),
            record: (bytes) => report.push(bytes),
            // What the program says about its files: the page tells why one is missing, in
            // words of its own around the program's reason; the whole goes to the browser's
            // console.
            tell: (bytes) => {
              const text = new TextDecoder().decode(bytes);
              messages += text;
              console.info(text);
            },
            columns: () => terminal.cols,
          },
        });
        program.FS.mkdir(FILES_FOLDER);
        const args = ['toe-transient', '--plot', GRAPH_FILE, '--csv', TABLE_FILE];
        if (answers !== null) {
          program.FS.writeFile(ANSWERS_FILE, answers);
          args.push('--check', ANSWERS_FILE);
          if (tolerance !== null) args.push('--tolerance', tolerance);
        }
        status = await program.ccall(
            'main', 'number', ['number', 'number'], [args.length, programArguments(program, args)],
            {async: true});
        files = {graph: writtenFile(program, GRAPH_FILE), table: writtenFile(program, TABLE_FILE)};
      } catch (failure) {
        console.error(failure);
      }
      this.#finished = true;
      const notWritten = {
        graph: whyNotWritten(messages, GRAPH_FILE),
        table: whyNotWritten(messages, TABLE_FILE),
      };
      return {status, report: joined(report), ...files, notWritten};
    }
  }

  return {Run};
})();
