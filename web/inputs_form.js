// The form beside the terminal: six fields whose values the page types into the program as
// the keys a person types at the terminal; the values that a link brings, and the last ones
// typed, which the browser keeps for next time.
'use strict';

const InputsForm = (() => {
  const NAMES = ['L', 'C', 'R1', 'R2', 'A', 'B'];
  const STORAGE_KEY = 'toe-transient.inputs';
  const ENTER = '\r';  // as a terminal sends it

  // A field's text is typed key by key. A control character has no key in a text field
  // (only a link can bring one, and it cannot be seen), so it is not typed: what a field
  // shows is what the program reads.
  function typeable(text) { return String(text).replace(/[\u0000-\u001f\u007f-\u009f]/g, ''); }

  function field(form, name) { return form.elements.namedItem(name); }

  function label(form, name) {
    return form.querySelector(`label[for="${field(form, name).id}"]`).textContent;
  }

  // Sets the fields that `values` names; the others keep theirs.
  function fill(form, values) {
    for (const name of NAMES) {
      if (typeof values[name] === 'string') field(form, name).value = typeable(values[name]);
    }
  }

  // The fields' values as they will be typed, the fields now showing exactly that.
  function values(form) {
    fill(form, Object.fromEntries(NAMES.map((name) => [name, field(form, name).value])));
    return Object.fromEntries(NAMES.map((name) => [name, field(form, name).value]));
  }

  // An empty line is no value to the program: it waits for the next line, and every value
  // after it would land in the wrong place. Such fields are not typed but pointed out.
  function emptyFields(valuesByName) {
    return NAMES.filter((name) => valuesByName[name].trim() === '');
  }

  // The keys of a whole run: any key for the title screen, each value and its Enter, then
  // Enter at the pause and at the closing wait (a run that ends without them never reads
  // them).
  function keysOf(valuesByName) {
    return ENTER + NAMES.map((name) => valuesByName[name] + ENTER).join('') + ENTER + ENTER;
  }

  function showProblem(form, name, message) {
    const input = field(form, name);
    const note = document.getElementById(`${input.id}-error`);
    note.textContent = message;
    note.hidden = false;
    input.setAttribute('aria-invalid', 'true');
    input.setAttribute('aria-describedby', `${note.id} decimal-hint`);
  }

  function clearProblems(form) {
    for (const name of NAMES) {
      const input = field(form, name);
      document.getElementById(`${input.id}-error`).hidden = true;
      input.removeAttribute('aria-invalid');
      input.setAttribute('aria-describedby', 'decimal-hint');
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
    return NAMES.every((name) => typeof valuesByName[name] === 'string') &&
        emptyFields(valuesByName).length === 0;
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
    emptyFields,
    keysOf,
    showProblem,
    clearProblems,
    linkValues,
    givesAll,
    linkTo,
    storedValues,
    store,
  };
})();
