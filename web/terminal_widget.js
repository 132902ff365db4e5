// The page's terminal: the xterm.js widget, fitted to its box and coloured as the page, with
// what a browser user expects of any text on a page besides a terminal's own keys: the
// browser's shortcuts, copy and paste, Tab to move on, and scrolling by touch.
'use strict';

const TerminalWidget = (() => {
  const NARROW_WINDOW = 480;  // px: a phone held upright
  // Ctrl+C is pressed twice out of habit to copy for sure; the second press, this soon after a
  // copy, is not the break key.
  const AFTER_A_COPY_MILLISECONDS = 1000;

  function fontSizeForWindow() { return window.innerWidth <= NARROW_WINDOW ? 13 : 16; }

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
      fontSize: fontSizeForWindow(),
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
      if (params[0] === 2) terminal.clear();
      return false;
    });
    let lastCopy = -Infinity;
    terminal.attachCustomKeyEventHandler(
        (event) => !belongsToBrowser(event, terminal, () => lastCopy));
    scrollByTouch(terminal, box);
    // A copy ends the selection, as in other terminals, so that Ctrl-C is the break key again
    // once the moment after the copy has passed. The widget has put the selected text on the
    // clipboard by then.
    box.addEventListener('copy', (event) => {
      lastCopy = event.timeStamp;
      setTimeout(() => terminal.clearSelection());
    });
    matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
      terminal.options.theme = pageTheme();
    });

    const fitToWindow = () => {
      const fontSize = fontSizeForWindow();
      if (terminal.options.fontSize !== fontSize) terminal.options.fontSize = fontSize;
      fitAddon.fit();
    };
    // The box follows the window, a phone turned round, its keyboard shown or hidden, and the
    // page's layout around it.
    new ResizeObserver(fitToWindow).observe(box);
    fitToWindow();
    return terminal;
  }

  // What the program asks for, for a screen reader, which does not read the widget's rows: the
  // line that the cursor stands on (a prompt and what is typed after it, or the pause's words)
  // written into `element`, a live region, each time the program waits for keys. Typing into
  // the line is echoed by the screen reader itself and is not announced again; a line of its
  // own is, and where the cursor waits on an empty line, the last line written above it. The
  // frames of dashes are not read out.
  function mirrorForScreenReader(terminal, element) {
    let announced = '';
    const rowText = (row) => terminal.buffer.active.getLine(row)
                                 ?.translateToString(true)
                                 .replace(/-{4,}/g, ' ')
                                 .trim() ??
        '';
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
      waiting: () => terminal.write('', waiting),
      forget: () => {
        announced = '';
        element.textContent = '';
      },
    };
  }

  return {create, mirrorForScreenReader};
})();
