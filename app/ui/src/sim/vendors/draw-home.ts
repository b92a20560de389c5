// Drawings of the household products: fridges, wood stoves, composting toilets, water filters and pumps.
import type { Vec3 } from '../models/palette';
import type { VendorProduct } from './data';
import {
  count,
  flag,
  has,
  plateBacking,
  type Colors,
  type ProductKit,
  type Size,
} from './product-kit';

export function fridge(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  const y0 = 0.015;
  const lidH = 0.06;
  const bh = H - y0 - lidH;
  k.rbox('body', c('body'), 0, y0, 0, D, bh, W, 0.03);
  k.rbox('lid', c('trim'), 0, y0 + bh, 0, D - 0.01, lidH - 0.01, W - 0.01, 0.03);
  if (flag(p, 'dualZone'))
    k.box('lid-seam', c('body'), 0, H - 0.012, W * 0.15, D - 0.02, 0.006, 0.01);
  k.box('latch', c('handle'), D / 2 - 0.005, y0 + bh - 0.02, 0, 0.012, 0.05, 0.08);
  for (const sx of [-1, 1])
    for (const sz of [-1, 1])
      k.box(
        'corner-guard',
        c('handle'),
        sx * (D / 2 - 0.02),
        y0 + bh / 2,
        sz * (W / 2 - 0.02),
        0.04,
        bh,
        0.04,
      );
  k.box(
    'control-panel',
    c('panel'),
    D / 2 - 0.004,
    y0 + bh * 0.7,
    W * 0.3,
    0.008,
    bh * 0.25,
    W * 0.22,
  );
  k.box('screen', 'screen', D / 2 - 0.002, y0 + bh * 0.75, W * 0.3, 0.006, 0.03, 0.06, 0.6);
  k.box('vent', c('trim'), D / 2 - 0.003, y0 + bh * 0.3, W * 0.3, 0.006, bh * 0.25, W * 0.2);
  for (const side of [-1, 1])
    k.box('handle', c('handle'), 0, y0 + bh * 0.8, side * (W / 2 - 0.005), D * 0.4, 0.03, 0.01);
  if (flag(p, 'wheels')) {
    for (const side of [-1, 1])
      k.cyl(
        'wheel',
        'tire',
        [-D / 2 + 0.05, 0.05, side * (W / 2 - 0.03)],
        [-D / 2 + 0.05, 0.05, side * (W / 2 - 0.06)],
        0.045,
        10,
      );
    k.bar(
      'pull-rod',
      c('handle'),
      [-D / 2 + 0.008, y0 + bh * 0.3, 0],
      [-D / 2 + 0.008, y0 + bh, 0],
      0.016,
    );
  }
  for (const sx of [-1, 1])
    for (const sz of [-1, 1])
      k.box('foot', 'rubber', sx * (D / 2 - 0.04), y0 / 2, sz * (W / 2 - 0.05), 0.04, y0, 0.04);
  k.setPlate(
    [D / 2, y0 + bh * 0.55, -W * 0.25],
    [1, 0, 0],
    Math.min(0.14, W * 0.25),
    0.03,
    plateBacking(c('body')),
  );
}

export function woodStove(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  const soap = has(p, 'hearthstone') || has(p, 'woodstock');
  const legH = H * 0.26;
  const top = H - 0.03;
  if (flag(p, 'pedestal')) {
    k.box('pedestal', c('legs'), 0, legH / 2, 0, D * 0.45, legH, W * 0.45);
    k.box('foot', c('legs'), 0, 0.01, 0, D * 0.7, 0.02, W * 0.7);
  } else {
    for (const sx of [-1, 1])
      for (const sz of [-1, 1]) {
        k.bar(
          'leg',
          c('legs'),
          [sx * (D / 2 - 0.06), 0.02, sz * (W / 2 - 0.06)],
          [sx * (D / 2 - 0.06), legH, sz * (W / 2 - 0.06)],
          0.04,
        );
        k.box('foot', c('legs'), sx * (D / 2 - 0.06), 0.01, sz * (W / 2 - 0.06), 0.06, 0.02, 0.06);
      }
  }
  k.box('bottom-shield', c('trim'), 0, legH - 0.01, 0, D * 0.9, 0.01, W * 0.9);
  if (soap) {
    k.box('frame', c('body'), 0, legH + (top - legH) / 2, 0, D * 0.96, top - legH, W * 0.96);
    for (const side of [-1, 1])
      k.box(
        'soapstone-side',
        'stone',
        -0.01,
        legH + (top - legH) / 2,
        side * (W / 2 - 0.02),
        D * 0.86,
        (top - legH) * 0.86,
        0.04,
      );
    k.box('soapstone-top', 'stone', 0, top + 0.015, 0, D, 0.03, W);
    if (has(p, 'woodstock'))
      for (const z of [-W * 0.25, 0, W * 0.25])
        k.cylY('cooktop', 'iron', -D * 0.1, top + 0.025, z, 0.06, 0.06, 0.008, 10);
  } else {
    k.box('firebox', c('body'), 0, legH + (top - legH) / 2, 0, D * 0.96, top - legH, W * 0.96);
    k.box('top-plate', c('body'), 0, top + 0.015, 0, D, 0.03, W);
  }
  const doorH = (top - legH) * 0.6;
  const doorY = legH + (top - legH) * 0.45;
  k.box('door', c('door'), D * 0.48, doorY, 0, 0.02, doorH, W * 0.6);
  k.box('glass', 'glass', D / 2 - 0.004, doorY, 0, 0.008, doorH * 0.7, W * 0.45);
  k.box('fire-glow', 'flame', D * 0.45, doorY - doorH * 0.15, 0, 0.01, doorH * 0.3, W * 0.35, 1);
  k.bar(
    'handle',
    c('trim'),
    [D / 2 - 0.01, doorY, W * 0.26],
    [D / 2 - 0.01, doorY + 0.08, W * 0.26],
    0.018,
  );
  k.box('ash-lip', c('body'), D / 2 - 0.03, legH + 0.03, 0, 0.06, 0.02, W * 0.8);
  k.box('air-control', c('trim'), D / 2 - 0.005, legH + 0.07, -W * 0.32, 0.01, 0.02, 0.06);
  const flue = count(p, 'flue_mm', 150) / 1000;
  k.cylY(
    'flue-collar',
    c('body'),
    -D * 0.2,
    top + 0.03,
    0,
    flue / 2 + 0.01,
    flue / 2 + 0.01,
    0.05,
    12,
  );
  k.cylY('mount-stove-pipe', 'iron', -D * 0.2, top + 0.03, 0, flue / 2, flue / 2, 1.6, 12);
  k.setPlate(
    [D / 2, legH + (top - legH) * 0.88, 0],
    [1, 0, 0],
    Math.min(0.14, W * 0.25),
    0.03,
    plateBacking(c('body')),
  );
}

export function compostToilet(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  const drum = has(p, 'sun-mar') || has(p, 'biolet') || has(p, 'clivus');
  const separating = ['separett', 'trelino', 'laveo', 'cuddy', 'ogo'].some((w) => has(p, w));
  const seatY = H - 0.05;
  k.rbox('base', c('accent'), 0, 0, 0, D, 0.04, W, 0.04);
  k.rbox('body', c('body'), 0, 0.04, 0, D * 0.96, seatY - 0.08, W * 0.96, 0.06);
  if (drum) {
    k.rbox('drum-housing', c('body'), 0, 0.04, 0, D, seatY - 0.04, W, 0.05);
    k.cyl(
      'drum',
      c('accent'),
      [-D * 0.2, seatY * 0.45, -W * 0.48],
      [-D * 0.2, seatY * 0.45, W * 0.46],
      seatY * 0.32,
      12,
    );
    k.box('drawer', c('accent'), D / 2 - 0.01, 0.1, 0, 0.02, 0.1, W * 0.6);
  } else {
    k.box('bowl-section', c('body'), D * 0.1, seatY - 0.1, 0, D * 0.7, 0.12, W * 0.8);
  }
  if (flag(p, 'crank')) {
    k.cyl(
      'crank-hub',
      c('accent'),
      [-D * 0.15, seatY * 0.55, W / 2 - 0.04],
      [-D * 0.15, seatY * 0.55, W / 2],
      0.03,
      8,
    );
    k.bar(
      'crank-arm',
      c('accent'),
      [-D * 0.15, seatY * 0.55, W / 2 - 0.01],
      [-D * 0.15, seatY * 0.55 + 0.1, W / 2 - 0.01],
      0.018,
    );
  }
  k.rbox('seat-deck', c('body'), 0, seatY - 0.03, 0, D, 0.03, W, 0.06);
  k.rbox('seat', c('seat'), D * 0.12, seatY, 0, D * 0.6, 0.02, W * 0.7, 0.08);
  k.rbox('lid', c('lid'), -D * 0.2, seatY + 0.02, 0, D * 0.5, 0.03, W * 0.72, 0.08);
  if (separating || flag(p, 'urineBottle'))
    k.box('urine-bottle', 'poly', D * 0.35, 0.15, W * 0.25, 0.12, 0.2, 0.12);
  if (!drum) k.box('footrest', c('accent'), D / 2 - 0.03, 0.06, 0, 0.06, 0.04, W * 0.5);
  const vent = count(p, 'vent_mm', 50) / 1000;
  if (flag(p, 'fan') || has(p, 'separett')) {
    k.cyl(
      'vent',
      c('accent'),
      [-D / 2 + 0.06, seatY - 0.1, -W * 0.3],
      [-D / 2 + 0.06, seatY + 0.04, -W * 0.3],
      vent / 2,
      8,
    );
    k.cyl(
      'mount-vent-hose',
      'charcoal',
      [-D / 2 + 0.06, seatY + 0.04, -W * 0.3],
      [-D / 2 - 0.1, seatY + 0.6, -W * 0.3],
      vent / 2,
      8,
    );
  }
  k.setPlate(
    [D / 2, seatY * 0.6, 0],
    [1, 0, 0],
    Math.min(0.12, W * 0.3),
    0.03,
    plateBacking(c('body')),
  );
}

export function waterFilter(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  if (has(p, 'lifestraw')) {
    k.cylY('tank', c('body'), 0, 0, 0, Math.min(W, D) / 2, Math.min(W, D) / 2, H * 0.75, 14);
    k.cylY(
      'reservoir',
      c('band'),
      0,
      H * 0.75,
      0,
      Math.min(W, D) * 0.45,
      Math.min(W, D) * 0.45,
      H * 0.2,
      14,
    );
    k.cylY(
      'lid',
      c('lid'),
      0,
      H * 0.95,
      0,
      Math.min(W, D) * 0.45,
      Math.min(W, D) * 0.4,
      H * 0.05,
      14,
    );
    k.box('spout', c('fittings'), D / 2 - 0.01, H * 0.12, 0, 0.02, 0.03, 0.03);
    k.setPlate(
      [D / 2 - 0.005, H * 0.45, 0],
      [1, 0, 0],
      Math.min(0.1, W * 0.3),
      0.025,
      plateBacking(c('body')),
    );
    return;
  }
  const chambers = count(p, 'chambers', 0);
  if (chambers >= 2) {
    const r = Math.min(W, D) / 2;
    const ch = (H - 0.05) / chambers;
    for (let i = 0; i < chambers; i++) {
      k.cylY('chamber', c('body'), 0, i * ch, 0, r * 0.98, r, ch - 0.005, 14);
      k.cylY('band', c('band'), 0, i * ch + ch * 0.1, 0, r + 0.0, r + 0.0, 0.01, 14);
    }
    k.cylY('lid', c('lid'), 0, H - 0.05, 0, r, r * 0.9, 0.03, 14);
    k.cylY('knob', c('lid'), 0, H - 0.02, 0, 0.02, 0.015, 0.02, 8);
    k.box('spigot', c('fittings'), r - 0.015, ch * 0.15, 0, 0.03, 0.03, 0.02);
    k.setPlate([r, ch * 1.5, 0], [1, 0, 0], Math.min(0.09, r), 0.025, plateBacking(c('body')));
    return;
  }
  // Whole-house: filter sumps on a bracket, then tanks.
  const sumps = has(p, 'ispring')
    ? 3
    : has(p, 'pentek') || has(p, 'aquasana') || has(p, 'culligan')
      ? 1
      : 0;
  const tanks = count(p, 'tanks', sumps === 0 ? 1 : 0);
  const units = sumps + tanks + (has(p, 'aquasana') ? 1 : 0);
  const slot = W / Math.max(1, units);
  let z = -W / 2 + slot / 2;
  if (sumps > 0) {
    const sh = tanks > 0 ? H * 0.45 : H;
    k.box(
      'mount-board',
      'plank',
      -D / 2 - 0.012,
      sh / 2 + 0.3,
      z + (slot * (sumps - 1)) / 2,
      0.024,
      sh + 0.3,
      slot * sumps + 0.2,
    );
    k.box(
      'bracket',
      c('fittings'),
      -D / 2 + 0.01,
      sh - 0.02,
      z + (slot * (sumps - 1)) / 2,
      0.02,
      0.04,
      slot * sumps,
    );
    for (let i = 0; i < sumps; i++) {
      const r = Math.min(slot, D) * 0.42;
      k.cylY('sump', c('body'), 0, 0, z, r, r, sh - 0.1, 12);
      k.cylY('head', c('lid'), 0, sh - 0.1, z, r * 1.05, r * 1.05, 0.08, 12);
      k.box('relief-button', 'iron', 0, sh - 0.01, z + r * 0.5, 0.02, 0.02, 0.02);
      if (i + 1 < sumps)
        k.cyl('pipe', c('fittings'), [0, sh - 0.06, z], [0, sh - 0.06, z + slot], 0.012, 8);
      z += slot;
    }
  }
  if (has(p, 'aquasana')) {
    k.cyl('uv-tube', 'steel', [0, H * 0.2, z], [0, H * 0.8, z], Math.min(slot, D) * 0.2, 10);
    k.box('uv-screen', 'screen', Math.min(slot, D) * 0.2, H * 0.6, z, 0.006, 0.03, 0.03, 0.6);
    z += slot;
  }
  for (let i = 0; i < tanks; i++) {
    const r = Math.min(slot, D) / 2;
    k.cylY('tank', c('body'), 0, 0, z, r, r, H * 0.82, 14);
    k.pts('dome', c('body'), [...ringPoints3(0, H * 0.82, z, r, 14), [0, H * 0.88, z]]);
    k.cylY('band', c('band'), 0, H * 0.3, z, r + 0.002, r + 0.002, 0.02, 14);
    k.box('control-head', c('lid'), 0, H * 0.94, z, r * 1.3, H * 0.12, r * 1.1);
    k.box('screen', 'screen', r * 0.65, H * 0.95, z, 0.006, 0.03, 0.04, 0.6);
    k.cylY('base', c('base'), 0, 0, z, r * 1.02, r * 1.02, 0.04, 14);
    z += slot;
  }
  k.setPlate(
    [D / 2 - 0.004, H * 0.55, -W / 2 + slot / 2],
    [1, 0, 0],
    Math.min(0.1, slot * 0.5),
    0.025,
    plateBacking(c('body')),
  );
}

function ringPoints3(x: number, y: number, z: number, r: number, n: number): Vec3[] {
  const out: Vec3[] = [];
  for (let i = 0; i < n; i++) {
    const a = (i / n) * Math.PI * 2;
    out.push([x + Math.cos(a) * r, y, z + Math.sin(a) * r]);
  }
  return out;
}

export function waterPump(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  if (has(p, 'wayne') || has(p, 'seaflo')) {
    const motorColor = has(p, 'wayne') ? c('body') : c('band');
    k.box('base', c('lid'), 0, H * 0.05, 0, D, H * 0.1, W);
    k.cyl(
      'motor',
      motorColor,
      [-D / 2 + 0.01, H * 0.5, 0],
      [D * 0.1, H * 0.5, 0],
      Math.min(W / 2, H * 0.4),
      12,
    );
    k.cyl(
      'pump-end',
      c('fittings'),
      [D * 0.1, H * 0.5, 0],
      [D / 2, H * 0.5, 0],
      Math.min(W / 2, H * 0.4) * 0.85,
      12,
    );
    k.cylY('pump-head', c('fittings'), D * 0.3, H * 0.5, 0, W * 0.2, W * 0.2, H * 0.5, 10);
    k.cyl('inlet', c('fittings'), [D / 2 - 0.005, H * 0.45, 0], [D / 2, H * 0.45, 0], W * 0.12, 8);
    if (has(p, 'wayne'))
      k.box('pressure-switch', 'charcoal', -D * 0.1, H * 0.92, W * 0.2, 0.06, 0.08, 0.06);
    k.setPlate(
      [-D * 0.2, H * 0.5, W / 2 - 0.01],
      [0, 0, 1],
      Math.min(0.1, D * 0.3),
      0.025,
      plateBacking(motorColor),
    );
    return;
  }
  // A submersible shown in its cradle, beside the well casing it goes down.
  const r = Math.min(W, H) * 0.35;
  const cy = H - r - 0.02;
  const pumpZ = flag(p, 'controller') ? -W / 2 + Math.min(W, H) / 2 : 0;
  for (const x of [-D * 0.35, D * 0.35])
    k.box('cradle', 'timber', x, cy / 2, pumpZ, 0.05, cy, Math.min(W, H) * 0.9);
  k.cyl('motor', c('body'), [-D / 2, cy, pumpZ], [0, cy, pumpZ], r, 12);
  k.cyl('intake-screen', c('fittings'), [0, cy, pumpZ], [D * 0.15, cy, pumpZ], r * 0.95, 12);
  k.cyl('pump-end', c('body'), [D * 0.15, cy, pumpZ], [D / 2 - 0.03, cy, pumpZ], r, 12);
  k.cyl('discharge', c('fittings'), [D / 2 - 0.03, cy, pumpZ], [D / 2, cy, pumpZ], r * 0.45, 8);
  k.bar('cable-guard', c('lid'), [-D * 0.3, cy + r, pumpZ], [D * 0.4, cy + r, pumpZ], 0.01);
  k.cyl('band', c('band'), [-D * 0.25, cy, pumpZ], [-D * 0.2, cy, pumpZ], r * 1.02, 12);
  const caseZ = W / 2 + 0.35;
  k.cylY('mount-well-casing', 'poly', 0, 0, caseZ, 0.08, 0.08, 0.5, 12);
  k.cylY('mount-well-cap', 'charcoal', 0, 0.5, caseZ, 0.09, 0.09, 0.05, 12);
  k.cyl('mount-cable', 'iron', [-D / 2, cy, pumpZ], [0, 0.52, caseZ], 0.008, 6);
  if (flag(p, 'controller')) {
    const ctrl = flag(p, 'solar') ? 'charcoal' : c('body');
    const cz = W / 2 - 0.12;
    k.box('controller', ctrl, 0, H - 0.15, cz, 0.12, 0.26, 0.2);
    k.box('led', 'leaf', 0.061, H - 0.06, cz + 0.06, 0.004, 0.012, 0.012, 0.8);
    k.box('screen', 'screen', 0.061, H - 0.12, cz - 0.02, 0.004, 0.04, 0.07, 0.6);
    k.bar('mount-post', 'galv', [-0.08, 0, cz], [-0.08, H - 0.05, cz], 0.05);
  }
  k.setPlate(
    [-D * 0.25, cy, pumpZ + r],
    [0, 0, 1],
    Math.min(0.1, D * 0.2),
    0.025,
    plateBacking(c('body')),
  );
}
