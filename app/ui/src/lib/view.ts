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
