// Writes the dictionary's source tables (sources/*.tsv) from the installed
// packages: the pronouncing dictionary module, the SCOWL word lists and the
// WordNet index files. Run through regenerate.sh, which fetches the module.
//
//   node regenerate.mjs <module-index.js> <scowl-folder> <wordnet-folder> <out-folder>

import {readFileSync, writeFileSync, readdirSync} from 'node:fs'
import {join} from 'node:path'
import {pathToFileURL} from 'node:url'

const [moduleFile, scowlDir, wordnetDir, outDir] = process.argv.slice(2)
if (!outDir) {
  console.error('usage: node regenerate.mjs <module-index.js> <scowl-folder> <wordnet-folder> <out-folder>')
  process.exit(2)
}

const {dictionary} = await import(pathToFileURL(moduleFile).href)

// Byte order of ASCII text, the order `LC_ALL=C sort` gives.
const byBytes = (a, b) => (a < b ? -1 : a > b ? 1 : 0)
const printableAscii = /^[\x21-\x7e]+(?: [\x21-\x7e]+)*$/
const symbol = /^(?:(?:AA|AE|AH|AO|AW|AY|EH|ER|EY|IH|IY|OW|OY|UH|UW)[012]|B|CH|D|DH|F|G|HH|JH|K|L|M|N|NG|P|R|S|SH|T|TH|V|W|Y|Z|ZH)$/

// The word list: every word of the SCOWL lists of words, capitalised words,
// proper names and contractions, of every size, in the spelling-neutral,
// American and British (-ise and -ize) lists and their common variants
// (levels 1 and 2), and every single-word WordNet lemma. Abbreviation lists
// are not used: they are codes and initials ("t.", "v.a."), not words.
const listName = /^(english|american|british|british_z|variant_1|variant_2)-(words|upper|proper-names|contractions)\.(\d+)$/
const smallestSize = new Map()  // lower-cased word -> smallest SCOWL size
for (const file of readdirSync(scowlDir).sort()) {
  const match = listName.exec(file)
  if (!match) continue
  const size = Number(match[3])
  for (const line of readFileSync(join(scowlDir, file), 'utf8').split('\n')) {
    const word = line.trim().toLowerCase()
    if (!word) continue
    const known = smallestSize.get(word)
    if (known === undefined || size < known) smallestSize.set(word, size)
  }
}
const lemmas = new Set()
for (const part of ['noun', 'verb', 'adj', 'adv']) {
  for (const line of readFileSync(join(wordnetDir, `index.${part}`), 'latin1').split('\n')) {
    if (!line || line.startsWith(' ')) continue
    const lemma = line.slice(0, line.indexOf(' '))
    if (!lemma.includes('_')) lemmas.add(lemma.toLowerCase())
  }
}
const listed = (word) => smallestSize.has(word) || lemmas.has(word)

// Pronunciations: one line per pronunciation, "word<TAB>symbols"; alternates
// ("word(2)") become further lines of the same word, in their own order.
// An entry whose word is in no list (surnames, initials, codes, brand
// names) is left out.
const pronunciations = []
let dropped = 0
const unlisted = new Set()
for (const [key, value] of Object.entries(dictionary)) {
  const match = /^(.*?)(?:\((\d+)\))?$/.exec(key)
  const word = match[1]
  const variant = match[2] ? Number(match[2]) : 1
  const symbols = value.replace(/#.*$/, '').trim().split(/\s+/)
  if (!printableAscii.test(word) || word.length > 100 || !symbols.every((s) => symbol.test(s))) {
    dropped++
    continue
  }
  if (!listed(word.toLowerCase())) {
    unlisted.add(word.toLowerCase())
    continue
  }
  pronunciations.push({word, variant, symbols: symbols.join(' ')})
}
pronunciations.sort((a, b) => byBytes(a.word, b.word) || a.variant - b.variant)
const words = new Set(pronunciations.map((p) => p.word.toLowerCase()))

// Frequency: the smallest SCOWL size of each word that has a pronunciation
// and is in SCOWL. Further, the words the builder pronounces itself (none
// of their pronunciations is listed): the spelled words (letters,
// apostrophes, hyphens; no possessive "'s") of SCOWL sizes up to 70 and
// every WordNet lemma, "-" standing for a lemma in no SCOWL list. The rarer
// SCOWL words (80 and 95) without a pronunciation are left out.
const maxDerivedSize = 70
const spelled = /^[a-z]+(?:['-][a-z]+)*$/
// WordNet lists numbers as Roman numerals (xxxiv); they are read as numbers,
// not rhymed. Words that happen to be numerals too (mix) are in SCOWL.
const romanNumeral = /^m{0,4}(?:cm|cd|d?c{0,3})(?:xc|xl|l?x{0,3})(?:ix|iv|v?i{0,3})$/
const frequency = new Map()
const skipped = {possessive: 0, notSpelled: 0, rare: 0, numeral: 0}
for (const word of new Set([...smallestSize.keys(), ...lemmas])) {
  const size = smallestSize.get(word)
  if (words.has(word)) {
    if (size !== undefined) frequency.set(word, size)
  } else if (!spelled.test(word) || word.length > 100) {
    skipped.notSpelled++
  } else if (word.endsWith("'s")) {
    skipped.possessive++
  } else if (size === undefined && romanNumeral.test(word)) {
    skipped.numeral++
  } else if (size === undefined || size <= maxDerivedSize || lemmas.has(word)) {
    frequency.set(word, size === undefined ? '-' : size)
  } else {
    skipped.rare++
  }
}

// Idioms: WordNet lemmas of more than one word, underscores written as
// blanks. The builder keeps those whose last word has a pronunciation.
const idioms = new Set()
for (const part of ['noun', 'verb', 'adj', 'adv']) {
  for (const line of readFileSync(join(wordnetDir, `index.${part}`), 'latin1').split('\n')) {
    if (line.startsWith(' ') || !line.includes('_')) continue
    const lemma = line.slice(0, line.indexOf(' ')).replace(/_+/g, ' ').trim()
    if (printableAscii.test(lemma) && lemma.includes(' ') && lemma.length <= 250) idioms.add(lemma)
  }
}

const write = (name, lines) => writeFileSync(join(outDir, name), lines.map((l) => l + '\n').join(''))
write('pronunciations.tsv', pronunciations.map((p) => `${p.word}\t${p.symbols}`))
write('frequency.tsv', [...frequency].sort((a, b) => byBytes(a[0], b[0])).map(([w, s]) => `${w}\t${s}`))
write('idioms.tsv', [...idioms].sort(byBytes))
const toDerive = [...frequency.keys()].filter((w) => !words.has(w)).length
console.log(`pronunciations: ${pronunciations.length} of ${words.size} words (dropped ${dropped} malformed, ` +
  `${unlisted.size} words in no list), frequency lines: ${frequency.size} (${toDerive} to pronounce; ` +
  `left out: ${skipped.notSpelled} not spelled with letters, ${skipped.possessive} possessives, ` +
  `${skipped.rare} rare, ${skipped.numeral} Roman numerals), idioms: ${idioms.size}`)
