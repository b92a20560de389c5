// Entry of the browser harness page: the toolkit and bridge as `window.tw`.
import * as tw from '../../src/lib/index';

(window as unknown as { tw: typeof tw }).tw = tw;
