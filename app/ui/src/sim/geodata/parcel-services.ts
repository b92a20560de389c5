// The counties whose tax-parcel service the designer can read: where to ask (paths under the
// `countyLayers` source), the box it covers and the names of its fields.

export interface ParcelService {
  name: string;
  fips: string;
  box: { south: number; north: number; west: number; east: number };
  parcels: string;
  page: string;
  buildings: string;
  pavement: string;
  fields: {
    number: string;
    street: string;
    address: string;
    acres: string;
    id: string;
    record: string;
  };
}

export const PARCEL_SERVICES: readonly ParcelService[] = [
  {
    name: 'Henry County, GA',
    fips: '13151',
    box: { south: 33.33, north: 33.62, west: -84.36, east: -83.98 },
    parcels: '/server/rest/services/Parcels/MapServer/12',
    page: '/server/rest/services/Parcels/MapServer',
    buildings: '/server/rest/services/Topo/MapServer/11',
    pavement: '/server/rest/services/Topo/MapServer/2',
    fields: {
      number: 'HOUSE_NUMB',
      street: 'STREETNAME',
      address: 'FULLADDRES',
      acres: 'ACREAGE_1',
      id: 'PARCEL_NO',
      record: 'QPublic',
    },
  },
];

/** Words a street's name may carry that do not name it. */
export const ROAD_WORDS: ReadonlySet<string> = new Set([
  'STREET',
  'ST',
  'ROAD',
  'RD',
  'AVENUE',
  'AVE',
  'AV',
  'DRIVE',
  'DR',
  'LANE',
  'LN',
  'COURT',
  'CT',
  'BOULEVARD',
  'BLVD',
  'WAY',
  'PLACE',
  'PL',
  'CIRCLE',
  'CIR',
  'TRAIL',
  'TRL',
  'HIGHWAY',
  'HWY',
  'PARKWAY',
  'PKWY',
  'TERRACE',
  'TER',
  'PIKE',
  'ROUTE',
  'RTE',
  'N',
  'S',
  'E',
  'W',
  'NE',
  'NW',
  'SE',
  'SW',
  'NORTH',
  'SOUTH',
  'EAST',
  'WEST',
  'NORTHEAST',
  'NORTHWEST',
  'SOUTHEAST',
  'SOUTHWEST',
]);
