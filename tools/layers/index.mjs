// Writes <dir>/index.json naming the map layer files present in <dir>, the list the map reads to
// decide which layer switches it offers:
//
//   node index.mjs <dir>          {"files": ["roads.topo.json", …]} (sorted; empty when none)
import fs from 'node:fs';
import path from 'node:path';

const LAYER_FILE = /^(roads\.topo\.json|parks\.topo\.json|satellite@[24]x\.jpg)$/;

const dir = process.argv[2];
if (!dir) {
  process.stderr.write('usage: index.mjs <dir>\n');
  process.exit(2);
}
fs.mkdirSync(dir, { recursive: true });
const files = fs
  .readdirSync(dir)
  .filter((f) => LAYER_FILE.test(f))
  .sort();
const text = JSON.stringify({ files }) + '\n';
const target = path.join(dir, 'index.json');
// Rewritten only on a change, so the interface build is not redone for nothing.
if (!fs.existsSync(target) || fs.readFileSync(target, 'utf8') !== text)
  fs.writeFileSync(target, text);
