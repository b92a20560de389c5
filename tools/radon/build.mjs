// Writes the designer's radon-zone table: one string of six-character records (the five-digit
// county FIPS code, then EPA zone 1, 2 or 3), ordered by code, from the EPA county list in
// ../shared/data/us/epa-radon-zones (its zoned rows of radon_zones_by_fips_2025.csv).
//
//   node build.mjs <source dir> <output file>
//
// The table is checked before it is written: 3,135 records, 1,067 / 1,031 / 1,037 counties in
// zones 1 / 2 / 3, and 01001→2, 01003→3, 01005→2 first and 56045→2 last. A list that differs
// stops the build. Without the source folder the table is written empty, and every county then
// reads as having no zone on file.
import fs from 'node:fs';
import path from 'node:path';

const FILE = 'radon_zones_by_fips_2025.csv';
const EXPECT = {
  records: 3135,
  tallies: { 1: 1067, 2: 1031, 3: 1037 },
  first: ['010012', '010033', '010052'],
  last: '560452',
};

/** The fields of one CSV line (double quotes around fields that hold commas). */
function fields(line) {
  const out = [];
  let cur = '';
  let quoted = false;
  for (const ch of line) {
    if (ch === '"') quoted = !quoted;
    else if (ch === ',' && !quoted) {
      out.push(cur);
      cur = '';
    } else cur += ch;
  }
  out.push(cur);
  return out;
}

export function recordsFrom(csv) {
  const lines = csv.split(/\r?\n/).filter((l) => l.length > 0);
  const head = fields(lines[0]);
  const fi = head.indexOf('fips');
  const zi = head.indexOf('zone');
  if (fi < 0 || zi < 0) throw new Error(`${FILE}: no fips or zone column`);
  const records = [];
  for (const line of lines.slice(1)) {
    const f = fields(line);
    const fips = f[fi];
    const zone = f[zi];
    if (zone === '') continue;
    if (!/^\d{5}$/.test(fips) || !/^[123]$/.test(zone))
      throw new Error(`${FILE}: bad row "${line}"`);
    records.push(fips + zone);
  }
  return records.sort();
}

export function check(records) {
  const problems = [];
  if (records.length !== EXPECT.records)
    problems.push(`${records.length} records, not ${EXPECT.records}`);
  for (const [zone, want] of Object.entries(EXPECT.tallies)) {
    const got = records.filter((r) => r[5] === zone).length;
    if (got !== want) problems.push(`zone ${zone}: ${got} counties, not ${want}`);
  }
  EXPECT.first.forEach((want, i) => {
    if (records[i] !== want) problems.push(`record ${i + 1} is ${records[i]}, not ${want}`);
  });
  if (records[records.length - 1] !== EXPECT.last)
    problems.push(`the last record is ${records[records.length - 1]}, not ${EXPECT.last}`);
  if (new Set(records.map((r) => r.slice(0, 5))).size !== records.length)
    problems.push('a county code appears twice');
  return problems;
}

function main() {
  const [src, out] = process.argv.slice(2);
  if (!src || !out) {
    process.stderr.write('usage: build.mjs <source dir> <output file>\n');
    process.exit(2);
  }
  let text = '';
  const file = path.join(src, FILE);
  if (fs.existsSync(file)) {
    const records = recordsFrom(fs.readFileSync(file, 'utf8'));
    const problems = check(records);
    if (problems.length) {
      process.stderr.write(`radon zones: ${problems.join('; ')}\n`);
      process.exit(1);
    }
    text = records.join('');
  } else {
    process.stderr.write(`radon zones: ${file} not found; writing an empty table\n`);
  }
  fs.mkdirSync(path.dirname(out), { recursive: true });
  // Rewritten only on a change, so the interface build is not redone for nothing.
  if (!fs.existsSync(out) || fs.readFileSync(out, 'utf8') !== text) fs.writeFileSync(out, text);
}

if (import.meta.url === `file://${process.argv[1]}`) main();
