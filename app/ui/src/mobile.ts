// Entry module of the touch layout.
import '@fontsource-variable/source-serif-4/wght.css';
import '@fontsource-variable/source-serif-4/wght-italic.css';
import '@fontsource/ibm-plex-sans-condensed/400.css';
import '@fontsource/ibm-plex-sans-condensed/500.css';
import '@fontsource/ibm-plex-sans-condensed/600.css';
import '@fontsource/ibm-plex-sans-condensed/700.css';
import '@fontsource/ibm-plex-mono/400.css';
import '@fontsource/ibm-plex-mono/500.css';
import './lib/tokens.css';
import './frame/frame.css';
import { startPlanSync } from './plan/sync';
import { startTouch } from './touch/shell';

const app = document.getElementById('app');
if (app) void startTouch(app, { startPlanSync });
