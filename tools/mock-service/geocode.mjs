// Recorded-shape answers of the two geocoders the designer's survey asks, for one end-to-end run
// on this machine: the outside place geocoder's `GET /api/?q=` (GeoJSON features, the survey's
// `placeGeocoder` source's requests routed here) and the page host's street search `GET /api/geocode?address=`.
// A handful of fixed places in Sevier County, Tennessee; any other text finds nothing.

const FEATURES = [
  {
    type: 'Feature',
    geometry: { type: 'Point', coordinates: [-83.5616, 35.8681] },
    properties: {
      osm_key: 'place',
      osm_value: 'town',
      type: 'city',
      name: 'Sevierville',
      county: 'Sevier County',
      state: 'Tennessee',
      countrycode: 'US',
      postcode: '37862',
    },
  },
  {
    type: 'Feature',
    geometry: { type: 'Point', coordinates: [-83.5129, 35.7143] },
    properties: {
      osm_key: 'place',
      osm_value: 'town',
      type: 'city',
      name: 'Gatlinburg',
      county: 'Sevier County',
      state: 'Tennessee',
      countrycode: 'US',
      postcode: '37738',
    },
  },
  {
    type: 'Feature',
    geometry: { type: 'Point', coordinates: [-83.5598, 35.8702] },
    properties: {
      osm_key: 'building',
      osm_value: 'house',
      type: 'house',
      housenumber: '123',
      street: 'Main Street',
      city: 'Sevierville',
      county: 'Sevier County',
      state: 'Tennessee',
      countrycode: 'US',
      postcode: '37862',
    },
  },
];

const STREETS = [
  {
    address: '123 MAIN ST, SEVIERVILLE, TN, 37862',
    fips: '47155',
    county: 'Sevier County',
    lat: 35.8702,
    lon: -83.5598,
  },
];

/** Lower case, words only, for matching a query against the recorded texts. */
const words = (s) =>
  s
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, ' ')
    .trim();

/** Whether every word of the query starts some word of the text. */
function matches(query, text) {
  const have = words(text).split(' ');
  const want = words(query).split(' ').filter(Boolean);
  return want.length > 0 && want.every((w) => have.some((h) => h.startsWith(w)));
}

const featureText = (f) => Object.values(f.properties).join(' ');

/** The answer for a geocoder path, or null when the path is neither. */
export function geocodeAnswer(method, url) {
  if (method !== 'GET') return null;
  const parsed = new URL(url, 'http://mock.invalid');
  if (parsed.pathname === '/api/') {
    const q = parsed.searchParams.get('q') ?? '';
    return {
      status: 200,
      json: {
        type: 'FeatureCollection',
        features: FEATURES.filter((f) => matches(q, featureText(f))),
      },
    };
  }
  if (parsed.pathname === '/api/geocode') {
    const q = parsed.searchParams.get('address') ?? '';
    return { status: 200, json: STREETS.filter((s) => matches(q, s.address)) };
  }
  return null;
}
