// What a thing is for when things join up: a roof that sheds rain, a tank, a battery, a load,
// a gas source or user, a water source or user, greywater and where it goes. Every role is read
// from the catalog item alone, so a custom or configured build joins like the thing it stands for.
import { customIoId, IO_TABLE, ioOf } from '../catalog';
import { BARE_ROOFS } from '../models/roofs';
import { isPerson } from '../solvane';
import type { CatalogItem, IoLine } from '../types';

export interface JoinRoles {
  roof: boolean;
  tank: boolean;
  flush: boolean;
  pv: boolean;
  store: boolean;
  load: boolean;
  gasSrc: boolean;
  gasUse: boolean;
  waterSrc: boolean;
  waterUse: boolean;
  grey: boolean;
  greySink: boolean;
  pond: boolean;
}

const TANK_BUILDERS = new Set(['ibc', 'barrel', 'cistern']);
const GAS_SOURCES = new Set(['propane', 'propane20']);
const WATER_USERS = new Set([
  'shower',
  'camplux',
  'camplux-pump',
  'greenhouse',
  'coop',
  'goats',
  'pigs',
  'hottub',
  'solarwaterheater',
  'bathhouse',
]);
/** The role a build's builder gives it when its own id has no io lines. */
const BUILDER_ROLE: Record<string, string> = {
  shower: 'shower',
  waterheater: 'camplux',
  waterheaterPump: 'camplux-pump',
  greenhouse: 'greenhouse',
  cattlePanelHoop: 'greenhouse',
  coop: 'coop',
  chickenTractor: 'coop',
  goats: 'goats',
  pigs: 'pigs',
  hottub: 'hottub',
  solarwaterheater: 'solarwaterheater',
  bathhouse: 'bathhouse',
  greywater: 'greywater',
  fruitguild: 'fruitguild',
  pond: 'pond',
};
const CUSTOM_PREFIX = 'custom:';
const CONFIG_PREFIX = 'cfg:';
const GENERATOR_WORDS = /solar|wind|hydro/i;
const OTHER_GAS = /butane|biogas/i;

/** The own id of a custom ("custom:" + id) or configured ("cfg:" + build id + ":" + hash) build. */
function buildOwnId(id: string): string | undefined {
  if (id.startsWith(CUSTOM_PREFIX)) return id.slice(CUSTOM_PREFIX.length);
  if (id.startsWith(CONFIG_PREFIX)) return id.slice(CONFIG_PREFIX.length).split(':')[0];
  return undefined;
}

/** The id whose role a thing takes: its own, or for a build the io id or its builder's role. */
export function roleId(item: CatalogItem): string {
  const own = buildOwnId(item.id);
  if (own === undefined) return item.id;
  const io = customIoId(own);
  if (Object.hasOwn(IO_TABLE, io)) return io;
  return Object.hasOwn(BUILDER_ROLE, item.builder) ? BUILDER_ROLE[item.builder] : item.id;
}

const some = (lines: readonly IoLine[], test: (l: IoLine) => boolean): boolean => lines.some(test);

export function isGenerator(item: CatalogItem): boolean {
  const s = item.specs;
  if ((s.watts ?? 0) > 0 || (s.windWhDay ?? 0) > 0 || item.id === 'microhydro') return true;
  return some(
    ioOf(item).outputs,
    (l) => l.flow === 'electricity' && GENERATOR_WORDS.test(l.label ?? ''),
  );
}

/** The join roles of a catalog item. */
export function joinRoles(item: CatalogItem): JoinRoles {
  const io = ioOf(item);
  const role = roleId(item);
  const own = buildOwnId(item.id);
  const store = (item.specs.wh ?? 0) > 0;
  const generator = isGenerator(item);
  const tank = TANK_BUILDERS.has(item.builder);
  const gasSrc = GAS_SOURCES.has(item.builder);
  return {
    roof:
      (item.specs.roofM2 ?? 0) > 0 &&
      !BARE_ROOFS.has(item.builder) &&
      !(own !== undefined && item.id.startsWith(CUSTOM_PREFIX) && BARE_ROOFS.has(own)),
    tank,
    flush: item.builder === 'firstflush',
    pv: generator && item.category !== 'Shelter' && item.category !== 'Vehicles' && !store,
    store,
    load:
      !store &&
      !generator &&
      !isPerson(item.id) &&
      some(io.inputs, (l) => l.flow === 'electricity' && (l.perDay ?? 0) > 0),
    gasSrc,
    gasUse: !gasSrc && some(io.inputs, (l) => l.flow === 'gas' && !OTHER_GAS.test(l.label ?? '')),
    waterSrc: tank || item.specs.waterSource === true || item.builder === 'wellpump',
    waterUse: WATER_USERS.has(role),
    grey: some(io.outputs, (l) => l.flow === 'greywater'),
    greySink: role === 'greywater' || role === 'fruitguild',
    pond: role === 'pond',
  };
}
