#!/usr/bin/env bash
# The graphs of a slow circuit, a fast one and one with C = 2e-5 F as LibreOffice draws them:
# each SVG opened in Draw, and placed 17 cm wide in a Writer document, both saved as PDF (whose
# text is checked: the title reads as written, no words overprint, none runs off the page or
# the text area) and as PNG, to be looked at. Then the last circuit's tables, opened in Calc
# set up for Russian and for English, are numbers that show every figure; and a key's names
# that look like formulas stay text.
#   libreoffice_rendering.sh PROGRAM OUTPUT_FOLDER
set -eu
program=$(realpath "$1") out=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
cd "$out"

# name | L | C | R1 | R2 | A | B
circuits='
slow_circuit      | 1     | 0.01 | 1000 | 1000  | 100 | 30
fast_circuit      | 1e-6  | 1e-9 | 0.1  | 10000 | 100 | 30
capacitance_2e-5  | 0.01  | 2e-5 | 10   | 100   | 100 | 30
'
names=()
while IFS=' |' read -r name L C R1 R2 A B; do
  [ -n "$name" ] || continue
  printf '\n%s\n%s\n%s\n%s\n%s\n%s\n\n\n' "$L" "$C" "$R1" "$R2" "$A" "$B" >"$name.keys"
  "$program" --plot "$name.svg" <"$name.keys" >/dev/null
  # The document: an A4 page with 2 cm margins, the picture 17 cm wide, as high as its shape.
  height=$(sed -n 's/.*viewBox="0 0 \([0-9.]*\) \([0-9.]*\)".*/\2 \1/p' "$name.svg" |
           awk '{ printf "%.3f", 17 * $1 / $2 }')
  {
    cat <<DOCUMENT
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles><style:page-layout style:name="A4"><style:page-layout-properties
 fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-left="2cm" fo:margin-right="2cm"
 fo:margin-top="2cm" fo:margin-bottom="2cm"/></style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="A4"/>
</office:master-styles>
<office:body><office:text><text:p><draw:frame draw:name="graph" text:anchor-type="as-char"
 svg:width="17cm" svg:height="${height}cm"><draw:image><office:binary-data>
DOCUMENT
    base64 "$name.svg"
    echo '</office:binary-data></draw:image></draw:frame></text:p></office:text></office:body>'
    echo '</office:document>'
  } >"$name-in-writer.fodt"
  names+=("$name")
done <<<"$circuits"

# A profile of its own, so that another LibreOffice running on the machine is no matter.
office=(soffice "-env:UserInstallation=file://$out/profile" --headless)
inputs=()
for name in "${names[@]}"; do inputs+=("$name.svg" "$name-in-writer.fodt"); done
for kind in pdf png; do
  "${office[@]}" --convert-to "$kind" "${inputs[@]}" --outdir "$out" >"convert-$kind.log" 2>&1
done

failures=0
for name in "${names[@]}"; do
  for document in "$name" "$name-in-writer"; do
    if [ ! -s "$document.pdf" ] || [ ! -s "$document.png" ]; then
      echo "$document: LibreOffice made no PDF or PNG"
      failures=$((failures + 1))
      continue
    fi
    pdftotext -bbox "$document.pdf" "$document.words.html"
    width=$(sed -n 's/.*<page width="\([0-9.]*\)".*/\1/p' "$document.words.html" | head -1)
    # Within the page, or within the document's text area: 2 cm = 56.69 pt from either edge.
    left=0 right=$width
    case $document in *-in-writer) left=56.69 right=$(awk -v w="$width" 'BEGIN { print w - 56.69 }') ;; esac
    python3 "$here/check_text.py" "$document.words.html" "$name.svg" "$left" "$right" ||
      failures=$((failures + 1))
  done
done
# The table in Calc: Russian settings for the default table, English ones for --csv-locale en.
name=${names[-1]}
"$program" --csv "$name-ru.csv" <"$name.keys" >/dev/null
"$program" --csv "$name-en.csv" --csv-locale en <"$name.keys" >/dev/null
for locale in "ru 59 1049 ; ," "en 44 1033 , ."; do
  read -r language separator code field decimal <<<"$locale"
  # Calc's CSV options: the separator's code, '"' around texts, UTF-8, from line 1, the language.
  "${office[@]}" --infilter="CSV:$separator,34,76,1,,$code" --convert-to html "$name-$language.csv" \
    --outdir "$out" >>"convert-html.log" 2>&1
  python3 "$here/check_calc_table.py" "$name-$language.csv" "$name-$language.html" "$field" \
    "$decimal" || failures=$((failures + 1))
done
# A key whose names a spreadsheet would run: opened in Calc with formulas evaluated (the CSV
# filter's 13th option), each name and report name still shows as the table writes it.
mkdir -p formula-key formula-answers
printf '%s\n' 'Вариант;L;C;R1;R2;A;B' '=1+2;0.01;0.001;10;10;100;30' \
  '@SUM(1);0.01;0.001;10;10;100;30' '-5;0.01;0.001;10;10;100;30' '+7+1;0.01;0.001;10;10;100;30' \
  '"=HYPERLINK(""http://localhost/"";""x"")";0.01;0.001;10;10;100;30' >formula-names.csv
"$program" --key formula-names.csv --key-dir formula-key --answers formula-answers >/dev/null
for table in key:0 marks:0,1; do
  file=${table%%:*}
  "${office[@]}" --infilter="CSV:59,34,76,1,,1049,false,false,false,false,false,-1,true" \
    --convert-to html "formula-key/$file.csv" --outdir formula-key >>"convert-html.log" 2>&1
  IFS=, read -r -a columns <<<"${table#*:}"
  python3 "$here/check_calc_names.py" "formula-key/$file.csv" "formula-key/$file.html" ";" \
    "${columns[@]}" || failures=$((failures + 1))
done

rm -rf profile
[ "$failures" = 0 ] && echo "LibreOffice draws the ${#names[@]} graphs cleanly, alone and in a document, and Calc reads the tables as numbers and the names as text: $out"
[ "$failures" = 0 ]
