// Types of chromium.mjs for the TypeScript browser tests. Structural, so that this file needs
// no package beside it: playwright-core's `chromium` and its Browser fit them.

export declare const CHROMIUM: string;
export declare const CHROMIUM_ARGS: readonly string[];

/** What launching asks of playwright-core's `chromium`. */
interface Launcher<Options, Browser> {
  launch(options?: Options): Promise<Browser>;
}

/** What is asked of the launched browser: to say when it goes. */
interface Disconnecting {
  on(event: 'disconnected', listener: () => void): unknown;
}

export declare function launchPrivate<Options extends object, Browser extends Disconnecting>(
  chromium: Launcher<Options, Browser>,
  options?: Options,
): Promise<Browser>;
