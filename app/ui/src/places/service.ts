// Every marketplace call of the service, through the one request function; in the browser
// preview the sample provider answers instead. Ids in paths are URI-component encoded and query
// strings carry only the filters that are set.
import { apiRequest, preview as packPreview, withSampleFallback } from '../lib';
import {
  createMarketPreview,
  type CommunityFilters,
  type ListingFilters,
  type MarketPreview,
  type NewPost,
  type PostFilters,
} from './preview';
import type { Community, Inquiry, Listing, WantedPost } from './records';

export type { CommunityFilters, ListingFilters, NewPost, PostFilters };

/** "?a=1&b=x" of the filters that are neither missing nor empty text; "" for none. */
export function queryString(filters: object): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(filters)) {
    if (value === null || value === undefined || value === '') continue;
    params.set(key, String(value));
  }
  const text = params.toString();
  return text === '' ? '' : '?' + text;
}

const id = (value: string) => encodeURIComponent(value);

let samples: MarketPreview | null = null;

/** The page's preview provider, made on first use. */
function sample(): MarketPreview {
  samples ??= createMarketPreview({ load: (name) => packPreview.load(name) });
  return samples;
}

async function required<T>(p: Promise<T | undefined>): Promise<T> {
  const value = await p;
  if (value === undefined) throw new Error('The service sent an empty answer.');
  return value;
}

export type ReportSubject = 'listings' | 'wanted' | 'inquiries';

export function getListings(
  filters: ListingFilters,
): Promise<{ listings: Listing[]; next_page: number | null }> {
  return withSampleFallback(
    () =>
      required(
        apiRequest<{ listings: Listing[]; next_page: number | null }>(
          'GET',
          '/listings' + queryString(filters),
        ),
      ),
    () => sample().getListings(filters),
  );
}

export function getListing(listingId: string): Promise<Listing> {
  return withSampleFallback(
    () => required(apiRequest<Listing>('GET', '/listings/' + id(listingId))),
    () => sample().getListing(listingId),
  );
}

export function createListing(form: FormData): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', '/listings', form);
    },
    async () => {
      await sample().createListing(form);
    },
  );
}

export function myListings(): Promise<{ listings: Listing[] }> {
  return withSampleFallback(
    () => required(apiRequest<{ listings: Listing[] }>('GET', '/listings/mine')),
    () => sample().myListings(),
  );
}

export function setListingStatus(
  listingId: string,
  status: 'sold' | 'rented' | 'active',
): Promise<Listing> {
  return withSampleFallback(
    () => required(apiRequest<Listing>('PATCH', '/listings/' + id(listingId), { status })),
    () => sample().setListingStatus(),
  );
}

export function deleteListing(listingId: string): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('DELETE', '/listings/' + id(listingId));
    },
    () => sample().deleteListing(),
  );
}

export function inquireListing(listingId: string, note: string): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', '/listings/' + id(listingId) + '/inquire', { note });
    },
    () => sample().inquireListing(listingId, note),
  );
}

export function getCommunities(
  filters: CommunityFilters = {},
): Promise<{ agrihoods: Community[] }> {
  return withSampleFallback(
    () =>
      required(apiRequest<{ agrihoods: Community[] }>('GET', '/agrihoods' + queryString(filters))),
    () => sample().getCommunities(filters),
  );
}

export function getPosts(
  filters: PostFilters,
): Promise<{ posts: WantedPost[]; next_page: number | null }> {
  return withSampleFallback(
    () =>
      required(
        apiRequest<{ posts: WantedPost[]; next_page: number | null }>(
          'GET',
          '/wanted' + queryString(filters),
        ),
      ),
    () => sample().getPosts(filters),
  );
}

export function getPost(postId: string): Promise<WantedPost> {
  return withSampleFallback(
    () => required(apiRequest<WantedPost>('GET', '/wanted/' + id(postId))),
    () => sample().getPost(postId),
  );
}

export function createPost(post: NewPost): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', '/wanted', post);
    },
    async () => {
      await sample().createPost(post);
    },
  );
}

export function closePost(postId: string): Promise<WantedPost> {
  return withSampleFallback(
    () => required(apiRequest<WantedPost>('PATCH', '/wanted/' + id(postId), { status: 'closed' })),
    () => sample().closePost(postId),
  );
}

export function myPosts(): Promise<{ posts: WantedPost[] }> {
  return withSampleFallback(
    () => required(apiRequest<{ posts: WantedPost[] }>('GET', '/wanted/mine')),
    () => sample().myPosts(),
  );
}

export function inquirePost(postId: string, note: string): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', '/wanted/' + id(postId) + '/inquire', { note });
    },
    () => sample().inquirePost(postId, note),
  );
}

export function getInquiries(): Promise<{ received: Inquiry[]; sent: Inquiry[] }> {
  return withSampleFallback(
    () => required(apiRequest<{ received: Inquiry[]; sent: Inquiry[] }>('GET', '/inquiries')),
    () => sample().getInquiries(),
  );
}

export function acceptInquiry(inquiryId: string, reply: string): Promise<Inquiry> {
  return withSampleFallback(
    () =>
      required(
        apiRequest<Inquiry>('POST', '/inquiries/' + id(inquiryId) + '/accept', {
          reply: reply.trim(),
        }),
      ),
    () => sample().acceptInquiry(),
  );
}

export function declineInquiry(inquiryId: string): Promise<Inquiry> {
  return withSampleFallback(
    () => required(apiRequest<Inquiry>('POST', '/inquiries/' + id(inquiryId) + '/decline')),
    () => sample().declineInquiry(),
  );
}

export function report(
  subject: ReportSubject,
  subjectId: string,
  reason: string,
  details: string,
): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', `/${subject}/${id(subjectId)}/report`, {
        reason,
        details: details.trim(),
      });
    },
    () => sample().report(),
  );
}
