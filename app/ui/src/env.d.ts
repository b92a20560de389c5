// Settings a build passes in through Vite's environment (see lib/config.ts).
interface ImportMetaEnv {
  readonly VITE_TW_APP_URL?: string;
  readonly VITE_TW_HOST_BOONDOCKERS?: string;
  readonly VITE_TW_HOST_HARVESTHOSTS?: string;
  readonly VITE_TW_HOST_HEALTH_RANKINGS?: string;
  readonly VITE_TW_HOST_HIPCAMP?: string;
  readonly VITE_TW_HOST_LANDWATCH?: string;
  readonly VITE_TW_HOST_WIKIPEDIA?: string;
  readonly VITE_TW_HOST_ZILLOW?: string;
  readonly VITE_TW_IMAGE_URL?: string;
  readonly VITE_TW_SITE_URL?: string;
  readonly VITE_TW_URL_EXTENSION?: string;
  readonly VITE_TW_URL_IOVERLANDER?: string;
  readonly VITE_TW_URL_PERMACULTURE?: string;
  readonly VITE_TW_URL_RURAL_DEVELOPMENT?: string;
}
