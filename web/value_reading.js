// What a value typed into the form means: a number as students write it, with an optional SI
// prefix and the field's unit ("100 мкФ", "4,7 кОм", "10 000", "−30°", "1e-3"), read exactly
// on its decimal digits and written as the plain number that the program reads ("0.0001").
// Anything else is refused with the reason, so that the form never types a line whose rest
// the program would silently drop.
//
// Read:    "100 мкФ" -> "0.0001" (C), "100uF", "100 UF", "100u", "100e-6", "0,0001", "1·10⁻⁴ Ф";
//          "10 000" -> "10000" (thousands in groups of three, any kind of space between them);
//          "10 мГн", "10m", "10 mH", "10 ГН" -> "0.01" (L); "1 кОм", "1k", "1 КОМ" -> "1000";
//          "10 омов", "10 Ohm", "10 Oм" (a Latin O) -> "10"; "4,7 МОм" -> "4700000";
//          "4k7", "4к7" -> "4700" and "2R2" -> "2.2" (the resistor code), "4n7" -> "0.0000000047";
//          "100 Вольт", "100 B" (a Latin B) -> "100" (A); "−30", "–30" -> "-30";
//          "30°", "30º", "30 град", "30 градусов", "30 гр." -> "30" (B);
//          "1e-40" -> "0.0…01" (42 characters); "1.5e-4931" -> "1.5e-4931" (too long written
//          out: the program's token holds 64).
// Refused: "" (empty), "x", "." (no digits), "1e" (an exponent without digits), "0.01 0.001"
//          and "10 00" (two numbers), "100 мГн" for C and "10 омов" for A (another field's
//          unit), "5 abc", "30 м" for B (a prefix on degrees), "0,5 рад" (radians), "1e39",
//          "1e400" (beyond the largest value stored, 1.7·10^38), a text longer than the field
//          holds.
// Told:    "1e-400" holds 0 in the program (below its least number); "10,000" reads as 10 by
//          the decimal comma, with the question whether 10 000 was meant; "10 МГН", "10 MH",
//          "10 МОМ" read as mega, with the question whether milli was meant (Caps Lock), and
//          "100 MF", "100 МФ" with the word that microfarads are written мкФ.
'use strict';

const ValueReading = (() => {
  // The longest text a field takes, which is also the longest token the program reads.
  const MOST_CHARACTERS = 64;
  // The least decimal exponent that the program's own syntax and its extended numbers hold.
  const LEAST_EXPONENT = -4931;
  // The program reads a number rounded to its 64-bit significands and stores a magnitude below
  // 2^-128, its least, as 0: so every number below the midpoint between 2^-128 and the extended
  // number just under it, 2^-128 - 2^-193 = (2^65 - 1) * 2^-193, is held as 0 (the midpoint
  // itself rounds to the even 2^-128).
  const ZERO_BELOW = {numerator: 2n ** 65n - 1n, binaryExponent: 193n};
  // A value is stored in 40 bits of significand below 2^127: the largest is (2^40 - 1) * 2^87,
  // and storing rounds up (to 2^127, beyond) from the half step above it, (2^41 - 1) * 2^86.
  // The number read first is rounded to 64 bits, so every number from the midpoint between
  // that and the extended number under it, (2^41 - 1) * 2^86 - 2^62, on stops the program
  // (the midpoint rounds to the even (2^41 - 1) * 2^86).
  const OVERFLOW_FROM = 2n ** 62n * ((2n ** 41n - 1n) * 2n ** 24n - 1n);
  const OVERFLOW_DIGITS = OVERFLOW_FROM.toString().length;
  const TOO_LARGE = 'Число слишком велико: программа хранит значения до 1,7·10³⁸.';

  const SPACES = '[ \\u00a0\\u2009\\u202f]';
  const SIGN = '[+\\-\\u2212\\u2013]';
  const MINUSES = new Set(['-', '\u2212', '\u2013']);
  const RAISED_DIGITS = '⁰¹²³⁴⁵⁶⁷⁸⁹';
  // The number at the start of a text: a sign, the digits (thousands in groups of three after
  // a space), a decimal point or comma, and a power of ten as "e-6" (a Cyrillic "е" typed on a
  // Russian layout looks the same and is taken as the same), "·10⁻⁶" or "*10^-6".
  const NUMBER = new RegExp(
      `^(${SIGN})?(\\d{1,3}(?:${SPACES}\\d{3})+(?![\\d])|\\d*)(?:([.,])(\\d*))?` +
      `(?:([eEеЕ])(${SIGN})?(\\d*)|${SPACES}*[*·×]${SPACES}*10` +
      `(?:\\^(${SIGN})?(\\d+)|([⁺⁻])?([${RAISED_DIGITS}]+)))?`);
  const STARTS_A_NUMBER = new RegExp(`^(?:${SIGN})?[\\d.,]`);
  const SURROUNDING_SPACES = new RegExp(`^${SPACES}+|${SPACES}+$`, 'g');

  // The SI prefixes as students write them, Cyrillic and Latin, in the case that tells milli
  // from mega; besides, the spellings that can mean nothing else: "U" and "mk" for micro, and
  // "МК" as a capitalised "мк".
  const PREFIXES = new Map([
    ['п', -12], ['p', -12], ['н', -9], ['n', -9], ['мк', -6], ['Мк', -6], ['МК', -6], ['mk', -6],
    ['u', -6],  ['U', -6],  ['µ', -6], ['μ', -6], ['м', -3],  ['m', -3],  ['к', 3],   ['k', 3],
    ['К', 3],   ['K', 3],   ['М', 6],  ['M', 6],  ['Г', 9],   ['G', 9],
  ]);
  // A prefix letter in the place of the decimal point: the code on resistors and capacitors
  // ("4k7" is 4.7 k, "2u2" 2.2 µ), and R for the point of ohms alone ("2R2").
  const CODED = /^(\d+)(мк|[pnuUµμmkKMGпнмкКМГRr])(\d+)(.*)$/;
  const OHMS_POINT = /^[Rr]$/;

  // The units of the quantities, as they are shown and as they may be written (in any case),
  // and what each measures, for naming the one written in the wrong field.
  const UNITS = {
    henry: {what: 'индуктивности', shown: 'Гн', spellings: ['Гн', 'H', 'генри', 'henry']},
    farad: {
      what: 'ёмкости',
      shown: 'Ф',
      spellings: ['Ф', 'F', 'фарад', 'фарада', 'фарады', 'farad', 'farads'],
    },
    ohm: {
      what: 'сопротивления',
      shown: 'Ом',
      spellings: ['Ом', 'Ома', 'Омов', 'Ohm', 'Ohms', 'Ω'],
    },
    volt: {
      what: 'напряжения',
      shown: 'В',
      spellings: ['В', 'V', 'вольт', 'вольта', 'вольтов', 'volt', 'volts'],
    },
    degree: {
      what: 'угла',
      shown: '°',
      // The ring, the ordinal sign that many keyboards give for it, and the ring above.
      spellings: [
        '°', 'º', '˚', 'град', 'градус', 'градуса', 'градусов', 'гр', 'deg', 'degree', 'degrees'
      ],
    },
  };
  // Letters of a unit that look alike in the Latin and Cyrillic alphabets and are typed in
  // either ("Oм" with a Latin O, "100 B" for volts), as the Cyrillic ones; a prefix, whose
  // letters differ in meaning, is never read so.
  const LOOKALIKES = new Map([['O', 'О'], ['o', 'о'], ['B', 'В'], ['M', 'М'], ['m', 'м']]);

  // Each field's quantity, its unit, and an example for the messages. The phase takes no
  // prefix: it is in degrees.
  const QUANTITIES = {
    L: {what: 'индуктивности L', unit: UNITS.henry, example: '10 мГн'},
    C: {what: 'ёмкости C', unit: UNITS.farad, example: '100 мкФ'},
    R1: {what: 'сопротивления R1', unit: UNITS.ohm, example: '4,7 кОм'},
    R2: {what: 'сопротивления R2', unit: UNITS.ohm, example: '4,7 кОм'},
    A: {what: 'амплитуды A', unit: UNITS.volt, example: '100 В'},
    B: {what: 'фазы B', unit: UNITS.degree, example: '30°', noPrefix: true},
  };

  const refused = (reason) => ({plain: null, reason});

  function raisedValue(digits) {
    return [...digits].map((digit) => RAISED_DIGITS.indexOf(digit)).join('');
  }

  const folded =
      (text) => [...text].map((letter) => LOOKALIKES.get(letter) ?? letter).join('').toLowerCase();

  // Whether `text` is a spelling of `unit`, the point of a sentence or an abbreviation after
  // it ("10 Ом.", "30 град.") left aside.
  function spells(text, unit) {
    const word = text.length > 1 && text.endsWith('.') ? text.slice(0, -1) : text;
    return unit.spellings.some((spelling) => folded(spelling) === folded(word));
  }

  // {unit, power, prefix, written}: the unit that `rest` names, with an optional prefix before
  // it, the prefix's power of ten, and both as written; or a prefix alone (unit null); null
  // when `rest` is neither.
  function prefixAndUnit(rest) {
    for (let end = 0; end <= rest.length; ++end) {
      const prefix = rest.slice(0, end);
      const written = rest.slice(end).replace(SURROUNDING_SPACES, '');
      if (prefix !== '' && !PREFIXES.has(prefix)) continue;
      const power = prefix === '' ? 0 : PREFIXES.get(prefix);
      if (written === '') {
        if (prefix !== '') return {unit: null, power, prefix, written};
        continue;
      }
      // A prefix stands close to its unit: "мк Ф" is neither.
      if (prefix !== '' && written.length !== rest.length - end) continue;
      const unit = Object.values(UNITS).find((candidate) => spells(written, candidate));
      if (unit) return {unit, power, prefix, written};
    }
    return null;
  }

  // The question that a mega prefix raises where its case may be no choice: a henry or an ohm
  // written all in capitals ("10 МГН", "10 MH", Caps Lock) hides whether "м" (milli) was
  // meant, and "MF" is the old way of writing microfarads (no circuit has megafarads).
  function capitalsQuestion(text, {unit, prefix, written}) {
    if (prefix !== 'М' && prefix !== 'M') return null;
    if (unit === UNITS.farad) return `${text}: мега- или микро-? Микрофарады пишутся мкФ.`;
    const inCapitals =
        (unit === UNITS.henry || unit === UNITS.ohm) && !/\p{Ll}/u.test(written) && written !== 'Ω';
    return inCapitals ? `${text}: мега- или милли-? Пишите М${unit.shown} или м${unit.shown}.` :
                        null;
  }

  // {power, question}: the prefix's power of ten that `rest` (the text after the number, its
  // spaces trimmed) gives in `quantity`'s field, with the question it raises in `text` (the
  // whole value) or null; or the reason it is refused.
  function powerOf(rest, quantity, text) {
    const read = prefixAndUnit(rest);
    if (read !== null && (read.unit === null || read.unit === quantity.unit)) {
      if (read.power !== 0 && quantity.noPrefix) {
        return refused(`Фаза пишется в градусах, без приставки: ${quantity.example}.`);
      }
      return {
        power: read.power,
        question: read.unit === null ? null : capitalsQuestion(text, read)
      };
    }
    if (/^[.,]/.test(rest)) return refused('Второй десятичный знак: в числе он один.');
    if (STARTS_A_NUMBER.test(rest)) {
      return refused(
          'Здесь два числа, а нужно одно (тысячи отделяются пробелом по три цифры: 10 000).');
    }
    if (read !== null) {
      return refused(
          `${read.unit.shown} — единица ${read.unit.what}, а здесь значение ${quantity.what}` +
          ` (${quantity.unit.shown}).`);
    }
    if (quantity.noPrefix && /^рад(иан\p{L}*)?\.?$|^rad/iu.test(rest)) {
      return refused(`Фаза — в градусах, а не в радианах: ${quantity.example}.`);
    }
    return refused(
        `«${rest}» — не приставка и не единица ${quantity.what}; можно так: ${quantity.example}.`);
  }

  // Whether digits × 10^exponent is a magnitude too large for the program to store.
  function beyondLargest(digits, exponent) {
    const leading = exponent + digits.length;  // the number of digits before the point
    if (leading !== OVERFLOW_DIGITS) return leading > OVERFLOW_DIGITS;
    const value = BigInt(digits);
    return exponent >= 0 ? value * 10n ** BigInt(exponent) >= OVERFLOW_FROM :
                           value >= OVERFLOW_FROM * 10n ** BigInt(-exponent);
  }

  // Whether digits × 10^exponent is a magnitude that the program holds as 0.
  function heldAsZero(digits, exponent) {
    if (exponent >= 0) return false;
    const {numerator, binaryExponent} = ZERO_BELOW;
    return BigInt(digits) * 2n ** binaryExponent < numerator * 10n ** BigInt(-exponent);
  }

  // The exact value digits × 10^exponent (the digits without leading zeros) as the program's
  // number: written out where it fits the program's token, else with an exponent.
  function programNumber(negative, digits, exponent) {
    const significant = digits.replace(/0+$/, '');
    const power = exponent + digits.length - significant.length;
    const sign = negative ? '-' : '';
    if (beyondLargest(significant, power)) return refused(TOO_LARGE);
    const zero = heldAsZero(significant, power);
    let plain;
    if (power >= 0) {
      plain = significant + '0'.repeat(power);
    } else if (significant.length > -power) {
      plain = `${significant.slice(0, power)}.${significant.slice(power)}`;
    } else {
      plain = `0.${'0'.repeat(-power - significant.length)}${significant}`;
    }
    if (sign.length + plain.length <= MOST_CHARACTERS) return {plain: sign + plain, zero};
    const leading = power + significant.length - 1;  // of the first digit
    if (leading < LEAST_EXPONENT) return refused('Число слишком мало для программы.');
    const mantissa =
        significant.length > 1 ? `${significant[0]}.${significant.slice(1)}` : significant;
    const written = `${sign}${mantissa}e${leading}`;
    if (written.length > MOST_CHARACTERS) {
      return refused(
          `Слишком много цифр: программа читает число не длиннее ${MOST_CHARACTERS} знаков.`);
    }
    return {plain: written, zero};
  }

  // The code of resistors and capacitors, "4k7": the value, or null when `text` is no such code
  // (or not one for `quantity`), or the reason it is refused.
  function coded(text, quantity) {
    const match = CODED.exec(text);
    if (!match || quantity.noPrefix) return null;
    const [, integer, letter, fraction, after] = match;
    const ohmsPoint = OHMS_POINT.test(letter);
    if (ohmsPoint && quantity.unit !== UNITS.ohm) return null;
    const rest = after.replace(SURROUNDING_SPACES, '');
    if (rest !== '') {
      const read = prefixAndUnit(rest);
      if (read === null || read.unit !== quantity.unit || read.power !== 0) return null;
    }
    const power = ohmsPoint ? 0 : PREFIXES.get(letter);
    const digits = (integer + fraction).replace(/^0+/, '');
    if (digits === '') return {plain: '0', zero: true};
    return programNumber(false, digits, power - fraction.length);
  }

  // The question that a decimal comma before exactly three digits raises: "10,000" reads as
  // 10, but is written so for 10 000 by whoever writes thousands with a comma.
  function thousandsQuestion(sign, integer, comma, fraction, exponent) {
    if (comma !== ',' || !/^\d{3}$/.test(fraction) || !/^[1-9]\d{0,2}$/.test(integer) ||
        exponent !== undefined) {
      return null;
    }
    const decimal = `${sign}${integer},${fraction.replace(/0+$/, '') || '0'}`;
    const asRead = decimal.replace(/,0$/, '');
    const thousands = `${sign}${integer}\u00a0${fraction}`;
    return `${sign}${integer},${fraction}: ${asRead} или ${thousands}? ` +
        `Пишите ${thousands} или ${decimal}.`;
  }

  // {plain, zero, question} or {plain: null, reason}: the plain number that `text` means in
  // the field `name` and whether the program holds it as 0, with a question to ask where the
  // text may mean another number; or the reason it is refused.
  function read(text, name) {
    const quantity = QUANTITIES[name];
    if (text.length > MOST_CHARACTERS) {
      return refused(
          `Слишком длинно: ${text.length} знаков, а в поле помещается ${MOST_CHARACTERS}.`);
    }
    const trimmed = text.replace(SURROUNDING_SPACES, '');
    if (trimmed === '') return refused('Введите значение.');
    const code = coded(trimmed, quantity);
    if (code !== null) return code;
    const match = NUMBER.exec(trimmed);
    const [whole, sign, integer, point, fraction = '', e, exponentSign, exponentDigits] = match;
    const [, , , , , , , , powerSign, powerDigits, raisedSign, raisedDigits] = match;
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
    let unitQuestion = null;
    if (rest !== '') {
      const unit = powerOf(rest, quantity, trimmed);
      if (unit.plain === null) return unit;
      ({power, question: unitQuestion} = unit);
    }
    const significant = digits.replace(/^0+/, '');
    if (significant === '') return {plain: '0', zero: true};
    const total = exponent + power - fraction.length;
    if (!Number.isFinite(total)) {
      return refused(exponent > 0 ? TOO_LARGE : 'Число слишком мало для программы.');
    }
    const number = programNumber(MINUSES.has(sign), significant, total);
    const questions = [
      thousandsQuestion(
          MINUSES.has(sign) ? '−' : '', integer, point, fraction, e ?? powerDigits ?? raisedDigits),
      unitQuestion,
    ].filter(Boolean);
    return questions.length === 0 || number.plain === null ?
        number :
        {...number, question: questions.join(' ')};
  }

  // A plain number with its field's unit, as the form shows it: "0.0001 Ф", "-30°".
  function withUnit(plain, name) {
    const {shown} = QUANTITIES[name].unit;
    return shown === '°' ? plain + shown : `${plain}\u00a0${shown}`;
  }

  return {MOST_CHARACTERS, read, withUnit};
})();
