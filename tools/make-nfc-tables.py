#!/usr/bin/env python3
"""Writes console/nfc_tables.inc, the Unicode data that the program's own NFC reads: the
canonical decompositions of the Latin, Greek and Cyrillic letters (and the few characters
that stand for one of them), and the combining classes of the blocks of combining marks.
From the Unicode Character Database as Python's unicodedata holds it; run by hand when the
covered letters change, and checked against the same database by the tests.
    tools/make-nfc-tables.py > console/nfc_tables.inc
"""
import unicodedata

# Latin-1 to Latin Extended-B, the combining marks that decompose, Greek and Coptic, Cyrillic,
# Latin Extended Additional, Greek Extended, and the Ohm, Kelvin and Angstrom signs.
LETTERS = [(0x00C0, 0x024F), (0x0340, 0x0344), (0x0370, 0x03FF), (0x0400, 0x04FF),
           (0x1E00, 0x1EFF), (0x1F00, 0x1FFF), (0x2126, 0x2126), (0x212A, 0x212B)]
# The blocks of combining marks: diacritical marks, Cyrillic's, their extended and supplement
# blocks, those for symbols, and the half marks.
MARKS = [(0x0300, 0x036F), (0x0483, 0x0489), (0x1AB0, 0x1AFF), (0x1DC0, 0x1DFF),
         (0x20D0, 0x20FF), (0xFE20, 0xFE2F)]


def main():
    print("// Made by tools/make-nfc-tables.py from the Unicode Character Database "
          f"{unicodedata.unidata_version}; not to be edited.")
    print("// {character, first, second, composes}: a character and its canonical decomposition "
          "into two,")
    print("// and whether the two compose back into it; second 0: a decomposition into one.")
    print("inline constexpr CanonicalDecomposition CANONICAL_DECOMPOSITIONS[] = {")
    for first, last in LETTERS:
        for code in range(first, last + 1):
            decomposition = unicodedata.decomposition(chr(code))
            if not decomposition or decomposition.startswith("<"):
                continue  # none, or a compatibility one, which NFC leaves alone
            parts = [int(part, 16) for part in decomposition.split()]
            second = parts[1] if len(parts) == 2 else 0
            composed = "".join(chr(part) for part in parts)
            composes = len(parts) == 2 and unicodedata.normalize("NFC", composed) == chr(code)
            print(f"    {{0x{code:04X}, 0x{parts[0]:04X}, 0x{second:04X}, "
                  f"{'true' if composes else 'false'}}},")
    print("};")
    print()
    print("// {first, last, class}: the canonical combining class of each mark from first to "
          "last.")
    print("inline constexpr CombiningClassRun COMBINING_CLASSES[] = {")
    for first, last in MARKS:
        run = None
        for code in range(first, last + 2):
            value = unicodedata.combining(chr(code)) if code <= last else 0
            if run and (value != run[2] or code > last):
                print(f"    {{0x{run[0]:04X}, 0x{run[1]:04X}, {run[2]}}},")
                run = None
            if value and code <= last:
                run = [run[0], code, value] if run else [code, code, value]
    print("};")


main()
