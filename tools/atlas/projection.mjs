// The projections of the map frame (975 x 610), the same formulas and constants as the native
// projection code (tw-guides/src/projection.cpp): the atlases made here must line up with points the
// native code projects.
const RAD = Math.PI / 180;

function conicRaw(lambda, phi, n, c, r0) {
  const rho = Math.sqrt(Math.max(0, c - 2 * n * Math.sin(phi))) / n;
  const theta = n * lambda;
  return [rho * Math.sin(theta), r0 - rho * Math.cos(theta)];
}

export function conicEqualArea(lon, lat, rotate, centerLon, centerLat, p1, p2, scale, tx, ty) {
  let lambda = (lon + rotate) % 360; // JS % keeps the dividend's sign, like fmod
  if (lambda > 180) lambda -= 360;
  else if (lambda < -180) lambda += 360;
  const s1 = Math.sin(p1 * RAD),
    s2 = Math.sin(p2 * RAD);
  const n = (s1 + s2) / 2;
  const c = 1 + s1 * (2 * n - s1);
  const r0 = Math.sqrt(c) / n;
  const p = conicRaw(lambda * RAD, lat * RAD, n, c, r0);
  const q = conicRaw(centerLon * RAD, centerLat * RAD, n, c, r0);
  return [tx + scale * (p[0] - q[0]), ty - scale * (p[1] - q[1])];
}

const INSETS = {
  alaska: [154, -2, 58.5, 55, 65, 1300 * 0.35, 88.4, 566.3],
  samoa: [170.3, 0, -14.3, -8, -18, 650, 95, 438],
  guam: [-145.5, 0, 17, 8, 18, 1300 * 0.35, 40, 405],
  puertoRico: [65.8, 0, 18.1, 8, 18, 1300, 905, 560],
  hawaii: [157, -3, 19.9, 8, 18, 1300, 221, 580.6],
  lower48: [96, -0.6, 38.7, 29.5, 45.5, 1300, 487.5, 305],
};

export function usInset(lon, lat) {
  if (lon < -129 && lat > 50) return 'alaska';
  if (lon < -165 && lat < -10) return 'samoa';
  if (lon > 140 && lat > 12 && lat < 22) return 'guam';
  if (lat > 17 && lat < 19.5 && lon > -68.5 && lon < -64) return 'puertoRico';
  if (lon < -150 && lat < 23) return 'hawaii';
  return 'lower48';
}

export function projectUS(lon, lat) {
  return conicEqualArea(lon, lat, ...INSETS[usInset(lon, lat)]);
}

// Canada: Lambert conformal conic on GRS80 (EPSG 3347), then the frame fit.
export const CA_FRAME = {
  xmin: 3689439,
  ymax: 5241994,
  k: 0.00013041857336132577,
  ox: 140.1756459342119,
  oy: 8,
};
export function projectCA(lon, lat) {
  const e = 0.08181919104281579,
    n = 0.9007900864044114,
    aF = 11239251.28697579;
  const lambda0 = -1.6033758061654573,
    rho0 = 3083163.2918922664;
  const phi = lat * RAD,
    lambda = lon * RAD;
  const es = e * Math.sin(phi);
  const t = Math.tan(Math.PI / 4 - phi / 2) / Math.pow((1 - es) / (1 + es), e / 2);
  const rho = aF * Math.pow(t, n);
  const theta = n * (lambda - lambda0);
  const E = 6200000 + rho * Math.sin(theta);
  const N = 3000000 + rho0 - rho * Math.cos(theta);
  const f = CA_FRAME;
  return [(E - f.xmin) * f.k + f.ox, (f.ymax - N) * f.k + 8];
}

// The spherical Albers fits of the ten other countries.
export const FITS = {
  au: [
    132, -18, -36, -1860259.2485456143, -1174722.055653384, 0.00016125002874489445,
    166.76263212631113,
  ],
  uk: [
    -2.5, 50.5, 58.5, -365633.3893821146, 6263384.183985014, 0.0004914082330146637,
    326.8867553976455,
  ],
  nz: [
    173, -37, -45, -508972.3500437273, -3559014.778378497, 0.00041037637885736443,
    282.99641812435027,
  ],
  pt: [
    -8, 37.5, 41.5, -645021.9938586038, 4439282.495160649, 0.0010284716212692225, 78.34746214075489,
  ],
  ie: [
    -8, 52, 54.5, -169325.37093921294, 5669684.782500856, 0.0013615805777385686, 280.9830091626384,
  ],
  mx: [
    -102, 17.5, 29.5, -1426159.7000666542, 3642077.7125315573, 0.0002907420790903909,
    50.42114372409969,
  ],
  jp: [
    136, 30, 40, -1262390.4164215925, 4899756.9088852, 0.00025838238577442595, 221.2834804157373,
  ],
  za: [
    25, -24, -33, -831133.873262719, -2368316.013228921, 0.0004198255616368082, 148.16942194020504,
  ],
  fr: [
    2.5, 44, 49, -562478.8043994227, 5318327.019659047, 0.0005618154220407254, 165.97060524089636,
  ],
  it: [
    12.5, 38, 46, -460133.84281729034, 4956019.21439396, 0.0004602371583253048, 264.1037224968614,
  ],
};

export function frameOf(cc) {
  if (cc === 'ca') return CA_FRAME;
  const [, , , xmin, ymax, k, ox] = FITS[cc];
  return { xmin, ymax, k, ox, oy: 8 };
}

export function projectAlbers(cc, lon, lat) {
  const R = 6371000;
  const [lambda0, p1, p2, xmin, ymax, k, ox] = FITS[cc];
  const s1 = Math.sin(p1 * RAD),
    s2 = Math.sin(p2 * RAD);
  const n = (s1 + s2) / 2;
  const C = 1 + s1 * s2;
  const r0 = Math.sqrt(C) / n;
  const rho = Math.sqrt(Math.max(0, C - 2 * n * Math.sin(lat * RAD))) / n;
  const theta = n * (lon - lambda0) * RAD;
  let X = R * rho * Math.sin(theta);
  let Y = R * (r0 - rho * Math.cos(theta));
  if (cc === 'pt') {
    if (lon < -20) {
      X = (X + 1725415.958242575) * 0.5 - 520000;
      Y = (Y - 4225009.820004287) * 0.5 + 4300000;
    } else if (lon < -12 && lat < 34.5) {
      X = X + 821757.276511097 - 400000;
      Y = Y - 3434581.511996666 + 3950000;
    }
  }
  return [(X - xmin) * k + ox, (ymax - Y) * k + 8];
}

export function projector(cc) {
  if (cc === 'us') return projectUS;
  if (cc === 'ca') return projectCA;
  return (lon, lat) => projectAlbers(cc, lon, lat);
}
