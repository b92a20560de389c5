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

/** The preview provider over the sample files. */
export function createMarketPreview(options: MarketPreviewOptions) {
  const wait = options.wait ?? ((ms: number) => new Promise<void>((r) => setTimeout(r, ms)));
  const now = options.now ?? Date.now;
  const random = options.random ?? Math.random;
  const madeListings: Listing[] = [];
  const madePosts: WantedPost[] = [];
  const sentNotes: Inquiry[] = [];

  const pause = () => wait(WAIT_MIN_MS + Math.round(random() * WAIT_SPREAD_MS));

  async function rows<T>(name: SampleFile): Promise<T[]> {
    const value = await options.load<unknown>(name);
    return Array.isArray(value) ? (value as T[]) : [];
  }

  function noteFor(kind: Inquiry['subject_kind'], id: string): Inquiry | undefined {
    return sentNotes.find((n) => n.subject_kind === kind && n.subject_id === id);
  }

  function withMyNote<T extends Listing | WantedPost>(kind: Inquiry['subject_kind'], row: T): T {
    const n = noteFor(kind, row.id);
    return n ? { ...row, my_inquiry: { status: n.status, reply: n.reply } } : row;
  }

  async function sendNote(
    kind: Inquiry['subject_kind'],
    id: string,
    title: string,
    note: string,
  ): Promise<void> {
    await pause();
    const text = note.trim();
    if (text.length < NOTE_MIN) throw new Error(SHORT_NOTE_TEXT);
    if (hasContactDetails(text)) throw new Error(NOTE_CONTACT_TEXT);
    if (noteFor(kind, id)) throw new Error(SECOND_NOTE_TEXT);
    sentNotes.unshift({
      id: 'mock-note-' + now(),
      subject_kind: kind,
      subject_id: id,
      subject_title: title,
      note: text,
      reply: null,
      status: 'pending',
      member: null,
      conversation_id: null,
      sent: true,
      created_at: new Date(now()).toISOString(),
      responded_at: null,
    });
  }

  async function findListing(id: string): Promise<Listing> {
    const all = [...madeListings, ...(await rows<Listing>('listings.json'))];
    const found = all.find((l) => l.id === id);
    if (!found) throw new Error(LISTING_NOT_FOUND);
    return found;
  }

  async function findPost(id: string): Promise<WantedPost> {
    const found = [...madePosts, ...(await rows<WantedPost>('wanted.json'))].find(
      (p) => p.id === id,
    );
    if (!found) throw new Error(POST_NOT_FOUND);
    return found;
  }

  return {
    async getListings(
      f: ListingFilters,
    ): Promise<{ listings: Listing[]; next_page: number | null }> {
      await pause();
      const listings = (await rows<Listing>('listings.json')).filter(
        (l) =>
          (!set(f.kind) || l.kind === f.kind) &&
          (!set(f.state) || l.state === f.state) &&
          (!set(f.county) || l.county_fips === f.county) &&
          (!set(f.power) || l.power === f.power) &&
          (!set(f.max_price) || (l.price_usd ?? 0) <= Number(f.max_price)) &&
          (!set(f.min_acres) || (l.acres ?? 0) >= Number(f.min_acres)),
      );
      return { listings: listings.map((l) => withMyNote('listing', l)), next_page: null };
    },

    async getListing(id: string): Promise<Listing> {
      await pause();
      return withMyNote('listing', await findListing(id));
    },

    async createListing(form: FormData): Promise<Listing> {
      await pause();
      const field = (name: string) => {
        const v = form.get(name);
        return typeof v === 'string' ? v : '';
      };
      const number = (name: string) => (field(name) === '' ? null : Number(field(name)));
      const kind = field('kind');
      const listing: Listing = {
        id: 'mock-' + now(),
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
        created_at: new Date(now()).toISOString(),
        seller: null,
        mine: true,
        my_inquiry: null,
        inquiry_count: 0,
      };
      madeListings.unshift(listing);
      return listing;
    },

    async myListings(): Promise<{ listings: Listing[] }> {
      await pause();
      return { listings: madeListings.slice() };
    },

    async setListingStatus(): Promise<Listing> {
      await pause();
      throw new Error(NO_CHANGE_TEXT);
    },

    async deleteListing(): Promise<void> {
      await pause();
      throw new Error(NO_CHANGE_TEXT);
    },

    async inquireListing(id: string, note: string): Promise<void> {
      const listing = await findListing(id).catch(() => null);
      await sendNote('listing', id, listing?.title ?? id, note);
    },

    async getCommunities(f: CommunityFilters): Promise<{ agrihoods: Community[] }> {
      await pause();
      const all = await rows<Community>('agrihoods.json');
      const agrihoods = all.filter(
        (c) =>
          (!set(f.state) || c.state === f.state) &&
          (!set(f.status) || c.status === f.status) &&
          (!set(f.kind) || c.kind === f.kind) &&
          (!set(f.offer) || (c as unknown as Record<string, unknown>)[String(f.offer)] === true) &&
          (!set(f.dwelling) ||
            c.dwellings === 'any' ||
            (Array.isArray(c.dwellings) && c.dwellings.includes(String(f.dwelling)))),
      );
      return { agrihoods };
    },

    async getPosts(f: PostFilters): Promise<{ posts: WantedPost[]; next_page: number | null }> {
      await pause();
      const all = [
        ...madePosts.filter((p) => p.status === 'active'),
        ...(await rows<WantedPost>('wanted.json')),
      ];
      const posts = all.filter(
        (p) =>
          (!set(f.state) || p.states.length === 0 || p.states.includes(String(f.state))) &&
          (!set(f.kind) || p.kinds.length === 0 || p.kinds.includes(String(f.kind))) &&
          (!set(f.seeking) || p.seeking === f.seeking),
      );
      return { posts: posts.map((p) => withMyNote('wanted', p)), next_page: null };
    },

    async getPost(id: string): Promise<WantedPost> {
      await pause();
      return withMyNote('wanted', await findPost(id));
    },

    async createPost(post: NewPost): Promise<WantedPost> {
      await pause();
      if (hasContactDetails(post.title) || hasContactDetails(post.description))
        throw new Error(POST_CONTACT_TEXT);
      const made: WantedPost = {
        id: 'mock-post-' + now(),
        ...post,
        place_note: post.place_note || null,
        status: 'pending',
        member: null,
        mine: true,
        my_inquiry: null,
        inquiry_count: 0,
        created_at: new Date(now()).toISOString(),
      };
      madePosts.unshift(made);
      return made;
    },

    async closePost(id: string): Promise<WantedPost> {
      await pause();
      const post = madePosts.find((p) => p.id === id);
      if (!post) throw new Error(POST_NOT_FOUND);
      post.status = 'closed';
      return { ...post };
    },

    async myPosts(): Promise<{ posts: WantedPost[] }> {
      await pause();
      return { posts: madePosts.slice() };
    },

    async inquirePost(id: string, note: string): Promise<void> {
      const post = await findPost(id).catch(() => null);
      await sendNote('wanted', id, post?.title ?? id, note);
    },

    async getInquiries(): Promise<{ received: Inquiry[]; sent: Inquiry[] }> {
      await pause();
      return { received: [], sent: sentNotes.slice() };
    },

    async acceptInquiry(): Promise<Inquiry> {
      await pause();
      throw new Error(NO_ACCEPT_TEXT);
    },

    async declineInquiry(): Promise<Inquiry> {
      await pause();
      throw new Error(NO_DECLINE_TEXT);
    },

    async report(): Promise<void> {
      await pause();
    },
  };
}

export type MarketPreview = ReturnType<typeof createMarketPreview>;
