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

// Pronunciations: one line per pronunciation, "word<TAB>symbols"; alternates
// ("word(2)") become further lines of the same word, in their own order.
const pronunciations = []
let dropped = 0
for (const [key, value] of Object.entries(dictionary)) {
  const match = /^(.*?)(?:\((\d+)\))?$/.exec(key)
  const word = match[1]
  const variant = match[2] ? Number(match[2]) : 1
  const symbols = value.replace(/#.*$/, '').trim().split(/\s+/)
  if (!printableAscii.test(word) || word.length > 100 || !symbols.every((s) => symbol.test(s))) {
    dropped++
    continue
  }
  pronunciations.push({word, variant, symbols: symbols.join(' ')})
}
pronunciations.sort((a, b) => byBytes(a.word, b.word) || a.variant - b.variant)
const words = new Set(pronunciations.map((p) => p.word))

// Frequency: the smallest SCOWL size whose lists hold the word (any letter
// case), for the words that have a pronunciation. Spelling-neutral, American
// and British lists of words, capitalised words, proper names, contractions
// and abbreviations all count.
const listName = /^(english|american|british)-(words|upper|proper-names|contractions|abbreviations)\.(\d+)$/
const smallestSize = new Map()
for (const file of readdirSync(scowlDir).sort()) {
  const match = listName.exec(file)
  if (!match) continue
  const size = Number(match[3])
  for (const line of readFileSync(join(scowlDir, file), 'utf8').split('\n')) {
    const word = line.trim().toLowerCase()
    if (!words.has(word)) continue
    const known = smallestSize.get(word)
    if (known === undefined || size < known) smallestSize.set(word, size)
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
write('frequency.tsv', [...smallestSize].sort((a, b) => byBytes(a[0], b[0])).map(([w, s]) => `${w}\t${s}`))
write('idioms.tsv', [...idioms].sort(byBytes))
console.log(`pronunciations: ${pronunciations.length} (dropped ${dropped}), words: ${words.size}, ` +
  `with frequency: ${smallestSize.size}, idioms: ${idioms.size}`)
