"""The text of a picture as LibreOffice laid it out in a PDF, read back by pdftotext -bbox: the
title's two lines read as the SVG writes them, no two words of a line overprint each other,
and every word lies within the area given (the page, or a document's text area).

    check_text.py WORDS.html SVG LEFT RIGHT
"""
import html
import re
import sys

words_file, svg_file, left, right = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
words = [
    (float(x0), float(y0), float(x1), float(y1), html.unescape(text))
    for x0, y0, x1, y1, text in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
        open(words_file, encoding="utf-8").read())
]
texts = re.findall(r"<text [^>]*>([^<]*)</text>", open(svg_file, encoding="utf-8").read())
failures = []


def line_of(first_word):
    """The words on the line that starts with first_word, left to right."""
    start = next((w for w in words if w[4] == first_word), None)
    if start is None:
        failures.append(f"no word {first_word!r} in the rendering")
        return []
    return sorted((w for w in words if abs(w[1] - start[1]) < 1), key=lambda w: w[0])


def same_text(expected, first_word):
    got = " ".join(w[4] for w in line_of(first_word))
    expected = " ".join(html.unescape(expected).replace("\u00a0", " ").split())
    if got != expected:
        failures.append(f"the line reads {got!r}, not {expected!r}")


same_text(texts[0], "Переходный")
same_text(texts[1], "L")

for i, a in enumerate(words):
    if a[0] < left - 1 or a[2] > right + 1:
        failures.append(f"{a[4]!r} lies beyond {left:.1f}..{right:.1f}: {a[0]:.1f}..{a[2]:.1f}")
    for b in words[i + 1:]:
        shared_height = min(a[3], b[3]) - max(a[1], b[1])
        if shared_height < 0.5 * min(a[3] - a[1], b[3] - b[1]):
            continue
        if min(a[2], b[2]) - max(a[0], b[0]) > 0.3:
            failures.append(f"{a[4]!r} and {b[4]!r} overprint each other")

for failure in failures[:10]:
    print(f"{svg_file}: {failure}")
sys.exit(1 if failures else 0)
