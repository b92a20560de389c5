// Where the stand-in shot files say their terrain and season are, for the shots without a real
// spot of their own: each county's centre and mean elevation (m) as the free data pack gives
// them (Census gazetteer centres, rounded to four decimals).
export const COUNTY_PLACES = {
  '06071': { lat: 34.8567, lon: -116.1816, elev: 347.5 },
  '08111': { lat: 37.781, lon: -107.6703, elev: 2830.1 },
  '08117': { lat: 39.621, lon: -106.1376, elev: 2763.0 },
  15001: { lat: 19.5978, lon: -155.5024, elev: 1575.8 },
  30029: { lat: 48.2954, lon: -114.0521, elev: 901.3 },
  41039: { lat: 43.9283, lon: -122.8976, elev: 107.6 },
  53009: { lat: 48.1109, lon: -123.8899, elev: 27.4 },
};
