// The form beside the terminal: six fields, each read as students write a value (a prefix and
// a unit allowed) and typed into the program as its plain number, the keys a person types at
// the terminal; the values that a link brings, and the last ones typed, which the browser
// keeps for next time.
'use strict';

const InputsForm = (() => {
  const NAMES = ['L', 'C', 'R1', 'R2', 'A', 'B'];
  const STORAGE_KEY = 'toe-transient.inputs';
  const ENTER = '\r';  // as a terminal sends it

  // A control character has no key in a text field (only a link can bring one, and it cannot
  // be seen), so it is dropped: what a field shows is what is read.
  function typeable(text) { return String(text).replace(/[\u0000-\u001f\u007f-\u009f]/g, ''); }

  function field(form, name) { return form.elements.namedItem(name); }

  function label(form, name) {
    return form.querySelector(`label[for="${field(form, name).id}"]`).textContent;
  }

  // Sets the fields that `values` names, each with what it means; the others keep theirs.
  function fill(form, values) {
    for (const name of NAMES) {
      if (typeof values[name] !== 'string') continue;
      field(form, name).value = typeable(values[name]);
      showMeaning(form, name, false);
    }
  }

  // The fields' texts as they will be read, the fields now showing exactly that.
  function values(form) {
    fill(form, Object.fromEntries(NAMES.map((name) => [name, field(form, name).value])));
    return Object.fromEntries(NAMES.map((name) => [name, field(form, name).value]));
  }

  // Each field's text as the program's plain number, or why it is refused: an empty field, a
  // number with text after it that is not a prefix and unit, two numbers. Only a form with no
  // refusal is typed.
  // Also the names of the values that the program holds as 0, typed so or below its least
  // number.
  function read(valuesByName) {
    const plain = {};
    const refused = [];
    const zeros = [];
    for (const name of NAMES) {
      const meaning = ValueReading.read(valuesByName[name], name);
      if (meaning.plain === null) {
        refused.push({name, reason: meaning.reason});
      } else {
        plain[name] = meaning.plain;
        if (meaning.zero) zeros.push(name);
      }
    }
    return {plain, refused, zeros};
  }

  // The keys of a whole run: any key for the title screen, each value and its Enter, then
  // Enter at the pause and at the closing wait (a run that ends without them never reads
  // them).
  function keysOf(plainByName) {
    return ENTER + NAMES.map((name) => plainByName[name] + ENTER).join('') + ENTER + ENTER;
  }

  function notes(input) {
    return {
      meaning: document.getElementById(`${input.id}-meaning`),
      error: document.getElementById(`${input.id}-error`),
    };
  }

  // A screen reader reads with the field what its notes say now, then the hint.
  function describe(input) {
    const {meaning, error} = notes(input);
    input.setAttribute(
        'aria-describedby',
        [error, meaning]
            .filter((note) => !note.hidden)
            .map((note) => note.id)
            .concat('decimal-hint')
            .join(' '));
  }

  function showProblem(form, name, message) {
    const input = field(form, name);
    const {error} = notes(input);
    error.textContent = message;
    error.hidden = false;
    input.setAttribute('aria-invalid', 'true');
    describe(input);
  }

  function clearProblem(input) {
    notes(input).error.hidden = true;
    input.removeAttribute('aria-invalid');
    describe(input);
  }

  function clearProblems(form) {
    for (const name of NAMES) clearProblem(field(form, name));
  }

  // What the field's text means, shown under it ("= 0.0001 Ф") where the text is not already
  // that plain number, or where the program holds it as 0 ("= 0 Гн (меньше наименьшего
  // числа)"), with the question that the text raises ("10,000: 10 или 10 000?"); a problem once
  // shown goes when the text reads. A text that does not read yet is refused only when
  // `refuseNow` (the field is left), not while it is typed.
  function showMeaning(form, name, refuseNow) {
    const input = field(form, name);
    const {meaning} = notes(input);
    const {plain, reason, zero, question} = ValueReading.read(input.value, name);
    const belowLeast = zero && /[1-9]/.test(plain ?? '');
    const note = (className, text) => {
      const part = document.createElement('span');
      part.className = className;
      part.textContent = text;
      return part;
    };
    const parts = [];
    if (belowLeast) {
      parts.push(
          note('field-reads', `= ${ValueReading.withUnit('0', name)} (меньше наименьшего числа)`));
    } else if (plain !== null && plain !== input.value.trim()) {
      parts.push(note('field-reads', `= ${ValueReading.withUnit(plain, name)}`));
    }
    if (question) parts.push(note('field-question', question));
    meaning.replaceChildren(...parts);
    meaning.hidden = parts.length === 0;
    if (plain !== null) {
      clearProblem(input);
    } else if (refuseNow && input.value.trim() !== '') {
      showProblem(form, name, reason);
    } else {
      describe(input);
    }
  }

  // Where a field is left by pressing «Рассчитать», the message that leaving it shows would push
  // the button down from under the pointer before the press is released, and the click would
  // miss it. So the message waits until every pointer is up and its click has been handled (a
  // tap clicks in the same moment as it leaves the field): the click counts, and marks every
  // field then. A run from the form reads every field itself (readingEveryField), and a message
  // still waiting would come after it: after the run's own mark on a field that stopped it,
  // which it would take away.
  let pointersDown = 0;
  let afterPointers = [];
  let submissions = 0;
  function whenPointersAreUp(show) {
    const submitted = submissions;
    const showUnlessSubmitted = () => {
      if (submissions === submitted) show();
    };
    if (pointersDown > 0) {
      afterPointers.push(showUnlessSubmitted);
    } else {
      setTimeout(showUnlessSubmitted);
    }
  }
  function readingEveryField() { ++submissions; }
  function followPointers() {
    document.addEventListener('pointerdown', () => ++pointersDown, {capture: true});
    const up = () => {
      pointersDown = Math.max(0, pointersDown - 1);
      if (pointersDown > 0) return;
      const waiting = afterPointers;
      afterPointers = [];
      setTimeout(() => waiting.forEach((show) => show()));
    };
    document.addEventListener('pointerup', up, {capture: true});
    document.addEventListener('pointercancel', up, {capture: true});
  }

  function followTyping(form) {
    followPointers();
    for (const name of NAMES) {
      const input = field(form, name);
      input.addEventListener('input', () => showMeaning(form, name, false));
      input.addEventListener(
          'change', () => whenPointersAreUp(() => showMeaning(form, name, true)));
    }
  }

  // The values that the page's address brings (?L=…&C=…, the names in any case: ?l=…&c=…), by
  // name; the others are absent. A name given twice has its first value.
  function linkValues(search) {
    const values = {};
    for (const [given, value] of new URLSearchParams(search)) {
      const name = NAMES.find((known) => known.toLowerCase() === given.toLowerCase());
      if (name !== undefined && !(name in values)) values[name] = value;
    }
    return values;
  }

  // Whether a link gives every value, so that its run starts at once.
  function givesAll(valuesByName) {
    return NAMES.every(
        (name) => typeof valuesByName[name] === 'string' && valuesByName[name].trim() !== '');
  }

  // The plain numbers that a run read, by the lines typed after its prompts: the program takes a
  // line's first word, which the form reads as it reads a field; null unless each of the six
  // reads so.
  function readFromLines(lines) {
    const plain = {};
    for (const name of NAMES) {
      if (typeof lines[name] !== 'string') return null;
      const [word] = lines[name].trim().split(/ +/);
      const meaning = ValueReading.read(word, name);
      if (meaning.plain === null) return null;
      plain[name] = meaning.plain;
    }
    return plain;
  }

  // The page's address with the values that `valuesByName` has.
  function linkTo(valuesByName) {
    const address = new URL(window.location.href);
    address.search =
        new URLSearchParams(NAMES.filter((name) => typeof valuesByName[name] === 'string')
                                .map((name) => [name, valuesByName[name]]));
    address.hash = '';
    return address.href;
  }

  // The browser may keep nothing (a private window, storage turned off): then nothing is
  // remembered and nothing fails.
  function storedValues() {
    try {
      const stored = JSON.parse(window.localStorage.getItem(STORAGE_KEY) ?? '{}');
      return Object.fromEntries(NAMES.filter((name) => typeof stored?.[name] === 'string')
                                    .map((name) => [name, stored[name]]));
    } catch {
      return {};
    }
  }

  function store(valuesByName) {
    try {
      window.localStorage.setItem(STORAGE_KEY, JSON.stringify(valuesByName));
    } catch {
      // Not kept: the next visit starts with empty fields.
    }
  }

  return {
    NAMES,
    label,
    fill,
    values,
    read,
    keysOf,
    showProblem,
    clearProblems,
    followTyping,
    readingEveryField,
    linkValues,
    givesAll,
    readFromLines,
    linkTo,
    storedValues,
    store,
  };
})();
