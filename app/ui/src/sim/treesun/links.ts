// Addresses the Trees and sun dialog links to: the public programmes its data comes from.

export const LIDAR_PROGRAMME_URL = 'https://www.usgs.gov/3d-elevation-program';
export const SENTINEL2_URL =
  'https://www.esa.int/Applications/Observing_the_Earth/Copernicus/Sentinel-2';
