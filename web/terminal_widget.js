// The page's terminal: the xterm.js widget, fitted to its box and coloured as the page, with
// what a browser user expects of any text on a page besides a terminal's own keys: the
// browser's shortcuts, copy and paste, Tab to move on, and scrolling by touch.
'use strict';

const TerminalWidget = (() => {
  const NARROW_WINDOW = 480;  // px: a phone held upright
  const PHONE_FONT_SIZE = 13;
  // From the largest: the sizes of a desk's terminal, of which the largest that holds the
  // program's widest lines is taken, so that a line breaks only on a screen too narrow for it.
  const DESK_FONT_SIZES = [16, 15, 14];
  // The program's widest lines: the frames of its title screen.
  const PROGRAM_COLUMNS = 75;
  // The command by which the program marks a row that it broke to wrap its text at a space
  // (console/escape_sequences.h), with the spaces that gave way to the break.
  const SOFT_BREAK_COMMAND = 7801;
  // For each terminal, the rows that the program broke: a marker on each, which moves with the
  // row as lines scroll off, and the spaces that the break took.
  const softBreaks = new WeakMap();
  // Ctrl+C is pressed twice out of habit to copy for sure; the second press, this soon after a
  // copy, is not the break key.
  const AFTER_A_COPY_MILLISECONDS = 1000;

  // A value that the page's style sheet sets for the whole page.
  function pageStyle(name) {
    return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  }

  // The terminal's colours are the page's own (its style sheet says them for light and dark),
  // so that the widget and the box around it are one surface.
  function pageTheme() {
    return {
      background: pageStyle('--screen'),
      foreground: pageStyle('--screen-text'),
      cursor: pageStyle('--screen-text'),
      cursorAccent: pageStyle('--screen'),
      selectionBackground: pageStyle('--screen-selection'),
    };
  }

  // The letter of a key as Ctrl combines it: the letter it types, or on a layout without
  // Latin letters (Russian among them) the Latin letter of its place on the keyboard.
  function latinLetter(event) {
    if (/^[a-z]$/i.test(event.key)) return event.key.toLowerCase();
    const place = /^Key([A-Z])$/.exec(event.code);
    return place ? place[1].toLowerCase() : null;
  }

  // The keys that belong to the browser rather than to the program. The widget would send
  // them as a terminal does (Tab, or a control code for Ctrl and a letter), and the program
  // has no use for them: its line editor drops control characters. Ctrl-C is the break key
  // only while no text is selected and no copy has just been made; with a selection it copies,
  // as everywhere else.
  function belongsToBrowser(event, terminal, lastCopy) {
    if (event.altKey) return false;
    const command = event.ctrlKey || event.metaKey;
    if (!command) return event.key === 'Tab' || event.key === 'F5';
    switch (latinLetter(event)) {
      case 'c':
        return terminal.hasSelection() || event.timeStamp - lastCopy() < AFTER_A_COPY_MILLISECONDS;
      case 'a':
        // The browser selects everything in the field that has the focus; in the terminal
        // that is everything it shows.
        if (event.type === 'keydown') terminal.selectAll();
        return true;
      case 'v':  // paste: the widget takes the browser's paste event as typed text
      case 'p':  // print
      case 'f':  // find
        return true;
      default:
        return event.key === 'F5';
    }
  }

  // Touch scrolling of the terminal's lines, which this version of the widget lacks: a
  // finger moving down brings earlier lines, a line for each row's height it travels. The
  // first move decides: when the terminal cannot scroll that way, the page scrolls instead,
  // as nested scrolling does everywhere.
  function scrollByTouch(terminal, box) {
    let lastY = null;
    let owner = null;  // 'terminal' or 'page', once the first move has decided
    let travelled = 0;
    const rowHeight = () => {
      const screen = box.querySelector('.xterm-screen');
      return screen && terminal.rows > 0 ? screen.clientHeight / terminal.rows : 16;
    };
    const canScroll = (lines) => {
      const {viewportY, baseY} = terminal.buffer.active;
      return lines < 0 ? viewportY > 0 : viewportY < baseY;
    };
    box.addEventListener('touchstart', (event) => {
      lastY = event.touches.length === 1 ? event.touches[0].clientY : null;
      owner = null;
      travelled = 0;
    }, {passive: true});
    box.addEventListener('touchmove', (event) => {
      if (lastY === null || event.touches.length !== 1 || owner === 'page') return;
      const y = event.touches[0].clientY;
      travelled += lastY - y;  // up the screen: later lines
      lastY = y;
      if (owner === null) {
        if (travelled === 0) return;
        owner = canScroll(Math.sign(travelled)) ? 'terminal' : 'page';
        if (owner === 'page') return;
      }
      event.preventDefault();
      const height = rowHeight();
      const lines = Math.trunc(travelled / height);
      if (lines === 0) return;
      travelled -= lines * height;
      terminal.scrollLines(lines);
    }, {passive: false});
    const end = () => {
      lastY = null;
    };
    box.addEventListener('touchend', end);
    box.addEventListener('touchcancel', end);
  }

  function create(box) {
    Terminal.strings.promptLabel = 'Ввод в терминал калькулятора';
    const terminal = new Terminal({
      fontFamily: pageStyle('--monospace'),
      fontSize: DESK_FONT_SIZES[0],
      cursorBlink: true,
      scrollback: 10000,
      theme: pageTheme(),
    });
    const fitAddon = new FitAddon.FitAddon();
    terminal.loadAddon(fitAddon);
    terminal.open(box);

    // The program clears the screen only to begin a new page, so a clear of the whole screen
    // takes the lines that have scrolled off with it; the widget then erases the screen
    // itself.
    terminal.parser.registerCsiHandler({final: 'J'}, (params) => {
      if (params[0] === 2) forgetSoftBreaks(terminal);
      return false;
    });
    softBreaks.set(terminal, []);
    terminal.parser.registerOscHandler(SOFT_BREAK_COMMAND, (spaces) => {
      softBreaks.get(terminal).push({marker: terminal.registerMarker(0), spaces: Number(spaces)});
      return true;
    });
    let lastCopy = -Infinity;
    terminal.attachCustomKeyEventHandler(
        (event) => !belongsToBrowser(event, terminal, () => lastCopy));
    scrollByTouch(terminal, box);
    // A copy gives the program's lines, whatever rows they stand on here. It ends the
    // selection, as in other terminals, so that Ctrl-C is the break key again once the moment
    // after the copy has passed.
    box.addEventListener('copy', (event) => {
      lastCopy = event.timeStamp;
      const selected = terminal.getSelectionPosition();
      if (selected && event.clipboardData) {
        event.clipboardData.setData('text/plain', programText(terminal, selected));
        event.preventDefault();
      }
      setTimeout(() => terminal.clearSelection());
    });
    matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
      terminal.options.theme = pageTheme();
    });

    const setFontSize = (size) => {
      if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
    };
    const fitToWindow = () => {
      // A hidden terminal (a browser that cannot run the program) has no size to fit.
      if (box.clientWidth === 0) return;
      if (window.innerWidth <= NARROW_WINDOW) {
        setFontSize(PHONE_FONT_SIZE);
      } else {
        // The last size tried stays where none holds the widest lines: the most columns.
        for (const size of DESK_FONT_SIZES) {
          setFontSize(size);
          if ((fitAddon.proposeDimensions()?.cols ?? 0) >= PROGRAM_COLUMNS) break;
        }
      }
      fitAddon.fit();
    };
    // The box follows the window, a phone turned round, its keyboard shown or hidden, and the
    // page's layout around it.
    new ResizeObserver(fitToWindow).observe(box);
    fitToWindow();
    return terminal;
  }

  // The whole screen and the lines above it erased, with what was known of their rows.
  function forgetSoftBreaks(terminal) {
    terminal.clear();
    for (const {marker} of softBreaks.get(terminal)) marker.dispose();
    softBreaks.get(terminal).length = 0;
  }

  // A fresh screen for a new run, its cursor shown (the last run's end hid it).
  function startAfresh(terminal) {
    forgetSoftBreaks(terminal);
    terminal.reset();
    terminal.write('\x1b[?25h');
  }

  // The spaces that the program's break after each row took, by row.
  function breaksByRow(terminal) {
    const rows = new Map();
    for (const {marker, spaces} of softBreaks.get(terminal)) {
      if (!marker.isDisposed) rows.set(marker.line, spaces);
    }
    return rows;
  }

  // The text of the rows from `start` to `end` ({x, y}: a column and a row of the buffer, the
  // end's column not included) as the program wrote it: a row that the program broke, or that
  // the widget wrapped at its edge, runs on into the next.
  function programText(terminal, {start, end}) {
    const buffer = terminal.buffer.active;
    const breaks = breaksByRow(terminal);
    let text = '';
    for (let row = start.y; row <= end.y; ++row) {
      const line = buffer.getLine(row);
      if (!line) break;
      text += line.translateToString(
          true, row === start.y ? start.x : 0, row === end.y ? end.x : undefined);
      if (row === end.y) break;
      if (buffer.getLine(row + 1)?.isWrapped) continue;
      text += breaks.has(row) ? ' '.repeat(breaks.get(row)) : '\n';
    }
    return text;
  }

  // The program's whole line that the row `row` is part of.
  function lineAt(terminal, row) {
    const buffer = terminal.buffer.active;
    const breaks = breaksByRow(terminal);
    const continues = (above) => breaks.has(above) || buffer.getLine(above + 1)?.isWrapped;
    let first = row;
    while (first > 0 && continues(first - 1)) --first;
    let last = row;
    while (last + 1 < buffer.length && continues(last)) ++last;
    return programText(terminal, {start: {x: 0, y: first}, end: {x: terminal.cols, y: last}});
  }

  // What the program asks for, for a screen reader, which does not read the widget's rows: the
  // program's line that the cursor stands on (a prompt and what is typed after it, or the
  // pause's words), whole, whatever rows it is broken into, written into `element`, a live
  // region, each time the program waits for keys. Typing into the line is echoed by the screen
  // reader itself and is not announced again; a line of its own is, and where the cursor waits
  // on an empty line, the last line written above it. The frames of dashes are not read out.
  function mirrorForScreenReader(terminal, element) {
    let announced = '';
    let asked = 0;  // the waits since the region was last emptied, which alone may fill it
    const rowText = (row) => lineAt(terminal, row).replace(/-{4,}/g, ' ').trim();
    const waiting = () => {
      const {cursorY, baseY} = terminal.buffer.active;
      let row = baseY + cursorY;
      let text = rowText(row);
      while (text === '' && row > 0) text = rowText(--row);
      if (text === '' || (announced !== '' && text.startsWith(announced))) return;
      announced = text;
      element.textContent = text;
    };
    return {
      // After the widget has parsed all that was written so far.
      waiting: () => {
        const wait = asked;
        terminal.write('', () => {
          if (wait === asked) waiting();
        });
      },
      forget: () => {
        ++asked;
        announced = '';
        element.textContent = '';
      },
    };
  }

  return {create, startAfresh, mirrorForScreenReader};
})();
