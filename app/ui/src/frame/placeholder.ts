// The view of the always-hidden routes.
import type { View } from '../lib/view';

/** The always-hidden routes' view: nothing at all. */
export const emptyView: View = () => undefined;
