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
  function read(valuesByName) {
    const plain = {};
    const refused = [];
    for (const name of NAMES) {
      const meaning = ValueReading.read(valuesByName[name], name);
      if (meaning.plain === null) {
        refused.push({name, reason: meaning.reason});
      } else {
        plain[name] = meaning.plain;
      }
    }
    return {plain, refused};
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
  // that plain number; a problem once shown goes when the text reads. A text that does not
  // read yet is refused only when `refuseNow` (the field is left), not while it is typed.
  function showMeaning(form, name, refuseNow) {
    const input = field(form, name);
    const {meaning} = notes(input);
    const {plain, reason} = ValueReading.read(input.value, name);
    const shown = plain !== null && plain !== input.value.trim();
    meaning.textContent = shown ? `= ${ValueReading.withUnit(plain, name)}` : '';
    meaning.hidden = !shown;
    if (plain !== null) {
      clearProblem(input);
    } else if (refuseNow && input.value.trim() !== '') {
      showProblem(form, name, reason);
    } else {
      describe(input);
    }
  }

  function followTyping(form) {
    for (const name of NAMES) {
      const input = field(form, name);
      input.addEventListener('input', () => showMeaning(form, name, false));
      input.addEventListener('change', () => showMeaning(form, name, true));
    }
  }

  // The values that the page's address brings (?L=…&C=…), by name; the others are absent.
  function linkValues(search) {
    const parameters = new URLSearchParams(search);
    return Object.fromEntries(
        NAMES.filter((name) => parameters.has(name)).map((name) => [name, parameters.get(name)]));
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
    linkValues,
    givesAll,
    readFromLines,
    linkTo,
    storedValues,
    store,
  };
})();
