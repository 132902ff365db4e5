// The README's figures of the built page, never typed: the page's build writes the sentences
// that give them into a file beside the page, a test holds the README to that file, and
//   node web/readme_figures.mjs FIGURES.txt README.md
// (make readme-figures) writes them into the README, on request only, so that a build never
// changes a file of the sources.
import {readFileSync, writeFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';

// The name of the file of sentences, beside the built page.
export const FIGURES_FILE_NAME = 'readme-figures.txt';

// The README's sentences that give the page's size, Russian and English: the words around the
// megabytes, to a tenth, each language with its own decimal sign.
const SIZE_SENTENCES = [
  {
    words: /`toe-transient\.html` \(около \d+(?:,\d+)? МБ\)/,
    say: (megabytes) => `\`toe-transient.html\` (около ${megabytes.replace('.', ',')} МБ)`,
  },
  {
    words: /`toe-transient\.html` \(about \d+(?:\.\d+)? MB\)/,
    say: (megabytes) => `\`toe-transient.html\` (about ${megabytes} MB)`,
  },
];

// The sentences for a page of `bytes` bytes, as the README must give them.
export function sentencesFor(bytes) {
  const megabytes = (bytes / 1e6).toFixed(1);
  return SIZE_SENTENCES.map(({say}) => say(megabytes));
}

// The README's text with `sentences` in the place of those it gives; each must be there to be
// replaced.
export function withSentences(readme, sentences) {
  return SIZE_SENTENCES.reduce((text, {words}, i) => {
    if (!words.test(text)) throw new Error(`the README has no sentence like ${words}`);
    return text.replace(words, () => sentences[i]);
  }, readme);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [figures, readme] = process.argv.slice(2);
  if (!figures || !readme) {
    console.error('usage: node web/readme_figures.mjs FIGURES.txt README.md');
    process.exit(2);
  }
  const sentences = readFileSync(figures, 'utf8').split('\n').filter((line) => line !== '');
  const before = readFileSync(readme, 'utf8');
  const after = withSentences(before, sentences);
  if (after !== before) writeFileSync(readme, after);
}
