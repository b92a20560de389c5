// The Build tab as a part of the designer: the builder panel in its pane, drawn when the tab
// opens, given pictures as they arrive, and told to stop spinning when another tab shows.
import type { TabId } from '../ui/template';
import { BuilderPanel, type BuilderHost } from './panel';

/** What the builder part uses of the designer. */
export interface BuilderApp {
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  readonly thumbListeners: Set<(model: string, url: string) => void>;
  /** The host the panel calls: the catalog, the place, the price mode and placing. */
  builderHost(): BuilderHost;
}

export interface BuilderPart {
  builder: BuilderPanel;
  tabShown(tab: TabId): void;
  dispose(): void;
}

export function createBuilder(app: BuilderApp): BuilderPart {
  const host = app.builderHost();
  const builder = new BuilderPanel(app.q('.sim-pane-build'), host);
  const onThumb = (): void => builder.thumbs();
  app.thumbListeners.add(onThumb);
  return {
    builder,
    tabShown: (tab) => {
      if (tab === 'build') builder.render();
      else host.stopSpin();
    },
    dispose: () => {
      app.thumbListeners.delete(onThumb);
      host.stopSpin();
      builder.dispose();
    },
  };
}
