// Draws the 34 pictures of the fit rules (one per rule `model`) as simple flat SVG illustrations
// on a transparent ground. The build rasterises them to 480 × 480 PNG files.
//
//   node draw.mjs <out dir>        writes <model>.svg for every model

import fs from 'node:fs';
import path from 'node:path';
import { C, S } from './palette.mjs';

const ground = (rx = 150) =>
  `<ellipse cx="240" cy="400" rx="${rx}" ry="26" fill="${C.ink}" opacity="0.12"/>`;
const soilBed = (x, y, w, h) =>
  `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="10" fill="${C.soil}" ${S}/>`;
const leaf = (cx, cy, rx, ry, rot, fill = C.green) =>
  `<ellipse cx="${cx}" cy="${cy}" rx="${rx}" ry="${ry}" transform="rotate(${rot} ${cx} ${cy})" fill="${fill}" ${S}/>`;
const stem = (x1, y1, x2, y2, w = 4) =>
  `<path d="M${x1} ${y1} Q${(x1 + x2) / 2 + 10} ${(y1 + y2) / 2} ${x2} ${y2}" fill="none" stroke="${C.moss}" stroke-width="${w}" stroke-linecap="round"/>`;
const circle = (cx, cy, r, fill) => `<circle cx="${cx}" cy="${cy}" r="${r}" fill="${fill}" ${S}/>`;
const rect = (x, y, w, h, fill, rx = 4) =>
  `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${rx}" fill="${fill}" ${S}/>`;
const poly = (pts, fill) => `<polygon points="${pts}" fill="${fill}" ${S}/>`;
const pathd = (d, fill) => `<path d="${d}" fill="${fill}" ${S}/>`;
const eye = (cx, cy, r = 4) => `<circle cx="${cx}" cy="${cy}" r="${r}" fill="${C.ink}"/>`;
const legs = (xs, top, bottom, w = 8) =>
  xs
    .map(
      (x) =>
        `<path d="M${x} ${top} L${x} ${bottom}" stroke="${C.ink}" stroke-width="${w}" stroke-linecap="round"/>`,
    )
    .join('');

// A leafy plant: a fan of leaves on a short stem, with optional fruit.
function plant(
  cx,
  base,
  { leaves = 5, spread = 70, height = 120, color = C.green, fruit = null } = {},
) {
  let out = stem(cx, base, cx, base - height * 0.7);
  for (let i = 0; i < leaves; i++) {
    const t = leaves === 1 ? 0.5 : i / (leaves - 1);
    const angle = -70 + 140 * t;
    const rad = (angle * Math.PI) / 180;
    const lx = cx + Math.sin(rad) * spread * 0.6;
    const ly = base - height * 0.55 - Math.cos(rad) * height * 0.35;
    out += leaf(lx, ly, 16, 36, angle, color);
  }
  if (fruit) out += fruit;
  return out;
}

function animalBody(cx, cy, rx, ry, fill, head, extra = '') {
  return (
    legs([cx - rx * 0.55, cx - rx * 0.2, cx + rx * 0.2, cx + rx * 0.55], cy + ry * 0.5, 395) +
    `<ellipse cx="${cx}" cy="${cy}" rx="${rx}" ry="${ry}" fill="${fill}" ${S}/>` +
    head +
    extra
  );
}

function bird(cx, cy, body, comb, beak, legColor = C.gold) {
  return (
    legs([cx - 12, cx + 12], cy + 40, 395, 6).replaceAll(C.ink, legColor) +
    `<path d="M${cx - 70} ${cy - 10} Q${cx - 90} ${cy - 60} ${cx - 50} ${cy - 40}" fill="${body}" ${S}/>` +
    `<ellipse cx="${cx}" cy="${cy}" rx="70" ry="52" fill="${body}" ${S}/>` +
    circle(cx + 58, cy - 52, 30, body) +
    (comb ? pathd(`M${cx + 44} ${cy - 80} q6 -20 14 -4 q6 -18 14 0 q8 -12 10 8 z`, comb) : '') +
    poly(`${cx + 86},${cy - 56} ${cx + 110},${cy - 48} ${cx + 86},${cy - 40}`, beak) +
    eye(cx + 66, cy - 58) +
    `<path d="M${cx - 30} ${cy - 6} q30 30 60 0" fill="none" ${S}/>`
  );
}

const pictures = {
  apple: () =>
    ground(110) +
    rect(226, 250, 28, 150, C.brown, 8) +
    circle(240, 190, 110, C.green) +
    [
      [190, 160],
      [270, 140],
      [300, 210],
      [220, 230],
      [160, 215],
    ]
      .map(([x, y]) => circle(x, y, 17, C.marker))
      .join(''),
  beans: () =>
    ground(120) +
    soilBed(110, 372, 260, 30) +
    `<path d="M160 372 L160 120 M320 372 L320 120 M160 130 L320 130" stroke="${C.brown}" stroke-width="8" stroke-linecap="round"/>` +
    [
      [175, 330, -30],
      [300, 300, 30],
      [180, 240, -40],
      [300, 210, 35],
      [200, 160, -20],
    ]
      .map(([x, y, r]) => leaf(x, y, 22, 34, r))
      .join('') +
    [
      [230, 260],
      [260, 190],
      [240, 320],
    ]
      .map(([x, y]) => pathd(`M${x} ${y} q-6 40 6 70 q10 -30 -6 -70 z`, C.sage))
      .join(''),
  bed: () =>
    ground(170) +
    rect(80, 300, 320, 90, C.brown, 6) +
    soilBed(92, 288, 296, 26) +
    [130, 200, 270, 340].map((x) => plant(x, 300, { leaves: 4, spread: 50, height: 90 })).join(''),
  beehives: () =>
    ground(130) +
    rect(150, 330, 180, 60, C.gold) +
    rect(150, 260, 180, 70, C.yellow) +
    rect(150, 200, 180, 60, C.gold) +
    rect(136, 176, 208, 26, C.cream) +
    rect(210, 368, 60, 10, C.ink, 3) +
    [
      [360, 150],
      [110, 200],
      [380, 260],
    ]
      .map(
        ([x, y]) =>
          `<ellipse cx="${x}" cy="${y}" rx="12" ry="9" fill="${C.yellow}" ${S}/><path d="M${x - 3} ${y - 9} L${x - 3} ${y + 9}" ${S}/>` +
          `<ellipse cx="${x}" cy="${y - 12}" rx="8" ry="5" fill="${C.white}" opacity="0.8"/>`,
      )
      .join(''),
  blueberry: () =>
    ground(120) +
    [
      [180, 260],
      [300, 250],
      [240, 190],
      [200, 320],
      [290, 320],
    ]
      .map(([x, y]) => circle(x, y, 70, C.green))
      .join('') +
    [
      [170, 240],
      [190, 262],
      [290, 230],
      [310, 255],
      [240, 175],
      [255, 198],
      [205, 315],
      [300, 318],
    ]
      .map(([x, y]) => circle(x, y, 13, '#4B5F9E'))
      .join(''),
  cattle: () =>
    ground(170) +
    animalBody(
      230,
      270,
      120,
      70,
      C.brown,
      `<ellipse cx="370" cy="230" rx="44" ry="38" fill="${C.brown}" ${S}/>` +
        eye(380, 220) +
        `<ellipse cx="402" cy="245" rx="18" ry="14" fill="${C.pink}" ${S}/>` +
        pathd('M345 200 q-10 -30 10 -34 M390 196 q14 -26 26 -16', 'none'),
      `<ellipse cx="200" cy="260" rx="40" ry="26" fill="${C.cream}" opacity="0.9"/>` +
        pathd('M110 250 q-30 30 -14 70', 'none'),
    ),
  cistern: () =>
    ground(130) +
    rect(140, 170, 200, 225, C.water, 20) +
    `<ellipse cx="240" cy="170" rx="100" ry="24" fill="${C.sky}" ${S}/>` +
    [230, 280, 330].map((y) => `<path d="M140 ${y} L340 ${y}" ${S} opacity="0.5"/>`).join('') +
    pathd('M240 146 L240 90 L360 90', 'none') +
    rect(320, 340, 44, 20, C.grey),
  citrus: () =>
    ground(110) +
    rect(226, 270, 28, 130, C.brown, 8) +
    circle(240, 190, 105, C.forest) +
    [
      [190, 150],
      [280, 160],
      [300, 230],
      [210, 230],
      [170, 200],
      [245, 120],
    ]
      .map(([x, y]) => circle(x, y, 19, C.orange))
      .join(''),
  corn: () =>
    ground(120) +
    [180, 240, 300]
      .map(
        (x, i) =>
          stem(x, 398, x, 110 + i * 10, 8) +
          leaf(x - 30, 270, 12, 50, -40) +
          leaf(x + 30, 220, 12, 50, 40) +
          `<ellipse cx="${x + 16}" cy="${250 - i * 5}" rx="15" ry="40" fill="${C.yellow}" ${S}/>` +
          leaf(x + 12, 266 - i * 5, 10, 36, 15, C.sage),
      )
      .join(''),
  ducks: () =>
    ground(160) +
    `<ellipse cx="240" cy="380" rx="170" ry="30" fill="${C.water}" opacity="0.6"/>` +
    bird(220, 290, C.white, null, C.orange, C.orange) +
    `<ellipse cx="210" cy="290" rx="40" ry="24" fill="${C.sage}" opacity="0.6"/>`,
  earthship: () =>
    ground(190) +
    pathd('M60 395 L60 260 Q60 220 110 210 L420 210 L420 395 Z', C.clay) +
    poly('100,210 400,120 420,210', C.sand) +
    [0, 1, 2, 3].map((i) => rect(120 + i * 70, 240, 56, 100, C.sky, 2)).join('') +
    [0, 1, 2, 3, 4, 5, 6]
      .map((i) => `<circle cx="${80 + i * 55}" cy="375" r="16" fill="${C.dark}" ${S}/>`)
      .join('') +
    circle(390, 90, 30, C.gold),
  garlic: () =>
    ground(120) +
    [180, 300]
      .map(
        (x) =>
          pathd(`M${x} 390 q-60 -20 -40 -80 q20 -40 40 -50 q20 10 40 50 q20 60 -40 80 z`, C.cream) +
          `<path d="M${x} 260 L${x - 20} 110 M${x} 260 L${x + 25} 120 M${x} 260 L${x} 100" stroke="${C.green}" stroke-width="9" stroke-linecap="round"/>` +
          `<path d="M${x - 14} 300 q14 60 0 84 M${x + 14} 300 q-14 60 0 84" fill="none" stroke="${C.sand}" stroke-width="3"/>`,
      )
      .join(''),
  goats: () =>
    ground(160) +
    animalBody(
      220,
      280,
      100,
      58,
      C.cream,
      `<ellipse cx="338" cy="230" rx="34" ry="40" transform="rotate(20 338 230)" fill="${C.cream}" ${S}/>` +
        eye(346, 220) +
        pathd('M322 196 q-16 -40 -40 -44 M340 192 q0 -44 -20 -56', 'none') +
        pathd('M346 268 l6 26 l10 -24', C.sand),
      pathd('M122 260 l-20 -24', 'none'),
    ),
  grain: () =>
    ground(140) +
    [130, 175, 220, 265, 310, 355]
      .map(
        (x, i) =>
          stem(x, 398, x + 6, 160 + (i % 2) * 20, 5) +
          [0, 1, 2, 3]
            .map(
              (k) =>
                `<ellipse cx="${x + 6 + (k % 2 ? 9 : -9)}" cy="${170 + (i % 2) * 20 + k * 18}" rx="7" ry="13" fill="${C.gold}" ${S}/>`,
            )
            .join(''),
      )
      .join(''),
  greenhouse: () =>
    ground(190) +
    pathd('M70 395 L70 260 Q240 90 410 260 L410 395 Z', C.sky) +
    [140, 240, 340]
      .map((x) => `<path d="M${x} 395 L${x} ${x === 240 ? 176 : 214}" ${S} opacity="0.6"/>`)
      .join('') +
    pathd('M70 260 Q240 90 410 260', 'none') +
    rect(210, 310, 60, 85, C.card, 2) +
    plant(120, 390, { leaves: 3, spread: 30, height: 60 }) +
    plant(360, 390, { leaves: 3, spread: 30, height: 60 }),
  greens: () =>
    ground(130) +
    soilBed(110, 360, 260, 36) +
    [160, 240, 320]
      .map((x, i) =>
        [-50, -20, 10, 40]
          .map((a) =>
            leaf(x + a * 0.6, 300 - Math.abs(a) * 0.3, 22, 52, a, i === 1 ? C.moss : C.green),
          )
          .join(''),
      )
      .join(''),
  hens: () => ground(130) + bird(220, 290, C.clay, C.marker, C.gold),
  okra: () =>
    ground(110) +
    stem(240, 398, 240, 110, 8) +
    leaf(180, 250, 30, 50, -50) +
    leaf(300, 220, 30, 50, 50) +
    leaf(200, 160, 24, 40, -30) +
    `<circle cx="280" cy="140" r="22" fill="${C.yellow}" ${S}/>` +
    circle(280, 140, 7, C.purple) +
    [
      [260, 300, 15],
      [225, 210, -15],
    ]
      .map(([x, y, r]) =>
        pathd(`M${x} ${y} l-10 70 l10 14 l10 -14 z`, C.green).replace(
          '/>',
          ` transform="rotate(${r} ${x} ${y})"/>`,
        ),
      )
      .join(''),
  oven: () =>
    ground(130) +
    legs([180, 300], 330, 398, 8) +
    rect(130, 230, 220, 110, C.dark, 8) +
    rect(150, 250, 180, 70, C.ink, 4) +
    poly('130,230 100,120 240,230', C.cream) +
    poly('350,230 380,120 240,230', C.cream) +
    poly('130,230 240,100 350,230', C.white) +
    circle(400, 80, 34, C.gold),
  peach: () =>
    ground(110) +
    rect(226, 270, 28, 130, C.brown, 8) +
    circle(240, 190, 100, C.green) +
    [
      [190, 160],
      [280, 150],
      [295, 220],
      [205, 225],
    ]
      .map(([x, y]) => circle(x, y, 20, '#F0A36B'))
      .join(''),
  pepper: () =>
    ground(110) +
    plant(240, 398, { leaves: 6, spread: 90, height: 170 }) +
    [
      [200, 270, -10],
      [280, 250, 12],
    ]
      .map(([x, y, r]) =>
        pathd(
          `M${x} ${y} q-22 10 -14 60 q8 40 14 44 q6 -4 14 -44 q8 -50 -14 -60 z`,
          C.marker,
        ).replace('/>', ` transform="rotate(${r} ${x} ${y})"/>`),
      )
      .join(''),
  pigs: () =>
    ground(160) +
    animalBody(
      220,
      280,
      110,
      66,
      C.pink,
      `<ellipse cx="340" cy="262" rx="40" ry="42" fill="${C.pink}" ${S}/>` +
        `<ellipse cx="372" cy="272" rx="16" ry="14" fill="#D98C86" ${S}/>` +
        eye(350, 248) +
        poly('322,226 330,196 344,224', C.pink),
      pathd('M110 266 q-24 -10 -14 -30 q14 -6 10 12', 'none'),
    ),
  potato: () =>
    ground(130) +
    soilBed(90, 300, 300, 96) +
    plant(240, 300, { leaves: 5, spread: 80, height: 130 }) +
    [
      [160, 350],
      [240, 365],
      [320, 345],
    ]
      .map(([x, y]) => `<ellipse cx="${x}" cy="${y}" rx="32" ry="22" fill="${C.sand}" ${S}/>`)
      .join(''),
  rabbits: () =>
    ground(120) +
    `<ellipse cx="220" cy="320" rx="90" ry="66" fill="${C.grey}" ${S}/>` +
    circle(300, 250, 42, C.grey) +
    `<ellipse cx="290" cy="170" rx="14" ry="50" transform="rotate(-10 290 170)" fill="${C.grey}" ${S}/>` +
    `<ellipse cx="318" cy="174" rx="14" ry="50" transform="rotate(12 318 174)" fill="${C.grey}" ${S}/>` +
    eye(314, 244) +
    circle(340, 258, 5, C.pink) +
    circle(130, 320, 18, C.white),
  rampump: () =>
    ground(190) +
    `<path d="M40 300 Q120 280 200 330 L200 400 L40 400 Z" fill="${C.water}" opacity="0.7"/>` +
    pathd('M60 320 L200 350 L280 350', 'none').replace('stroke-width="3"', 'stroke-width="10"') +
    rect(240, 300, 70, 60, C.grey) +
    rect(262, 250, 26, 50, C.marker, 10) +
    `<path d="M275 250 L275 140 L420 140" fill="none" stroke="${C.ink}" stroke-width="8" stroke-linecap="round"/>` +
    rect(380, 100, 60, 60, C.water, 8),
  rootcellar: () =>
    ground(190) +
    pathd('M50 395 Q240 170 430 395 Z', C.moss) +
    pathd('M170 395 L170 290 Q240 240 310 290 L310 395 Z', C.sand) +
    rect(200, 300, 80, 95, C.brown, 4) +
    circle(262, 350, 5, C.gold) +
    plant(110, 370, { leaves: 3, spread: 30, height: 50 }) +
    plant(380, 370, { leaves: 3, spread: 30, height: 50 }),
  sheep: () =>
    ground(160) +
    legs([160, 200, 260, 300], 300, 395) +
    [
      [150, 260],
      [200, 230],
      [260, 235],
      [300, 265],
      [230, 290],
      [170, 300],
      [290, 300],
    ]
      .map(([x, y]) => circle(x, y, 46, C.cream))
      .join('') +
    `<ellipse cx="350" cy="240" rx="32" ry="40" fill="${C.dark}" ${S}/>` +
    eye(360, 232, 5).replace(C.ink, C.white),
  solar400: () =>
    ground(170) +
    legs([160, 320], 300, 398, 8) +
    poly('70,320 120,150 410,150 380,320', C.forest) +
    [0, 1, 2]
      .map(
        (i) =>
          `<path d="M${100 + i * 0} ${207 + i * 57} L${395 - i * 5} ${207 + i * 57}" stroke="${C.sky}" stroke-width="2"/>`,
      )
      .join('') +
    [1, 2, 3]
      .map(
        (i) =>
          `<path d="M${120 + i * 72} 150 L${70 + i * 78} 320" stroke="${C.sky}" stroke-width="2"/>`,
      )
      .join('') +
    circle(420, 80, 32, C.gold),
  squash: () =>
    ground(150) +
    `<path d="M60 370 Q140 300 240 360 T420 340" fill="none" stroke="${C.moss}" stroke-width="8" stroke-linecap="round"/>` +
    leaf(120, 320, 34, 44, -20) +
    leaf(380, 300, 34, 44, 25) +
    `<ellipse cx="240" cy="330" rx="86" ry="62" fill="${C.orange}" ${S}/>` +
    [-40, 0, 40]
      .map(
        (dx) =>
          `<path d="M${240 + dx} 270 Q${240 + dx * 1.6} 330 ${240 + dx} 390" fill="none" ${S} opacity="0.5"/>`,
      )
      .join('') +
    rect(232, 252, 16, 22, C.moss, 4),
  sweetpotato: () =>
    ground(140) +
    soilBed(90, 300, 300, 96) +
    plant(240, 300, { leaves: 5, spread: 90, height: 110, color: C.moss }) +
    [
      [170, 350, -20],
      [300, 355, 15],
    ]
      .map(
        ([x, y, r]) =>
          `<ellipse cx="${x}" cy="${y}" rx="52" ry="22" transform="rotate(${r} ${x} ${y})" fill="${C.clay}" ${S}/>`,
      )
      .join(''),
  tinyhouse: () =>
    ground(190) +
    rect(80, 350, 320, 20, C.grey, 4) +
    circle(150, 380, 22, C.dark) +
    circle(205, 380, 22, C.dark) +
    rect(100, 220, 280, 130, C.clay, 2) +
    poly('90,225 240,120 390,225', C.forest) +
    rect(130, 250, 70, 60, C.sky, 2) +
    rect(270, 260, 60, 90, C.card, 2) +
    `<path d="M60 360 L80 360" ${S}/>`,
  tomato: () =>
    ground(110) +
    `<path d="M240 398 L240 120" stroke="${C.brown}" stroke-width="7" stroke-linecap="round"/>` +
    plant(240, 398, { leaves: 6, spread: 100, height: 200 }) +
    [
      [200, 250],
      [285, 220],
      [265, 300],
      [190, 320],
    ]
      .map(([x, y]) => circle(x, y, 24, C.marker))
      .join(''),
  wind: () =>
    ground(80) +
    poly('230,398 236,170 244,170 250,398', C.card) +
    circle(240, 160, 16, C.grey) +
    [0, 120, 240]
      .map(
        (a) =>
          `<path d="M240 160 L236 50 Q240 40 248 50 L246 150 Z" transform="rotate(${a} 240 160)" fill="${C.card}" ${S}/>`,
      )
      .join(''),
  yurt: () =>
    ground(190) +
    pathd('M80 395 L80 280 L400 280 L400 395 Z', C.cream) +
    pathd('M66 285 Q240 150 414 285 Z', C.sand) +
    [130, 190, 250, 310, 370]
      .map((x) => `<path d="M${x} 285 L${x} 395" ${S} opacity="0.35"/>`)
      .join('') +
    rect(210, 310, 60, 85, C.marker, 2) +
    rect(226, 180, 28, 18, C.clay, 4),
};

const out = process.argv[2];
if (!out) {
  process.stderr.write('usage: draw.mjs <out dir>\n');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
for (const [model, draw] of Object.entries(pictures)) {
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="480" height="480" viewBox="0 0 480 480">${draw()}</svg>\n`;
  fs.writeFileSync(path.join(out, `${model}.svg`), svg);
}
