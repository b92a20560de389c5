// Settings of the web interface that a build may override through Vite's environment.
import { version } from '../../package.json';

/** The maker's web site; the browser preview names it as its server. */
export const SITE_URL: string = import.meta.env.VITE_TW_SITE_URL || 'https://tarnwick.app';

/**
 * The web application's public address on the maker's site: share links made inside the desktop
 * shell point there (the route follows after "#").
 */
export const APP_URL: string =
  import.meta.env.VITE_TW_APP_URL || SITE_URL.replace(/\/+$/, '') + '/app/';

/** The image service that serves guide covers by display code (a code and ".jpg" are appended). */
export const IMAGE_URL: string =
  import.meta.env.VITE_TW_IMAGE_URL || 'https://images.tarnwick.app/guides/';

/** The application's version (the desktop shell answers its own through `app.getVersion`). */
export const APP_VERSION: string = version;

function host(override: string | undefined, fallback: string): string {
  return override || fallback;
}

/** The hosts of a county's research links and of the health-rankings source (https only). */
export const LINK_HOSTS = {
  wikipedia: host(import.meta.env.VITE_TW_HOST_WIKIPEDIA, 'en.wikipedia.org'),
  zillow: host(import.meta.env.VITE_TW_HOST_ZILLOW, 'www.zillow.com'),
  landwatch: host(import.meta.env.VITE_TW_HOST_LANDWATCH, 'www.landwatch.com'),
  hipcamp: host(import.meta.env.VITE_TW_HOST_HIPCAMP, 'www.hipcamp.com'),
  harvesthosts: host(import.meta.env.VITE_TW_HOST_HARVESTHOSTS, 'www.harvesthosts.com'),
  boondockers: host(import.meta.env.VITE_TW_HOST_BOONDOCKERS, 'www.boondockerswelcome.com'),
  healthRankings: host(
    import.meta.env.VITE_TW_HOST_HEALTH_RANKINGS,
    'www.countyhealthrankings.org',
  ),
} as const;

/** The outside sites the master plan's resources list links to (the paths are the pages meant). */
export const RESOURCE_URLS = {
  harvestHosts: 'https://' + LINK_HOSTS.harvesthosts,
  iOverlander: host(import.meta.env.VITE_TW_URL_IOVERLANDER, 'https://www.ioverlander.com'),
  extension:
    host(import.meta.env.VITE_TW_URL_EXTENSION, 'https://www.nifa.usda.gov') +
    '/land-grant-colleges-and-universities-partner-website-directory',
  ruralDevelopment:
    host(import.meta.env.VITE_TW_URL_RURAL_DEVELOPMENT, 'https://www.rd.usda.gov') +
    '/programs-services/single-family-housing-programs',
  permaculture: host(import.meta.env.VITE_TW_URL_PERMACULTURE, 'https://www.permaculturenews.org'),
} as const;
