// Readers of the boundary sources: each country's features in longitude/latitude with the project's
// ids (state id, county id beginning with it), names and source codes, plus its attribution.
import fs from 'node:fs';
import path from 'node:path';
import * as topojson from 'topojson-client';

const readJson = (file) => JSON.parse(fs.readFileSync(file, 'utf8'));

function readCsv(file) {
  const lines = fs
    .readFileSync(file, 'utf8')
    .replace(/^\uFEFF/, '')
    .trim()
    .split(/\r?\n/);
  const split = (line) => {
    const out = [];
    let cur = '',
      quoted = false;
    for (let i = 0; i < line.length; i++) {
      const ch = line[i];
      if (quoted) {
        if (ch === '"' && line[i + 1] === '"') {
          cur += '"';
          i++;
        } else if (ch === '"') quoted = false;
        else cur += ch;
      } else if (ch === '"') quoted = true;
      else if (ch === ',') {
        out.push(cur);
        cur = '';
      } else cur += ch;
    }
    out.push(cur);
    return out;
  };
  const head = split(lines[0]);
  return lines.slice(1).map((l) => Object.fromEntries(split(l).map((v, i) => [head[i], v])));
}

const topoFeatures = (file, object) => {
  const t = readJson(file);
  return topojson.feature(t, t.objects[object]).features;
};

const pad = (v, n) => String(v).padStart(n, '0');

// ---- Canada ----
const CA_PROVINCES = [
  ['10', 'NL', 'Newfoundland and Labrador'],
  ['11', 'PE', 'Prince Edward Island'],
  ['12', 'NS', 'Nova Scotia'],
  ['13', 'NB', 'New Brunswick'],
  ['24', 'QC', 'Quebec'],
  ['35', 'ON', 'Ontario'],
  ['46', 'MB', 'Manitoba'],
  ['47', 'SK', 'Saskatchewan'],
  ['48', 'AB', 'Alberta'],
  ['59', 'BC', 'British Columbia'],
  ['60', 'YT', 'Yukon'],
  ['61', 'NT', 'Northwest Territories'],
  ['62', 'NU', 'Nunavut'],
];
function ca(dir) {
  const features = topoFeatures(
    path.join(dir, 'ca_census_divisions_2016.topo.json'),
    'census_divisions',
  ).map((f) => ({
    id: String(f.properties.cduid),
    state: String(f.properties.pruid),
    name: f.properties.cdname,
    source: String(f.properties.cduid),
    geometry: f.geometry,
  }));
  return { states: CA_PROVINCES, features };
}

// ---- Australia ----
const AU_STATES = [
  ['1', 'NSW', 'New South Wales'],
  ['2', 'VIC', 'Victoria'],
  ['3', 'QLD', 'Queensland'],
  ['4', 'SA', 'South Australia'],
  ['5', 'WA', 'Western Australia'],
  ['6', 'TAS', 'Tasmania'],
  ['7', 'NT', 'Northern Territory'],
  ['8', 'ACT', 'Australian Capital Territory'],
];
function au(dir) {
  const features = topoFeatures(path.join(dir, 'au_lga_2022.topo.json'), 'lgas')
    .filter((f) => f.properties.state_code_2021 !== '9' && f.geometry)
    .map((f) => ({
      id: f.properties.lga_code_2022,
      state: f.properties.state_code_2021,
      name: f.properties.lga_name_2022,
      source: f.properties.lga_code_2022,
      geometry: f.geometry,
    }));
  return { states: AU_STATES, features };
}

// ---- United Kingdom: local authority districts valid in UK_YEAR ----
const UK_YEAR = 2024;
const UK_NATIONS = [
  ['E', 'ENG', 'England'],
  ['N', 'NIR', 'Northern Ireland'],
  ['S', 'SCT', 'Scotland'],
  ['W', 'WLS', 'Wales'],
];
function uk(dir) {
  const features = topoFeatures(path.join(dir, 'uk_ons_topo_2014_2025.topo.json'), 'ltla')
    .filter((f) => (f.properties.start ?? 0) <= UK_YEAR && (f.properties.end ?? 9999) >= UK_YEAR)
    .map((f) => ({
      id: f.properties.areacd,
      state: f.properties.areacd[0],
      name: f.properties.areanm,
      source: f.properties.areacd,
      geometry: f.geometry,
    }));
  return { states: UK_NATIONS, features };
}

// ---- New Zealand: territorial authorities by primary region; the Chathams and "outside" dropped ----
const NZ_REGIONS = [
  ['01', 'NTL', 'Northland'],
  ['02', 'AUK', 'Auckland'],
  ['03', 'WKO', 'Waikato'],
  ['04', 'BOP', 'Bay of Plenty'],
  ['05', 'GIS', 'Gisborne'],
  ['06', 'HKB', "Hawke's Bay"],
  ['07', 'TKI', 'Taranaki'],
  ['08', 'MWT', 'Manawatū-Whanganui'],
  ['09', 'WGN', 'Wellington'],
  ['12', 'WTC', 'West Coast'],
  ['13', 'CAN', 'Canterbury'],
  ['14', 'OTA', 'Otago'],
  ['15', 'STL', 'Southland'],
  ['16', 'TAS', 'Tasman'],
  ['17', 'NSN', 'Nelson'],
  ['18', 'MBH', 'Marlborough'],
];
function nz(dir) {
  const primary = new Map(
    readCsv(path.join(dir, 'nz_ta2013_primary_region.csv')).map((r) => [
      r.TA2013,
      r.REGC2013_primary,
    ]),
  );
  const features = readJson(path.join(dir, 'nz_ta_2013.geojson'))
    .features.filter((f) => !['067', '999'].includes(f.properties.TA2013))
    .map((f) => {
      const state = primary.get(f.properties.TA2013);
      if (!state) throw new Error(`NZ: no primary region for TA ${f.properties.TA2013}`);
      return {
        id: state + f.properties.TA2013,
        state,
        name: f.properties.TA2013_name,
        source: f.properties.TA2013,
        geometry: f.geometry,
      };
    });
  return { states: NZ_REGIONS, features };
}

// ---- Portugal: districts and the two island regions, used as both states and counties ----
const PT_DISTRICTS = [
  ['01', 'AV', 'Aveiro'],
  ['02', 'BE', 'Beja'],
  ['03', 'BR', 'Braga'],
  ['04', 'BA', 'Bragança'],
  ['05', 'CB', 'Castelo Branco'],
  ['06', 'CO', 'Coimbra'],
  ['07', 'EV', 'Évora'],
  ['08', 'FA', 'Faro'],
  ['09', 'GU', 'Guarda'],
  ['10', 'LE', 'Leiria'],
  ['11', 'LI', 'Lisboa'],
  ['12', 'PA', 'Portalegre'],
  ['13', 'PO', 'Porto'],
  ['14', 'SA', 'Santarém'],
  ['15', 'SE', 'Setúbal'],
  ['16', 'VC', 'Viana do Castelo'],
  ['17', 'VR', 'Vila Real'],
  ['18', 'VI', 'Viseu'],
  ['3', 'MA', 'Madeira'],
  ['4', 'AC', 'Açores'],
];
const PT_SOURCE_NAME = { Açores: 'Azores' };
function pt(dir) {
  const byName = new Map(PT_DISTRICTS.map(([id, , name]) => [PT_SOURCE_NAME[name] ?? name, id]));
  const features = topoFeatures(
    path.join(dir, 'pt_admin1_naturalearth10m_d3geomap.topo.json'),
    'units',
  ).map((f) => {
    const state = byName.get(f.properties.name);
    if (!state) throw new Error(`PT: unknown district ${f.properties.name}`);
    const name = PT_DISTRICTS.find((d) => d[0] === state)[2];
    return {
      id: state.padEnd(4, '0'),
      state,
      name,
      source: f.properties.name,
      geometry: f.geometry,
    };
  });
  return { states: PT_DISTRICTS, features };
}

// ---- Ireland: the 31 local authorities by province ----
const IE_PROVINCES = [
  ['1', 'CON', 'Connacht'],
  ['2', 'LEI', 'Leinster'],
  ['3', 'MUN', 'Munster'],
  ['4', 'ULS', 'Ulster'],
];
function ie(dir) {
  const prov = new Map(IE_PROVINCES.map(([id, , name]) => [name, id]));
  const raw = readJson(path.join(dir, 'ie_local_authorities_31_derived_from_ne.geojson')).features;
  const seq = {};
  const features = raw
    .slice()
    .sort((a, b) => (a.properties.la_2014 < b.properties.la_2014 ? -1 : 1))
    .map((f) => {
      const state = prov.get(f.properties.province);
      if (!state) throw new Error(`IE: unknown province ${f.properties.province}`);
      seq[state] = (seq[state] ?? 0) + 1;
      return {
        id: state + pad(seq[state], 3),
        state,
        name: f.properties.la_2014,
        source: f.properties.la_2014,
        geometry: f.geometry,
      };
    });
  // The island group that belongs to no unit is part of the outline of the nation only.
  const extra = topoFeatures(
    path.join(dir, 'ie_admin1_naturalearth10m_d3geomap.topo.json'),
    'units',
  )
    .filter((f) => !f.properties.name)
    .map((f) => f.geometry);
  return { states: IE_PROVINCES, features, extra };
}

// ---- Mexico: the 32 states grouped into eight regions ----
const MX_REGIONS = [
  ['1', 'NO', 'Noroeste', ['02', '03', '25', '26']],
  ['2', 'NT', 'Norte', ['05', '08', '10']],
  ['3', 'NE', 'Noreste', ['19', '24', '28']],
  ['4', 'OC', 'Occidente', ['06', '14', '16', '18']],
  ['5', 'CN', 'Centro-Norte', ['01', '11', '22', '32']],
  ['6', 'CE', 'Centro', ['09', '13', '15', '17', '21', '29']],
  ['7', 'SU', 'Sur', ['07', '12', '20']],
  ['8', 'SE', 'Golfo y Sureste', ['04', '23', '27', '30', '31']],
];
function mx(dir) {
  const names = new Map(
    readCsv(path.join(dir, 'mx_state_codes.csv')).map((r) => [r.region, r.state_name]),
  );
  const regionOf = new Map(MX_REGIONS.flatMap(([id, , , members]) => members.map((m) => [m, id])));
  const features = readJson(path.join(dir, 'mx_states_inegi2020_mxmaps.geojson')).features.map(
    (f) => {
      const code = f.properties.cvegeo;
      const state = regionOf.get(code);
      if (!state) throw new Error(`MX: state ${code} has no region`);
      return {
        id: state + '0' + code,
        state,
        name: names.get(code),
        source: code,
        geometry: f.geometry,
      };
    },
  );
  return { states: MX_REGIONS.map(([id, code, name]) => [id, code, name]), features };
}

// ---- Japan: the 47 prefectures grouped into the eight customary regions ----
const JP_REGIONS = [
  ['1', 'HKD', 'Hokkaidō', 1, 1],
  ['2', 'THK', 'Tōhoku', 2, 7],
  ['3', 'KNT', 'Kantō', 8, 14],
  ['4', 'CBU', 'Chūbu', 15, 23],
  ['5', 'KNK', 'Kinki', 24, 30],
  ['6', 'CGK', 'Chūgoku', 31, 35],
  ['7', 'SKK', 'Shikoku', 36, 39],
  ['8', 'KYS', 'Kyūshū and Okinawa', 40, 47],
];
const JP_NAMES = [
  'Hokkaidō',
  'Aomori',
  'Iwate',
  'Miyagi',
  'Akita',
  'Yamagata',
  'Fukushima',
  'Ibaraki',
  'Tochigi',
  'Gunma',
  'Saitama',
  'Chiba',
  'Tokyo',
  'Kanagawa',
  'Niigata',
  'Toyama',
  'Ishikawa',
  'Fukui',
  'Yamanashi',
  'Nagano',
  'Gifu',
  'Shizuoka',
  'Aichi',
  'Mie',
  'Shiga',
  'Kyoto',
  'Osaka',
  'Hyōgo',
  'Nara',
  'Wakayama',
  'Tottori',
  'Shimane',
  'Okayama',
  'Hiroshima',
  'Yamaguchi',
  'Tokushima',
  'Kagawa',
  'Ehime',
  'Kōchi',
  'Fukuoka',
  'Saga',
  'Nagasaki',
  'Kumamoto',
  'Ōita',
  'Miyazaki',
  'Kagoshima',
  'Okinawa',
];
function jp(dir) {
  const codes = readCsv(path.join(dir, 'jp_prefecture_codes.csv'));
  const jisOf = new Map(codes.map((r) => [Number(r.geometry_index), r.jis_code]));
  const features = topoFeatures(
    path.join(dir, 'jp_prefectures_n03_2021_s0010.topo.json'),
    'prefectures',
  ).map((f, i) => {
    const jis = jisOf.get(i);
    const n = Number(jis);
    const region = JP_REGIONS.find((r) => n >= r[3] && n <= r[4]);
    if (!region) throw new Error(`JP: no region for ${jis}`);
    return {
      id: region[0] + '0' + jis,
      state: region[0],
      name: JP_NAMES[n - 1],
      source: jis,
      geometry: f.geometry,
    };
  });
  return { states: JP_REGIONS.map(([id, code, name]) => [id, code, name]), features };
}

// ---- South Africa: district and metropolitan municipalities by province ----
const ZA_PROVINCES = [
  ['1', 'WC', 'Western Cape', 'WC'],
  ['2', 'EC', 'Eastern Cape', 'EC'],
  ['3', 'NC', 'Northern Cape', 'NC'],
  ['4', 'FS', 'Free State', 'FS'],
  ['5', 'KZN', 'KwaZulu-Natal', 'KZN'],
  ['6', 'NW', 'North West', 'NW'],
  ['7', 'GP', 'Gauteng', 'GT'],
  ['8', 'MP', 'Mpumalanga', 'MP'],
  ['9', 'LP', 'Limpopo', 'LIM'],
];
function za(dir) {
  const prov = new Map(ZA_PROVINCES.map(([id, , , mdb]) => [mdb, id]));
  const key = (code) => {
    const m = /^DC(\d+)$/.exec(code);
    return m ? [0, Number(m[1]), code] : [1, 0, code];
  };
  const cmp = (a, b) => {
    const x = key(a.properties.Code),
      y = key(b.properties.Code);
    return x[0] - y[0] || x[1] - y[1] || (x[2] < y[2] ? -1 : x[2] > y[2] ? 1 : 0);
  };
  const seq = {};
  const features = readJson(path.join(dir, 'za_districts_mdb2020.geojson'))
    .features.slice()
    .sort(cmp)
    .map((f) => {
      const state = prov.get(f.properties.Parent_cod);
      if (!state) throw new Error(`ZA: unknown province ${f.properties.Parent_cod}`);
      seq[state] = (seq[state] ?? 0) + 1;
      return {
        id: state + pad(seq[state], 3),
        state,
        name: f.properties.Name,
        source: f.properties.Code,
        geometry: f.geometry,
      };
    });
  return { states: ZA_PROVINCES.map(([id, code, name]) => [id, code, name]), features };
}

// ---- France: metropolitan départements by région ----
const FR_REGIONS = [
  ['01', 'IDF', 'Île-de-France', '11'],
  ['02', 'CVL', 'Centre-Val de Loire', '24'],
  ['03', 'BFC', 'Bourgogne-Franche-Comté', '27'],
  ['04', 'NOR', 'Normandie', '28'],
  ['05', 'HDF', 'Hauts-de-France', '32'],
  ['06', 'GES', 'Grand Est', '44'],
  ['07', 'PDL', 'Pays de la Loire', '52'],
  ['08', 'BRE', 'Bretagne', '53'],
  ['09', 'NAQ', 'Nouvelle-Aquitaine', '75'],
  ['10', 'OCC', 'Occitanie', '76'],
  ['11', 'ARA', 'Auvergne-Rhône-Alpes', '84'],
  ['12', 'PAC', "Provence-Alpes-Côte d'Azur", '93'],
  ['13', 'COR', 'Corse', '94'],
];
const FR_DEPT_DIGITS = { '2A': '20', '2B': '21' };
function fr(dir) {
  const regionOfInsee = new Map(FR_REGIONS.map(([id, , , insee]) => [insee, id]));
  const depReg = new Map(
    readCsv(path.join(dir, 'fr_departement_region.csv')).map((r) => [r.dep_code, r.reg_code]),
  );
  const features = readJson(path.join(dir, 'fr_departements_simplifiee.geojson')).features.map(
    (f) => {
      const code = f.properties.code;
      const state = regionOfInsee.get(depReg.get(code));
      if (!state) throw new Error(`FR: no région for département ${code}`);
      return {
        id: state + (FR_DEPT_DIGITS[code] ?? code),
        state,
        name: f.properties.nom,
        source: code,
        geometry: f.geometry,
      };
    },
  );
  return { states: FR_REGIONS.map(([id, code, name]) => [id, code, name]), features };
}

// ---- Italy: provinces by region, numbered in ISTAT order within each region ----
const IT_REGIONS = [
  ['01', 'PIE', 'Piemonte'],
  ['02', 'VDA', "Valle d'Aosta"],
  ['03', 'LOM', 'Lombardia'],
  ['04', 'TAA', 'Trentino-Alto Adige'],
  ['05', 'VEN', 'Veneto'],
  ['06', 'FVG', 'Friuli-Venezia Giulia'],
  ['07', 'LIG', 'Liguria'],
  ['08', 'EMR', 'Emilia-Romagna'],
  ['09', 'TOS', 'Toscana'],
  ['10', 'UMB', 'Umbria'],
  ['11', 'MAR', 'Marche'],
  ['12', 'LAZ', 'Lazio'],
  ['13', 'ABR', 'Abruzzo'],
  ['14', 'MOL', 'Molise'],
  ['15', 'CAM', 'Campania'],
  ['16', 'PUG', 'Puglia'],
  ['17', 'BAS', 'Basilicata'],
  ['18', 'CAL', 'Calabria'],
  ['19', 'SIC', 'Sicilia'],
  ['20', 'SAR', 'Sardegna'],
];
function it(dir) {
  const seq = {};
  const features = topoFeatures(path.join(dir, 'it_provinces_istat2023.topo.json'), 'provinces')
    .sort((a, b) => a.properties.prov_istat_code_num - b.properties.prov_istat_code_num)
    .map((f) => {
      const state = f.properties.reg_istat_code;
      seq[state] = (seq[state] ?? 0) + 1;
      return {
        id: state + pad(seq[state], 2),
        state,
        name: f.properties.prov_name,
        source: f.properties.prov_istat_code,
        geometry: f.geometry,
      };
    });
  return { states: IT_REGIONS, features };
}

// Attribution of each source, as the guides' sources page shows it.
export const ATTRIBUTION = {
  us: 'Source: U.S. Census Bureau, cartographic boundary files (2017 edition), via us-atlas.',
  ca: 'Adapted from Statistics Canada, Census Divisions Cartographic Boundary File, 2016 Census (lcd_000b16a_e). This does not constitute an endorsement by Statistics Canada of this product.',
  au: 'Source: Australian Bureau of Statistics, ASGS Edition 3, Local Government Areas 2022 (CC BY 4.0).',
  uk: 'Source: Office for National Statistics licensed under the Open Government Licence v.3.0. Contains OS data © Crown copyright and database right 2016. Contains LPS Intellectual Property © Crown copyright and database right 2016. This information is licensed under the terms of the Open Government Licence.',
  nz: 'Source: Stats NZ and licensed by Stats NZ for re-use under the Creative Commons Attribution 4.0 International licence.',
  pt: 'Made with Natural Earth (public domain).',
  ie: 'Made with Natural Earth (public domain); local authorities merged after the Local Government Reform Act 2014.',
  mx: 'Fuente: INEGI, Marco Geoestadístico, Censo de Población y Vivienda 2020. Modified; no endorsement by INEGI implied.',
  jp: '出典：「国土数値情報（行政区域データ）」（国土交通省）を加工して作成 (Source: MLIT National Land Numerical Information, Administrative Zones, processed).',
  za: 'Boundaries: Municipal Demarcation Board, 2020 demarcation (via OpenUp Wazimap).',
  fr: 'Source : IGN – ADMIN EXPRESS COG, édition 2018 (via france-geojson). Licence Ouverte / Open Licence (Etalab).',
  it: 'Fonte: ISTAT – Confini delle unità amministrative a fini statistici (2023), elaborazione openpolis, CC BY 4.0.',
  world: 'Made with Natural Earth (public domain), via world-atlas.',
};

// What each atlas's "counties" level is, where it is not the country's own second level.
export const LEVEL_NOTES = {
  pt: 'Mapped at district level: the 18 districts and the two island regions are both the states and the counties.',
  mx: 'The 32 states are the counties; the eight regions are a project grouping.',
  jp: 'The 47 prefectures are the counties; the eight regions are the customary grouping.',
};

export const COUNTRIES = { ca, au, uk, nz, pt, ie, mx, jp, za, fr, it };
