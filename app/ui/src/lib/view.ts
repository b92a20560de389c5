// What a view is: the function the router mounts into its container, and what it is given.

/** What a view gets: the pattern's non-empty captures in order and the parsed hash query. */
export interface RouteArgs {
  params: string[];
  query: Record<string, string>;
}

export type Cleanup = () => void;
/** A view fills its container and may hand back a cleanup function, directly or by promise. */
export type View = (
  container: HTMLElement,
  args: RouteArgs,
) => void | Cleanup | Promise<void | Cleanup>;

/** A view's code or style file could not be loaded (the router offers to try again). */
export class ViewLoadError extends Error {
  constructor(cause: unknown) {
    super("This part couldn't load.", { cause });
    this.name = 'ViewLoadError';
  }
}

/** The module a view lives in; a failed load rejects with a ViewLoadError. */
export function loadView<M>(load: () => Promise<M>): Promise<M> {
  return load().catch((e: unknown) => {
    throw new ViewLoadError(e);
  });
}
