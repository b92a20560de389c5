// Drawings of the power products: power stations, home batteries, solar panels, inverters and generators.
import { partKit } from '../models/kit';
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

export function powerStation(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  const wheels = flag(p, 'wheels');
  const tops = count(p, 'topHandles', 0);
  const lift = wheels ? 0.02 : 0.012;
  const handleH = tops > 0 ? 0.035 : 0;
  const R = H - lift - handleH;
  const y0 = lift;
  const r = Math.min(0.03, 0.06 * W);
  k.rbox('bumper', c('trim'), 0, y0, 0, D, R * 0.12, W, r);
  k.rbox('shell', c('body'), 0, y0 + R * 0.1, 0, D - 0.006, R * 0.8, W - 0.006, r);
  k.rbox('bumper', c('trim'), 0, y0 + R * 0.88, 0, D, R * 0.12, W, r);
  // Front panel and its controls, on the +x face.
  const fx = D / 2 - 0.003;
  const pw = W * 0.82;
  const ph = R * 0.46;
  const py = y0 + R * 0.42 + ph / 2;
  // Seen from the front (+x), +z is on the left: the screen upper left, the button upper right.
  k.box('front-panel', c('panel'), fx, py, 0, 0.006, ph, pw);
  const sw = Math.min(0.16, 0.36 * pw);
  const sh = Math.min(0.09, 0.34 * ph);
  k.box(
    'screen',
    'screen',
    fx,
    py + ph / 2 - sh / 2 - 0.01,
    pw / 2 - sw / 2 - 0.012,
    0.008,
    sh,
    sw,
    0.6,
  );
  k.box('power-button', 'orange', fx, py + ph / 2 - 0.025, -pw / 2 + 0.03, 0.008, 0.02, 0.02, 0.4);
  const outlets = Math.max(2, Math.min(5, Math.round(W / 0.12)));
  for (let i = 0; i < outlets; i++) {
    const z = -pw / 2 + (pw * (i + 0.5)) / outlets;
    k.box('ac-outlet', 'charcoal', fx, py - ph * 0.2, z, 0.008, 0.035, 0.03);
  }
  for (let i = 0; i < 4; i++)
    k.box('usb-port', 'iron', fx, py - ph * 0.4, -0.06 + i * 0.04, 0.008, 0.012, 0.018);
  // Side vents and grips.
  for (const side of [-1, 1]) {
    for (let i = 0; i < 4; i++)
      k.box(
        'vent',
        c('trim'),
        -D * 0.25 + i * (D * 0.12),
        y0 + R * 0.5,
        side * (W / 2 - 0.004),
        D * 0.08,
        R * 0.3,
        0.006,
      );
    if (flag(p, 'sideHandles') || !wheels)
      k.box(
        'side-grip',
        c('handle'),
        0,
        y0 + R * 0.78,
        side * (W / 2 - 0.004),
        D * 0.35,
        0.03,
        0.006,
      );
  }
  // Handles on top: two across or one along.
  const top = y0 + R;
  if (tops >= 2) {
    for (const z of [-W * 0.3, W * 0.3]) {
      k.bar(
        'top-handle',
        c('handle'),
        [-D * 0.3, top + handleH - 0.01, z],
        [D * 0.3, top + handleH - 0.01, z],
        0.02,
      );
      for (const x of [-D * 0.3, D * 0.3])
        k.bar('top-handle', c('handle'), [x, top, z], [x, top + handleH, z], 0.02);
    }
  } else if (tops === 1) {
    k.bar(
      'top-handle',
      c('handle'),
      [0, top + handleH - 0.01, -W * 0.3],
      [0, top + handleH - 0.01, W * 0.3],
      0.024,
    );
    for (const z of [-W * 0.3, W * 0.3])
      k.bar('top-handle', c('handle'), [0, top, z], [0, top + handleH, z], 0.024);
  }
  if (wheels) {
    const wr = Math.min(0.075, 0.16 * H);
    for (const side of [-1, 1]) {
      const z = side * (W / 2 - 0.025);
      k.cyl('wheel', 'tire', [-D / 2 + wr, wr, z - 0.02], [-D / 2 + wr, wr, z + 0.02], wr, 12);
      k.cyl('hub', 'hub', [-D / 2 + wr, wr, z - 0.022], [-D / 2 + wr, wr, z + 0.022], wr * 0.45, 8);
      k.box('foot', 'rubber', D / 2 - 0.04, 0.01, side * (W / 2 - 0.05), 0.04, 0.02, 0.04);
    }
    if (flag(p, 'telescopingHandle'))
      for (const side of [-1, 1])
        k.bar(
          'pull-handle',
          c('handle'),
          [-D / 2 + 0.012, y0 + R * 0.2, side * W * 0.22],
          [-D / 2 + 0.012, top, side * W * 0.22],
          0.018,
        );
  } else {
    for (const sx of [-1, 1])
      for (const sz of [-1, 1])
        k.box('foot', 'rubber', sx * (D / 2 - 0.04), 0.006, sz * (W / 2 - 0.04), 0.04, 0.012, 0.04);
  }
  const plateW = Math.min(0.16, 0.3 * W);
  k.setPlate(
    [D / 2, y0 + R * 0.25, W / 2 - plateW / 2 - 0.03],
    [1, 0, 0],
    plateW,
    0.035,
    plateBacking(c('body')),
  );
}

export function homeBattery(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  const standing = ['sonnen', 'byd', 'fortress', 'lg'].some((w) => has(p, w));
  const wall = flag(p, 'wallMount') && !standing;
  const legsH = has(p, 'sonnen') ? 0.08 : 0.06;
  if (wall) {
    const up = 0.3;
    k.box('mount-backboard', 'plank', -D / 2 - 0.012, up + H / 2, 0, 0.024, H + 0.3, W + 0.3);
    for (const z of [-(W + 0.3) / 2 + 0.05, (W + 0.3) / 2 - 0.05]) {
      k.box(
        'mount-post',
        'timber',
        -D / 2 - 0.06,
        (up + H + 0.15) / 2,
        z,
        0.08,
        up + H + 0.15,
        0.08,
      );
      k.cylY('mount-footing', 'concrete', -D / 2 - 0.06, 0, z, 0.1, 0.1, 0.06, 8);
    }
    bodyOfBattery(k, p, { W, D, H }, c, up);
    k.bar('mount-conduit', 'galv', [0, up, W / 2 - 0.06], [0, 0, W / 2 - 0.06], 0.03);
    return;
  }
  if (has(p, 'sonnen')) {
    for (const sx of [-1, 1])
      for (const sz of [-1, 1])
        k.box(
          'leg',
          c('trim'),
          sx * (D / 2 - 0.03),
          legsH / 2,
          sz * (W / 2 - 0.03),
          0.04,
          legsH,
          0.04,
        );
  } else {
    k.box('plinth', c('trim'), 0, legsH / 2, 0, D * 0.96, legsH, W * 0.96);
  }
  bodyOfBattery(k, p, { W, D, H: H - legsH }, c, legsH);
  k.bar(
    'mount-conduit',
    'galv',
    [-D * 0.2, H, W / 2 - 0.06],
    [-D * 0.2, H + 0.25, W / 2 - 0.06],
    0.03,
  );
}

function bodyOfBattery(
  k: ProductKit,
  p: VendorProduct,
  { W, D, H }: Size,
  c: Colors,
  y0: number,
): void {
  k.rbox('sides', c('trim'), -0.01, y0, 0, D - 0.02, H, W, 0.02);
  k.rbox('front-cover', c('panel'), 0.005, y0 + 0.01, 0, D - 0.01, H - 0.02, W - 0.02, 0.03);
  const seams = has(p, 'byd') ? 4 : has(p, 'lg') ? 5 : has(p, 'pwrcell') ? 6 : 0;
  for (let i = 1; i < seams; i++)
    k.box('module-seam', c('trim'), D / 2 - 0.002, y0 + (H * i) / seams, 0, 0.004, 0.008, W * 0.96);
  if (flag(p, 'display'))
    k.box('screen', 'screen', D / 2 - 0.003, y0 + H * 0.78, 0, 0.006, 0.07, 0.12, 0.6);
  if (flag(p, 'lightBar'))
    k.box('light-bar', 'white', D / 2 - 0.003, y0 + H * 0.55, 0, 0.006, H * 0.3, 0.012, 0.9);
  k.box('status-led', 'leaf', D / 2 - 0.003, y0 + H * 0.9, W * 0.35, 0.006, 0.012, 0.012, 0.8);
  if (has(p, 'eg4'))
    for (const z of [-W * 0.25, W * 0.25])
      k.box('busbar', 'copper', 0, y0 + H - 0.02, z, D * 0.6, 0.02, 0.03);
  const plateW = Math.min(0.18, W * 0.3);
  k.setPlate(
    [D / 2, y0 + H * 0.85, -W / 2 + plateW / 2 + 0.04],
    [1, 0, 0],
    plateW,
    0.04,
    plateBacking(c('panel')),
  );
}

/** How a maker panel stands on its own frame. */
export const PANEL_STAND_TILT = 30;
const PANEL_LOW_EDGE = 0.35;

export function solarPanel(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  const t = (PANEL_STAND_TILT * Math.PI) / 180;
  const cy = PANEL_LOW_EDGE + (D / 2) * Math.sin(t);
  const rot: Vec3 = [0, 0, -PANEL_STAND_TILT];
  const kit = partKit(k.rng);
  kit.turnedBox('module', c('body'), [0, cy, 0], [D, H, W], rot);
  // A point of the module (u along its slope, n off its face, v along z) on the stand.
  const at = (u: number, n: number, v: number): Vec3 => [
    u * Math.cos(t) + n * Math.sin(t),
    cy - u * Math.sin(t) + n * Math.cos(t),
    v,
  ];
  const face = H / 2 + 0.002;
  const grid = count(p, 'cells', 1) > 0 ? { rows: 6, cols: 12 } : { rows: 1, cols: 1 };
  for (let i = 0; i < grid.rows; i++) {
    for (let j = 0; j < grid.cols; j++) {
      const u = -D / 2 + ((i + 0.5) * D) / grid.rows;
      const v = -W / 2 + ((j + 0.5) * W) / grid.cols;
      kit.turnedBox(
        'cells',
        c('cells'),
        at(u, face, v),
        [(D / grid.rows) * 0.94, 0.004, (W / grid.cols) * 0.94],
        rot,
      );
    }
  }
  k.parts.push(...kit.parts);
  // The stand: a rail under the module, legs front and back, braces and feet.
  const backX = -(D / 2) * Math.cos(t);
  const frontX = (D / 2) * Math.cos(t);
  const backY = cy + (D / 2) * Math.sin(t) - 0.04;
  for (const z of [-W * 0.35, W * 0.35]) {
    k.bar(
      'mount-leg',
      'galv',
      [frontX - 0.05, 0, z],
      [frontX - 0.05, PANEL_LOW_EDGE - 0.02, z],
      0.035,
    );
    k.bar('mount-leg', 'galv', [backX + 0.06, 0, z], [backX + 0.06, backY, z], 0.035);
    k.bar('mount-brace', 'galv', [frontX - 0.05, 0.05, z], [backX + 0.06, backY * 0.7, z], 0.025);
    for (const x of [frontX - 0.05, backX + 0.06])
      k.box('mount-foot', 'concrete', x, 0.02, z, 0.12, 0.04, 0.12);
  }
  k.bar('mount-rail', 'galv', [0, cy - 0.05, -W * 0.45], [0, cy - 0.05, W * 0.45], 0.04);
}

export function inverter(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  if (has(p, 'enphase-iq8')) {
    const up = 0.9;
    k.bar('mount-post', 'galv', [-D / 2 - 0.03, 0, 0], [-D / 2 - 0.03, up + H + 0.1, 0], 0.05);
    k.bar(
      'mount-rail',
      'galv',
      [-D / 2 - 0.01, up + H / 2, -W * 0.8],
      [-D / 2 - 0.01, up + H / 2, W * 0.8],
      0.03,
    );
    k.rbox('chassis', c('body'), 0, up, 0, D, H, W, 0.01);
    for (const side of [-1, 1])
      k.cyl(
        'mount-lead',
        'iron',
        [0, up + 0.02, side * W * 0.3],
        [0, up - 0.15, side * W * 0.5],
        0.006,
        6,
      );
    k.setPlate([D / 2, up + H * 0.7, 0], [1, 0, 0], W * 0.4, 0.02, plateBacking(c('body')));
    return;
  }
  k.rbox('chassis', c('body'), -0.01, 0, 0, D - 0.02, H, W, 0.015);
  k.box('face', c('panel'), D / 2 - 0.006, H * 0.55, 0, 0.012, H * 0.7, W * 0.86);
  k.box('cover', c('body'), D / 2 - 0.01, H * 0.12, 0, 0.02, H * 0.18, W * 0.9);
  if (flag(p, 'fins'))
    for (let i = 0; i < 6; i++)
      k.box(
        'fin',
        c('trim'),
        -D / 2 + 0.01,
        H * 0.5,
        -W * 0.4 + (i * W * 0.8) / 5,
        0.02,
        H * 0.7,
        0.006,
      );
  if (flag(p, 'display'))
    k.box('screen', 'screen', D / 2 - 0.002, H * 0.72, 0, 0.006, 0.05, 0.09, 0.6);
  k.box('led', 'leaf', D / 2 - 0.002, H * 0.6, W * 0.3, 0.006, 0.012, 0.012, 0.8);
  k.box('dc-switch', 'orange', D * 0.2, H * 0.15, -W / 2 + 0.005, 0.04, 0.05, 0.01);
  for (let i = 0; i < 4; i++)
    k.cylY('gland', 'iron', D * 0.1 - i * 0.03, 0, -W * 0.3 + i * 0.05, 0.008, 0.008, 0.02, 6);
  k.box('mount-board', 'plank', -D / 2 - 0.012, H / 2 + 0.15, 0, 0.024, H + 0.3, W + 0.2);
  for (const z of [-W / 2 - 0.05, W / 2 + 0.05])
    k.box('mount-post', 'timber', -D / 2 - 0.06, (H + 0.3) / 2, z, 0.07, H + 0.3, 0.07);
  const plateW = Math.min(0.12, W * 0.3);
  k.setPlate([D / 2, H * 0.88, 0], [1, 0, 0], plateW, 0.03, plateBacking(c('body')));
}

export function generator(k: ProductKit, p: VendorProduct, { W, D, H }: Size, c: Colors): void {
  if (flag(p, 'standby')) {
    k.box('mount-pad', 'concrete', 0, -0.04, 0, D + 0.2, 0.08, W + 0.2);
    k.rbox('cabinet', c('body'), 0, 0, 0, D, H * 0.86, W, 0.02);
    k.pts('lid', c('body'), [
      [D / 2, H * 0.86, -W / 2],
      [D / 2, H * 0.86, W / 2],
      [-D / 2, H * 0.86, -W / 2],
      [-D / 2, H * 0.86, W / 2],
      [D / 2 - 0.04, H * 0.94, -W / 2],
      [D / 2 - 0.04, H * 0.94, W / 2],
      [-D / 2 + 0.04, H, -W / 2],
      [-D / 2 + 0.04, H, W / 2],
    ]);
    for (let i = 0; i < 8; i++)
      k.box(
        'louvre',
        c('trim'),
        D / 2 - 0.002,
        H * 0.25 + i * 0.05,
        -W * 0.2,
        0.006,
        0.012,
        W * 0.45,
      );
    k.setPlate(
      [D / 2, H * 0.7, W * 0.28],
      [1, 0, 0],
      Math.min(0.16, W * 0.2),
      0.04,
      plateBacking(c('body')),
    );
    return;
  }
  const wheels = flag(p, 'wheels');
  const y0 = wheels ? 0.09 : 0.03;
  const bh = H - y0 - (flag(p, 'foldHandle') ? 0 : 0.06);
  k.rbox('lower-half', c('trim'), 0, y0, 0, D, bh * 0.45, W, 0.03);
  k.rbox('upper-half', c('body'), 0, y0 + bh * 0.43, 0, D, bh * 0.57, W, 0.05);
  k.box(
    'control-panel',
    c('panel'),
    D / 2 - 0.005,
    y0 + bh * 0.45,
    W * 0.15,
    0.01,
    bh * 0.32,
    W * 0.5,
  );
  k.box('door', c('body'), D / 2 - 0.004, y0 + bh * 0.45, -W * 0.3, 0.008, bh * 0.3, W * 0.25);
  for (let i = 0; i < 2; i++)
    k.box(
      'outlet',
      'charcoal',
      D / 2 - 0.002,
      y0 + bh * 0.4,
      W * 0.05 + i * 0.08,
      0.008,
      0.04,
      0.035,
    );
  k.cylY('fuel-cap', 'charcoal', -D * 0.1, y0 + bh, W * 0.2, 0.035, 0.03, 0.015, 10);
  k.box('pull-start', 'charcoal', D / 2 - 0.002, y0 + bh * 0.62, -W * 0.3, 0.008, 0.03, 0.05);
  k.box('exhaust', 'iron', -D / 2 + 0.002, y0 + bh * 0.3, W * 0.3, 0.006, 0.08, 0.1);
  k.box('grate', c('trim'), -D / 2 + 0.002, y0 + bh * 0.6, -W * 0.2, 0.006, bh * 0.2, W * 0.4);
  if (flag(p, 'foldHandle')) {
    for (const side of [-1, 1])
      k.bar(
        'handle',
        c('handle'),
        [-D / 2 + 0.01, y0 + bh * 0.5, side * W * 0.35],
        [-D / 2 + 0.01, H - 0.01, side * W * 0.35],
        0.022,
      );
    k.bar(
      'handle',
      c('handle'),
      [-D / 2 + 0.01, H - 0.01, -W * 0.35],
      [-D / 2 + 0.01, H - 0.01, W * 0.35],
      0.022,
    );
  } else {
    k.bar('handle', c('handle'), [-D * 0.3, H - 0.012, 0], [D * 0.3, H - 0.012, 0], 0.024);
    for (const x of [-D * 0.3, D * 0.3])
      k.bar('handle', c('handle'), [x, y0 + bh, 0], [x, H, 0], 0.024);
  }
  if (wheels) {
    for (const side of [-1, 1]) {
      k.cyl(
        'wheel',
        'tire',
        [-D / 2 + 0.08, 0.08, side * (W / 2 - 0.03)],
        [-D / 2 + 0.08, 0.08, side * (W / 2 - 0.07)],
        0.08,
        12,
      );
      k.cyl(
        'hub',
        'hub',
        [-D / 2 + 0.08, 0.08, side * (W / 2 - 0.028)],
        [-D / 2 + 0.08, 0.08, side * (W / 2 - 0.072)],
        0.035,
        8,
      );
      k.box('foot', 'rubber', D / 2 - 0.06, y0 / 2, side * W * 0.3, 0.05, y0, 0.05);
    }
  } else {
    for (const sx of [-1, 1])
      for (const sz of [-1, 1])
        k.box('foot', 'rubber', sx * (D / 2 - 0.05), 0.015, sz * (W / 2 - 0.05), 0.05, 0.03, 0.05);
  }
  k.setPlate(
    [D / 2, y0 + bh * 0.8, -W * 0.15],
    [1, 0, 0],
    Math.min(0.14, W * 0.3),
    0.035,
    plateBacking(c('body')),
  );
}
