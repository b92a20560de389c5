// Power, water, heat, cooking, sanitation, vehicles, camp gear and people.
import type { Vec3 } from '../palette';
import type { PartKit } from '../kit';
import { coneCloud, ellipsoidPoints, ringPoints } from '../faces';
import type { ModelBuilder, Part, SolidPart } from '../types';
import { door, drum, FIRE, HEADLIGHT, HEADLIGHT_INTENSITY, model, tiltedPanel, wheel, windowPane } from './shapes';

/** The wind turbine's rotor pivot, axis and turning speed. */
export const WIND_PIVOT: Vec3 = [0.42, 7.2, 0];
export const WIND_SPEED = 2.2;
const BLADE_LENGTH = 1.7;

function windTurbine(k: PartKit): void {
  k.cylY('tower', 'galv', 0, 0, 0, 0.14, 0.08, 7.05, 8);
  k.cylY('footing', 'concrete', 0, 0, 0, 0.45, 0.45, 0.15, 8);
  k.turnedBox('nacelle', 'white', [0, 7.2, 0], [0.75, 0.3, 0.3], [0, 0, 0]);
  k.turnedBox('tail', 'white', [-0.95, 7.3, 0], [0.9, 0.45, 0.03], [0, 0, 0]);
  k.segment('boom', 'galv', [-0.3, 7.2, 0], [-0.6, 7.28, 0], 0.03, 4);
  const mark = (p: SolidPart) => {
    p.sub = 'rotor';
  };
  const [px, py, pz] = WIND_PIVOT;
  mark(k.segment('hub', 'white', [px - 0.05, py, pz], [px + 0.18, py, pz], 0.12, 8));
  for (let i = 0; i < 3; i++) {
    const a = i * 120;
    const t = (a * Math.PI) / 180;
    const r = 0.12 + BLADE_LENGTH / 2;
    mark(k.turnedBox('blade', 'white', [px + 0.05, py + Math.cos(t) * r, pz + Math.sin(t) * r], [0.04, BLADE_LENGTH, 0.14], [a, 0, 0]));
  }
}

/** A power station (0.4 m wide): shell, bumpers, screen, outlets and handles. */
function powerStation(k: PartKit): void {
  k.solidBox('shell', 'charcoal', 0, 0.2, 0, 0.32, 0.34, 0.4);
  k.solidBox('bumper', 'iron', 0, 0.04, 0, 0.33, 0.05, 0.41);
  k.solidBox('bumper', 'iron', 0, 0.375, 0, 0.33, 0.05, 0.41);
  k.solidBox('panel', 'iron', 0.165, 0.22, 0, 0.01, 0.16, 0.33);
  k.solidBox('screen', 'screen', 0.172, 0.26, -0.08, 0.01, 0.06, 0.1, 0.6);
  k.solidBox('button', 'orange', 0.172, 0.27, 0.1, 0.01, 0.03, 0.03, 0.4);
  for (const z of [-0.1, 0, 0.1]) k.solidBox('outlet', 'frame', 0.172, 0.18, z, 0.01, 0.05, 0.05);
  for (const z of [-0.15, 0.15]) k.solidBox('handle', 'iron', 0, 0.43, z, 0.2, 0.04, 0.03);
}

function vehicleBody(k: PartKit, len: number, width: number, clearance: number, body: string, cabin: (k: PartKit) => void): void {
  const r = Math.max(0.3, clearance);
  for (const x of [-len * 0.32, len * 0.32]) for (const z of [-width / 2 + 0.12, width / 2 - 0.12]) wheel(k, x, z, r, 0.22);
  k.solidBox('body', body, 0, r + 0.3, 0, len, 0.55, width);
  cabin(k);
  for (const z of [-width * 0.35, width * 0.35]) {
    k.solidBox('headlight', 'lamp', len / 2 + 0.005, r + 0.42, z, 0.02, 0.1, 0.18, 1);
    k.light([len / 2 + 0.1, r + 0.42, z], HEADLIGHT, HEADLIGHT_INTENSITY, 'headlight');
  }
}

function camper(k: PartKit, len: number, width: number, height: number, body: string, teardrop: boolean): void {
  const r = 0.33;
  const floor = r + 0.25;
  for (const z of [-width / 2 - 0.05, width / 2 + 0.05]) wheel(k, 0, z, r, 0.2);
  k.solidBox('frame', 'iron', 0, floor - 0.05, 0, len, 0.1, width);
  k.turnedBox('hitch', 'iron', [len / 2 + 0.5, floor - 0.08, 0], [1, 0.08, 0.08], [0, 0, 0]);
  const top = height;
  const outline: [number, number][] = teardrop
    ? [[-len / 2, floor], [len / 2, floor], [len / 2, floor + 0.5], [len * 0.25, top - 0.05], [-len * 0.1, top], [-len * 0.4, top - 0.25], [-len / 2, floor + 0.4]]
    : [[-len / 2, floor], [len / 2, floor], [len / 2, top - 0.15], [len / 2 - 0.2, top], [-len / 2 + 0.1, top], [-len / 2, top - 0.1]];
  // The outline runs along x; the prism helper draws along z, so it is drawn as (x, y) over z.
  k.solidFromPoints('body', body, outline.flatMap(([x, y]) => [[x, y, -width / 2], [x, y, width / 2]] as Vec3[]));
  door(k, len * 0.05, width / 2 + 0.02, 0.7, teardrop ? top - floor - 0.25 : 1.5, true, floor, 1);
  windowPane(k, -len * 0.3, floor + (top - floor) * 0.6, width / 2 + 0.02, 0.45, 0.3, true);
}

function toiletBox(k: PartKit, w: number, d: number, h: number, body: string, lid: string): void {
  k.solidBox('base', body, 0, h * 0.45, 0, w, h * 0.9, d);
  k.cylY('seat', 'seat', 0.03, h * 0.9, 0, w * 0.4, w * 0.38, 0.04, 12);
  k.turnedBox('lid', lid, [-w * 0.2, h * 1.05, 0], [0.04, h * 0.5, d * 0.8], [0, 0, 10]);
}

function fire(k: PartKit, y: number, r: number, intensity: number): void {
  k.cylY('flame', 'flame', 0, y, 0, r, 0.02, r * 1.6, 8, 1);
  k.cylY('ember', 'ember', 0, y, 0, r * 0.9, r * 0.5, r * 0.3, 8, 1);
  k.light([0, y + r, 0], FIRE, intensity, 'fire');
}

function stove(k: PartKit, w: number, h: number, pipe: number): void {
  for (const x of [-w * 0.4, w * 0.4]) for (const z of [-w * 0.4, w * 0.4]) k.segment('leg', 'iron', [x, 0, z], [x, h * 0.2, z], 0.025, 4);
  k.solidBox('firebox', 'iron', 0, h * 0.6, 0, w, h * 0.8, w);
  k.solidBox('door', 'charcoal', w / 2 + 0.01, h * 0.55, 0, 0.02, h * 0.45, w * 0.6);
  k.solidBox('glass', 'flame', w / 2 + 0.02, h * 0.55, 0, 0.01, h * 0.3, w * 0.45, 1);
  k.cylY('pipe', 'iron', -w * 0.15, h, 0, 0.075, 0.075, pipe, 8);
  k.light([w / 2 + 0.2, h * 0.55, 0], FIRE, 0.9, 'fire');
}

function flatPanel(k: PartKit, w: number, d: number): void {
  k.solidBox('panel', 'cell', 0, 0.01, 0, w, 0.006, d);
  for (let i = 1; i < 4; i++) k.solidBox('cellLine', 'cellLine', -w / 2 + (w * i) / 4, 0.0135, 0, 0.01, 0.002, d * 0.95);
}

function foldingPanel(k: PartKit, w: number, d: number): void {
  tiltedPanel(k, -w / 4 - 0.01, 0, w / 2, d, 55, 0.02, false);
  tiltedPanel(k, w / 4 + 0.01, 0, w / 2, d, 55, 0.02, false);
  k.turnedBox('stand', 'frame', [0, 0.18, -0.28], [w * 0.8, 0.02, 0.45], [-55, 0, 0]);
}

/** A standing person drawn as a sprite figure. */
function person(tex: 'man' | 'woman', w: number, h: number): ModelBuilder {
  return { label: 'Person', build: (): Part[] => [{ billboard: true, tex, name: tex, pos: [0, 0], w, h }] };
}

export const SYSTEMS: Record<string, ModelBuilder> = {
  rampump: model('Ram pump', (k) => {
    k.solidBox('pad', 'concrete', 0, 0.05, 0, 0.8, 0.1, 0.5);
    k.solidBox('body', 'iron', 0, 0.2, 0, 0.5, 0.2, 0.2);
    k.cylY('tank', 'roof', 0.15, 0.3, 0, 0.1, 0.1, 0.5, 10);
    k.segment('pipe', 'galv', [-0.25, 0.2, 0], [-1.6, 0.35, 0], 0.04, 6);
    k.segment('pipe', 'poly', [0.15, 0.4, 0.1], [0.6, 0.2, 0.6], 0.015, 5);
  }),
  teardrop: model('Teardrop camper', (k) => camper(k, 3, 1.5, 1.35, 'steel', true)),
  wombat: model('DIY teardrop', (k) => camper(k, 3.2, 1.6, 1.4, 'wombat', true)),
  squaredrop: model('Squaredrop camper', (k) => camper(k, 3.4, 1.7, 1.9, 'camper', false)),
  rvtrailer: model('Travel trailer', (k) => {
    camper(k, 7.5, 2.4, 3.2, 'camper', false);
    k.solidBox('trim', 'car', 0, 1.3, 0, 7.52, 0.25, 2.42);
  }),
  van: model('Camper van', (k) =>
    vehicleBody(k, 6, 2, 0.36, 'van', (c) => {
      c.solidBox('body', 'van', -0.4, 1.65, 0, 5.2, 1.9, 2);
      c.turnedBox('glass', 'glass', [2.45, 1.75, 0], [0.1, 0.8, 1.8], [0, 0, -25]);
      c.solidBox('roof', 'frame', -0.8, 2.62, 0, 3, 0.05, 1.6);
    })),
  car: model('Crossover', (k) =>
    vehicleBody(k, 4.6, 1.85, 0.36, 'car', (c) => {
      c.prism('body', 'car', [[-0.9, 0.9], [0.9, 0.9], [0.8, 1.65], [-0.8, 1.65]], -1.5, 1.1);
      c.turnedBox('glass', 'glass', [1.15, 1.3, 0], [0.08, 0.65, 1.5], [0, 0, -35]);
    })),
  ebike: model('Cargo e-bike', (k) => {
    for (const x of [-0.8, 0.9]) k.segment('tire', 'tire', [x, 0.33, -0.03], [x, 0.33, 0.03], 0.33, 10);
    k.segment('frame', 'orange', [-0.8, 0.33, 0], [0.1, 0.55, 0], 0.03, 4);
    k.segment('frame', 'orange', [0.1, 0.55, 0], [0.85, 1, 0], 0.03, 4);
    k.segment('frame', 'orange', [-0.2, 0.45, 0], [-0.3, 0.95, 0], 0.025, 4);
    k.solidBox('seat', 'charcoal', -0.3, 0.98, 0, 0.25, 0.06, 0.14);
    k.solidBox('rack', 'frame', -0.85, 0.75, 0, 0.6, 0.05, 0.4);
    k.solidBox('battery', 'battery', -0.2, 0.55, 0, 0.35, 0.1, 0.08);
    k.segment('bar', 'frame', [0.85, 1.05, -0.3], [0.85, 1.05, 0.3], 0.015, 4);
  }),
  panel: model('Folding solar panel', (k) => foldingPanel(k, 2.2, 0.55)),
  panel200: model('Folding solar panel', (k) => foldingPanel(k, 2.05, 0.53)),
  flexpanel: model('Flexible panel', (k) => flatPanel(k, 1.2, 0.54)),
  battery: model('Power station', powerStation),
  batterySmall: model('Power station (small)', powerStation, 0.8),
  batteryBig: model('Power station (large)', powerStation, 1.3),
  array: model('Ground-mount array', (k) => {
    for (const x of [-1.7, -0.57, 0.57, 1.7]) tiltedPanel(k, x, 0, 1.13, 2.28, 30, 0.6, false);
    for (const x of [-2.2, 0, 2.2]) {
      k.segment('post', 'galv', [x, 0, -0.9], [x, 1.75, -0.9], 0.05, 6);
      k.segment('post', 'galv', [x, 0, 0.9], [x, 0.65, 0.9], 0.05, 6);
    }
    k.segment('rail', 'galv', [-2.3, 1.7, -0.85], [2.3, 1.7, -0.85], 0.03, 4);
  }),
  solar400: model('400 W panel', (k) => tiltedPanel(k, 0, 0, 1.13, 1.9, 30, 0.4)),
  wind: { ...model('Wind turbine', windTurbine), rotor: { pivot: WIND_PIVOT, axis: 'x', speed: WIND_SPEED } },
  oven: model('Solar oven', (k) => {
    k.solidBox('box', 'charcoal', 0, 0.18, 0, 0.5, 0.36, 0.5);
    k.turnedBox('glass', 'glass', [0, 0.37, 0], [0.46, 0.02, 0.46], [-15, 0, 0]);
    for (const [x, z, ry] of [[0, -0.42, 0], [0, 0.42, 180], [-0.42, 0, 90], [0.42, 0, -90]] as const) {
      k.turnedBox('reflector', 'steel', [x, 0.55, z], [0.5, 0.45, 0.01], [-35, ry, 0]);
    }
  }),
  ovenSmall: model('Solar oven (small)', (k) => {
    k.solidBox('box', 'charcoal', 0, 0.18, 0, 0.5, 0.36, 0.5);
    k.turnedBox('glass', 'glass', [0, 0.37, 0], [0.46, 0.02, 0.46], [-15, 0, 0]);
    k.turnedBox('reflector', 'steel', [0, 0.6, -0.38], [0.5, 0.5, 0.01], [-30, 0, 0]);
  }, 0.65),
  ovenFusion: model('Hybrid solar oven', (k) => {
    k.segment('tube', 'glass', [-0.4, 0.25, 0], [0.4, 0.25, 0], 0.1, 10);
    k.turnedBox('reflector', 'steel', [0, 0.22, -0.12], [0.9, 0.35, 0.01], [50, 0, 0]);
    k.turnedBox('reflector', 'steel', [0, 0.22, 0.12], [0.9, 0.35, 0.01], [-50, 0, 0]);
    k.solidBox('base', 'charcoal', 0, 0.04, 0, 0.9, 0.08, 0.35);
  }),
  burner: model('Butane burner', (k) => {
    k.solidBox('body', 'charcoal', 0, 0.05, 0, 0.34, 0.1, 0.28);
    k.cylY('grate', 'iron', 0.02, 0.1, 0, 0.1, 0.1, 0.02, 8);
    k.solidBox('knob', 'orange', 0.16, 0.04, 0.1, 0.03, 0.03, 0.03);
    k.cylY('flame', 'flame', 0.02, 0.1, 0, 0.05, 0.01, 0.04, 8, 1);
  }),
  kit: model('Camp kitchen', (k) => {
    k.solidBox('table', 'table', 0, 0.82, 0, 1.2, 0.04, 0.5);
    k.solidBox('shelf', 'table', 0, 0.4, 0, 1.1, 0.03, 0.45);
    for (const x of [-0.55, 0.55]) for (const z of [-0.2, 0.2]) k.segment('leg', 'frame', [x, 0, z], [x, 0.82, z], 0.015, 4);
    k.solidBox('burner', 'charcoal', -0.3, 0.88, 0, 0.34, 0.08, 0.28);
    k.solidBox('box', 'bag', 0.3, 0.95, 0, 0.35, 0.22, 0.3);
    k.solidBox('windscreen', 'steel', 0, 1.05, -0.25, 1.2, 0.4, 0.01);
  }),
  table: model('Camp table', (k) => {
    k.solidBox('table', 'table', 0, 0.7, 0, 1.2, 0.03, 0.7);
    for (const x of [-0.55, 0.55]) for (const z of [-0.3, 0.3]) k.segment('leg', 'frame', [x, 0, z], [x, 0.7, z], 0.015, 4);
  }),
  chair: model('Camp chair', (k) => {
    k.turnedBox('seat', 'bag', [0, 0.42, 0], [0.5, 0.03, 0.5], [0, 0, 0]);
    k.turnedBox('back', 'bag', [-0.25, 0.7, 0], [0.03, 0.55, 0.5], [0, 0, -8]);
    for (const x of [-0.25, 0.25]) for (const z of [-0.25, 0.25]) k.segment('leg', 'frame', [x, 0, z], [x * 0.8, 0.42, z * 0.8], 0.012, 4);
    for (const z of [-0.27, 0.27]) k.solidBox('arm', 'frame', 0, 0.6, z, 0.45, 0.03, 0.04);
  }),
  fridge: model('12 V fridge', (k) => {
    k.solidBox('body', 'charcoal', 0, 0.23, 0, 0.7, 0.42, 0.4);
    k.solidBox('lid', 'steel', -0.05, 0.46, 0, 0.58, 0.04, 0.38);
    k.solidBox('screen', 'screen', 0.3, 0.33, 0.2, 0.08, 0.05, 0.01, 0.6);
    for (const x of [-0.37, 0.37]) k.solidBox('handle', 'iron', x, 0.34, 0, 0.04, 0.04, 0.22);
  }),
  jug: model('Water jug', (k) => {
    k.solidBox('jug', 'jug', 0, 0.2, 0, 0.36, 0.38, 0.24);
    k.cylY('lid', 'lid', 0.1, 0.39, 0, 0.035, 0.035, 0.04, 8);
    k.solidBox('handle', 'jug', -0.08, 0.42, 0, 0.14, 0.04, 0.04);
  }),
  waterkit: model('Water kit', (k) => {
    for (const z of [-0.2, 0.2]) {
      k.solidBox('jug', 'jug', 0, 0.2, z, 0.36, 0.38, 0.24);
      k.cylY('lid', 'lid', 0.1, 0.39, z, 0.035, 0.035, 0.04, 8);
    }
    drum(k, 0.45, 0, 0.12, 0.55, 'steel');
  }),
  ibc: model('IBC rain tote', (k) => {
    k.solidBox('pallet', 'wood', 0, 0.07, 0, 1.2, 0.14, 1);
    k.solidBox('tank', 'ibc', 0, 0.6, 0, 1.12, 0.92, 0.94);
    for (const x of [-0.6, -0.2, 0.2, 0.6]) k.solidBox('cage', 'cage', x, 0.6, 0, 0.025, 1, 1.01);
    for (const y of [0.3, 0.7, 1.08]) k.solidBox('cage', 'cage', 0, y, 0, 1.22, 0.025, 1.02);
    k.cylY('lid', 'lid', 0, 1.07, 0, 0.12, 0.12, 0.06, 10);
    k.segment('valve', 'charcoal', [0.56, 0.25, 0], [0.7, 0.25, 0], 0.04, 6);
  }),
  barrel: model('Rain barrel', (k) => {
    k.solidBox('stand', 'wood', 0, 0.2, 0, 0.65, 0.4, 0.65);
    drum(k, 0, 0, 0.3, 0.9, 'barrel', 'barrel', 0.4);
    k.segment('pipe', 'galv', [0, 1.3, -0.15], [0, 2.2, -0.35], 0.04, 6);
    k.segment('valve', 'galv', [0.3, 0.5, 0], [0.38, 0.5, 0], 0.02, 5);
  }),
  wellpump: model('Hand well pump', (k) => {
    k.solidBox('pad', 'concrete', 0, 0.05, 0, 0.9, 0.1, 0.9);
    k.cylY('casing', 'iron', 0, 0.1, 0, 0.09, 0.08, 1.05, 8);
    k.segment('spout', 'iron', [0, 0.85, 0], [0.35, 0.8, 0], 0.035, 6);
    k.segment('handle', 'iron', [-0.05, 1.15, 0], [-0.75, 1.4, 0], 0.025, 5);
    k.cylY('cap', 'iron', 0, 1.15, 0, 0.11, 0.07, 0.1, 8);
    k.solidBox('bucket', 'galv', 0.35, 0.2, 0, 0.25, 0.2, 0.25);
  }),
  shower: model('Outdoor shower', (k) => {
    k.solidBox('floor', 'deck', 0, 0.05, 0, 1.1, 0.1, 1.1);
    for (const [x, z, w, d] of [[-0.53, 0, 0.04, 1.1], [0, -0.53, 1.1, 0.04], [0.53, -0.2, 0.04, 0.7]] as const) {
      k.solidBox('wall', 'cedar', x, 1, z, w, 1.8, d);
    }
    k.segment('pipe', 'copper', [-0.45, 0.1, -0.45], [-0.45, 2.2, -0.45], 0.015, 5);
    k.segment('pipe', 'copper', [-0.45, 2.2, -0.45], [-0.15, 2.2, -0.15], 0.015, 5);
    k.cylY('head', 'steel', -0.15, 2.12, -0.15, 0.1, 0.04, 0.08, 8);
    drum(k, 0, 0, 0.25, 0.5, 'charcoal', 'lid', 2.2);
  }),
  waterheater: model('Tankless water heater', (k) => {
    k.segment('post', 'post', [0, 0, -0.1], [0, 1.9, -0.1], 0.05, 4);
    k.solidBox('heater', 'white', 0, 1.4, 0, 0.35, 0.5, 0.15);
    k.solidBox('screen', 'screen', 0, 1.45, 0.08, 0.1, 0.06, 0.01, 0.6);
    k.segment('pipe', 'copper', [-0.08, 1.15, 0], [-0.08, 0.6, 0.2], 0.012, 4);
    k.segment('pipe', 'copper', [0.08, 1.15, 0], [0.08, 0.6, 0.2], 0.012, 4);
    k.cylY('tank', 'propane', 0.5, 0, 0, 0.15, 0.15, 0.46, 10);
  }),
  waterheaterPump: model('Tankless heater + pump', (k) => {
    k.segment('post', 'post', [0, 0, -0.1], [0, 1.9, -0.1], 0.05, 4);
    k.solidBox('heater', 'white', 0, 1.4, 0, 0.35, 0.5, 0.15);
    k.solidBox('screen', 'screen', 0, 1.45, 0.08, 0.1, 0.06, 0.01, 0.6);
    k.solidBox('pump', 'pump', -0.35, 0.1, 0.15, 0.25, 0.2, 0.15);
    k.segment('pipe', 'poly', [-0.35, 0.2, 0.15], [-0.08, 1.15, 0], 0.012, 4);
    k.cylY('tank', 'propane', 0.5, 0, 0, 0.15, 0.15, 0.46, 10);
  }),
  toilet: model('Composting toilet', (k) => toiletBox(k, 0.45, 0.5, 0.5, 'white', 'charcoal')),
  naturesHead: model('Composting toilet (large)', (k) => {
    toiletBox(k, 0.5, 0.52, 0.55, 'poly', 'charcoal');
    k.segment('handle', 'charcoal', [0, 0.3, 0.26], [0, 0.3, 0.36], 0.02, 4);
    k.segment('vent', 'charcoal', [-0.2, 0.4, -0.2], [-0.2, 1.2, -0.35], 0.03, 6);
  }),
  bucket: model('Bucket toilet', (k) => {
    k.cylY('bucket', 'white', 0, 0, 0, 0.14, 0.16, 0.37, 12);
    k.cylY('seat', 'seat', 0, 0.37, 0, 0.19, 0.18, 0.04, 12);
    k.solidBox('bag', 'oat', 0.35, 0.15, 0, 0.2, 0.3, 0.2);
  }),
  biotoilet: model('Bio-toilet', (k) => {
    toiletBox(k, 0.6, 0.7, 0.55, 'white', 'white');
    k.segment('vent', 'charcoal', [-0.25, 0.5, -0.25], [-0.25, 1.5, -0.25], 0.035, 6);
  }),
  biogas: model('Biogas digester', (k) => {
    k.solidFromPoints('bag', 'charcoal', ellipsoidPoints(k.rng, [0, 0.55, 0], [1, 0.55, 0.6], 30, 0.02).map((p) => [p[0], Math.max(0, p[1]), p[2]] as Vec3));
    k.solidBox('tank', 'charcoal', 0, 0.45, 0, 2, 0.9, 1.2);
    k.solidFromPoints('bag', 'poly', ellipsoidPoints(k.rng, [0, 1, 0], [0.9, 0.22, 0.5], 24, 0.02));
    k.segment('inlet', 'charcoal', [1, 0.5, 0], [1.25, 0.9, 0], 0.1, 8);
  }),
  puxin: model('Biogas digester (PUXIN)', (k) => {
    k.cylY('tank', 'bag', 0, 0, 0, 0.8, 0.8, 1.4, 14);
    k.cylY('lid', 'orange', 0, 1.4, 0, 0.8, 0.3, 0.35, 14);
    k.segment('pipe', 'poly', [0.2, 1.7, 0], [0.9, 1.2, 0], 0.02, 5);
    k.segment('inlet', 'charcoal', [0.8, 0.3, 0], [1.15, 0.8, 0], 0.11, 8);
  }),
  heater: model('Propane heater', (k) => {
    k.solidBox('body', 'iron', 0, 0.2, 0, 0.36, 0.36, 0.22);
    k.solidBox('glow', 'flame', 0.12, 0.23, 0, 0.01, 0.22, 0.15, 1);
    k.solidBox('handle', 'iron', 0, 0.42, 0, 0.2, 0.04, 0.04);
    k.light([0.25, 0.25, 0], FIRE, 0.8, 'fire');
  }),
  woodstove: model('Wood stove', (k) => stove(k, 0.6, 0.8, 1.6)),
  tinystove: model('Tiny wood stove', (k) => stove(k, 0.3, 0.42, 1.2)),
  rmh: model('Rocket mass heater', (k) => {
    k.solidBox('bench', 'cob', 0, 0.3, 0, 2.4, 0.6, 0.8);
    k.cylY('barrel', 'iron', 1.5, 0, 0, 0.3, 0.3, 1.1, 12);
    k.solidBox('feed', 'iron', 1.5, 0.6, 0.45, 0.2, 0.4, 0.2);
    k.cylY('chimney', 'chimney', -1.05, 0.6, -0.2, 0.08, 0.08, 1.8, 8);
    k.light([1.5, 0.7, 0.6], FIRE, 0.8, 'fire');
  }),
  firewood: model('Firewood pile', (k) => {
    for (let row = 0; row < 4; row++) {
      for (let i = 0; i < 6; i++) {
        const x = -1 + i * 0.4 + (row % 2) * 0.2 - 0.1;
        k.segment('log', i % 2 ? 'bark' : 'trunk', [x, 0.12 + row * 0.22, -0.3], [x, 0.12 + row * 0.22, 0.3], 0.11, 6);
      }
    }
    k.solidBox('roof', 'galv', 0, 1.05, 0, 2.5, 0.03, 0.8);
  }),
  firepit: model('Fire pit', (k) => {
    for (let i = 0; i < 10; i++) {
      const a = (i / 10) * Math.PI * 2;
      k.solidFromPoints('rock', 'stone', ellipsoidPoints(k.rng, [Math.cos(a) * 0.5, 0.12, Math.sin(a) * 0.5], [0.14, 0.12, 0.14], 9, 0.15).map((p) => [p[0], Math.max(0, p[1]), p[2]] as Vec3));
    }
    for (const a of [0, 60, 120]) k.turnedBox('log', 'bark', [0, 0.08, 0], [0.6, 0.08, 0.08], [0, a, 8]);
    fire(k, 0.05, 0.2, 3.5);
  }),
  propane: model('Propane tank', (k) => {
    k.cylY('tank', 'propane', 0, 0.05, 0, 0.19, 0.19, 1.05, 12);
    k.cylY('tank', 'propane', 0, 1.1, 0, 0.19, 0.1, 0.08, 12);
    k.cylY('collar', 'propane', 0, 1.18, 0, 0.1, 0.1, 0.12, 8);
    k.cylY('base', 'propane', 0, 0, 0, 0.17, 0.17, 0.05, 12);
  }),
  propane20: model('20 lb propane', (k) => {
    k.cylY('tank', 'propane', 0, 0.05, 0, 0.155, 0.155, 0.3, 12);
    k.cylY('tank', 'propane', 0, 0.35, 0, 0.155, 0.07, 0.06, 12);
    k.cylY('collar', 'propane', 0, 0.41, 0, 0.08, 0.08, 0.05, 8);
    k.cylY('base', 'propane', 0, 0, 0, 0.13, 0.13, 0.05, 12);
  }),
  crate: model('Supply crate', (k) => {
    k.solidBox('crate', 'crate', 0, 0.2, 0, 0.6, 0.4, 0.4);
    for (const x of [-0.25, 0.25]) k.solidBox('plank', 'plank', x, 0.2, 0, 0.06, 0.42, 0.42);
    k.solidBox('plank', 'plank', 0, 0.38, 0, 0.62, 0.05, 0.42);
  }),
  septic: model('Septic system', (k) => {
    k.solidBox('lid', 'concrete', 0, 0.04, -2.5, 1.8, 0.08, 1.2);
    k.cylY('lid', 'charcoal', -0.4, 0.08, -2.5, 0.25, 0.25, 0.05, 10);
    k.cylY('lid', 'charcoal', 0.4, 0.08, -2.5, 0.25, 0.25, 0.05, 10);
    for (const x of [-1.2, 0, 1.2]) k.solidBox('field', 'grass', x, 0.04, 1, 0.6, 0.08, 5);
    k.segment('vent', 'poly', [0, 0, 3.6], [0, 0.5, 3.6], 0.05, 6);
  }),
  campsink: model('Camp sink', (k) => {
    k.solidBox('table', 'steel', 0, 0.85, 0, 0.9, 0.05, 0.5);
    k.solidBox('basin', 'galv', -0.15, 0.78, 0, 0.4, 0.15, 0.35);
    for (const x of [-0.42, 0.42]) for (const z of [-0.22, 0.22]) k.segment('leg', 'frame', [x, 0, z], [x, 0.85, z], 0.015, 4);
    k.solidBox('jug', 'jug', 0.25, 1.05, 0, 0.3, 0.35, 0.22);
    k.segment('tap', 'steel', [-0.15, 0.88, -0.2], [-0.15, 1.05, -0.1], 0.012, 4);
  }),
  cistern: model('Water cistern', (k) => {
    k.cylY('pad', 'concrete', 0, 0, 0, 1.2, 1.2, 0.1, 14);
    k.cylY('tank', 'charcoal', 0, 0.1, 0, 1.1, 1.1, 1.8, 16);
    k.cylY('tank', 'charcoal', 0, 1.9, 0, 1.1, 0.3, 0.25, 16);
    k.cylY('lid', 'lid', 0, 2.15, 0, 0.25, 0.25, 0.06, 10);
    k.segment('valve', 'galv', [1.05, 0.3, 0], [1.3, 0.3, 0], 0.04, 6);
  }),
  firstflush: model('First-flush diverter', (k) => {
    k.segment('pipe', 'white', [0, 0.25, 0], [0, 1.8, 0], 0.055, 8);
    k.segment('pipe', 'white', [0, 1.5, 0], [0.4, 1.5, 0], 0.05, 8);
    k.cylY('cap', 'slate', 0, 0.15, 0, 0.07, 0.07, 0.1, 8);
    k.solidBox('post', 'post', -0.12, 0.9, 0, 0.08, 1.8, 0.08);
  }),
  gravityfilter: model('Gravity water filter', (k) => {
    k.solidBox('table', 'wood', 0, 0.38, 0, 0.5, 0.04, 0.4);
    for (const x of [-0.22, 0.22]) for (const z of [-0.17, 0.17]) k.segment('leg', 'wood', [x, 0, z], [x, 0.38, z], 0.02, 4);
    k.cylY('tank', 'steel', 0, 0.4, 0, 0.11, 0.11, 0.3, 12);
    k.cylY('tank', 'steel', 0, 0.7, 0, 0.11, 0.11, 0.3, 12);
    k.cylY('lid', 'steel', 0, 1, 0, 0.115, 0.04, 0.04, 12);
    k.segment('spout', 'steel', [0.1, 0.46, 0], [0.17, 0.46, 0], 0.012, 4);
  }),
  solarwaterheater: model('Solar water heater', (k) => {
    tiltedPanel(k, 0, 0.2, 2, 1.1, 40, 0.4);
    k.segment('tank', 'steel', [-1, 1.35, -0.45], [1, 1.35, -0.45], 0.22, 10);
    k.segment('pipe', 'copper', [-0.9, 0.45, 0.6], [-0.9, 1.2, -0.4], 0.015, 4);
  }),
  hottub: model('Wood-fired stock-tank tub', (k) => {
    k.solidFromPoints('tank', 'galv', ringPoints(0, 0, 0, 0.95, 0.95, 0.62, 14).map((p) => [p[0] * 1.25, p[1], p[2] * 0.8] as Vec3));
    k.solidFromPoints('water', 'water', ringPoints(0, 0.5, 0, 0.9, 0.9, 0.04, 14).map((p) => [p[0] * 1.23, p[1], p[2] * 0.78] as Vec3));
    k.solidBox('stove', 'iron', 1.45, 0.3, 0, 0.35, 0.6, 0.35);
    k.cylY('chimney', 'chimney', 1.45, 0.6, 0, 0.06, 0.06, 1.4, 8);
    k.solidBox('step', 'wood', -1.35, 0.15, 0, 0.4, 0.3, 0.8);
    k.light([1.65, 0.3, 0], FIRE, 0.8, 'fire');
  }),
  powerwall: model('Inverter + battery bank', (k) => {
    k.solidBox('board', 'wood', 0, 1.05, -0.22, 1.3, 1.5, 0.03);
    for (const x of [-0.6, 0.6]) k.segment('post', 'post', [x, 0, -0.26], [x, 1.8, -0.26], 0.045, 4);
    k.solidBox('inverter', 'victron', -0.3, 1.35, -0.12, 0.4, 0.55, 0.17);
    k.solidBox('screen', 'screen', -0.3, 1.45, -0.03, 0.12, 0.08, 0.01, 0.6);
    k.solidBox('controller', 'victron', 0.3, 1.4, -0.14, 0.25, 0.3, 0.12);
    k.solidBox('rack', 'frame', 0, 0.35, 0, 1.1, 0.7, 0.45);
    for (const x of [-0.33, 0, 0.33]) k.solidBox('battery', 'battery', x, 0.35, 0.02, 0.3, 0.6, 0.42);
  }),
  microhydro: model('Micro-hydro turbine', (k) => {
    k.solidBox('pad', 'concrete', 0, 0.05, 0, 0.8, 0.1, 0.6);
    k.cylY('housing', 'galv', 0, 0.1, 0, 0.22, 0.22, 0.3, 12);
    k.segment('generator', 'victron', [0, 0.4, 0], [0, 0.7, 0], 0.14, 10);
    k.segment('pipe', 'poly', [0.2, 0.25, 0], [1.6, 0.45, 0], 0.05, 8);
    k.segment('pipe', 'galv', [-0.2, 0.15, 0], [-0.6, 0.05, 0], 0.08, 8);
  }),
  windowac: model('Window AC + fan', (k) => {
    k.solidBox('unit', 'white', 0, 0.2, 0, 0.6, 0.38, 0.5);
    for (let i = 0; i < 5; i++) k.solidBox('vent', 'slate', 0.301, 0.1 + i * 0.05, 0, 0.01, 0.02, 0.4);
    k.segment('stand', 'frame', [0.8, 0, 0], [0.8, 0.9, 0], 0.02, 4);
    k.cylY('base', 'frame', 0.8, 0, 0, 0.15, 0.15, 0.03, 10);
    k.segment('fan', 'white', [0.75, 1.1, 0], [0.9, 1.1, 0], 0.2, 10);
  }),
  chestfreezer: model('Chest freezer', (k) => {
    k.solidBox('body', 'white', 0, 0.41, 0, 1.1, 0.82, 0.6);
    k.solidBox('lid', 'white', 0, 0.85, 0, 1.12, 0.06, 0.62);
    k.solidBox('handle', 'slate', 0, 0.8, 0.32, 0.3, 0.04, 0.03);
    k.solidBox('base', 'charcoal', 0, 0.03, 0, 1.08, 0.06, 0.58);
  }),
  greywater: model('Greywater basins', (k) => {
    for (const x of [-0.6, 0.6]) {
      k.solidFromPoints('basin', 'compost', ringPoints(x, 0, 0, 0.45, 0.5, 0.1, 10));
      for (let i = 0; i < 3; i++) k.solidFromPoints('foliage', 'foliage3', coneCloud(k.rng, x + (i - 1) * 0.25, 0.1, (i % 2) * 0.2 - 0.1, 0.18, 0.5, 4, 0.05));
    }
    k.segment('pipe', 'white', [-1.2, 0.15, 0], [1.1, 0.15, 0], 0.03, 6);
  }),
  man: person('man', 0.9, 1.8),
  woman: person('woman', 0.9, 1.8),
  kid: { ...person('man', 0.65, 1.3), label: 'Person (kid)' },
};
