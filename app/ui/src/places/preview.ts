// The marketplace in the browser preview: answers computed in the page from the sample files,
// with the service's refusals in its own words. Notes, listings and posts made here live as long
// as the page.
import type { Community, Inquiry, Listing, WantedPost } from './records';

export const NOTE_MIN = 20;
export const NOTE_MAX = 800;
export const SHORT_NOTE_TEXT = `Write at least ${NOTE_MIN} characters so they know who you are.`;
export const NOTE_CONTACT_TEXT =
  "Notes can't include links, emails or phone numbers yet. Share them once they accept.";
export const POST_CONTACT_TEXT =
  "Description can't include links, emails or phone numbers. People reach you through Tarnwick.";
export const SECOND_NOTE_TEXT = 'You already sent a note about this.';
export const NO_CHANGE_TEXT = "Sample listings can't be changed.";
export const NO_ACCEPT_TEXT = 'Preview has no notes to accept.';
export const NO_DECLINE_TEXT = 'Preview has no notes to decline.';
export const LISTING_NOT_FOUND = 'Listing not found';
export const POST_NOT_FOUND = 'Post not found';
const WAIT_MIN_MS = 150;
const WAIT_SPREAD_MS = 550;

// Web addresses, the three-w prefix, words ending in a common domain, e-mail addresses and North
// American phone numbers (optional +1, then 3, 3 and 4 digits with blanks, dots, dashes, brackets).
const CONTACT_PATTERNS: readonly RegExp[] = [
  /[a-z][a-z0-9+.-]*:\/\/\S/i,
  /\bwww\.\S/i,
  /\S\.(?:com|net|org|io|co|us)\b/i,
  /[^\s@]+@[^\s@]+\.[^\s@]+/,
  /(?:\+?1[\s.-]*)?\(?\d{3}\)?[\s.-]*\d{3}[\s.-]*\d{4}\b/,
];

/** True when a member's text carries a way to reach them outside Tarnwick. */
export function hasContactDetails(text: string): boolean {
  return CONTACT_PATTERNS.some((re) => re.test(text));
}

export interface ListingFilters {
  state?: string | null;
  kind?: string | null;
  county?: string | null;
  max_price?: number | null;
  min_acres?: number | null;
  power?: string | null;
  page?: number | null;
}

export interface CommunityFilters {
  state?: string | null;
  status?: string | null;
  kind?: string | null;
  offer?: string | null;
  dwelling?: string | null;
}

export interface PostFilters {
  state?: string | null;
  kind?: string | null;
  seeking?: string | null;
}

export interface NewPost {
  title: string;
  description: string;
  seeking: string;
  timeline: string;
  kinds: string[];
  states: string[];
  place_note: string;
  budget_max: number | null;
  min_acres: number | null;
}

export type SampleFile = 'listings.json' | 'agrihoods.json' | 'wanted.json';

export interface MarketPreviewOptions {
  load: <T>(name: SampleFile) => Promise<T>;
  wait?: (ms: number) => Promise<void>;
  now?: () => number;
  random?: () => number;
}

const set = (v: unknown): boolean => v !== null && v !== undefined && v !== '';

function listingMatches(l: Listing, f: ListingFilters): boolean {
  return (
    (!set(f.kind) || l.kind === f.kind) &&
    (!set(f.state) || l.state === f.state) &&
    (!set(f.county) || l.county_fips === f.county) &&
    (!set(f.power) || l.power === f.power) &&
    (!set(f.max_price) || (l.price_usd ?? 0) <= Number(f.max_price)) &&
    (!set(f.min_acres) || (l.acres ?? 0) >= Number(f.min_acres))
  );
}

function communityMatches(c: Community, f: CommunityFilters): boolean {
  return (
    (!set(f.state) || c.state === f.state) &&
    (!set(f.status) || c.status === f.status) &&
    (!set(f.kind) || c.kind === f.kind) &&
    (!set(f.offer) || (c as unknown as Record<string, unknown>)[String(f.offer)] === true) &&
    (!set(f.dwelling) ||
      c.dwellings === 'any' ||
      (Array.isArray(c.dwellings) && c.dwellings.includes(String(f.dwelling))))
  );
}

function postMatches(p: WantedPost, f: PostFilters): boolean {
  return (
    (!set(f.state) || p.states.length === 0 || p.states.includes(String(f.state))) &&
    (!set(f.kind) || p.kinds.length === 0 || p.kinds.includes(String(f.kind))) &&
    (!set(f.seeking) || p.seeking === f.seeking)
  );
}

/** A listing made from the sell form, pending as a new one would be at the service. */
function listingFromForm(form: FormData, id: string, createdAt: string): Listing {
  const field = (name: string) => {
    const v = form.get(name);
    return typeof v === 'string' ? v : '';
  };
  const number = (name: string) => (field(name) === '' ? null : Number(field(name)));
  const kind = field('kind');
  return {
    id,
    kind,
    title: field('title'),
    price_usd: number('price_usd'),
    offer: field('offer'),
    acres: number('acres'),
    state: field('state'),
    county_fips: null,
    place: field('place'),
    lat: null,
    lng: null,
    photos: [],
    power: field('power_status') || null,
    water: field('water_source') || null,
    road: null,
    zoning: null,
    dwelling_type: kind === 'land' ? 'vacant_land' : kind,
    description: field('description'),
    website: field('website') || null,
    status: 'pending',
    created_at: createdAt,
    seller: null,
    mine: true,
    my_inquiry: null,
    inquiry_count: 0,
  };
}

/**
 * The preview provider over the sample files. Its methods are bound: callers may hand them on
 * as plain functions.
 */
class SampleMarket {
  private readonly wait: (ms: number) => Promise<void>;
  private readonly now: () => number;
  private readonly random: () => number;
  private readonly madeListings: Listing[] = [];
  private readonly madePosts: WantedPost[] = [];
  private readonly sentNotes: Inquiry[] = [];

  constructor(private readonly options: MarketPreviewOptions) {
    this.wait = options.wait ?? ((ms: number) => new Promise<void>((r) => setTimeout(r, ms)));
    this.now = options.now ?? Date.now;
    this.random = options.random ?? Math.random;
  }

  private pause(): Promise<void> {
    return this.wait(WAIT_MIN_MS + Math.round(this.random() * WAIT_SPREAD_MS));
  }

  private stamp(): string {
    return new Date(this.now()).toISOString();
  }

  private async rows<T>(name: SampleFile): Promise<T[]> {
    const value = await this.options.load<unknown>(name);
    return Array.isArray(value) ? (value as T[]) : [];
  }

  private noteFor(kind: Inquiry['subject_kind'], id: string): Inquiry | undefined {
    return this.sentNotes.find((n) => n.subject_kind === kind && n.subject_id === id);
  }

  private withMyNote<T extends Listing | WantedPost>(kind: Inquiry['subject_kind'], row: T): T {
    const n = this.noteFor(kind, row.id);
    return n ? { ...row, my_inquiry: { status: n.status, reply: n.reply } } : row;
  }

  private async sendNote(
    kind: Inquiry['subject_kind'],
    id: string,
    title: string,
    note: string,
  ): Promise<void> {
    await this.pause();
    const text = note.trim();
    if (text.length < NOTE_MIN) throw new Error(SHORT_NOTE_TEXT);
    if (hasContactDetails(text)) throw new Error(NOTE_CONTACT_TEXT);
    if (this.noteFor(kind, id)) throw new Error(SECOND_NOTE_TEXT);
    this.sentNotes.unshift({
      id: 'mock-note-' + this.now(),
      subject_kind: kind,
      subject_id: id,
      subject_title: title,
      note: text,
      reply: null,
      status: 'pending',
      member: null,
      conversation_id: null,
      sent: true,
      created_at: this.stamp(),
      responded_at: null,
    });
  }

  private async findListing(id: string): Promise<Listing> {
    const all = [...this.madeListings, ...(await this.rows<Listing>('listings.json'))];
    const found = all.find((l) => l.id === id);
    if (!found) throw new Error(LISTING_NOT_FOUND);
    return found;
  }

  private async findPost(id: string): Promise<WantedPost> {
    const found = [...this.madePosts, ...(await this.rows<WantedPost>('wanted.json'))].find(
      (p) => p.id === id,
    );
    if (!found) throw new Error(POST_NOT_FOUND);
    return found;
  }

  readonly getListings = async (
    f: ListingFilters,
  ): Promise<{ listings: Listing[]; next_page: number | null }> => {
    await this.pause();
    const listings = (await this.rows<Listing>('listings.json')).filter((l) =>
      listingMatches(l, f),
    );
    return { listings: listings.map((l) => this.withMyNote('listing', l)), next_page: null };
  };

  readonly getListing = async (id: string): Promise<Listing> => {
    await this.pause();
    return this.withMyNote('listing', await this.findListing(id));
  };

  readonly createListing = async (form: FormData): Promise<Listing> => {
    await this.pause();
    const listing = listingFromForm(form, 'mock-' + this.now(), this.stamp());
    this.madeListings.unshift(listing);
    return listing;
  };

  readonly myListings = async (): Promise<{ listings: Listing[] }> => {
    await this.pause();
    return { listings: this.madeListings.slice() };
  };

  readonly setListingStatus = async (): Promise<Listing> => {
    await this.pause();
    throw new Error(NO_CHANGE_TEXT);
  };

  readonly deleteListing = async (): Promise<void> => {
    await this.pause();
    throw new Error(NO_CHANGE_TEXT);
  };

  readonly inquireListing = async (id: string, note: string): Promise<void> => {
    const listing = await this.findListing(id).catch(() => null);
    await this.sendNote('listing', id, listing?.title ?? id, note);
  };

  readonly getCommunities = async (f: CommunityFilters): Promise<{ agrihoods: Community[] }> => {
    await this.pause();
    const all = await this.rows<Community>('agrihoods.json');
    return { agrihoods: all.filter((c) => communityMatches(c, f)) };
  };

  readonly getPosts = async (
    f: PostFilters,
  ): Promise<{ posts: WantedPost[]; next_page: number | null }> => {
    await this.pause();
    const all = [
      ...this.madePosts.filter((p) => p.status === 'active'),
      ...(await this.rows<WantedPost>('wanted.json')),
    ];
    const posts = all.filter((p) => postMatches(p, f));
    return { posts: posts.map((p) => this.withMyNote('wanted', p)), next_page: null };
  };

  readonly getPost = async (id: string): Promise<WantedPost> => {
    await this.pause();
    return this.withMyNote('wanted', await this.findPost(id));
  };

  readonly createPost = async (post: NewPost): Promise<WantedPost> => {
    await this.pause();
    if (hasContactDetails(post.title) || hasContactDetails(post.description))
      throw new Error(POST_CONTACT_TEXT);
    const made: WantedPost = {
      id: 'mock-post-' + this.now(),
      ...post,
      place_note: post.place_note || null,
      status: 'pending',
      member: null,
      mine: true,
      my_inquiry: null,
      inquiry_count: 0,
      created_at: this.stamp(),
    };
    this.madePosts.unshift(made);
    return made;
  };

  readonly closePost = async (id: string): Promise<WantedPost> => {
    await this.pause();
    const post = this.madePosts.find((p) => p.id === id);
    if (!post) throw new Error(POST_NOT_FOUND);
    post.status = 'closed';
    return { ...post };
  };

  readonly myPosts = async (): Promise<{ posts: WantedPost[] }> => {
    await this.pause();
    return { posts: this.madePosts.slice() };
  };

  readonly inquirePost = async (id: string, note: string): Promise<void> => {
    const post = await this.findPost(id).catch(() => null);
    await this.sendNote('wanted', id, post?.title ?? id, note);
  };

  readonly getInquiries = async (): Promise<{ received: Inquiry[]; sent: Inquiry[] }> => {
    await this.pause();
    return { received: [], sent: this.sentNotes.slice() };
  };

  readonly acceptInquiry = async (): Promise<Inquiry> => {
    await this.pause();
    throw new Error(NO_ACCEPT_TEXT);
  };

  readonly declineInquiry = async (): Promise<Inquiry> => {
    await this.pause();
    throw new Error(NO_DECLINE_TEXT);
  };

  readonly report = async (): Promise<void> => {
    await this.pause();
  };
}

/** The preview provider over the sample files. */
export function createMarketPreview(options: MarketPreviewOptions): MarketPreview {
  return new SampleMarket(options);
}

export type MarketPreview = SampleMarket;
