// What a value typed into the form means: a number as students write it, with an optional SI
// prefix and the field's unit ("100 мкФ", "4,7 кОм", "10 000", "−30°", "1e-3"), read exactly
// on its decimal digits and written as the plain number that the program reads ("0.0001").
// Anything else is refused with the reason, so that the form never types a line whose rest
// the program would silently drop.
//
// Read:    "100 мкФ" -> "0.0001" (C), "100uF", "100u", "100e-6", "0,0001", "1·10⁻⁴ Ф";
//          "10 000" -> "10000" (thousands in groups of three, any kind of space between them);
//          "10 мГн", "10m", "10 mH" -> "0.01" (L); "1 кОм", "1k" -> "1000"; "4,7 МОм" -> "4700000";
//          "−30", "–30" -> "-30"; "30°", "30 град" -> "30" (B); "1e-40" -> "0.0…01" (42
//          characters); "1.5e4931" -> "1.5e4931" (too long written out: the program's token holds
//          64).
// Refused: "" (empty), "x", "." (no digits), "1e" (an exponent without digits), "0.01 0.001"
//          and "10 00" (two numbers), "100 мГн" for C (another field's unit), "5 abc",
//          "30 м" for B (a prefix on degrees), "1e5000" (beyond the program's numbers), a text
//          longer than the field holds.
'use strict';

const ValueReading = (() => {
  // The longest text a field takes, which is also the longest token the program reads.
  const MOST_CHARACTERS = 64;
  // The decimal exponents that the program's own syntax and its extended numbers can hold.
  const LARGEST_EXPONENT = 4931;

  const SPACES = '[ \\u00a0\\u2009\\u202f]';
  const SIGN = '[+\\-\\u2212\\u2013]';
  const MINUSES = new Set(['-', '\u2212', '\u2013']);
  const RAISED_DIGITS = '⁰¹²³⁴⁵⁶⁷⁸⁹';
  // The number at the start of a text: a sign, the digits (thousands in groups of three after
  // a space), a decimal point or comma, and a power of ten as "e-6" (a Cyrillic "е" typed on a
  // Russian layout looks the same and is taken as the same), "·10⁻⁶" or "*10^-6".
  const NUMBER = new RegExp(
      `^(${SIGN})?(\\d{1,3}(?:${SPACES}\\d{3})+(?![\\d])|\\d*)(?:[.,](\\d*))?` +
      `(?:([eEеЕ])(${SIGN})?(\\d*)|${SPACES}*[*·×]${SPACES}*10` +
      `(?:\\^(${SIGN})?(\\d+)|([⁺⁻])?([${RAISED_DIGITS}]+)))?`);
  const STARTS_A_NUMBER = new RegExp(`^(?:${SIGN})?[\\d.,]`);
  const SURROUNDING_SPACES = new RegExp(`^${SPACES}+|${SPACES}+$`, 'g');

  // The SI prefixes as students write them, Cyrillic and Latin.
  const PREFIXES = new Map([
    ['п', -12],
    ['p', -12],
    ['н', -9],
    ['n', -9],
    ['мк', -6],
    ['u', -6],
    ['µ', -6],
    ['μ', -6],
    ['м', -3],
    ['m', -3],
    ['к', 3],
    ['k', 3],
    ['К', 3],
    ['K', 3],
    ['М', 6],
    ['M', 6],
    ['Г', 9],
    ['G', 9],
  ]);

  // Each field's quantity: its unit as it is shown and as it may be written (in any case), and
  // an example for the messages. The phase takes no prefix: it is in degrees.
  const QUANTITIES = {
    L: {what: 'индуктивности L', unit: 'Гн', spellings: ['Гн', 'H'], example: '10 мГн'},
    C: {what: 'ёмкости C', unit: 'Ф', spellings: ['Ф', 'F'], example: '100 мкФ'},
    R1: {what: 'сопротивления R1', unit: 'Ом', spellings: ['Ом', 'Ohm', 'Ω'], example: '4,7 кОм'},
    R2: {what: 'сопротивления R2', unit: 'Ом', spellings: ['Ом', 'Ohm', 'Ω'], example: '4,7 кОм'},
    A: {what: 'амплитуды A', unit: 'В', spellings: ['В', 'V'], example: '100 В'},
    B: {
      what: 'фазы B',
      unit: '°',
      spellings: ['°', 'град', 'deg'],
      example: '30°',
      noPrefix: true,
    },
  };
  // The units of the quantities, for naming the one that was written in the wrong field.
  const UNIT_KINDS = [
    {spellings: ['Гн', 'H'], what: 'индуктивности'},
    {spellings: ['Ф', 'F'], what: 'ёмкости'},
    {spellings: ['Ом', 'Ohm', 'Ω'], what: 'сопротивления'},
    {spellings: ['В', 'V'], what: 'напряжения'},
    {spellings: ['°', 'град', 'deg'], what: 'угла'},
  ];

  const refused = (reason) => ({plain: null, reason});

  function raisedValue(digits) {
    return [...digits].map((digit) => RAISED_DIGITS.indexOf(digit)).join('');
  }

  // The prefix's power of ten and the unit, when `rest` is an optional prefix and an optional
  // unit of `quantity`; null when it is not.
  function prefixAndUnit(rest, quantity) {
    const spellings = [...quantity.spellings, ''].sort((a, b) => b.length - a.length);
    for (const spelling of spellings) {
      if (!rest.toLowerCase().endsWith(spelling.toLowerCase())) continue;
      const prefix = rest.slice(0, rest.length - spelling.length).replace(SURROUNDING_SPACES, '');
      if (prefix === '' && spelling !== '') return {power: 0};
      if (prefix !== '' && !quantity.noPrefix && PREFIXES.has(prefix) &&
          prefix.length === rest.length - spelling.length) {
        return {power: PREFIXES.get(prefix)};
      }
    }
    return null;
  }

  // Why `rest`, the text after the number (and any spaces), is not a prefix and unit of `quantity`.
  function whyNotUnit(rest, quantity) {
    if (/^[.,]/.test(rest)) return 'Второй десятичный знак: в числе он один.';
    if (STARTS_A_NUMBER.test(rest)) {
      return 'Здесь два числа, а нужно одно (тысячи отделяются пробелом по три цифры: 10 000).';
    }
    const other = UNIT_KINDS.find(
        ({spellings}) => !quantity.spellings.includes(spellings[0]) &&
            spellings.some((spelling) => rest.toLowerCase().endsWith(spelling.toLowerCase())));
    if (other) {
      return `${other.spellings[0]} — единица ${other.what}, а здесь значение ${quantity.what}` +
          ` (${quantity.unit}).`;
    }
    if (quantity.noPrefix && prefixAndUnit(rest, {...quantity, noPrefix: false})) {
      return `Фаза пишется в градусах, без приставки: ${quantity.example}.`;
    }
    return `«${rest}» — не приставка и не единица ${quantity.what}; можно так: ` +
        `${quantity.example}.`;
  }

  // The exact value digits × 10^exponent (the digits without leading zeros) as the program's
  // number: written out where it fits the program's token, else with an exponent.
  function programNumber(negative, digits, exponent) {
    const significant = digits.replace(/0+$/, '');
    const power = exponent + digits.length - significant.length;
    const sign = negative ? '-' : '';
    let plain;
    if (power >= 0) {
      plain = significant + '0'.repeat(power);
    } else if (significant.length > -power) {
      plain = `${significant.slice(0, power)}.${significant.slice(power)}`;
    } else {
      plain = `0.${'0'.repeat(-power - significant.length)}${significant}`;
    }
    if (sign.length + plain.length <= MOST_CHARACTERS) return {plain: sign + plain};
    const leading = power + significant.length - 1;  // of the first digit
    if (leading > LARGEST_EXPONENT) return refused('Число слишком велико для программы.');
    if (leading < -LARGEST_EXPONENT) return refused('Число слишком мало для программы.');
    const mantissa =
        significant.length > 1 ? `${significant[0]}.${significant.slice(1)}` : significant;
    const written = `${sign}${mantissa}e${leading}`;
    if (written.length > MOST_CHARACTERS) {
      return refused(
          `Слишком много цифр: программа читает число не длиннее ${MOST_CHARACTERS} знаков.`);
    }
    return {plain: written};
  }

  // {plain, reason}: the plain number that `text` means in the field `name`, or null and the
  // reason it is refused.
  function read(text, name) {
    const quantity = QUANTITIES[name];
    if (text.length > MOST_CHARACTERS) {
      return refused(
          `Слишком длинно: ${text.length} знаков, а в поле помещается ${MOST_CHARACTERS}.`);
    }
    const trimmed = text.replace(SURROUNDING_SPACES, '');
    if (trimmed === '') return refused('Введите значение.');
    const match = NUMBER.exec(trimmed);
    const [whole, sign, integer, fraction = '', e, exponentSign, exponentDigits] = match;
    const [, , , , , , , powerSign, powerDigits, raisedSign, raisedDigits] = match;
    const digits = integer.replace(new RegExp(SPACES, 'g'), '') + fraction;
    if (digits === '') {
      return refused(`Здесь нет числа; можно так: ${quantity.example}.`);
    }
    if (e !== undefined && exponentDigits === '') {
      return refused('После «e» нужен показатель степени: 1e-3.');
    }
    const [powerText, powerNegative] = exponentDigits ? [exponentDigits, exponentSign] :
        powerDigits                                   ? [powerDigits, powerSign] :
        raisedDigits                                  ? [raisedValue(raisedDigits), raisedSign] :
                                                        ['0', undefined];
    // An exponent of more digits than any that the program can hold is beyond its numbers
    // whatever the mantissa; its value need not be known.
    let exponent = powerText.replace(/^0+(?=\d)/, '').length > 6 ? Infinity : Number(powerText);
    if (MINUSES.has(powerNegative) || powerNegative === '⁻') exponent = -exponent;

    const rest = trimmed.slice(whole.length).replace(SURROUNDING_SPACES, '');
    let power = 0;
    if (rest !== '') {
      const unit = prefixAndUnit(rest, quantity);
      if (unit === null) return refused(whyNotUnit(rest, quantity));
      power = unit.power;
    }
    const significant = digits.replace(/^0+/, '');
    if (significant === '') return {plain: '0'};
    const total = exponent + power - fraction.length;
    if (!Number.isFinite(total)) {
      return refused(
          exponent > 0 ? 'Число слишком велико для программы.' :
                         'Число слишком мало для программы.');
    }
    return programNumber(MINUSES.has(sign), significant, total);
  }

  // A plain number with its field's unit, as the form shows it: "0.0001 Ф", "-30°".
  function withUnit(plain, name) {
    const {unit} = QUANTITIES[name];
    return unit === '°' ? plain + unit : `${plain}\u00a0${unit}`;
  }

  return {MOST_CHARACTERS, read, withUnit};
})();
