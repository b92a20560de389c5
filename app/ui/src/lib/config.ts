// Settings of the web interface that a build may override through Vite's environment.
import { version } from '../../package.json';

/** The maker's web site; the browser preview names it as its server. */
export const SITE_URL: string = import.meta.env.VITE_TW_SITE_URL || 'https://tarnwick.app';

/** The image service that serves guide covers by display code (a code and ".jpg" are appended). */
export const IMAGE_URL: string = import.meta.env.VITE_TW_IMAGE_URL || 'https://images.tarnwick.app/guides/';

/** The application's version (the desktop shell answers its own through `app.getVersion`). */
export const APP_VERSION: string = version;
