// Settings a build passes in through Vite's environment (see lib/config.ts).
interface ImportMetaEnv {
  readonly VITE_TW_SITE_URL?: string;
  readonly VITE_TW_IMAGE_URL?: string;
}
