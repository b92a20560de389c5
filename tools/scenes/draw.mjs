// The interface's dwelling figures and wide scenes, drawn as flat SVG illustrations in the
// palette and hand of the guides' system pictures: ink outlines, flat fills, a soft ground shadow.
// Figures sit on a transparent ground (480 × 480); scenes are full pictures (1200 × 600).
//
// `figures` and `scenes` map each file name to a function answering the SVG text.

import { C, S } from '../../tw-guides/templates/systems/palette.mjs';

export const FIGURE_SIZE = 480;
export const SCENE_W = 1200;
export const SCENE_H = 600;

const THIN = `stroke="${C.ink}" stroke-width="2" stroke-linejoin="round" stroke-linecap="round"`;

const ground = (rx = 170, cx = 240) =>
  `<ellipse cx="${cx}" cy="402" rx="${rx}" ry="24" fill="${C.ink}" opacity="0.12"/>`;
const rect = (x, y, w, h, fill, rx = 4) =>
  `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${rx}" fill="${fill}" ${S}/>`;
const circle = (cx, cy, r, fill) => `<circle cx="${cx}" cy="${cy}" r="${r}" fill="${fill}" ${S}/>`;
const poly = (pts, fill) => `<polygon points="${pts}" fill="${fill}" ${S}/>`;
const pathd = (d, fill, attrs = S) => `<path d="${d}" fill="${fill}" ${attrs}/>`;
const line = (d, w = 3, color = C.ink, extra = '') =>
  `<path d="${d}" fill="none" stroke="${color}" stroke-width="${w}" stroke-linecap="round" stroke-linejoin="round"${extra}/>`;
const wheel = (cx, cy, r = 22) =>
  circle(cx, cy, r, C.dark) + `<circle cx="${cx}" cy="${cy}" r="${r * 0.38}" fill="${C.grey}"/>`;
const windowPane = (x, y, w, h) =>
  rect(x, y, w, h, C.sky, 2) + line(`M${x + w / 2} ${y} V${y + h} M${x} ${y + h / 2} H${x + w}`, 2);

// A round-crowned tree: trunk and two or three overlapping crowns.
export function tree(x, base, h = 150, crown = C.green) {
  const r = h * 0.3;
  return (
    rect(x - 7, base - h * 0.45, 14, h * 0.45, C.brown, 5) +
    circle(x - r * 0.45, base - h * 0.6, r * 0.8, crown) +
    circle(x + r * 0.5, base - h * 0.62, r * 0.75, crown) +
    circle(x, base - h * 0.82, r * 0.85, crown)
  );
}

// A pine: three stacked triangles on a short trunk.
export function pine(x, base, h = 160, fill = C.forest) {
  const w = h * 0.42;
  return (
    rect(x - 6, base - h * 0.18, 12, h * 0.18, C.brown, 3) +
    poly(`${x - w},${base - h * 0.16} ${x},${base - h * 0.62} ${x + w},${base - h * 0.16}`, fill) +
    poly(
      `${x - w * 0.8},${base - h * 0.4} ${x},${base - h * 0.86} ${x + w * 0.8},${base - h * 0.4}`,
      fill,
    ) +
    poly(
      `${x - w * 0.58},${base - h * 0.64} ${x},${base - h} ${x + w * 0.58},${base - h * 0.64}`,
      fill,
    )
  );
}

// A small leafy plant in a bed.
export function sprout(x, base, h = 40, fill = C.green) {
  return (
    line(`M${x} ${base} V${base - h * 0.7}`, 3, C.moss) +
    `<ellipse cx="${x - h * 0.28}" cy="${base - h * 0.6}" rx="${h * 0.18}" ry="${h * 0.36}" transform="rotate(-40 ${x - h * 0.28} ${base - h * 0.6})" fill="${fill}" ${THIN}/>` +
    `<ellipse cx="${x + h * 0.28}" cy="${base - h * 0.66}" rx="${h * 0.18}" ry="${h * 0.36}" transform="rotate(40 ${x + h * 0.28} ${base - h * 0.66})" fill="${fill}" ${THIN}/>`
  );
}

export const sun = (cx, cy, r = 30) =>
  circle(cx, cy, r, C.gold) +
  [0, 45, 90, 135, 180, 225, 270, 315]
    .map((a) => {
      const rad = (a * Math.PI) / 180;
      const x1 = cx + Math.cos(rad) * (r + 10);
      const y1 = cy + Math.sin(rad) * (r + 10);
      const x2 = cx + Math.cos(rad) * (r + 22);
      const y2 = cy + Math.sin(rad) * (r + 22);
      return line(
        `M${x1.toFixed(1)} ${y1.toFixed(1)} L${x2.toFixed(1)} ${y2.toFixed(1)}`,
        3,
        C.gold,
      );
    })
    .join('');

export const smoke = (x, y) =>
  line(`M${x} ${y} q-14 -18 0 -34 q14 -16 0 -34`, 4, C.grey, ' opacity="0.6"');

export function solarPanel(x, y, w, h) {
  return (
    poly(`${x},${y + h} ${x + w * 0.12},${y} ${x + w},${y} ${x + w * 0.88},${y + h}`, C.forest) +
    line(`M${x + w * 0.06} ${y + h / 2} L${x + w * 0.94} ${y + h / 2}`, 2, C.sky) +
    [1, 2, 3]
      .map((i) =>
        line(
          `M${x + w * 0.12 + (i * w * 0.88) / 4} ${y} L${x + (i * w * 0.88) / 4} ${y + h}`,
          2,
          C.sky,
        ),
      )
      .join('')
  );
}

export function house(x, base, w, h, wall, roof) {
  const top = base - h;
  return (
    rect(x, top, w, h, wall, 2) +
    poly(`${x - 12},${top + 4} ${x + w / 2},${top - h * 0.6} ${x + w + 12},${top + 4}`, roof) +
    rect(x + w * 0.58, base - h * 0.62, w * 0.24, h * 0.62, C.card, 2) +
    windowPane(x + w * 0.14, top + h * 0.26, w * 0.28, h * 0.32)
  );
}

export function tank(cx, base, r, h) {
  return (
    rect(cx - r, base - h, r * 2, h, C.water, 10) +
    `<ellipse cx="${cx}" cy="${base - h}" rx="${r}" ry="${r * 0.22}" fill="${C.sky}" ${S}/>` +
    line(
      `M${cx - r} ${base - h * 0.62} H${cx + r} M${cx - r} ${base - h * 0.3} H${cx + r}`,
      2,
      C.ink,
      ' opacity="0.45"',
    )
  );
}

export const figures = {
  yurt: () =>
    ground(180) +
    pathd('M86 398 V282 H394 V398 Z', C.cream) +
    [132, 178, 224, 270, 316, 362]
      .map((x) => line(`M${x} 286 V398`, 2, C.ink, ' opacity="0.3"'))
      .join('') +
    line(
      'M86 330 L140 290 L194 330 L248 290 L302 330 L356 290 L394 318',
      2,
      C.clay,
      ' opacity="0.7"',
    ) +
    pathd('M70 288 Q240 140 410 288 Z', C.sand) +
    line('M120 258 Q240 196 360 258', 2, C.ink, ' opacity="0.35"') +
    rect(214, 180, 52, 20, C.clay, 6) +
    rect(206, 318, 68, 80, C.marker, 3) +
    line('M240 318 V398', 2) +
    circle(252, 360, 3, C.gold),
  cabin: () =>
    ground(190) +
    smoke(320, 118) +
    rect(300, 120, 30, 70, C.clay, 2) +
    rect(96, 236, 288, 162, C.brown, 2) +
    [262, 288, 314, 340, 366]
      .map((y) => line(`M96 ${y} H384`, 2, C.dark, ' opacity="0.45"'))
      .join('') +
    poly('74,242 240,128 406,242', C.forest) +
    line('M74 242 H406', 3) +
    rect(212, 300, 56, 98, C.clay, 2) +
    circle(256, 352, 3, C.gold) +
    windowPane(124, 276, 60, 50) +
    windowPane(300, 276, 60, 50) +
    rect(90, 392, 300, 8, C.dark, 2),
  tiny_home: () =>
    ground(200) +
    line('M54 364 L92 364', 4) +
    rect(84, 352, 320, 18, C.grey, 4) +
    wheel(170, 382) +
    wheel(222, 382) +
    rect(100, 212, 288, 140, C.clay, 2) +
    [236, 260, 284, 308, 332]
      .map((y) => line(`M100 ${y} H388`, 2, C.dark, ' opacity="0.3"'))
      .join('') +
    poly('88,218 244,128 400,218', C.forest) +
    windowPane(128, 244, 80, 60) +
    rect(288, 256, 62, 96, C.card, 2) +
    circle(338, 306, 3, C.gold) +
    solarPanel(150, 150, 90, 30),
  rv: () =>
    ground(190) +
    line('M50 360 L104 360', 4) +
    pathd('M104 372 V280 Q104 180 230 170 Q388 164 414 300 Q420 348 400 372 Z', C.cream) +
    pathd('M330 178 Q400 200 414 300 Q420 348 400 372 H350 Q350 260 330 178 Z', C.marker) +
    rect(150, 220, 90, 56, C.sky, 22) +
    rect(258, 236, 60, 100, C.paperdk, 20) +
    circle(306, 290, 3, C.ink) +
    line('M104 320 H350', 2, C.ink, ' opacity="0.4"') +
    wheel(230, 380, 26),
  tent: () =>
    ground(200) +
    line('M240 120 L60 398 M240 120 L420 398', 2, C.grey) +
    pathd('M96 398 V330 L240 140 L384 330 V398 Z', C.card) +
    pathd('M96 330 L240 140 L384 330 Z', C.sand) +
    line('M96 330 H384', 3) +
    line('M240 110 V140', 4) +
    poly('240,96 264,104 240,112', C.marker) +
    pathd('M240 250 L196 398 H284 Z', C.dark) +
    pathd('M240 250 L196 398 L214 398 Q236 320 240 250 Z', C.clay) +
    [140, 340].map((x) => line(`M${x} 330 V398`, 2, C.ink, ' opacity="0.3"')).join(''),
  van: () =>
    ground(210) +
    pathd(
      'M60 360 V210 Q60 176 96 176 H352 Q382 176 396 206 L428 282 Q432 292 432 304 V360 Z',
      C.cream,
    ) +
    pathd('M60 300 H432 V360 H60 Z', C.water) +
    pathd('M356 190 H374 Q386 190 392 204 L416 268 H356 Z', C.sky) +
    rect(96, 206, 96, 56, C.sky, 4) +
    rect(212, 206, 110, 56, C.sky, 4) +
    line('M338 188 V356', 2) +
    solarPanel(110, 150, 170, 22) +
    line('M120 174 V176 M270 174 V176', 3) +
    wheel(132, 362, 28) +
    wheel(350, 362, 28) +
    rect(420, 318, 18, 14, C.gold, 3),
  hobbit: () =>
    ground(210) +
    pathd('M40 398 Q60 210 240 190 Q420 210 440 398 Z', C.green) +
    pathd(
      'M62 320 Q150 232 240 226 Q330 232 418 320',
      'none',
      `stroke="${C.moss}" stroke-width="3" stroke-linecap="round" opacity="0.6"`,
    ) +
    pathd('M150 398 V330 Q150 268 240 262 Q330 268 330 330 V398 Z', C.sand) +
    pathd('M190 398 V334 A50 50 0 0 1 290 334 V398 Z', C.clay) +
    circle(240, 334, 50, 'none') +
    line('M240 286 V398', 2, C.dark) +
    circle(272, 358, 5, C.gold) +
    circle(116, 346, 20, C.sky) +
    circle(364, 346, 20, C.sky) +
    line('M240 196 V150', 10, C.grey) +
    sprout(96, 260, 34, C.leafsoft) +
    sprout(390, 262, 34, C.leafsoft),
  land: () =>
    ground(210) +
    pathd('M30 398 Q130 280 250 320 Q350 350 450 300 L450 398 Z', C.hill) +
    pathd('M30 398 Q180 340 290 372 Q380 398 450 368 L450 398 Z', C.leafsoft) +
    pine(360, 332, 150) +
    pine(412, 318, 110, C.green) +
    [96, 140, 184].map((x) => rect(x - 5, 330 - (x - 96) * 0.12, 10, 56, C.brown, 2)).join('') +
    line('M92 346 L188 336 M92 366 L188 356', 3, C.dark) +
    line('M258 346 V250', 4) +
    poly('258,250 300,264 258,278', C.marker),
  community: () =>
    ground(220) +
    tree(74, 398, 130) +
    house(110, 398, 96, 84, C.clay, C.forest) +
    house(300, 398, 96, 84, C.sand, C.green) +
    house(206, 360, 80, 70, C.cream, C.marker) +
    tree(420, 398, 120, C.moss) +
    line('M60 398 H430', 3),
  water: () =>
    ground(210) +
    rect(70, 230, 190, 168, C.cream, 2) +
    poly('52,236 180,150 300,236', C.marker) +
    line('M52 236 H310', 4) +
    line('M300 236 H332 V282 Q332 290 340 290 H352', 6, C.grey) +
    tank(380, 398, 58, 150) +
    rect(372, 236, 16, 14, C.grey, 2) +
    rect(406, 380, 28, 12, C.grey, 3) +
    windowPane(104, 268, 64, 52) +
    rect(190, 300, 46, 98, C.card, 2) +
    [
      [150, 140],
      [210, 110],
      [260, 150],
    ]
      .map(([x, y]) => pathd(`M${x} ${y} q-8 14 0 20 q8 -6 0 -20 z`, C.water, THIN))
      .join(''),
  garden: () =>
    ground(210) +
    rect(56, 316, 170, 70, C.brown, 4) +
    rect(68, 304, 146, 22, C.soil, 8) +
    rect(254, 316, 170, 70, C.brown, 4) +
    rect(266, 304, 146, 22, C.soil, 8) +
    [96, 140, 184].map((x) => sprout(x, 310, 56)).join('') +
    [294, 338, 382].map((x) => sprout(x, 310, 48, C.moss)).join('') +
    [
      [140, 262],
      [338, 270],
    ]
      .map(([x, y]) => circle(x, y, 9, C.marker))
      .join('') +
    line('M330 398 L360 250', 5, C.brown) +
    pathd('M352 236 l20 6 l-10 18 z', C.grey),
  tools: () =>
    ground(200) +
    rect(80, 150, 320, 248, C.sand, 4) +
    poly('66,156 240,86 414,156', C.forest) +
    rect(100, 176, 280, 170, C.paperdk, 2) +
    [
      [130, 200],
      [190, 200],
      [250, 200],
      [310, 200],
      [130, 260],
      [190, 260],
      [250, 260],
      [310, 260],
    ]
      .map(([x, y]) => `<circle cx="${x}" cy="${y}" r="3" fill="${C.ink}" opacity="0.4"/>`)
      .join('') +
    line('M150 196 V300', 6, C.brown) +
    pathd('M130 188 H172 V206 H130 Z', C.grey) +
    line('M220 196 L270 300', 5, C.brown) +
    pathd('M258 290 l30 20 l-8 12 l-30 -20 z', C.grey) +
    pathd('M310 190 H360 L352 296 H318 Z', C.grey) +
    line('M322 196 V288 M336 196 V288 M348 196 V288', 2, C.dark, ' opacity="0.5"') +
    rect(100, 346, 280, 52, C.brown, 2) +
    line('M240 346 V398', 3),
  treehouse: () =>
    ground(150) +
    pathd('M222 398 Q230 300 220 180 H260 Q250 300 258 398 Z', C.brown) +
    line('M236 250 L160 220 M246 230 L330 200', 10, C.brown) +
    circle(150, 150, 64, C.green) +
    circle(330, 140, 70, C.green) +
    circle(240, 96, 78, C.moss) +
    rect(150, 232, 180, 14, C.dark, 3) +
    rect(176, 166, 128, 68, C.clay, 2) +
    poly('166,170 240,118 314,170', C.marker) +
    windowPane(192, 182, 40, 34) +
    rect(256, 186, 32, 48, C.card, 2) +
    line('M176 246 V398 M200 246 V398', 3, C.dark) +
    [270, 300, 330, 360].map((y) => line(`M176 ${y} H200`, 3, C.dark)).join(''),
  default: () =>
    ground(200) +
    sun(380, 112, 30) +
    tree(96, 398, 150, C.green) +
    rect(160, 250, 200, 148, C.cream, 2) +
    poly('142,256 260,160 378,256', C.forest) +
    rect(290, 172, 26, 50, C.clay, 2) +
    rect(236, 316, 50, 82, C.clay, 2) +
    windowPane(182, 282, 40, 40) +
    windowPane(302, 282, 40, 40) +
    line('M150 398 H380', 3),
};

// ---- Wide scenes: a sky, bands of hills and a few homestead things in the middle distance. ----

function sceneFrame(body, { top = '#DCE6E4', bottom = '#F1ECE0' } = {}) {
  return (
    `<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">` +
    `<stop offset="0" stop-color="${top}"/><stop offset="1" stop-color="${bottom}"/></linearGradient></defs>` +
    `<rect width="${SCENE_W}" height="${SCENE_H}" fill="url(#sky)"/>` +
    body
  );
}

export const hills = (d, fill, opacity = 1) =>
  `<path d="${d}" fill="${fill}" opacity="${opacity}"/>`;
export const cloud = (x, y, s = 1) =>
  `<g transform="translate(${x} ${y}) scale(${s})" fill="${C.card}" opacity="0.9">` +
  '<ellipse cx="0" cy="0" rx="46" ry="18"/><ellipse cx="30" cy="-12" rx="30" ry="20"/><ellipse cx="-26" cy="-8" rx="24" ry="14"/></g>';

// Places a figure-scale drawing (480 units) at (x, y) with a scale.
export const place = (svg, x, y, s) => `<g transform="translate(${x} ${y}) scale(${s})">${svg}</g>`;

export const scenes = {
  explore: () =>
    sceneFrame(
      cloud(240, 110, 1.1) +
        cloud(860, 80) +
        sun(1010, 120, 34) +
        hills('M0 330 Q200 240 420 290 T820 260 T1200 280 V600 H0 Z', C.sage, 0.7) +
        hills('M0 400 Q260 320 520 370 T1000 340 T1200 360 V600 H0 Z', C.hill) +
        hills('M0 470 Q300 410 620 450 T1200 430 V600 H0 Z', C.leafsoft) +
        pathd(
          'M560 600 Q600 520 700 480 Q820 440 900 452',
          'none',
          `stroke="${C.sand}" stroke-width="26" stroke-linecap="round"`,
        ) +
        place(pine(0, 0, 180), 180, 470, 1) +
        place(pine(0, 0, 130, C.green), 250, 462, 1) +
        place(pine(0, 0, 150), 1080, 440, 1) +
        place(figures.cabin(), 760, 250, 0.42) +
        // A pin over the chosen county.
        pathd('M600 330 C560 280 560 240 600 230 C640 240 640 280 600 330 Z', C.marker) +
        circle(600, 262, 12, C.card) +
        `<ellipse cx="600" cy="338" rx="24" ry="6" fill="${C.ink}" opacity="0.18"/>` +
        // Dashed county lines across the near field.
        line(
          'M0 520 Q300 480 620 520 T1200 500',
          3,
          C.ink,
          ' stroke-dasharray="10 12" opacity="0.25"',
        ) +
        line('M380 600 Q420 500 380 420', 3, C.ink, ' stroke-dasharray="10 12" opacity="0.25"'),
    ),
  journey: () =>
    sceneFrame(
      cloud(300, 90) +
        cloud(760, 130, 0.8) +
        sun(180, 120, 30) +
        hills(
          'M0 300 L160 200 L300 280 L460 170 L640 290 L820 210 L1000 300 L1200 230 V600 H0 Z',
          C.slate,
          0.45,
        ) +
        hills('M0 380 Q300 300 600 360 T1200 340 V600 H0 Z', C.hill) +
        hills('M0 460 Q320 400 640 440 T1200 420 V600 H0 Z', C.leafsoft) +
        pathd(
          'M-20 600 Q300 470 620 480 T1220 400',
          'none',
          `stroke="${C.dark}" stroke-width="40" stroke-linecap="round" opacity="0.85"`,
        ) +
        pathd(
          'M-20 600 Q300 470 620 480 T1220 400',
          'none',
          `stroke="${C.gold}" stroke-width="3" stroke-dasharray="18 16"`,
        ) +
        place(figures.van(), 480, 318, 0.36) +
        place(pine(0, 0, 170), 120, 470, 1) +
        place(pine(0, 0, 120, C.green), 1040, 440, 1) +
        place(pine(0, 0, 150), 1110, 450, 1),
      { top: '#E9DCC4', bottom: '#F4EEE2' },
    ),
  'plan-hero': () =>
    sceneFrame(
      cloud(420, 100) +
        sun(980, 110, 36) +
        hills('M0 320 Q240 240 520 300 T1200 270 V600 H0 Z', C.sage, 0.7) +
        hills('M0 430 Q300 370 640 410 T1200 390 V600 H0 Z', C.leafsoft) +
        place(figures.cabin(), 420, 180, 0.62) +
        place(figures.water(), 720, 260, 0.44) +
        place(figures.garden(), 150, 300, 0.5) +
        place(solarPanel(0, 0, 150, 50), 940, 410, 1) +
        line('M1000 460 V500 M1060 460 V500', 5, C.dark) +
        place(pine(0, 0, 190), 80, 470, 1) +
        place(tree(0, 0, 160), 1130, 470, 1),
    ),
};

// ---- Community pictures: a cluster of the community's homes on its own hills. ----

// The figure drawn for each dwelling a community allows ("any" draws a mix).
const DWELLING_FIGURES = {
  tiny_home: 'tiny_home',
  yurt: 'yurt',
  house: 'cabin',
  cabin: 'cabin',
  rv: 'rv',
  earthbuilt: 'hobbit',
  dome: 'yurt',
};
const KIND_EXTRAS = {
  agrihood: 'garden',
  ecovillage: 'garden',
  intentional: 'tools',
  cohousing: 'garden',
  earthship: 'water',
  tiny_home: 'garden',
  stay: 'tent',
};
const SKIES = [
  { top: '#DCE6E4', bottom: '#F1ECE0' },
  { top: '#E9DCC4', bottom: '#F4EEE2' },
  { top: '#D5E0E8', bottom: '#EFEDE4' },
];

// A small, stable number from a text, so that one slug always draws the same picture.
function seedOf(text) {
  let h = 2166136261;
  for (const ch of text) h = Math.imul(h ^ ch.codePointAt(0), 16777619) >>> 0;
  return h;
}

/** The picture of one community: {slug, kind, dwellings} as in the directory's records. */
export function communityScene({ slug, kind, dwellings }) {
  const seed = seedOf(slug);
  const allowed = Array.isArray(dwellings) ? dwellings : ['cabin', 'yurt', 'tiny_home'];
  const homes = allowed.map((d) => DWELLING_FIGURES[d]).filter(Boolean);
  if (homes.length === 0) homes.push('cabin');
  const extra = KIND_EXTRAS[kind] ?? 'garden';
  const slots = [
    [250, 250, 0.4],
    [470, 280, 0.46],
    [700, 250, 0.4],
    [900, 290, 0.36],
  ];
  const shift = seed % 60;
  let body =
    cloud(220 + shift, 100) +
    cloud(780 - shift, 80, 0.8) +
    sun(1000 - shift * 2, 120, 30) +
    hills(
      `M0 ${310 + (seed % 40)} Q260 230 560 290 T1200 ${260 + (seed % 50)} V600 H0 Z`,
      C.sage,
      0.7,
    ) +
    hills('M0 420 Q300 350 640 400 T1200 380 V600 H0 Z', seed % 2 ? C.hill : C.leafsoft) +
    hills('M0 500 Q320 450 660 480 T1200 470 V600 H0 Z', C.leafsoft);
  slots.forEach(([x, y, scale], i) => {
    const name = i === slots.length - 1 ? extra : homes[(i + seed) % homes.length];
    body += place(figures[name](), x - 240 * scale + shift, y, scale);
  });
  body += place(pine(0, 0, 170), 100, 480, 1) + place(tree(0, 0, 150), 1120, 480, 1);
  return sceneFrame(body, SKIES[seed % SKIES.length]);
}

/** The SVG document of one drawing. */
export function svgDocument(body, width, height) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">${body}</svg>\n`;
}
