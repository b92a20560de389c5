// Writes, beside the web interface's US boundary file, its decoded form (points, records, border
// meshes, neighbours and the hit grid) that the page reads instead of decoding the topology on
// every load. Written only when its bytes change.
//   tsx tools/atlas/pack-index.ts <web geo dir>
import { existsSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { US_GEO } from '../../app/ui/src/geo/codes.ts';
import { usGeoOptions, type AreaTopology } from '../../app/ui/src/geo/decode.ts';
import { packedName, packTopology } from '../../app/ui/src/geo/packed.ts';

const dir = process.argv[2];
if (!dir) throw new Error('usage: tsx tools/atlas/pack-index.ts <web geo dir>');
const topology = JSON.parse(readFileSync(join(dir, US_GEO + '.json'), 'utf8')) as AreaTopology;
const bytes = packTopology(topology, usGeoOptions());
const file = join(dir, packedName(US_GEO));
if (!existsSync(file) || !readFileSync(file).equals(bytes)) {
  const tmp = `${file}.tmp-${process.pid}`;
  writeFileSync(tmp, bytes);
  renameSync(tmp, file);
}
