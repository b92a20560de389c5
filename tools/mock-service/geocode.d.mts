// The recorded geocoder answers the survey's browser run routes its place and street searches to.
export function geocodeAnswer(
  method: string,
  url: string,
): { status: number; json: unknown } | null;
