// Typesets <dir>/main.typ (with the other files of <dir>) through the native Typst build, a fresh
// compiler per run, and prints one line per run: "native_ms=<milliseconds> pages=<n>".
//   node native.mjs <dir> <fonts dir> <runs>
import fs from 'node:fs';
import path from 'node:path';
import { NodeCompiler } from '@myriaddreamin/typst-ts-node-compiler';

const [dir, fontsDir, runsArg] = process.argv.slice(2);
const fontBlobs = fs
  .readdirSync(fontsDir)
  .filter((f) => /\.(ttf|otf)$/i.test(f))
  .map((f) => fs.readFileSync(path.join(fontsDir, f)));
for (let i = 0; i < Number(runsArg ?? 3); i++) {
  const t0 = performance.now();
  const compiler = NodeCompiler.create({ workspace: dir, fontArgs: [{ fontBlobs }] });
  const compiled = compiler.compile({ mainFilePath: path.join(dir, 'main.typ') });
  if (compiled.hasError()) {
    compiled.printErrors();
    process.exit(1);
  }
  const doc = compiled.result;
  const pdf = compiler.pdf(doc);
  const ms = performance.now() - t0;
  console.log(`native_ms=${ms.toFixed(0)} pages=${doc.numOfPages} bytes=${pdf.length}`);
}
